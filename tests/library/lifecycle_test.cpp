// The library as the host sees it: its exports, what loading creates, DBSync, LibExit and
// unloading. Each scenario loads the library into a fresh child process (a death test), since a
// library's load runs once per process.
#include "hostapi/diagnostic_registry.h"
#include "hostapi/host_interface.h"
#include "tests/datamodule/fixture/host_db.h"
#include "tests/support/temp_dir.h"

#include "platform/text/regional_settings.h"
#include "platform/ui/application.h"
#include "platform/ui/dialog_script.h"

#include <QDir>
#include <QPointer>
#include <QWidget>
#include <QProcess>

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace {

QString libraryPath() { return QDir(testsupport::binaryDir()).filePath(QStringLiteral("lib/libexpedicao.so")); }
QString hostPath() { return QDir(testsupport::binaryDir()).filePath(QStringLiteral("bin/erp-host")); }

// Inside a child: a failed check says why on stderr and ends the child with 1.
void check(bool ok, const char* what)
{
    if (!ok) {
        // _Exit runs neither destructors nor atexit handlers, so a failed child ends at once
        // instead of going through a teardown from a half-finished state. The flush comes first
        // because _Exit need not write out buffers.
        std::fprintf(stderr, "check failed: %s\n", what);
        std::fflush(stderr);
        std::_Exit(1);
    }
}

struct Library {
    // Creating a Library loads it. RTLD_NOW resolves the symbols at once, so an unresolved one
    // leaves handle null here rather than failing at a later call, and RTLD_LOCAL keeps its
    // symbols out of the look-ups of libraries loaded afterwards. No destructor unloads it: each
    // scenario calls dlclose at the point it wants to test, or leaves the library loaded until the
    // child exits.
    void* handle = dlopen(libraryPath().toUtf8().constData(), RTLD_NOW | RTLD_LOCAL);
    // dlsym gives null for a name that is not exported, and the cast keeps it null, so a caller
    // gets a null function pointer and no error.
    template <typename F>
    F get(const char* name) const { return reinterpret_cast<F>(dlsym(handle, name)); }
    // Asks the registry and not the handle, so it still works after LibExit, when the language
    // topic gives an empty text.
    QString diagnostic(const char* topic) const { return hostapi::DiagnosticRegistry::text(topic); }
};

// Whether the library is mapped into this process: RTLD_NOLOAD finds it without loading it.
bool mapped()
{
    void* handle = dlopen(libraryPath().toUtf8().constData(), RTLD_NOW | RTLD_NOLOAD);
    // A successful dlopen adds a reference even with RTLD_NOLOAD. Without this dlclose the
    // question itself would keep the library mapped after the caller's own unload.
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}

// In creation order, which is also the order in which LibExit is expected to free them.
const QStringList kSharedObjects = {"F_PesquisaGlobal", "F_PesquisaGlobal2", "F_PesquisaGlobal5",
                                    "F_PesquisaGlobal5Report", "F_Erro", "DataModule_Library"};

// The names of the owned objects as each is destroyed.
std::shared_ptr<QStringList> recordFrees()
{
    // Shared between the caller and every connected lambda, so the list lives as long as an object
    // may still report to it.
    auto freed = std::make_shared<QStringList>();
    // Only objects owned at this moment are watched, so the call belongs after loading and before
    // LibExit. The name is copied now, while the object is whole; when destroyed is emitted, only
    // its QObject part is left.
    for (QObject* object : ui::Application::instance()->ownedObjects())
        QObject::connect(object, &QObject::destroyed, [freed, name = object->objectName()] { *freed << name; });
    return freed;
}

QStringList ownedNames()
{
    QStringList names;
    // Without an application nothing is owned, and the list stays empty.
    if (ui::Application* app = ui::Application::instance())
        for (QObject* object : app->ownedObjects())
            names << object->objectName();
    return names;
}

class LifecycleTest : public ::testing::Test {
protected:
    // In this style the child runs the test program anew instead of going on from a fork, so it
    // starts without any state that the parent's Qt or earlier tests have built up.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(LifecycleTest, ExportsItsFiveEntryPointsAndNothingElse)
{
    QProcess nm;
    // -D lists the dynamic symbols, the ones a host can look up, and --defined-only leaves out
    // those the library merely imports. A line holds address, type and name, and the loop below
    // drops the address.
    nm.start(QStringLiteral("nm"), {"-D", "--defined-only", libraryPath()});
    ASSERT_TRUE(nm.waitForFinished());
    QStringList exported;
    for (const QString& line : QString::fromUtf8(nm.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts))
        exported << line.section(u' ', 1); // "T DBSync"; a GNU unique symbol would read "u name"
    // The sort is by character code, so capitals come before small letters: "T LibExit" stands
    // ahead of "T ex_Impressao_Frete_CTRC_Corvelo", and the expected list has to follow that.
    exported.sort();
    EXPECT_EQ(exported, QStringList({"T DBSync", "T Ex_F_RMapaEntregas", "T LibExit", "T ex_Impressao_Frete_CTRC_Corvelo",
                                     "T ex_impressao_frete_ctrc_tamiral"}));
}

TEST_F(LifecycleTest, DeliveryMapFormsModelessStayOpenModalOnesAreFreed)
{
    // The block runs in the child, and the test passes only if the child exits with 0 and its
    // stderr contains "done", written after the last check. Two calls with flag 0 leave two forms;
    // the call with 2 runs one modally and leaves the count at two. The last form is fetched after
    // LibExit, so the modeless windows outlive that call and go only with dlclose; the QPointer
    // turns null when that happens.
    EXPECT_EXIT(
        {
            testsupport::TempDir dir;
            spinetest::HostDb db(dir.path());
            Library library;
            library.get<DBSyncFunction>(library::kDBSync)(nullptr, library::handleOf(db.connection()), nullptr);
            auto open = library.get<ExFRMapaEntregasFunction>(library::kExFRMapaEntregas);
            check(open != nullptr, "the export");
            auto forms = [] {
                // Collected anew on each call, because opening and freeing forms changes what the
                // application owns.
                QList<QObject*> found;
                for (QObject* object : ui::Application::instance()->ownedObjects())
                    if (object->objectName() == "F_RMapaEntregas")
                        found << object;
                return found;
            };
            open(nullptr, 0);
            open(nullptr, 0);
            check(forms().size() == 2, "two modeless forms");
            check(static_cast<QWidget*>(forms().last())->isVisible(), "shown");

            ui::DialogScript script;
            int modalRuns = 0;
            script.onModal(QStringLiteral("F_RMapaEntregas"), [&](QWidget&) { ++modalRuns; });
            open(nullptr, 2);
            check(modalRuns == 1, "a flag of 2 opens it modally");
            check(forms().size() == 2, "the modal one is freed");
            library.get<LibExitFunction>(library::kLibExit)();
            QPointer<QObject> modeless = forms().last();
            dlclose(library.handle);
            check(modeless.isNull(), "the windows left open go with the library");
            std::fputs("done\n", stderr);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "done");
}

TEST_F(LifecycleTest, LoadCreatesTheSharedObjectsAndLibExitFreesThemInOrderOnce)
{
    // The date format is set to another value before loading, so "dd/mm/yyyy" can only come from
    // the load and not from what was there before. The frees are recorded from before the first
    // LibExit; the second one finds nothing left to free and has to return quietly.
    EXPECT_EXIT(
        {
            text::RegionalSettings other;
            other.shortDateFormat = QStringLiteral("yyyy-mm-dd");
            text::RegionalSettings::setCurrent(other);
            Library library;
            check(library.handle != nullptr, "loaded");
            check(ownedNames() == kSharedObjects, "creation order");
            check(text::RegionalSettings::current().shortDateFormat == "dd/mm/yyyy", "short date format");
            check(library.diagnostic("language") == "1", "language 1 at load");

            const std::shared_ptr<QStringList> freed = recordFrees();
            library.get<LibExitFunction>(library::kLibExit)();
            check(*freed == kSharedObjects, "freed in creation order");
            check(ownedNames().isEmpty(), "nothing left");
            library.get<LibExitFunction>(library::kLibExit)();
            check(library.diagnostic("language").isEmpty(), "the data module is gone");
            try {
                // The library is still mapped, so the export can be called although its objects
                // are gone; it has to answer with an exception that the host's code can catch.
                library.get<DBSyncFunction>(library::kDBSync)(nullptr, nullptr, nullptr);
                // check ends the process itself, so the catch below cannot swallow this failure as
                // it would a thrown one.
                check(false, "DBSync after LibExit refused");
            } catch (const std::exception&) {
            }
            std::fputs("released\n", stderr);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "released");
}

TEST_F(LifecycleTest, LibExitAndUnloadUnmapTheLibraryAndTheNextLoadStartsAfresh)
{
    // Both cycles run in one child, since the point is a second load within the same process.
    EXPECT_EXIT(
        {
            testsupport::TempDir dir;
            spinetest::HostDb db(dir.path());
            // One cycle as the host runs it: load, DBSync with the language of the rows, LibExit,
            // unload. Each load must start from nothing: the objects created anew in their
            // order, the language of a fresh data module (1) until DBSync reads the rows.
            auto cycle = [&](const char* language) {
                // Tested before Library is created, which maps it. Had the previous cycle left the
                // library mapped, dlopen would only add a reference and run none of its load code,
                // and the checks below would see old objects.
                check(!mapped(), "not mapped before loading");
                Library library;
                check(library.handle != nullptr, "loaded");
                check(ownedNames() == kSharedObjects, "the shared objects created in order");
                check(library.diagnostic("language") == "1", "a fresh data module");
                // Added after the check for language 1, so the change is plainly the work of
                // DBSync: the first cycle goes from 1 to 3 and the second from 1 to 2. A language
                // carried over from the first cycle would show as 3 at the second load.
                db.addSessionRow(QStringLiteral("*BDE*LANGUAGE"), QString::fromLatin1(language), 1);
                library.get<DBSyncFunction>(library::kDBSync)(nullptr, library::handleOf(db.connection()), nullptr);
                check(library.diagnostic("language") == language, "DBSync took the language of the rows");
                const std::shared_ptr<QStringList> freed = recordFrees();
                library.get<LibExitFunction>(library::kLibExit)();
                check(*freed == kSharedObjects, "LibExit freed them in creation order");
                // A result of 0 says only that a reference was given up; the next check shows that
                // it was the last one.
                check(dlclose(library.handle) == 0, "unloaded");
                check(!mapped(), "dlclose unmapped the library");
                // The registry stays in the host's process after the unload, so the library has to
                // remove its topics itself.
                check(!hostapi::DiagnosticRegistry::has("language"), "its diagnostics were taken back");
            };
            cycle("3");
            cycle("2");
            std::fputs("reloaded\n", stderr);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "reloaded");
}

TEST_F(LifecycleTest, UnloadingWithoutLibExitComplainsWithoutCrashing)
{
    // The expected text is not written by this block: it has to come from the library while it is
    // being unloaded. The exit code of 0 shows that the child survived the unload and passed the
    // checks after it.
    EXPECT_EXIT(
        {
            Library library;
            check(library.handle != nullptr, "loaded");
            QPointer<QObject> shared = ui::Application::instance()->ownedObjects().first();
            dlclose(library.handle);
            check(!mapped() && shared.isNull(), "unmapped, its objects freed rather than left behind");
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "Need call dxFinalize before free library!");
}

TEST_F(LifecycleTest, DBSyncBindsAndRoutesEventHandlerErrorsToTheExceptionDialog)
{
    // The row with language 3 exists before the first DBSync, so a language still at 1 after the
    // bad handle shows that the failed call took nothing from the rows. The second call, with a
    // real connection, then moves it to 3.
    EXPECT_EXIT(
        {
            testsupport::TempDir dir;
            spinetest::HostDb db(dir.path());
            db.addSessionRow(QStringLiteral("*BDE*LANGUAGE"), QStringLiteral("3"), 1);
            Library library;
            auto dbSync = library.get<DBSyncFunction>(library::kDBSync);

            // An invalid handle: the error reaches the host, the hook is installed already.
            int notAConnection = 0;
            try {
                // A valid address that is not a connection, so the refusal cannot come from a test
                // for null alone.
                dbSync(nullptr, &notAConnection, nullptr);
                check(false, "a bad handle was refused");
            } catch (const std::exception&) {
            }
            check(bool(ui::Application::instance()->onException()), "hook installed before the handle failed");
            check(library.diagnostic("language") == "1", "language unchanged");

            dbSync(nullptr, library::handleOf(db.connection()), nullptr);
            check(library.diagnostic("language") == "3", "language from the rows");
            check(ui::Application::instance()->hasHandle(), "the application's window exists");

            ui::DialogScript script;
            QString shown;
            script.onModal("F_Erro", [&](QWidget& form) {
                // Copied while the dialog is running. Reading the text as a property avoids
                // depending on the class of Memo1. The error thrown through ui::dispatch below
                // reaches this dialog by way of the hook that DBSync installed, and ORA-01400 is
                // shown as a sentence for the user.
                shown = form.findChild<QWidget*>("Memo1")->property("plainText").toString();
            });
            ui::dispatch([] { throw std::runtime_error("ORA-01400: cannot insert NULL"); });
            check(shown == QStringLiteral("Campo obrigatório não informado."), "F_Erro showed the database's text");

            library.get<LibExitFunction>(library::kLibExit)();
            std::fputs("bound\n", stderr);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "bound");
}

TEST(SyncCheck, HandsOverTheGivenRowsAndReportsTheLanguage)
{
    testsupport::TempDir dir;
    QString path;
    {
        // Needed only to prepare the database file: the block ends its use before the host opens
        // the same path.
        spinetest::HostDb db(dir.path());
        path = db.path();
    }
    QProcess host;
    // The last parameter has an equals sign inside its value and has to be accepted; only one with
    // no equals sign at all, like NOEQUALS below, is malformed.
    host.start(hostPath(), {"sync-check", "--db", path, "--param", "LANGUAGE=3", "--param", "DEFAULT COMPANY=5",
                            "--param", "NOTE=a=b"});
    ASSERT_TRUE(host.waitForFinished(60000));
    const QString err = QString::fromUtf8(host.readAllStandardError());
    EXPECT_EQ(host.exitCode(), 0) << err.toStdString();
    // orvel_session is private to each connection: only the host's own rows could be left.
    EXPECT_EQ(QString::fromUtf8(host.readAllStandardOutput()), "name\tc_value\tn_value\nlanguage\t3\n");
    EXPECT_FALSE(err.contains("dxFinalize")) << "LibExit ran before unloading";

    // Refused before anything is handed over: a malformed parameter and numbers out of range.
    const QStringList refused[] = {
        {"sync-check", "--db", path, "--param", "NOEQUALS"},
        {"sync-check", "--db", path, "--param", "LANGUAGE=9"},
        {"sync-check", "--db", path, "--param", "language=0"},
        {"sync-check", "--db", path, "--param", "DEFAULT COMPANY=4294967297"},
        {"gui", "--db", path, "--language", "7"},
        {"gui", "--db", path, "--company", "4294967297"},
        {"gui", "--db", path, "--company", "0"},
    };
    // 4294967297 is 2^32 + 1, which would turn into 1 if cut to 32 bits, so the range has to be
    // checked before the number is narrowed. Languages 9, 0 and 7 lie outside 1 to 3, and the
    // lower-case name shows that the check does not depend on spelling in capitals.
    for (const QStringList& args : refused) {
        host.start(hostPath(), args);
        ASSERT_TRUE(host.waitForFinished(60000));
        EXPECT_EQ(host.exitCode(), 2) << args.join(u' ').toStdString();
        // Not even the header line of the row table may appear, which shows that the command
        // stopped before its report.
        EXPECT_TRUE(host.readAllStandardOutput().isEmpty());
    }
}

} // namespace

namespace {

TEST(DemoJob, RunsTheHostsSequenceWithTheLibrary)
{
    testsupport::TempDir dir;
    QProcess host;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Set for the child alone. With the database in the temporary folder, the demo's output goes
    // there too.
    env.insert("ERP_DB", dir.file("erp.db"));
    host.setProcessEnvironment(env);
    host.start(hostPath(), {"demo"});
    ASSERT_TRUE(host.waitForFinished(120000));
    const QString out = QString::fromUtf8(host.readAllStandardOutput());
    const QString err = QString::fromUtf8(host.readAllStandardError());
    EXPECT_EQ(host.exitCode(), 0) << err.toStdString();
    EXPECT_TRUE(out.contains("\"*BDE*\" rows left: 0; the library's language: 1")) << out.toStdString();
    // Reaching step 5 shows that the job got as far as unloading; the absence of dxFinalize in the
    // errors shows that LibExit came before it.
    EXPECT_TRUE(out.contains("5. unloaded the library"));
    EXPECT_FALSE(err.contains("dxFinalize"));

    // The delivery map of every demo manifest, beside the database.
    const QString pdf = dir.file("delivery-map/delivery-map.pdf");
    EXPECT_TRUE(out.contains("PDF " + pdf)) << out.toStdString();
    QProcess pdftotext;
    // The "-" makes pdftotext write to standard output instead of a file beside the PDF.
    pdftotext.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    // Starting fails when the program cannot be found. Only the checks on the PDF's text are
    // skipped then; those above have already counted.
    if (!pdftotext.waitForStarted())
        GTEST_SKIP() << "pdftotext is not installed";
    ASSERT_TRUE(pdftotext.waitForFinished(30000));
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    for (const char* expected : {"Mapa de Entregas", "Resumo de Produtos do Romaneio", "TOTAL GERAL ROMANEIO",
                                 "Romaneio: 120", "Romaneio: 121", "Romaneio: 122", "Romaneio: 220", "Romaneio: 320"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    EXPECT_FALSE(text.contains("Romaneio: 123")) << "a manifest without carrier is not listed";
}

} // namespace
