/*
 * Sets up the library's database component, its translations and the grid texts, and prepares the
 * database session. A connection that Database1 opens by itself starts from DefaultParams and goes
 * through Database1AfterConnect, which sets the role, the national-language settings and the
 * company. When a host supplies the connection, DBSync attaches to it and replaces those defaults
 * with the parameters the host left in orvel.orvel_session. The company and the language are both
 * read from whichever parameter list Database1 holds at that moment.
 */
#include "datamodule/u_datamodule_library.h"

#include "platform/error/database_error.h"
#include "platform/data/query.h"
#include "platform/file/file_messages.h"
#include "platform/ui/progress_texts.h"
#include "platform/text/number_format.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <functional>

#include <cstdio>

// Starts null and is not set by the constructor: whoever creates the module must also store it
// here.
TDataModule_Library* DataModule_Library = nullptr;

namespace {

// Plain characters: this runs while the library loads, before other statics are built.
constexpr char kPrefix[] = "*BDE*";
constexpr char kTranslationFile[] = "traducaodevexpress.ini";

// The role password as a quoted identifier, so that no character of it can change the
// statement. Oracle passwords cannot hold a double quote; such a setting is refused without
// repeating it.
QString quotedPassword(const QString& password)
{
    if (password.contains(u'"'))
        throw data::DatabaseError(QStringLiteral("The configured role password holds a double quote"));
    return u'"' + password + u'"';
}

// A value that does not parse as a number counts as company 1, the same company DefaultParams
// lists.
double companyOf(const data::Database& database)
{
    const std::optional<double> company = text::tryParseNumber(database.paramValue(QStringLiteral("DEFAULT COMPANY")));
    return company.value_or(1.0);
}

// Spaces around the number are accepted: " 2 " gives 2. An empty or non-numeric value gives 1,
// while 0 and negative numbers pass through unchanged.
int languageOf(const data::Database& database)
{
    bool ok = false;
    const int language = database.paramValue(QStringLiteral("LANGUAGE")).trimmed().toInt(&ok);
    return ok ? language : 1;
}

// Runs one statement that returns no rows. `bind` is called after the text is set and before
// execution, because it looks its parameters up by name; leave it out for a statement without
// parameters.
void execute(const QStringList& sql, const std::function<void(data::Query&)>& bind = {})
{
    data::Query query;
    query.setDatabaseName(QStringLiteral("Data_Base"));
    query.setSql(sql);
    if (bind)
        bind(query);
    query.execSql();
}

} // namespace

TDataModule_Library::TDataModule_Library(const data::DeploymentSettings& settings, QObject* owner)
    : QObject(owner), rolePassword_(settings.rolePassword())
{
    setObjectName(QStringLiteral("DataModule_Library"));
    // The reasons a file could not be written and the progress windows come in the library's
    // language too.
    siLangDispatcher_Main.link(&file::FileMessages::translator());
    siLangDispatcher_Main.link(&ui::ProgressTexts::translator());
    QtTranslations.link(&siLangDispatcher_Main);
    Database1.setParams(DefaultParams(settings));
    // The handler captures this module, which also owns Database1. It is in place before the
    // constructor ends, so a connection opened later gets its role and company.
    Database1.setAfterConnect([this](data::Database& sender) { Database1AfterConnect(sender); });
    DataModuleCreate();
}

TDataModule_Library::~TDataModule_Library() = default;

QStringList TDataModule_Library::DefaultParams(const data::DeploymentSettings& settings)
{
    // The deployment's own entries come first and the fixed driver options are appended. DEFAULT
    // COMPANY=1 is the entry companyOf reads when the library connects by itself.
    QStringList params = settings.connectionParams();
    params << QStringLiteral("NET PROTOCOL=TNS") << QStringLiteral("OPEN MODE=READ/WRITE")
           << QStringLiteral("SCHEMA CACHE SIZE=8") << QStringLiteral("LANGDRIVER=BLLT1PT0")
           << QStringLiteral("SQLQRYMODE=SERVER") << QStringLiteral("SQLPASSTHRU MODE=SHARED AUTOCOMMIT")
           << QStringLiteral("SCHEMA CACHE TIME=-1") << QStringLiteral("MAX ROWS=-1")
           << QStringLiteral("BATCH COUNT=200") << QStringLiteral("ENABLE SCHEMA CACHE=FALSE")
           << QStringLiteral("SCHEMA CACHE DIR=") << QStringLiteral("ENABLE BCD=FALSE")
           << QStringLiteral("ENABLE INTEGERS=FALSE") << QStringLiteral("LIST SYNONYMS=NONE")
           << QStringLiteral("ROWSET SIZE=20") << QStringLiteral("BLOBS TO CACHE=6144")
           << QStringLiteral("BLOB SIZE=8192") << QStringLiteral("DEFAULT COMPANY=1");
    return params;
}

