// Reads every #include of the tree and refuses one that points up the layer order, crosses
// between the host and the library other than through hostapi/ and platform/, or reaches the
// headers of a target its own target does not link; and holds the build graph cmake declares
// (build/erp_target_graph.tsv) against the same layer table.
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
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <optional>

namespace {

enum class Side { Platform, Library, Host };

struct Layer {
    const char* prefix; // folder, from the repository root, with its trailing '/'
    int rank;
    Side side;
};

// The longest matching prefix decides, so platform/data/dialect/ sits below platform/data/ (the
// data layer's kernel), and its drivers (sqlite/, postgres/) and what installs them (drivers/) above.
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
    {"platform/data/sqlite/", 7, Side::Platform},
    {"platform/data/postgres/", 7, Side::Platform},
    {"platform/data/drivers/", 8, Side::Platform},
    {"platform/report/", 9, Side::Platform},
    {"platform/matrix/", 9, Side::Platform},
    {"platform/workbook/", 10, Side::Platform},
    {"hostapi/", 11, Side::Platform},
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

// Every extension a source or header may have (cmake/erp.cmake compiles and publishes the same).
const QStringList kSourceNames = {
    QStringLiteral("*.cpp"), QStringLiteral("*.cc"),  QStringLiteral("*.cxx"), QStringLiteral("*.c"),
    QStringLiteral("*.h"),   QStringLiteral("*.hh"),  QStringLiteral("*.hpp"), QStringLiteral("*.hxx"),
    QStringLiteral("*.inl"), QStringLiteral("*.ipp"), QStringLiteral("*.tcc"),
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

// One #include directive as written: a path in quotes or angle brackets, or a macro's name.
struct Include {
    QString path;
    bool angle = false;
    QString macro; // set when the operand is not a path: the check cannot follow it
};

QList<Include> includesIn(QString text)
{
    text.replace(QStringLiteral("\\\n"), QString()); // a directive continued on the next line
    static const QRegularExpression directive(QStringLiteral(R"re(^[ \t]*#[ \t]*include(?:_next)?\b[ \t]*(.*)$)re"),
                                              QRegularExpression::MultilineOption);
    static const QRegularExpression quoted(QStringLiteral(R"re(^"([^"]+)"|^<([^>]+)>)re"));
    QList<Include> found;
    for (auto m = directive.globalMatch(text); m.hasNext();) {
        const QString operand = m.next().captured(1).trimmed();
        const QRegularExpressionMatch path = quoted.match(operand);
        if (!path.hasMatch()) {
            static const QRegularExpression notName(QStringLiteral("[^A-Za-z0-9_]"));
            const QString name = operand.section(notName, 0, 0);
            found.append({QString(), false, name.isEmpty() ? QStringLiteral("(%1)").arg(operand) : name});
        } else if (path.capturedLength(1))
            found.append({path.captured(1), false, {}});
        else
            found.append({path.captured(2), true, {}});
    }
    return found;
}

// The file of the tree an include names, from the repository root, as the compiler looks for it: a
// quoted name first beside the including file, then (as every angle-bracket name) from the root,
// where every target publishes its headers. Empty for a file outside the tree (Qt, the standard
// library) or one generated in the build (moc, resources).
QString includedFile(const QString& root, const QString& from, const Include& include)
{
    if (!include.angle) {
        const QString beside = QDir::cleanPath(QFileInfo(from).path() + u'/' + include.path);
        if (QFileInfo(QDir(root).filePath(beside)).isFile())
            return beside;
    }
    const QString fromRoot = QDir::cleanPath(include.path);
    if (layerOf(fromRoot) || QFileInfo(QDir(root).filePath(fromRoot)).isFile())
        return fromRoot;
    return {};
}

// The build graph as cmake declared it: each target's folder, its direct dependencies among the
// tree's targets, and the targets that list each file.
struct TargetGraph {
    QHash<QString, QString> folder;
    QHash<QString, QSet<QString>> dependencies;
    QHash<QString, QStringList> owners;
    QHash<QString, QSet<QString>> externals; // the libraries from outside the tree each target links
    QStringList sourceIncludePaths; // "target: folder" for a source folder on a target's include path
};

TargetGraph parseGraph(const QString& text)
{
    TargetGraph graph;
    for (const QString& line : text.split(u'\n')) {
        const QStringList fields = line.split(u'\t');
        if (fields.size() == 4 && fields[0] == u"target") {
            graph.folder.insert(fields[1], fields[2]);
            const QStringList deps = fields[3].split(u' ', Qt::SkipEmptyParts);
            graph.dependencies.insert(fields[1], QSet<QString>(deps.begin(), deps.end()));
        } else if (fields.size() == 3 && fields[0] == u"source") {
            graph.owners[fields[2]].append(fields[1]);
        } else if (fields.size() == 3 && fields[0] == u"external") {
            graph.externals[fields[1]].insert(fields[2]);
        } else if (fields.size() == 3 && fields[0] == u"include") {
            graph.sourceIncludePaths << fields[1] + QStringLiteral(": ") + (fields[2].isEmpty() ? QStringLiteral(".") : fields[2]);
        }
    }
    return graph;
}

// Why the declared edge from `target` to `dependency` breaks the layer table; empty when it does
// not or when either is no layer's (tests and benchmarks link anything).
QString edgeViolation(const TargetGraph& graph, const QString& target, const QString& dependency)
{
    const QString from = graph.folder.value(target) + u'/';
    const QString to = graph.folder.value(dependency) + u'/';
    if (skipped(from) || skipped(to) || !layerOf(from) || !layerOf(to))
        return {};
    const QString why = violation(from, to);
    return why.isEmpty() ? QString() : QStringLiteral("%1 links %2: %3").arg(target, dependency, why);
}

// Why the file at `from` may not include `to` as far as the graph goes: each is listed by one
// target, and the includer's target links the header's directly. Empty when it may.
QString undeclared(const TargetGraph& graph, const QString& from, const QString& to)
{
    const QStringList source = graph.owners.value(from);
    const QStringList header = graph.owners.value(to);
    if (header.isEmpty())
        return QStringLiteral("%1 includes %2, which no target lists").arg(from, to);
    if (source.isEmpty() || header.contains(source.first()))
        return {};
    if (!graph.dependencies.value(source.first()).contains(header.first()))
        return QStringLiteral("%1 (target %2) includes %3 of target %4, which %2 does not link")
            .arg(from, source.first(), to, header.first());
    return {};
}

// Why a file of the layers is not built exactly once; empty when it is.
QString ownership(const TargetGraph& graph, const QString& file)
{
    const QStringList targets = graph.owners.value(file);
    if (targets.isEmpty())
        return QStringLiteral("%1 is built by no target (its folder's CMakeLists.txt does not list it)").arg(file);
    if (targets.size() > 1)
        return QStringLiteral("%1 is built by %2: compile it once, in its folder's target, and link that")
            .arg(file, targets.join(QStringLiteral(", ")));
    return {};
}

// Every file of the layers, from the repository root, with the includes it holds.
struct SourceFile {
    QString path;
    QList<Include> includes;
};

const QList<SourceFile>& treeFiles()
{
    static const QList<SourceFile> files = [] {
        const QString root = QStringLiteral(ERP_SOURCE_DIR);
        QList<SourceFile> read;
        QDirIterator it(root, kSourceNames, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString relative = QDir(root).relativeFilePath(path);
            if (skipped(relative))
                continue;
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                ADD_FAILURE() << "cannot read " << relative.toStdString();
            read.append({relative, includesIn(QString::fromUtf8(file.readAll()))});
        }
        return read;
    }();
    return files;
}

TargetGraph declaredGraph()
{
    QFile file(QStringLiteral(ERP_BINARY_DIR "/erp_target_graph.tsv"));
    if (!file.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "cmake wrote no target graph at " << file.fileName().toStdString();
    return parseGraph(QString::fromUtf8(file.readAll()));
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
        {"platform/data/connection.cpp", "platform/data/sqlite/sqlite_driver.h", false},
        {"platform/data/driver_factory.cpp", "platform/data/postgres/postgres_driver.h", false},
        {"platform/data/sqlite/sqlite_driver.cpp", "platform/data/driver.h", true},
        {"platform/data/postgres/postgres_driver.h", "platform/data/drivers/builtin_drivers.h", false},
        {"platform/data/drivers/builtin_drivers.cpp", "platform/data/sqlite/sqlite_driver.h", true},
        {"platform/data/sqlite/sqlite_driver.cpp", "platform/report/report.h", false},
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
        {"forms/u_erro.cpp", "tests/support/temp_dir.h", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(violation(QString::fromLatin1(c.from), QString::fromLatin1(c.to)).isEmpty(), c.allowed)
            << c.from << " -> " << c.to;
}

TEST(IncludeDirection, TheReaderSeesEveryFormOfInclude)
{
    const struct {
        const char* text;
        const char* path;
        bool angle;
        const char* macro;
    } cases[] = {
        {"#include \"platform/data/query.h\"", "platform/data/query.h", false, ""},
        {"  #  include <library/shared_objects.h> // why", "library/shared_objects.h", true, ""},
        {"#include_next \"forms/u_erro.h\"", "forms/u_erro.h", false, ""},
        {"#include \\\n    \"host/command.h\"", "host/command.h", false, ""},
        {"#define HEADER \"library/x.h\"\n#include HEADER", "", false, "HEADER"},
        {"#include HEADER(x)", "", false, "HEADER"},
        {"#include", "", false, "()"},
    };
    for (const auto& c : cases) {
        const QList<Include> found = includesIn(QString::fromLatin1(c.text));
        ASSERT_EQ(found.size(), 1) << c.text;
        EXPECT_EQ(found[0].path, QLatin1String(c.path)) << c.text;
        EXPECT_EQ(found[0].angle, c.angle) << c.text;
        EXPECT_EQ(found[0].macro, QLatin1String(c.macro)) << c.text;
    }
    EXPECT_TRUE(includesIn(QStringLiteral("// #include \"library/x.h\"\n#included\n")).isEmpty());

    // As the compiler finds them from forms/x.cpp: beside it first for a quoted name, else from
    // the root; outside the tree, nothing.
    const struct {
        const char* name;
        bool angle;
        const char* file;
    } found[] = {
        {"../library/shared_objects.h", false, "library/shared_objects.h"},
        {"u_erro.h", false, "forms/u_erro.h"},
        {"library/gone.h", true, "library/gone.h"},
        {"QString", true, ""},
        {"moc_u_erro.cpp", false, ""},
    };
    for (const auto& c : found)
        EXPECT_EQ(includedFile(QStringLiteral(ERP_SOURCE_DIR), QStringLiteral("forms/x.cpp"),
                               Include{QString::fromLatin1(c.name), c.angle, {}}),
                  QLatin1String(c.file))
            << c.name;
}

TEST(IncludeDirection, TheGraphRulesThemselves)
{
    const TargetGraph graph = parseGraph(QStringLiteral(
        "# a comment\n"
        "target\tplatform_text\tplatform/text\tplatform_ui\n"
        "target\tplatform_ui\tplatform/ui\t\n"
        "target\tforms\tforms\tplatform_ui datamodule\n"
        "target\tdatamodule\tdatamodule\t\n"
        "target\tsearch\tsearch\t\n"
        "target\ttest_forms\ttests/forms\tforms\n"
        "source\tplatform_ui\tplatform/ui/form.h\n"
        "source\tforms\tforms/u_erro.cpp\n"
        "source\tforms\tforms/u_erro.h\n"
        "source\tdatamodule\tdatamodule/rotinas_banco.h\n"
        "source\tsearch\tsearch/c_pesquisabase.h\n"
        "source\tforms\thost/freight_bill_window.cpp\n"
        "source\terp_host_core\thost/freight_bill_window.cpp\n"
        "include\tsearch\t\n"
        "external\tsearch\tPkgConfig::SQLITE3\n"));
    EXPECT_EQ(graph.sourceIncludePaths, QStringList{QStringLiteral("search: .")});
    EXPECT_EQ(graph.externals.value(QStringLiteral("search")), QSet<QString>{QStringLiteral("PkgConfig::SQLITE3")});
    EXPECT_FALSE(edgeViolation(graph, QStringLiteral("platform_text"), QStringLiteral("platform_ui")).isEmpty());
    EXPECT_TRUE(edgeViolation(graph, QStringLiteral("forms"), QStringLiteral("platform_ui")).isEmpty());
    EXPECT_TRUE(edgeViolation(graph, QStringLiteral("test_forms"), QStringLiteral("forms")).isEmpty());

    const struct {
        const char* from;
        const char* to;
        bool allowed;
    } includes[] = {
        {"forms/u_erro.cpp", "forms/u_erro.h", true},
        {"forms/u_erro.cpp", "datamodule/rotinas_banco.h", true},
        {"forms/u_erro.cpp", "platform/ui/form.h", true},
        {"forms/u_erro.cpp", "search/c_pesquisabase.h", false},
        {"forms/u_erro.cpp", "forms/unlisted.hpp", false},
    };
    for (const auto& c : includes)
        EXPECT_EQ(undeclared(graph, QString::fromLatin1(c.from), QString::fromLatin1(c.to)).isEmpty(), c.allowed)
            << c.from << " -> " << c.to;

    EXPECT_TRUE(ownership(graph, QStringLiteral("forms/u_erro.cpp")).isEmpty());
    EXPECT_FALSE(ownership(graph, QStringLiteral("forms/unlisted.cc")).isEmpty());
    EXPECT_FALSE(ownership(graph, QStringLiteral("host/freight_bill_window.cpp")).isEmpty());
}

TEST(IncludeDirection, EveryIncludeOfTheTreePointsDown)
{
    const QString root = QStringLiteral(ERP_SOURCE_DIR);
    QStringList problems;
    for (const SourceFile& file : treeFiles()) {
        if (!layerOf(file.path))
            problems << violation(file.path, file.path);
        for (const Include& include : file.includes) {
            if (!include.macro.isEmpty()) {
                problems << QStringLiteral("%1 includes through the macro %2: write the header's path").arg(file.path, include.macro);
                continue;
            }
            const QString target = includedFile(root, file.path, include);
            if (!target.isEmpty())
                if (const QString why = violation(file.path, target); !why.isEmpty())
                    problems << why;
        }
    }
    EXPECT_GT(treeFiles().size(), 100) << "the tree was not found at " << root.toStdString();
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

TEST(IncludeDirection, TheDeclaredTargetGraphPointsDown)
{
    const TargetGraph graph = declaredGraph();
    QStringList problems;
    for (auto it = graph.dependencies.cbegin(); it != graph.dependencies.cend(); ++it)
        for (const QString& dependency : it.value())
            if (const QString why = edgeViolation(graph, it.key(), dependency); !why.isEmpty())
                problems << why;
    EXPECT_TRUE(graph.folder.contains(QStringLiteral("platform_data"))) << "the graph names no platform_data";
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
    // A source folder on an include path would let whoever links the target include anything
    // below it, declared or not: headers are published with erp_own_headers (cmake/erp.cmake).
    EXPECT_TRUE(graph.sourceIncludePaths.isEmpty())
        << "source folders on include paths: " << graph.sourceIncludePaths.join(QStringLiteral(", ")).toStdString();
}

// The engines' client libraries are linked by their drivers alone (and SQLite by the dialect, whose
// functions and routines are registered on SQLite connections): not by the data layer's kernel,
// the host or the library.
TEST(IncludeDirection, OnlyTheDriversLinkTheEnginesClientLibraries)
{
    const TargetGraph graph = declaredGraph();
    const QHash<QString, QSet<QString>> allowed = {
        {QStringLiteral("PkgConfig::SQLITE3"), {QStringLiteral("platform_data_sqlite"), QStringLiteral("platform_sqldialect")}},
        {QStringLiteral("PkgConfig::LIBPQ"), {QStringLiteral("platform_data_postgres")}},
    };
    QStringList problems;
    for (auto it = graph.externals.cbegin(); it != graph.externals.cend(); ++it) {
        const QString folder = graph.folder.value(it.key()) + u'/';
        if (skipped(folder) || !layerOf(folder))
            continue;
        for (auto engine = allowed.cbegin(); engine != allowed.cend(); ++engine)
            if (it.value().contains(engine.key()) && !engine.value().contains(it.key()))
                problems << QStringLiteral("%1 links %2").arg(it.key(), engine.key());
    }
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
    // The graph records the links where they are.
    EXPECT_TRUE(graph.externals.value(QStringLiteral("platform_data_sqlite")).contains(QStringLiteral("PkgConfig::SQLITE3")));
    EXPECT_TRUE(graph.externals.value(QStringLiteral("platform_data_postgres")).contains(QStringLiteral("PkgConfig::LIBPQ")));
    // The kernel links no driver, and what installs them links both.
    EXPECT_FALSE(graph.dependencies.value(QStringLiteral("platform_data")).contains(QStringLiteral("platform_data_sqlite")));
    EXPECT_TRUE(graph.dependencies.value(QStringLiteral("platform_data_drivers"))
                    .contains(QSet<QString>{QStringLiteral("platform_data_sqlite"), QStringLiteral("platform_data_postgres")}));
}

TEST(IncludeDirection, EveryFileIsBuiltOnceAndEveryIncludeIsADeclaredDependency)
{
    const QString root = QStringLiteral(ERP_SOURCE_DIR);
    const TargetGraph graph = declaredGraph();
    QStringList problems;
    for (const SourceFile& file : treeFiles()) {
        if (const QString why = ownership(graph, file.path); !why.isEmpty())
            problems << why;
        for (const Include& include : file.includes) {
            const QString target = include.macro.isEmpty() ? includedFile(root, file.path, include) : QString();
            if (!target.isEmpty() && layerOf(target))
                if (const QString why = undeclared(graph, file.path, target); !why.isEmpty())
                    problems << why;
        }
    }
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

} // namespace
