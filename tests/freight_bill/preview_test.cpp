// With the host's preview on, closing the job shows the pages in the matrix preview window. The
// screenshot it leaves in build/test-output/freight_bill is for people (and the manual) to look at.
#include "tests/freight_bill/freight_fixture.h"

#include "platform/matrix/preview_window.h"
#include "platform/ui/dialog_script.h"
#include "platform/ui/screenshot.h"

#include <QDir>

namespace freighttest {
namespace {

class Preview : public FreightFixture {};

TEST_F(Preview, ClosingTheJobShowsEveryBillInThePreviewWindow)
{
    addBill(1234, {{"PROPRIEDADE_RURAL_REMETENTE", 1}, {"ID_PROPRIEDADE_REMETENTE", 801},
                   {"OBSERVACAO", "Entregar no período da manhã.\r\nManter a 4 graus."}});
    addBill(1235);
    refresh();
    select({1234, 1235});
    window_->RDprint1->setPreview(true);
    window_->RDprint1->removeObserver(&collector_);

    for (const auto layout : {host::FreightBillWindow::Layout::Corvelo, host::FreightBillWindow::Layout::Tamiral}) {
        int pagesShown = 0;
        QString firstPage;
        ui::DialogScript script;
        script.onModal(QStringLiteral("matrix::PreviewWindow"), [&](QWidget& form) {
            auto& preview = dynamic_cast<matrix::PreviewWindow&>(form);
            pagesShown = preview.pageCount();
            preview.resize(1200, 900);
            preview.showPage(1);
            const QString folder = testsupport::binaryDir() + QStringLiteral("/test-output/freight_bill");
            QDir().mkpath(folder);
            ui::saveScreenshot(&preview, folder + QStringLiteral("/freight_bill_preview_layout%1.png").arg(int(layout)));
        });
        print(layout);
        EXPECT_EQ(pagesShown, 2);
        EXPECT_TRUE(script.unusedAnswers().isEmpty());
        // Nothing went to a printer: the preview holds the pages.
        EXPECT_TRUE(escp_.data().isEmpty());
        refresh();
        select({1234, 1235});
    }
}

} // namespace
} // namespace freighttest
