// Reads every #include of the tree and refuses one that points up the layer order, or crosses
// between the host and the library other than through hostapi/ and platform/.
//
// Bottom to top: platform/ (its own order below) <- hostapi/ <- datamodule/ <- forms/, search/
// <- reports/, printing/, services/, json/ <- library/. The host (host/) stands beside the
// library: it may include platform/, hostapi/ and itself, and nothing of the library's side
// includes it. Folders of one rank may include each other. tests/, bench/ and fuzz/ may include
// anything and are not read.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <optional>

namespace {

enum class Side { Platform, Library, Host };

struct Layer {
    const char* prefix; // folder, from the repository root, with its trailing '/'
    int rank;
    Side side;
};

// The longest matching prefix decides, so platform/data/dialect/ sits below platform/data/.
constexpr Layer kLayers[] = {
    {"platform/error/", 0, Side::Platform},
    {"platform/crypto/", 1, Side::Platform},
    {"platform/text/", 2, Side::Platform},
    {"platform/lang/", 3, Side::Platform},
    {"platform/soap/", 3, Side::Platform},
    {"platform/file/", 3, Side::Platform},
    {"platform/ui/", 4, Side::Platform},
    {"platform/data/dialect/", 5, Side::Platform},
    {"platform/data/", 6, Side::Platform},
    {"platform/report/", 7, Side::Platform},
    {"platform/matrix/", 7, Side::Platform},
    {"platform/workbook/", 8, Side::Platform},
    {"hostapi/", 10, Side::Platform},
    {"datamodule/", 20, Side::Library},
    {"forms/", 30, Side::Library},
    {"search/", 30, Side::Library},
    {"reports/", 40, Side::Library},
    {"printing/", 40, Side::Library},
    {"services/", 40, Side::Library},
    {"json/", 40, Side::Library},
    {"library/", 50, Side::Library},
    {"host/", 50, Side::Host},
};

std::optional<Layer> layerOf(const QString& path)
{
    std::optional<Layer> best;
    for (const Layer& layer : kLayers) {
        const QLatin1String prefix(layer.prefix);
        if (path.startsWith(prefix) && (!best || qsizetype(qstrlen(best->prefix)) < prefix.size()))
            best = layer;
    }
    return best;
}

// Empty when the file at `from` may include `to` (both from the repository root); else why not.
QString violation(const QString& from, const QString& to)
{
    const std::optional<Layer> source = layerOf(from);
    const std::optional<Layer> target = layerOf(to);
    if (!source)
        return QStringLiteral("%1 lies in no layer (add its folder to the layer table)").arg(from);
    if (!target)
        return QStringLiteral("%1 includes %2, which lies in no layer").arg(from, to);
    if (source->side == Side::Host && target->side == Side::Library)
        return QStringLiteral("%1 includes %2: the host reaches the library only through hostapi/").arg(from, to);
    if (source->side != Side::Host && target->side == Side::Host)
        return QStringLiteral("%1 includes %2: nothing below or in the library includes the host").arg(from, to);
    if (source->side != Side::Host && target->rank > source->rank)
        return QStringLiteral("%1 includes %2, which lies above it (%3 above %4)")
            .arg(from, to, QLatin1String(target->prefix), QLatin1String(source->prefix));
    return {};
}

bool skipped(const QString& relative)
{
    static const QRegularExpression ignored(QStringLiteral("^(tests|bench|fuzz|build[^/]*|\\.[^/]+|cmake|scripts)/"));
    return ignored.match(relative).hasMatch();
}

TEST(IncludeDirection, TheRulesThemselves)
{
    const struct {
        const char* from;
        const char* to;
        bool allowed;
    } cases[] = {
        {"platform/data/query.cpp", "platform/data/dialect/translator.h", true},
        {"platform/data/dialect/translator.cpp", "platform/data/query.h", false},
        {"platform/data/dialect/translator.cpp", "platform/error/database_error.h", true},
        {"platform/text/number_format.cpp", "platform/ui/form.h", false},
        {"platform/report/report.cpp", "platform/data/query.h", true},
        {"platform/workbook/sheet.cpp", "platform/report/report.h", true},
        {"hostapi/tf_fretes_ctrc.h", "platform/matrix/print_component.h", true},
        {"hostapi/tf_fretes_ctrc.h", "library/shared_objects.h", false},
        {"datamodule/x.cpp", "forms/u_erro.h", false},
        {"forms/u_erro.cpp", "search/f_pesquisa.h", true},
        {"reports/delivery_map/u_rmapaentregas.cpp", "forms/base.h", true},
        {"printing/freight_bill/print_job.cpp", "hostapi/tf_fretes_ctrc.h", true},
        {"printing/freight_bill/print_job.cpp", "library/shared_objects.h", false},
        {"library/shared_objects.cpp", "datamodule/u_datamodule_library.h", true},
        {"library/shared_objects.cpp", "host/host_session.h", false},
        {"host/host_session.cpp", "hostapi/host_interface.h", true},
        {"host/host_session.cpp", "platform/data/connection.h", true},
        {"host/commands/sql.cpp", "host/database/sql_runner.h", true},
        {"host/host_session.cpp", "library/shared_objects.h", false},
        {"host/freight_bill_window.cpp", "printing/freight_bill/print_job.h", false},
        {"platform/data/connection.cpp", "host/database/sql_runner.h", false},
        {"newfolder/x.cpp", "platform/data/query.h", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(violation(QString::fromLatin1(c.from), QString::fromLatin1(c.to)).isEmpty(), c.allowed)
            << c.from << " -> " << c.to;
}

TEST(IncludeDirection, EveryIncludeOfTheTreePointsDown)
{
    const QString root = QStringLiteral(ERP_SOURCE_DIR);
    static const QRegularExpression include(QStringLiteral(R"re(^\s*#\s*include\s*"([^"]+)")re"),
                                            QRegularExpression::MultilineOption);
    QStringList problems;
    int files = 0;
    QDirIterator it(root, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(root).relativeFilePath(path);
        if (skipped(relative))
            continue;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << relative.toStdString();
        ++files;
        const QString text = QString::fromUtf8(file.readAll());
        for (auto m = include.globalMatch(text); m.hasNext();) {
            QString target = m.next().captured(1);
            if (!layerOf(target)) {
                // Relative to the including file: the same folder's layer. A name found nowhere
                // is a generated file (moc, resources) of the same folder.
                const QString beside = QFileInfo(relative).path() + u'/' + target;
                target = QFileInfo::exists(QDir(root).filePath(beside)) ? QDir::cleanPath(beside) : relative;
            }
            if (const QString why = violation(relative, target); !why.isEmpty())
                problems << why;
        }
    }
    EXPECT_GT(files, 100) << "the tree was not found at " << root.toStdString();
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

} // namespace
