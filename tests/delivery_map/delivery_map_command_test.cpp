// erp-host delivery-map end to end: the host loads the library, opens the delivery map window
// headless, fills it and prints to PDF through the print dialog.
#include "tests/delivery_map/mapa_fixture.h"
#include "tests/support/host_process.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using Outcome = testsupport::HostOutcome;

// Each test gets its own database and an initially empty output folder, so a listing of the folder
// shows exactly what the command left behind.
class DeliveryMapCommand : public ::testing::Test {
protected:
    mapatest::MapaDb db;
    testsupport::TempDir dir;

    // Callers pass only the options they care about. The subcommand is put in front and the
    // database at the end, so {"--from", d} runs as delivery-map --from d --db path.
    Outcome run(QStringList args)
    {
        args.prepend(QStringLiteral("delivery-map"));
        args << QStringLiteral("--db") << db.path();
        // The default PDF goes under the user's data folder.
        return testsupport::runHost(args, {QStringLiteral("HOME=") + dir.path()});
    }

    // Hidden files are included so that a leftover with a leading dot is noticed too. Subfolders
    // are not searched, and QDir sorts by name, which is why the expected lists are alphabetical.
    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }
};

TEST_F(DeliveryMapCommand, PrintsThroughTheWindowToPdfWithTheItemsAndTheWorkbook)
{
    const Outcome r = run({"--company", "1", "--from", "05/03/2024", "--to", "07/03/2024", "--manifests", "120,122",
                           "--sequence", "--pdf", dir.file("mapa.pdf"), "--items", dir.file("mapa.tsv"), "--xlsx",
                           dir.file("mapa.xlsx")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith("Delivery map: ")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("  PDF: " + dir.file("mapa.pdf")));
    EXPECT_EQ(files(), (QStringList{"mapa.pdf", "mapa.tsv", "mapa.xlsx"})) << "no temporary file is left";

    QFile items(dir.file("mapa.tsv"));
    ASSERT_TRUE(items.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(items.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_GT(lines.size(), 50);
    // This header fixes the column numbers used below: 0 is the page, 1 the band, 2 the element, 3
    // the field and 7 the text.
    EXPECT_EQ(lines.first(), "page\tband\telement\tfield\tleft\ttop\twidth\ttext");
    QStringList manifests, sequence;
    for (const QString& line : lines) {
        // QStringList::value returns an empty string past the end, so a short line simply matches
        // nothing.
        const QStringList c = line.split('\t');
        if (c.value(1) == "ppGroupHeaderBand2" && c.value(3) == "SEQUENCIAL_ROMANEIO")
            manifests << c.value(7);
        if (c.value(2) == "ppdbtSequencial")
            sequence << c.value(7).trimmed();
    }
    EXPECT_EQ(manifests, (QStringList{"120", "122"}));
    // The numbering starts again with each manifest: three deliveries in the first, then 01 for
    // the second.
    EXPECT_EQ(sequence, (QStringList{"01", "02", "03", "01"}));
    // One whole row is compared, which pins down position, width and text together.
    EXPECT_TRUE(lines.contains("1\tppHeaderBand1\tppDBText5\tP_EMPRESA\t26.1\t25.5\t98.2\t1 - CORVELO ALIMENTOS LTDA"));
    EXPECT_GT(QFile(dir.file("mapa.xlsx")).size(), 0);
}

TEST_F(DeliveryMapCommand, DefaultsToTodayAndTheUsersDataFolder)
{
    // Today has no manifest: the window says so and nothing is printed.
    const QString pdf = dir.file(".local/share/erp-host/delivery-map.pdf");
    // With no options the period falls back to today and the output to the default path, which
    // must not appear when nothing is printed.
    const Outcome today = run({});
    EXPECT_EQ(today.exitCode, 1);
    EXPECT_TRUE(today.err.contains(QString::fromUtf8("Nenhum romaneio encontrado"))) << today.err.toStdString();
    EXPECT_FALSE(QFile::exists(pdf));

    // Only the period is given, so the PDF goes to the default path. The test creates none of the
    // folders on the way there; the command has to.
    const Outcome r = run({"--from", "05/03/2024", "--to", "05/03/2024"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("  PDF: " + pdf)) << r.out.toStdString();
    EXPECT_TRUE(QFile::exists(pdf));
}

TEST_F(DeliveryMapCommand, WindowMessagesExitOneAndBadArgumentsTwoWithoutWritingFiles)
{
    // Code 1 means the arguments were accepted but the window refused to print; code 2 means the
    // arguments themselves were refused. In the second case 120 exists and 999 does not, and the
    // one unknown number stops the whole print. "5/3/2024" fails for its missing leading zeros.
    const struct {
        QStringList args;
        int exitCode;
        const char* message;
    } cases[] = {
        {{"--from", "07/03/2024", "--to", "05/03/2024"}, 1, "Data Inicial é maior que a Data Final"},
        {{"--from", "05/03/2024", "--to", "05/03/2024", "--manifests", "120,999"}, 1,
         "Romaneio (999) não cadastrado no periodo!"},
        {{"--from", "5/3/2024"}, 2, "--from: not a date DD/MM/YYYY: 5/3/2024"},
        {{"--company", "9"}, 2, "company 9 is not listed"},
        {{"--language", "4"}, 2, "--language: 1, 2 or 3"},
        {{"--items", "x.tsv", "--pdf", "x.tsv"}, 2, "is given for two outputs"},
        {{"--pdf", "/nonexistent/folder/mapa.pdf"}, 2,
         "A pasta \"/nonexistent/folder\" não existe: não foi possível gravar o arquivo \"/nonexistent/folder/mapa.pdf\"."},
        {{"--bogus"}, 2, "--bogus"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        QStringList args = c.args;
        // A PDF path in the watched folder makes a file written by mistake show up in the listing
        // below. Cases that test --pdf itself keep their own value.
        if (!args.contains("--pdf"))
            args << "--pdf" << dir.file("mapa.pdf");
        const Outcome r = run(args);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << r.err.toStdString();
        // A refused run reports on standard error alone, so scripts reading standard output see
        // nothing.
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
        EXPECT_TRUE(files().isEmpty()) << files().join(' ').toStdString();
    }
}

// The written map carries bookmarks a dispatcher can follow: a manifest with its vehicle and
// driver, its invoices by number beneath it, each opening the page where it begins (the pages
// the items list gives), and it says what it is.
TEST_F(DeliveryMapCommand, ThePdfHasAnOutlineOfManifestsAndInvoicesAndSaysWhatItIs)
{
    const Outcome r = run({"--company", "1", "--from", "05/03/2024", "--to", "07/03/2024", "--pdf", dir.file("mapa.pdf"),
                           "--items", dir.file("mapa.tsv")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();

    // The items list serves as the reference for the bookmarks. A header of manifest 120 on page 1
    // becomes "0 1 Romaneio 120", and an invoice beneath it becomes a line starting with 1. The
    // order is that of the printed rows, which must equal the outline walked parent first.
    QStringList expected; // "level page text" from the items list
    QFile items(dir.file("mapa.tsv"));
    ASSERT_TRUE(items.open(QIODevice::ReadOnly));
    for (const QString& line : QString::fromUtf8(items.readAll()).split('\n', Qt::SkipEmptyParts)) {
        const QStringList c = line.split('\t');
        if (c.value(1) == "ppGroupHeaderBand2" && c.value(3) == "SEQUENCIAL_ROMANEIO")
            expected << QStringLiteral("0 %1 Romaneio %2").arg(c.value(0), c.value(7));
        if (c.value(1) == "ppGroupHeaderBand1" && c.value(3) == "NOTA_SAIDA")
            expected << QStringLiteral("1 %1 %2").arg(c.value(0), c.value(7));
    }
    // Without this minimum, two empty lists would compare equal further down.
    ASSERT_GE(expected.size(), 4);

    QProcess qpdf;
    // The command-line tool qpdf must be installed. It is asked for the outlines alone, as JSON,
    // in which each bookmark carries its title, its target page counted from 1, and its children
    // under "kids".
    qpdf.start(QStringLiteral("qpdf"), {"--json=2", "--json-key=outlines", dir.file("mapa.pdf")});
    ASSERT_TRUE(qpdf.waitForFinished(30000));
    ASSERT_EQ(qpdf.exitCode(), 0) << qpdf.readAllStandardError().toStdString();
    QStringList outline;
    QStringList titles;
    const QJsonArray manifests = QJsonDocument::fromJson(qpdf.readAllStandardOutput()).object().value("outlines").toArray();
    for (const QJsonValue& m : manifests) {
        const QString title = m["title"].toString();
        // The page number is filled in before the title, so a percent sign in a title is not taken
        // for a placeholder. Only the part before the first separator is kept, because the
        // expected lines carry no vehicle or driver.
        titles << title;
        // "Romaneio 120 · AAY1B23 · 301 - ANTÔNIO ...": the number first, then what the header shows.
        outline << QStringLiteral("0 %1 %2").arg(m["destpageposfrom1"].toInt()).arg(title.section(QStringLiteral(" · "), 0, 0));
        for (const QJsonValue& nf : m["kids"].toArray())
            outline << QStringLiteral("1 %1 %2").arg(nf["destpageposfrom1"].toInt()).arg(nf["title"].toString());
    }
    EXPECT_EQ(outline, expected);
    ASSERT_FALSE(titles.isEmpty());
    // The comparison above dropped the vehicle and driver, so one full title is checked here.
    EXPECT_EQ(titles.first(), QStringLiteral("Romaneio 120 · AAY1B23 · 301 - ANTÔNIO PEREIRA LIMA"));

    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {dir.file("mapa.pdf")});
    ASSERT_TRUE(info.waitForFinished(30000));
    const QString said = QString::fromUtf8(info.readAllStandardOutput());
    // The pdfinfo tool pads its labels with a varying number of spaces, hence the " +". The line
    // break after the title rules out a longer one, whereas for the author any visible character
    // will do.
    EXPECT_TRUE(said.contains(QRegularExpression("Title: +Mapa de Entregas\n"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QRegularExpression("Subject: +Empresa: 1 - CORVELO ALIMENTOS LTDA; Período: 05/03/2024 à 07/03/2024"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QRegularExpression("Author: +\\S"))) << said.toStdString();
    EXPECT_EQ(files(), (QStringList{"mapa.pdf", "mapa.tsv"})) << "no temporary file is left";
}

} // namespace
