// The delivery map's queries and report, printed straight from the queries on a copy of the
// demo database; what printed is read from the pages' display lists.
#include "reports/delivery_map/trelatoriomapaentregas.h"
#include "tests/delivery_map/mapa_fixture.h"

#include "platform/data/param.h"
#include "platform/report/image.h"
#include "platform/report/pdf_device.h"
#include "platform/report/text_list_writer.h"

#include <QBuffer>
#include <QMap>
#include <QDate>
#include <QProcess>

#include <gtest/gtest.h>

using namespace mapatest;

namespace {

class RelatorioTest : public ::testing::Test {
protected:
    MapaDb db;
    std::unique_ptr<TRelatorioMapaEntregas> rel = std::make_unique<TRelatorioMapaEntregas>();

    // Opens the main query as the form does and prints the report.
    std::vector<report::Page> print(QVariant company = 1, QDate from = QDate(2024, 3, 5), QDate to = QDate(2024, 3, 7),
                                    int all = 1)
    {
        open(company, from, to, all);
        Pages device;
        rel->ppRelatorio.printTo(device);
        return std::move(device.pages);
    }

    void open(QVariant company, QDate from, QDate to, int all)
    {
        data::Query& q = rel->Q_Relatorio;
        q.close();
        q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(company);
        q.paramByName(QStringLiteral("DATA_INICIAL")).setAsDate(from);
        q.paramByName(QStringLiteral("DATA_FINAL")).setAsDate(to);
        q.paramByName(QStringLiteral("TODOS_ROMANEIOS")).setAsInteger(all);
        q.open();
    }

    // The rows of one of the report's queries for one key.
    QList<QStringList> rowsOf(data::Query& q, const QString& param, qint64 key, const QStringList& columns)
    {
        q.close();
        q.paramByName(param).setAsFloat(double(key));
        q.open();
        QList<QStringList> out;
        for (q.first(); !q.eof(); q.next()) {
            QStringList row;
            for (const QString& c : columns)
                row << q.fieldByName(c).displayText();
            out << row;
        }
        return out;
    }

    QList<QStringList> itens(qint64 invoice)
    {
        return rowsOf(rel->Q_Itens, QStringLiteral("SEQUENCIAL_NOTA_SAIDA"), invoice,
                      {"CODIGO_PRODUTO", "QUANTIDADE", "PESO", "VALOR_TOTAL"});
    }

