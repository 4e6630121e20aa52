#include "platform/report/pdf_outline.h"
#include "platform/report/report_error.h"
#include "tests/support/temp_dir.h"

#include <QBuffer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>

#include <gtest/gtest.h>

using namespace report;

namespace {

struct Tool {
    int exitCode = -1;
    QString out;
};

Tool run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    p.waitForFinished(30000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput())};
}

// A document as QPdfWriter writes it: `pages` pages saying "Página n".
QByteArray qtPdf(int pages)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setTitle(QStringLiteral("Título do Qt"));
        writer.setCreator(QStringLiteral("Expedição"));
        QPainter painter(&writer);
        for (int i = 1; i <= pages; ++i) {
            if (i > 1)
                writer.newPage();
            painter.drawText(100, 100, QStringLiteral("Página %1").arg(i));
        }
    }
    return buffer.data();
}

// A hand-written document: objects 1..n as given (1 the catalog), a classic cross-reference.
QByteArray handPdf(const QList<QByteArray>& objects, const QByteArray& trailerExtra = {})
{
    QByteArray pdf = "%PDF-1.4\n";
    QList<qint64> offsets;
    for (int i = 0; i < objects.size(); ++i) {
        offsets << pdf.size();
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qint64 xref = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (qint64 o : offsets)
        pdf += QByteArray::number(o).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R" + trailerExtra +
           " >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF";
    return pdf;
}

// The update appended to `pdf`, as a whole file.
QByteArray withOutline(const QByteArray& pdf, const std::vector<OutlineEntry>& entries, const DocumentInfo& info)
{
    QBuffer written;
    written.setData(pdf);
    written.open(QIODevice::ReadOnly);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    PdfOutline::append(written, out, entries, info);
    return pdf + out.data();
}

QString save(const testsupport::TempDir& dir, const QString& name, const QByteArray& bytes)
{
    QFile f(dir.file(name));
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return f.fileName();
}

// qpdf's full check, which must find neither errors nor warnings.
void expectClean(const QString& file)
{
    const Tool check = run("qpdf", {"--check", file});
    EXPECT_EQ(check.exitCode, 0) << check.out.toStdString();
    EXPECT_TRUE(check.out.contains("No syntax or stream encoding errors")) << check.out.toStdString();
    EXPECT_FALSE(check.out.contains("WARNING", Qt::CaseInsensitive)) << check.out.toStdString();
}

// "page title" per bookmark, children indented by two spaces.
QStringList bookmarks(const QString& file)
{
    QStringList lines;
    const std::function<void(const QJsonArray&, QString)> walk = [&](const QJsonArray& items, QString indent) {
        for (const QJsonValue& b : items) {
            lines << QStringLiteral("%1%2 %3").arg(indent).arg(b["destpageposfrom1"].toInt()).arg(b["title"].toString());
            walk(b["kids"].toArray(), indent + "  ");
        }
    };
    walk(QJsonDocument::fromJson(run("qpdf", {"--json=2", "--json-key=outlines", file}).out.toUtf8())
             .object().value("outlines").toArray(), "");
    return lines;
}

const std::vector<OutlineEntry> kNested{
    {0, QStringLiteral("Romaneio 1 · ÁÉÇ"), 1}, {1, QStringLiteral("NF 10"), 1}, {1, QStringLiteral("NF 11 – \\ 漢"), 2},
    {0, QStringLiteral("Romaneio 2 \\\\ b"), 3},       {3, QStringLiteral("NF 20 (fundo)"), 3}, // deeper than one below: under the last
    {0, QStringLiteral("fora do documento"), 99}};

const QStringList kNestedMarks{"1 Romaneio 1 · ÁÉÇ", "  1 NF 10", "  2 NF 11 – \\ 漢", "3 Romaneio 2 \\\\ b", "  3 NF 20 (fundo)",
                               "3 fora do documento"};

} // namespace

