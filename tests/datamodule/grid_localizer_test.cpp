// The grid controls' translation file: loaded when readable, ignored (built-in texts kept)
// otherwise, without stopping the data module's creation.
#include "datamodule/u_datamodule_library.h"
#include "tests/support/temp_dir.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Each call truncates and rewrites the same file name, so one folder holds one translation at a
// time. The QFile destructor closes and flushes the file on return, so the content is on disk
// before the returned path is loaded.
QString write(const testsupport::TempDir& dir, const QByteArray& content)
{
    const QString path = dir.file(QStringLiteral("traducaodevexpress.ini"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(content);
    return path;
}

TEST(GridTranslation, SelectsTheSecondLanguageOfTheFile)
{
    testsupport::TempDir dir;
    // The content also exercises what the parser has to tolerate: a UTF-8 byte order mark, a
    // comment and a blank line outside the entries, and spaces around an equals sign.
    const QString path = write(dir, "\xEF\xBB\xBF; grid texts\n[1033]\ncxSFilterBoxAllCaption=(All)\n\n"
                                    "[1046]\ncxSFilterBoxAllCaption=(Todos)\nscxGridGroupByBoxCaption = Arraste aqui\n");
    TDataModule_Library module(data::DeploymentSettings::load(dir.file("none.ini")));
    ASSERT_TRUE(module.LoadGridTranslation(path));
    EXPECT_TRUE(module.cxLocalizer.active());
    // The index counts languages from zero in file order: [1033] is 0 and [1046] is 1.
    EXPECT_EQ(module.cxLocalizer.languageIndex(), 1);
    EXPECT_EQ(module.cxLocalizer.text("cxSFilterBoxAllCaption", "(All)"), "(Todos)");
    EXPECT_EQ(module.cxLocalizer.text("scxGridGroupByBoxCaption", "x"), "Arraste aqui");
    // A key the file lacks falls back to the text passed as the second argument, even while a
    // translation is active.
    EXPECT_EQ(module.cxLocalizer.text("unknown", "built-in"), "built-in");
}

TEST(GridTranslation, OneLanguageIsSelectedWhenTheFileHasNoSecond)
{
    testsupport::TempDir dir;
    TDataModule_Library module(data::DeploymentSettings::load(dir.file("none.ini")));
    ASSERT_TRUE(module.LoadGridTranslation(write(dir, "[1046]\nA=a\n")));
    EXPECT_EQ(module.cxLocalizer.languageIndex(), 0);
    EXPECT_EQ(module.cxLocalizer.text("A", "built-in"), "a");
}

TEST(GridTranslation, AFileThatCannotBeReadOrParsedKeepsTheBuiltInTexts)
{
    // Each content breaks one rule of the format. In the last one 0xE7 announces a three-byte
    // UTF-8 sequence, but 0xE3 is no continuation byte, so decoding fails.
    const struct {
        const char* what;
        QByteArray content;
    } cases[] = {
        {"text before any language", "A=a\n[1046]\n"},
        {"a line that is no key=value", "[1046]\nA a\n"},
        {"no language", "; nothing\n"},
        {"not UTF-8", "[1046]\nA=\xE7\xE3o\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder and module for each case keep state from an earlier load out of the next
        // one.
        testsupport::TempDir dir;
        TDataModule_Library module(data::DeploymentSettings::load(dir.file("none.ini")));
        EXPECT_FALSE(module.LoadGridTranslation(write(dir, c.content)));
        EXPECT_FALSE(module.cxLocalizer.active());
        // Three of the contents name the key A, so this lookup would show a partly kept
        // translation.
        EXPECT_EQ(module.cxLocalizer.text("A", "built-in"), "built-in");
    }
    testsupport::TempDir dir;
    TDataModule_Library module(data::DeploymentSettings::load(dir.file("none.ini")));
    EXPECT_FALSE(module.LoadGridTranslation(dir.file("missing.ini")));
    EXPECT_FALSE(module.cxLocalizer.active());
}

TEST(GridTranslation, WithoutTheFileBesideTheExecutableTheModuleIsCreatedInactive)
{
    // A translation file at this path would be picked up while the module is created, so its
    // absence is a precondition of the test.
    ASSERT_FALSE(QFile::exists(TDataModule_Library::GridTranslationPath()));
    testsupport::TempDir dir;
    TDataModule_Library module(data::DeploymentSettings::load(dir.file("none.ini")));
    EXPECT_FALSE(module.cxLocalizer.active());
    EXPECT_EQ(module.Database1.name(), "Data_Base");
}

} // namespace
