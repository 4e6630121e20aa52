/*
 * Builds a small delivery report that is ready to print as soon as it is constructed. The
 * constructor fills `rows` in memory, gives the report their address and lays out the bands.
 * Printing then walks the rows, and ROMANEIO drives the group header and footer. The fields find
 * their values by column name, so the names given to `setData` and to the fields must agree. The
 * two constructor arguments set how much data there is, which lets a test choose how many
 * manifests, and so how many page breaks, it gets.
 */
#pragma once

#include "platform/report/calc_field.h"
#include "platform/report/data_field.h"
#include "platform/report/image.h"
#include "platform/report/label.h"
#include "platform/report/line.h"
#include "platform/report/memory_pipeline.h"
#include "platform/report/memo.h"
#include "platform/report/report.h"
#include "platform/report/shape.h"
#include "platform/report/sub_report.h"
#include "platform/report/system_variable.h"

#include <QImage>
#include <QPainter>

namespace reporttest {

// A small manifest report: header with a logo and title, a group per manifest on its own
// page, rows with formats, a memo, a grey total box and a footer with the page number.
struct SampleReport {
    // Declared before `report`, so it is built first and destroyed last: the report keeps working
    // with this object's address.
    report::MemoryPipeline rows;
    report::Report report{QStringLiteral("ppRelatorio")};

    explicit SampleReport(int manifests = 2, int rowsPerManifest = 30)
    {
        using namespace report;
        // `addRow` below gives its values in this column order.
        rows.setData({"ROMANEIO", "PRODUTO", "PESO", "VALOR", "OBS"}, {});
        // The rows of one manifest are added together, so equal ROMANEIO values stay adjacent. For
        // m = 2, i = 10 the row is 1002, "Produto 2-10", 123.45, 12345 and a note; rows whose
        // number is no multiple of 10 get a null note.
        for (int m = 1; m <= manifests; ++m)
            for (int i = 1; i <= rowsPerManifest; ++i)
                rows.addRow({1000 + m, QStringLiteral("Produto %1-%2").arg(m).arg(i), 12.345 * i, 1234.5 * i,
                             i % 10 == 0 ? QStringLiteral("Entrega pela manhã.\n\nLigar antes.") : QString()});
        Report& r = report;
        r.setPipeline(&rows);

        Band& header = r.pageHeader();
        header.setHeight(34.7);
        auto* logo = header.add<report::Image>("ppImage1");
        logo->setGeometry(1.9, 0.5, 42.3, 16.4);
        QImage picture(120, 40, QImage::Format_RGB32);
        picture.fill(QColor(30, 60, 140));
        // The temporary painter is destroyed at the end of this statement, so painting on
        // `picture` has ended before the logo receives it.
        QPainter(&picture).fillRect(10, 10, 100, 20, Qt::yellow);
        logo->setPicture(picture);
        auto* title = header.add<Label>("ppLabel90", QString::fromUtf8("Mapa de Entregas"));
        title->setGeometry(137.1, 9.5, 56.1);
        title->setFont({"Device Font 10cpi", 14, true});
        title->setAlignment(Qt::AlignRight);
        header.add<Line>("ppLine2")->setGeometry(0, 17.7, 197.3);
        auto* empresa = header.add<Label>("ppLabel40", "Empresa:");
        empresa->setGeometry(4.5, 19.1, 14.3);
        empresa->setFont({"Arial", 8, false, true});
        empresa->setAlignment(Qt::AlignRight);

        Group& g = r.addGroup("ppGroup2", "ROMANEIO");
        g.setNewPage(true);
        g.header().setHeight(8);
        auto* label = g.header().add<Label>("lRomaneio", "Romaneio:");
        label->setGeometry(10.8, 2.1, 22.9);
        label->setFont({"Arial", 8, true});
        label->setAlignment(Qt::AlignRight);
        g.header().add<DataField>("dRomaneio", "ROMANEIO")->setGeometry(34.4, 2.4, 57.7);

        Band& detail = r.detail();
        detail.setHeight(4.2);
        // A note has three lines, the middle one empty, while the band starts at a height of 4.2.
        detail.setCanGrow(true);
        auto* produto = detail.add<DataField>("dProduto", "PRODUTO");
        produto->setGeometry(1.6, 0, 60);
        produto->setFont({"Arial", 8});
        auto* peso = detail.add<DataField>("dPeso", "PESO");
        peso->setGeometry(70, 0, 25);
        peso->setFont({"Arial", 8});
        peso->setAlignment(Qt::AlignRight);
        // Three decimals show the 12.345 step of PESO unrounded; VALOR below needs only two.
        peso->setDisplayFormat("#,0.000;-#,0.000");
        auto* valor = detail.add<DataField>("dValor", "VALOR");
        valor->setGeometry(100, 0, 27);
        valor->setFont({"Arial", 8});
        valor->setAlignment(Qt::AlignRight);
        valor->setDisplayFormat("#,0.00;-#,0.00");
        auto* obs = detail.add<Memo>("mObs");
        obs->setField("OBS");
        obs->setGeometry(130, 0, 60, 4.2);
        obs->setFont({"Arial", 8});

        Band& footer = g.footer();
        footer.setHeight(8);
        footer.add<Line>("fLine")->setGeometry(0, 0.5, 197.3);
        // The box spans 98 to 128.4 across and so surrounds the total, which lies from 100 to 127.
        // It is added before the total.
        auto* box = footer.add<Shape>("fBox");
        box->setGeometry(98, 1.5, 30.4, 4.8);
        box->setFill(QColor(0xE1, 0xE1, 0xE1));
        box->setPen(QColor());
        auto* total = footer.add<CalcField>("fTotal", "VALOR");
        total->setGeometry(100, 2, 27);
        total->setFont({"Arial", 8, true});
        total->setDisplayFormat("#,0.00;-#,0.00");
        // Ties the total to one manifest. With 30 rows each manifest adds up to 1234.5 * 465 =
        // 574042.5, so a total carried over into the next group would show as a larger number.
        total->setResetGroup(&g);

        Band& pageFooter = r.pageFooter();
        pageFooter.setHeight(5.6);
        pageFooter.add<Line>("pfLine")->setGeometry(0, 0, 197.3);
        auto* pagina = pageFooter.add<Label>("pfLabel", QString::fromUtf8("Página:"));
        pagina->setGeometry(180.2, 1.3, 10.3);
        pagina->setFont({"Arial", 8});
        auto* number = pageFooter.add<SystemVariable>("pfPage", SystemVariable::Kind::PageNumber);
        number->setGeometry(192.4, 1.3, 2.6);
        number->setFont({"Arial", 8});
    }
};

} // namespace reporttest