// The update leaves every byte QPdfWriter wrote in place, and the result is a clean file with
// the nested bookmarks, the new description and the writer's own fields kept.
TEST(PdfOutlineTest, AppendsBookmarksAndInfoToQtsFileAsAnUpdate)
{
    testsupport::TempDir dir;
    const QByteArray original = qtPdf(3);
    const QByteArray updated = withOutline(original, kNested, {"Mapa de Entregas", "Fulano", "Empresa: 1"});
    EXPECT_TRUE(updated.startsWith(original));
    const QString file = save(dir, "mapa.pdf", updated);
    expectClean(file);
    EXPECT_EQ(bookmarks(file), kNestedMarks);
    const QString info = run("pdfinfo", {file}).out;
    EXPECT_TRUE(info.contains(QRegularExpression("Title: +Mapa de Entregas\n"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression("Author: +Fulano\n")));
    EXPECT_TRUE(info.contains(QRegularExpression("Subject: +Empresa: 1\n")));
    EXPECT_TRUE(info.contains(QRegularExpression("Creator: +Expedição\n")));
    EXPECT_TRUE(info.contains(QRegularExpression("Pages: +3\n")));
    EXPECT_EQ(run("pdftotext", {file, "-"}).out, run("pdftotext", {save(dir, "qt.pdf", original), "-"}).out);

    // A second update reads the first one's section and follows /Prev to the writer's.
    const QString again = save(dir, "again.pdf", withOutline(updated, {{0, "Outro", 2}}, {"Segundo título", {}, {}}));
    expectClean(again);
    EXPECT_EQ(bookmarks(again), QStringList{"2 Outro"});
    const QString info2 = run("pdfinfo", {again}).out;
    EXPECT_TRUE(info2.contains(QRegularExpression("Title: +Segundo título\n"))) << info2.toStdString();
    EXPECT_TRUE(info2.contains(QRegularExpression("Author: +Fulano\n")));
}

// A page tree of several levels (not QPdfWriter's) and a trailer without /Info: the pages are
// found in order through the tree and a new information dictionary is made.
TEST(PdfOutlineTest, FollowsANestedPageTreeAndMakesTheInfo)
{
    testsupport::TempDir dir;
    const QByteArray page = "<< /Type /Page /Parent %1 0 R /MediaBox [0 0 200 200] >>";
    const QByteArray pdf = handPdf({"<< /Type /Catalog /Pages 2 0 R >>",
                                    "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 3 >>",
                                    "<< /Type /Pages /Parent 2 0 R /Kids [5 0 R 6 0 R] /Count 2 >>",
                                    QByteArray(page).replace("%1", "2"),
                                    QByteArray(page).replace("%1", "3"),
                                    QByteArray(page).replace("%1", "3")});
    const QString file = save(dir, "tree.pdf", withOutline(pdf, {{0, "a", 1}, {0, "b", 2}, {0, "c", 3}}, {"T", {}, {}}));
    expectClean(file);
    EXPECT_EQ(bookmarks(file), (QStringList{"1 a", "2 b", "3 c"}));
    EXPECT_TRUE(run("pdfinfo", {file}).out.contains(QRegularExpression("Title: +T\n")));

    // A description alone: no outline, the catalog left as it was.
    const QByteArray described = withOutline(pdf, {}, {"Só o título", {}, {}});
    EXPECT_FALSE(described.mid(pdf.size()).contains("/Catalog"));
    const QString alone = save(dir, "alone.pdf", described);
    expectClean(alone);
    EXPECT_TRUE(bookmarks(alone).isEmpty());
    EXPECT_TRUE(run("pdfinfo", {alone}).out.contains(QRegularExpression("Title: +Só o título\n")));
}

// Cut or damaged files give a clear error, never a crash or a hang.
TEST(PdfOutlineTest, DamagedFilesAreRefused)
{
    const QByteArray pdf = qtPdf(2);
    const qsizetype xref = pdf.lastIndexOf("\nxref");
    const qsizetype startxref = pdf.lastIndexOf("startxref");
    QList<QByteArray> refused;
    for (qsizetype cut : {qsizetype(0), qsizetype(10), xref / 2, xref, xref + 30, startxref + 5})
        refused << pdf.first(cut);
    refused << QByteArray(pdf).replace("/Root 2 0 R", "/Root 999 0 R")
            << QByteArray(pdf).replace("/Size ", "/Size 9999999999")
            << QByteArray(pdf).replace("xref\n0 ", "xref\n0 9999")
            << QByteArray(pdf).replace("startxref\n", "startxref\n1")
            << QByteArray(pdf).replace("xref\n0 ", "xref\n" + QByteArray("0 0\n").repeated(5000) + "0 ")
            // a page tree that loops, values nested without end
            << handPdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [2 0 R] /Count 1 >>"})
            << handPdf({"<< /Type /Catalog /Pages 1 0 R /Kids [" + QByteArray(100, '[') + "] >>"});
    for (const QByteArray& b : refused)
        EXPECT_THROW(withOutline(b, {{0, "x", 1}}, {"T", {}, {}}), ReportError) << b.right(200).toStdString();

    // Any byte of the tail changed: a document or an error.
    for (qsizetype at = xref; at < pdf.size(); ++at) {
        QByteArray b = pdf;
        b[at] = b[at] == '0' ? '9' : '0';
        try {
            withOutline(b, {{0, "x", 1}}, {"T", {}, {}});
        } catch (const ReportError&) {
        }
    }
}
