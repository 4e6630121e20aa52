#pragma once

#include "datamodule/u_datamodule_library.h"
#include "tests/datamodule/fixture/host_db.h"
#include "tests/support/temp_dir.h"

#include "platform/report/label.h"
#include "platform/report/memory_pipeline.h"
#include "platform/report/report.h"
#include "platform/ui/application.h"
#include "platform/ui/dialog_script.h"

#include <QDir>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <optional>

namespace formstest {

// The folder of the build tree where the forms' tests leave screenshots and PDFs for people to
// look at (never compared): build/test-output/forms.
inline QString outputFile(const QString& name)
{
    QDir folder(testsupport::binaryDir() + QStringLiteral("/test-output/forms"));
    folder.mkpath(QStringLiteral("."));
    return folder.filePath(name);
}

// A one-line report.
struct SampleReport {
    report::MemoryPipeline rows;
    report::Report report{QStringLiteral("ppRelatorio")};

    SampleReport()
    {
        rows.setData({"N"}, {});
        rows.addRow({1});
        report.setPipeline(&rows);
        report.detail().setHeight(5);
        report.detail().add<report::Label>("texto", "Mapa de Entregas")->setGeometry(10, 0, 60);
    }
};

// A host database bound to the data module as DBSync binds it, the library's application
// object with its exception hook recording into `reported`, and a dialog script.
class DbFormsTest : public ::testing::Test {
protected:
    testsupport::TempDir dir;
    spinetest::HostDb db{dir.path()};
    std::optional<TDataModule_Library> module;
    ui::Application application;
    ui::DialogScript script;
    QStringList reported;

    void SetUp() override
    {
        module.emplace(db.settings());
        module->DBSync(&db.connection());
        application.setOnException([this](const std::exception& e) { reported << ui::messageOf(e); });
    }
};

} // namespace formstest