    // An order and invoice 1901 on manifest 122 with a family kit whose alcatra (102) was not
    // loaded and whose picanha (101) was, in two lots of one piece, and a gift box (listed by its
    // pieces) loaded as two equal picanha lots and a contrafilé.
    void addPartialKitOrder()
    {
        db.run(QStringLiteral("INSERT INTO ORVEL_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, CODIGO_CLIENTE, DATA_PEDIDO, "
                              "SEQUENCIAL_ROMANEIO, ORDEM_CARREGAMENTO, SEQUENCIAL_CONDICAO_PAGAMENTO, ID_ESPECIE_COBRANCA, "
                              "VALOR_TOTAL, STATUS) VALUES (59001, 1, 1002, SYSDATE, 122, 9, 1, 1, 100, 'F')"));
        db.run(QStringLiteral("INSERT INTO ORVEL_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, CODIGO_PRODUTO, "
                              "QUANTIDADE, PESO, VALOR_UNITARIO) VALUES (59101, 59001, 201, 2, 8.4, 30), "
                              "(59102, 59001, 204, 1, 4.2, 50)"));
        db.run(QStringLiteral("INSERT INTO ORVEL_VEN.ITEM_PEDIDO_LOTE (SEQUENCIAL_ITEM_PEDIDO_LOTE, SEQUENCIAL_ITEM_PEDIDO, "
                              "SEQUENCIAL_PEDIDO, CODIGO_PRODUTO, LOTE, QUANTIDADE, PESO) VALUES "
                              "(59201, 59101, 59001, 101, 'X', 1, 1.2), (59207, 59101, 59001, 101, 'Y', 1, 1.2), "
                              "(59202, 59101, 59001, 103, 'X', 2, 4.0), "
                              "(59203, 59101, 59001, 104, 'X', 2, 2.0), (59204, 59102, 59001, 101, 'X', 1, 1.2), "
                              "(59205, 59102, 59001, 101, 'X', 1, 1.2), (59206, 59102, 59001, 105, 'X', 1, 1.8)"));
        db.run(QStringLiteral("INSERT INTO ORVEL_MAT.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, CODIGO_EMPRESA, ESPECIE, NUMERO_NOTA, "
                              "DATA_EMISSAO, STATUS, CODIGO_CLIENTE, SEQUENCIAL_PEDIDO, SEQUENCIAL_ROMANEIO, VALOR_TOTAL, "
                              "PESO_BRUTO, PESO_LIQUIDO) VALUES (99001, 1, 'NFE', 1901, SYSDATE, 'N', 1002, 59001, 122, 462, "
                              "13, 12.6)"));
        db.run(QStringLiteral("INSERT INTO ORVEL_VEN.ITEM_SAIDA_PRODUTO (SEQUENCIAL_ITEM_SAIDA, SEQUENCIAL_NOTA_SAIDA, "
                              "SEQUENCIAL_ITEM_PEDIDO, CODIGO_PRODUTO, QUANTIDADE, PESO, VALOR_UNITARIO) VALUES "
                              "(59301, 99001, 59101, 201, 2, 8.4, 30), (59302, 99001, 59102, 204, 1, 4.2, 50)"));
    }
};

TEST_F(RelatorioTest, InvoiceItemsWithKitsByTheirComponentsWhenTheCompanyAsks)
{
    const struct {
        qint64 invoice;
        QList<QStringList> rows;
    } cases[] = {
        // Company 1 lists kits by components: the family kit (201) by its intermediate kits, with
        // the summed weight of their pieces and the kit's unit value (35.00 x 5.4 = 189).
        {90001, {{"101", "10", "12", "718,8"}, {"102", "8", "12", "510"}, {"202", "2", "5,4", "189"}, {"203", "2", "6", "210"}}},
        // The gift box (204) is listed by the pieces loaded for it.
        {90005, {{"101", "20", "24", "1404"}, {"105", "10", "18", "936"}, {"101", "3", "3,6", "270"}, {"105", "3", "5,4", "405"}}},
        // Company 2 does not: the kit prints as invoiced.
        {90010, {{"103", "40", "80", "1280"}, {"201", "1", "5,7", "205,2"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.invoice);
        EXPECT_EQ(itens(c.invoice), c.rows);
    }
}

TEST_F(RelatorioTest, IntermediateProductCountsOnlyTheCompositionRowsItsPiecesUse)
{
    addPartialKitOrder();
    // Only the picanha of the bovine kit (202: picanha + alcatra) was loaded, in two lots: its two
    // pieces count as two kits (divided by the one composition row they use, however many lots
    // use it), not as one (divided by both rows of the product, or by the two lots). Two equal
    // picanha lots of the gift box are two loads.
    EXPECT_EQ(itens(99001), (QList<QStringList>{{"202", "2", "2,4", "72"},
                                                 {"203", "2", "6", "180"},
                                                 {"101", "2", "2,4", "120"},
                                                 {"105", "1", "1,8", "90"}}));
}

TEST_F(RelatorioTest, ProductLineSummaryOfAManifestCountsEveryInvoiceOfIt)
{
    // Manifest 120 with invoice 1004 (cancelled after departure, 2 x picanha 2.4 kg) included.
    const auto rows = rowsOf(rel->Q_ResumoLinha, QStringLiteral("SEQUENCIAL_ROMANEIO"), 120,
                             {"DESCRICAO_LINHA", "QUANTIDADE", "PESO", "VALOR_TOTAL"});
    QList<QStringList> sorted = rows;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (QList<QStringList>{{"01 - BOVINOS", "26", "39", "1956,84"},
                                          {"02 - SUÍNOS", "7", "16", "399"},
                                          {"03 - EMBUTIDOS", "10", "10", "220"}}));
}

TEST_F(RelatorioTest, MainQueryFillsTheHeaderFieldsAndCutsThePhonesAt100)
{
    // Twelve typed phones of the second customer make a list longer than 100 characters.
    for (int i = 0; i < 12; ++i)
        db.run(QStringLiteral("INSERT INTO ORVEL_VEN.TELEFONE_ENTIDADE (ID_TELEFONE, ID_ENTIDADE, TIPO_TELEFONE, TELEFONE) "
                              "VALUES (:id, 5002, 'CO', :fone)"),
               {{QStringLiteral("id"), 100 + i}, {QStringLiteral("fone"), QStringLiteral("(43) 3321-44%1").arg(10 + i)}});
    for (QVariant company : {QVariant(), QVariant(0), QVariant(1)}) {
        SCOPED_TRACE(company.toString().toStdString());
        open(company, QDate(2024, 3, 5), QDate(2024, 3, 5), 1);
        data::Query& q = rel->Q_Relatorio;
        ASSERT_FALSE(q.eof());
        EXPECT_EQ(q.fieldByName("P_EMPRESA").asString(),
                  company.toInt() == 0 ? QStringLiteral("<Todas>") : QStringLiteral("1 - CORVELO ALIMENTOS LTDA"));
        EXPECT_EQ(q.fieldByName("P_ROMANEIO").asString(), QStringLiteral("<Todos>"));
        EXPECT_EQ(q.fieldByName("P_PERIODO").asString(), QStringLiteral("05/03/2024 à 05/03/2024"));
        EXPECT_EQ(q.fieldByName("USUARIO").asString(), QStringLiteral("ORVEL"));
        QStringList manifests;
        for (q.first(); !q.eof(); q.next()) {
            if (q.fieldByName("SEQUENCIAL_NOTA_SAIDA").asInteger() == 90002)
                EXPECT_EQ(q.fieldByName("TELEFONES").asString().size(), 100);
            manifests << q.fieldByName("SEQUENCIAL_ROMANEIO").asString();
        }
        manifests.removeDuplicates();
        const QStringList expected = company.toInt() == 0 ? QStringList{"120", "121", "220"} : QStringList{"120", "121"};
        EXPECT_EQ(manifests, expected);
    }
}

TEST_F(RelatorioTest, MainQueryListsTheQualifyingInvoicesWithTheirCustomers)
{
    open(1, QDate(2024, 3, 5), QDate(2024, 3, 7), 1);
    data::Query& q = rel->Q_Relatorio;
    QList<qint64> invoices;
    QMap<qint64, bool> hasVehicle;  // by manifest
    for (q.first(); !q.eof(); q.next()) {
        invoices << q.fieldByName("SEQUENCIAL_NOTA_SAIDA").asInteger();
        hasVehicle[q.fieldByName("SEQUENCIAL_ROMANEIO").asInteger()] = !q.fieldByName("DESCRICAO_VEICULO").isNull();
        const auto field = [&](const char* name) {
            return q.fieldByName(QString::fromLatin1(name)).asString().toStdString();
        };
        if (invoices.last() == 90001) {
            EXPECT_EQ(field("CLIENTE_CNPJ"), "12.345.678/0001-95");
            EXPECT_EQ(field("CLIENTE_INSC_ESTADUAL"), "90876543-21");
            EXPECT_EQ(field("CLIENTE_ENDERECO"), "CEP 87013000, RUA PIONEIRO ALCIDES ARAÚJO VAZ, 250");
            EXPECT_EQ(field("CLIENTE_CIDADE"), "MARINGÁ");
            EXPECT_EQ(field("TELEFONES"), "(44) 3222-1010 / (44) 3222-1011");
            EXPECT_EQ(field("NOTA_SAIDA"), "NFE 1001");
            EXPECT_EQ(q.fieldByName("QTDE_BOLETOS_PEDIDO").asInteger(), 2);
        } else if (invoices.last() == 90002) {
            // No phone rows: the entity's phone and mobile.
            EXPECT_EQ(field("TELEFONES"), "(43) 3321-4455 / (43) 99876-5432");
            EXPECT_EQ(field("CLIENTE_ENDERECO"), "CEP 86010000, RUA SERGIPE, 820");
        }
    }
    // 90004 was cancelled after its manifest left, 90007 before; manifest 123 has no carrier.
    EXPECT_EQ(invoices, (QList<qint64>{90001, 90002, 90003, 90005, 90006, 90007, 90008}));
    EXPECT_EQ(hasVehicle, (QMap<qint64, bool>{{120, true}, {121, true}, {122, false}}));
}

TEST_F(RelatorioTest, EachManifestOnItsOwnPagesWithHeaderFooterAndSummaries)
{
    const auto pages = print();
    ASSERT_GE(pages.size(), 3u);
    QStringList started;    // manifests in the order their blocks print
    QList<int> startPages;  // where each starts
    QList<int> summaryPages;
    for (const report::Page& p : pages) {
        SCOPED_TRACE(p.number);
        EXPECT_EQ(texts(p, "ppHeaderBand1"),
                  (QStringList{"Mapa de Entregas", "Empresa:", "1 - CORVELO ALIMENTOS LTDA", "Período:",
                               "05/03/2024 à 07/03/2024", "Romaneio:", "<Todos>"}));
        const QStringList footer = texts(p, "ppFooterBand1");
        ASSERT_EQ(footer.size(), 7);
        EXPECT_EQ(footer.mid(0, 3), (QStringList{"OSTREVAN - Software ", "Usuário:", "ORVEL"}));
        EXPECT_EQ(footer.mid(5), (QStringList{"Página:", QString::number(p.number)}));
        const QStringList block = texts(p, "ppGroupHeaderBand2");
        if (!block.isEmpty()) {
            ASSERT_GE(block.size(), 2);
            EXPECT_EQ(block.at(0), "Romaneio:");
            started << block.at(1);
            startPages << p.number;
        }
        if (texts(p, "ppSubReport2/title").contains("Resumo de Produtos do Romaneio")) {
            summaryPages << p.number;
            EXPECT_TRUE(texts(p, "ppSubReport3/detail").contains("TOTAL GERAL ROMANEIO"));
            EXPECT_TRUE(texts(p, "ppGroupFooterBand2").contains("Conferente"));
        }
    }
    EXPECT_EQ(started, (QStringList{"120", "121", "122"}));
    ASSERT_EQ(summaryPages.size(), 3);
    // Each manifest's summaries close it before the next one starts on a page of its own.
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(summaryPages[i], startPages[i]);
        if (i < 2)
            EXPECT_LT(summaryPages[i], startPages[i + 1]);
    }
    // Manifest 120: three invoices; 1004, cancelled after departure, is left out.
    EXPECT_EQ(texts(pages[0], "ppGroupHeaderBand2"),
              (QStringList{"Romaneio:", "120", "Data:", "05/03/2024 09:00:00", "Veículo:",
                           "CAMINHÃO BAÚ REFRIGERADO - VOLVO VM 270", "Placa:", "AAY1B23", "Peso Bruto Romaneio:",
                           "65,104", "Valor Romaneio:", "2.432,08", "Motorista:", "301 - ANTÔNIO PEREIRA LIMA",
                           "Qtde Notas:", "3", "Qtde Títulos:", "4"}));
    const QStringList first = pages[0].texts();
    for (const char* invoice : {"NFE 1001", "NFE 1002", "NFE 1003"})
        EXPECT_TRUE(first.contains(invoice)) << invoice;
    EXPECT_EQ(pageOf(pages, "NFE 1004"), 0);
    EXPECT_EQ(pageOf(pages, "NFE 1007"), startPages[1]) << "cancelled before departure: listed";
    // The driver signs under his name; the manifest without driver leaves the place empty.
    EXPECT_TRUE(texts(pages[summaryPages[0] - 1], "ppGroupFooterBand2").contains(QStringLiteral("ANTÔNIO PEREIRA LIMA")));

    // The layout's positions: page margins 6.35 mm, the page header's title right-aligned in its
    // box, the manifest block below the page header.
    const report::TextRun* title = runs(pages[0], "ppHeaderBand1").front();
    EXPECT_EQ(title->element, "ppLabel90");
    EXPECT_NEAR(title->box.left(), 6.35 + 137.1, 1e-6);
    EXPECT_NEAR(title->box.top(), 6.35 + 9.5, 1e-6);
    EXPECT_NEAR(title->box.width(), 56.1, 1e-6);
    EXPECT_EQ(title->alignment, Qt::AlignRight);
    EXPECT_TRUE(title->font.bold);
    EXPECT_NEAR(runs(pages[0], "ppGroupHeaderBand2").front()->box.top(), 6.35 + 34.7 + 2.1, 1e-6);
}

TEST_F(RelatorioTest, InvoiceProductsAndTheirSums)
{
    const auto pages = print();
    ASSERT_FALSE(pages.empty());
    const report::Page& p = pages[0];
    EXPECT_EQ(texts(p, "ppSubReport1/title").mid(0, 5),
              (QStringList{"Código", "Produto", "Quantidade", "Peso Líquido", "Valor Total "}));
    const QStringList detail = texts(p, "ppSubReport1/detail");
    ASSERT_GE(detail.size(), 20);
    EXPECT_EQ(detail.mid(10, 10), (QStringList{"202", "KIT BOVINO PICANHA E ALCATRA", "2", "5,400", "189,00",
                                               "203", "KIT SUÍNO COSTELA E LINGUIÇA", "2", "6,000", "210,00"}));
    // Sums of invoice 1001's rows, then of 1002's.
    EXPECT_EQ(texts(p, "ppSubReport1/summary").mid(0, 6),
              (QStringList{"22", "35,400", "1.627,80", "15", "20,000", "409,00"}));
}

TEST_F(RelatorioTest, BillingSummaryByDescriptionCountsTheInvoiceCancelledAfterDeparture)
{
    // Manifest 120 alone, through the IN-list under key 1.
    db.run(QStringLiteral("INSERT INTO ORVEL.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, 120)"));
    const auto pages = print(1, QDate(2024, 3, 5), QDate(2024, 3, 7), 0);
    QStringList billing, lines;
    for (const report::Page& p : pages) {
        billing << texts(p, "ppSubReport3/detail");
        lines << texts(p, "ppSubReport2/summary");
    }
    EXPECT_EQ(billing, (QStringList{"CO", "BOLETO", "2.023,08", "CA", "CARTEIRA", "552,76", "..",
                                    "TOTAL FINANCEIRO ROMANEIO", "2.432,08", "..", "TOTAL GERAL ROMANEIO", "2.575,84"}));
    EXPECT_EQ(lines, (QStringList{"TOTAL", "43", "65,000", "2.575,84"}));
    EXPECT_EQ(pageOf(pages, "NFE 1005"), 0) << "manifest 121 is not listed";
}

TEST_F(RelatorioTest, AnInvoiceThatDoesNotFitMovesWholeToTheNextPage)
{
    db.cloneInvoice(90001, 1000); // NFE 2001, four product rows, after 1003 on manifest 120
    const auto pages = print(1, QDate(2024, 3, 5), QDate(2024, 3, 5));
    ASSERT_GE(pages.size(), 3u);
    EXPECT_EQ(pageOf(pages, "NFE 1003"), 1);
    EXPECT_EQ(pageOf(pages, "NFE 2001"), 2);
    // Its products went with it, and page 1 had room left that the block did not use.
    const QStringList second = texts(pages[1], "ppSubReport1/detail");
    EXPECT_TRUE(second.contains("KIT SUÍNO COSTELA E LINGUIÇA"));
    double lastBottom = 0;
    for (const report::TextRun* t : runs(pages[0]))
        if (t->band != "ppFooterBand1")
            lastBottom = std::max(lastBottom, t->box.bottom());
    EXPECT_LT(lastBottom, 297 - 6.35 - 5.6 - 40);
    EXPECT_EQ(texts(pages[1], "ppGroupHeaderBand2"), QStringList()) << "the manifest block is not repeated";
    EXPECT_EQ(texts(pages[1], "ppHeaderBand1").first(), "Mapa de Entregas");
}

TEST_F(RelatorioTest, LogoIsReadOncePerForm)
{
    auto hasImage = [](const report::Page& page) {
        for (const report::DisplayItem& item : page.items)
            if (const auto* image = std::get_if<report::ImageItem>(&item))
                return !image->image.isNull() && std::abs(image->box.width() - 42.3) < 1e-6;
        return false;
    };
    EXPECT_TRUE(hasImage(print().front()));
    db.run(QStringLiteral("UPDATE ORVEL_FIS.EMPRESA SET LOGOTIPO = NULL WHERE CODIGO_EMPRESA = 1"));
    EXPECT_TRUE(hasImage(print().front())) << "the second run shows the logo of the first";
    rel = std::make_unique<TRelatorioMapaEntregas>();
    EXPECT_FALSE(hasImage(print().front())) << "a new form reads the database again";
    EXPECT_EQ(rel->ppImage1->tag(), 1);
}

TEST_F(RelatorioTest, DeliverySequenceShowsOnlyWhenAsked)
{
    auto sequence = [](const report::Page& page) {
        QStringList out;
        for (const report::TextRun* t : runs(page, "ppGroupHeaderBand1"))
            if (t->element == "ppdbtSequencial")
                out << t->text.trimmed();
        return out;
    };
    EXPECT_TRUE(sequence(print().front()).isEmpty());
    rel->setSequenciaVisivel(true);
    const auto pages = print();
    // Highest loading order first: invoices 1001, 1002, 1003 have loading orders 3, 2, 1.
    EXPECT_EQ(sequence(pages.front()), (QStringList{"01", "02", "03"}));
    const report::TextRun* number = nullptr;
    for (const report::TextRun* t : runs(pages.front(), "ppGroupHeaderBand1"))
        if (t->element == "ppdbtSequencial" && !number)
            number = t;
    ASSERT_TRUE(number);
    EXPECT_EQ(number->font.color, QColor(Qt::white));
    EXPECT_EQ(number->alignment, Qt::AlignHCenter);
}

TEST_F(RelatorioTest, TextListNamesBandElementAndField)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    report::TextListWriter writer(&buffer);
    open(1, QDate(2024, 3, 5), QDate(2024, 3, 5), 1);
    rel->ppRelatorio.printTo(writer);
    const QStringList lines = QString::fromUtf8(buffer.data()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_GT(lines.size(), 10);
    EXPECT_EQ(lines.first(), "page\tband\telement\tfield\tleft\ttop\twidth\ttext");
    auto mm = [](double v) { return QString::number(v, 'f', 1); };
    EXPECT_TRUE(lines.contains(QStringList{"1", "ppHeaderBand1", "ppDBText5", "P_EMPRESA", mm(6.35 + 19.8),
                                           mm(6.35 + 19.1), "98.2", "1 - CORVELO ALIMENTOS LTDA"}
                                   .join(u'\t')));
    EXPECT_TRUE(lines.contains(QStringList{"1", "ppHeaderBand1", "ppLabel90", "", mm(6.35 + 137.1), mm(6.35 + 9.5),
                                           "56.1", "Mapa de Entregas"}
                                   .join(u'\t')));
    bool product = false;
    for (const QString& line : lines)
        product = product || line.startsWith("1\tppSubReport1/detail\t\tDESCRICAO\t" + mm(6.35 + 27.5) + "\t");
    EXPECT_TRUE(product);
}

TEST_F(RelatorioTest, PdfOfTheDemoIsSearchable)
{
    // Kept in the build tree for people to look at.
    const QString file = testsupport::binaryDir() + QStringLiteral("/delivery-map-demo.pdf");
    open(1, QDate(2024, 3, 5), QDate(2024, 3, 7), 1);
    {
        report::PdfDevice pdf(file);
        rel->ppRelatorio.printTo(pdf);
    }
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    if (!pdftotext.waitForStarted())
        GTEST_SKIP() << "pdftotext is not installed";
    ASSERT_TRUE(pdftotext.waitForFinished(30000));
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    for (const char* expected : {"Mapa de Entregas", "Resumo de Produtos do Romaneio", "Resumo por Tipo de Cobrança",
                                 "TOTAL GERAL ROMANEIO", "KIT BOVINO PICANHA E ALCATRA", "OSTREVAN - Software"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
}

} // namespace