// Attaches twice: the first time to read the host's rows over its connection, the second to work
// on it with the new parameters. The list is replaced while detached. An error while reading the
// rows leaves Database1 attached with its earlier parameters.
void TDataModule_Library::DBSync(const void* hostHandle)
{
    Database1.close();
    Database1.attach(hostHandle);
    const QString params = GetSessionParams();
    Database1.detach();
    // GetSessionParams ends every line with CR LF, so the split leaves an empty last piece.
    // Skipping it turns "A=1", CR LF, "B=2", CR LF into two entries, not three.
    Database1.setParams(params.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts));
    Database1.attach(hostHandle);
    // Comes last because the language is read from the list just taken over.
    siLangDispatcher_Main.setActiveLanguage(languageOf(Database1));
}

// Reading consumes the rows: after the delete, a second call returns an empty text unless new rows
// were written. The lines follow n_value, so that column sets the order of the parameter list.
QString TDataModule_Library::GetSessionParams()
{
    data::Query query;
    query.setDatabaseName(QStringLiteral("data_base"));
    query.setSql({QStringLiteral("select * from orvel.orvel_session where name like '*BDE*%' order by n_value")});
    query.open();
    QString lines;
    for (query.first(); !query.eof(); query.next()) {
        QString name = query.fieldByName(QStringLiteral("name")).asString();
        // A row named "*BDE*LANGUAGE" with the c_value "2" becomes the line "LANGUAGE=2", the form
        // languageOf can look up.
        name.remove(QLatin1String(kPrefix), Qt::CaseSensitive);
        lines += name + u'=' + query.fieldByName(QStringLiteral("c_value")).asString() + QStringLiteral("\r\n");
    }
    // The same query object is used again for the delete, so the finished select is closed first.
    query.close();
    query.setSql({QStringLiteral("delete orvel.orvel_session where name like '*BDE*%'")});
    query.execSql();
    return lines;
}

// The three statements run in turn on one query, and an error in one stops those after it. A
// failed role therefore means that no company is set.
void TDataModule_Library::Database1AfterConnect(data::Database& Sender)
{
    data::Query query;
    query.setDatabaseName(QStringLiteral("Data_Base"));
    // SET ROLE takes no bind variables, so the password has to be part of the statement text.
    query.setSql({QStringLiteral("SET ROLE ORVEL_USER IDENTIFIED BY ") + quotedPassword(rolePassword_)});
    query.execSql();
    query.setSql({QStringLiteral("BEGIN ORVEL.SET_NLS_PARAMETERS; END;")});
    query.execSql();
    query.setSql({QStringLiteral("BEGIN ORVEL.PKG_ORVEL.SET_EMPRESA(:empresa); END;")});
    query.paramByName(QStringLiteral("empresa")).setAsFloat(companyOf(Sender));
    query.execSql();
}

// Changes the database session alone. The DEFAULT COMPANY entry of Database1 stays as it was, so a
// later connection of its own starts again from that entry.
void TDataModule_Library::SetEmpresa(double codigo_empresa)
{
    execute({QStringLiteral("BEGIN ORVEL.PKG_ORVEL.SET_EMPRESA(:empresa); END;")},
            [codigo_empresa](data::Query& query) {
                query.paramByName(QStringLiteral("empresa")).setAsFloat(codigo_empresa);
            });
}

QString TDataModule_Library::GridTranslationPath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QLatin1String(kTranslationFile));
}

void TDataModule_Library::DataModuleCreate()
{
    const QString path = GridTranslationPath();
    // The file is optional, so its absence passes silently; the message in LoadGridTranslation is
    // for a file that exists but does not load.
    if (QFileInfo::exists(path))
        LoadGridTranslation(path);
}

bool TDataModule_Library::LoadGridTranslation(const QString& path)
{
    QString error;
    if (!cxLocalizer.loadFromFile(path, &error)) {
        // The library loads on; the grids keep their built-in texts.
        QTextStream(stderr) << "expedicao: " << path << " ignored: " << error << '\n';
        return false;
    }
    // The index counts from 0, so 1 asks for the second section of the file.
    cxLocalizer.setLanguageIndex(1);
    // Must follow the load: with no languages in the list, setActive(true) leaves the localizer
    // inactive.
    cxLocalizer.setActive(true);
    return true;
}
