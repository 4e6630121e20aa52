// init-db: arguments, exit codes, the role password, and never a half-written database.
#include "tests/host_database/database_fixture.h"

#include "host/database/init_db_command.h"
#include "host/database/role_password.h"
#include "host/database/schema_builder.h"
#include "host/database/sql_script.h"
#include "platform/data/dialect/own_tables_scope.h"
#include "platform/error/database_error.h"
#include "platform/ui/progress.h"
#include "tests/support/dead_process.h"
#include "tests/support/temp_dir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCryptographicHash>
#include <QProcess>
#include <QSettings>
#include <QTextStream>

#include <gtest/gtest.h>

#include <optional>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using hostdbtest::Session;

namespace {

// Clears the deployment's role password settings for one test, restoring them afterwards.
class NoConfiguredPassword {
public:
    // Create this before a test sets its own password variable, since the constructor removes the
    // variables and the destructor puts the earlier state back.
    NoConfiguredPassword()
    {
        for (const char* name : names) {
            // An unset variable is kept as nullopt, distinct from one set to an empty text, so the
            // destructor can tell whether to restore or to unset.
            saved_.push_back(qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name)) : std::nullopt);
            qunsetenv(name);
        }
        // No deployment INI beside the test program either.
        qputenv("ERP_CONFIG", QByteArray("/nonexistent/expedicao.ini"));
    }
    ~NoConfiguredPassword()
    {
        for (size_t i = 0; i < std::size(names); ++i) {
            if (saved_[i])
                qputenv(names[i], *saved_[i]);
            else
                qunsetenv(names[i]);
        }
    }

private:
    static constexpr const char* names[] = {"ERP_ROLE_PASSWORD", "ERP_CONFIG"};
    // Entry i belongs to names[i]; the constructor fills it in that order and the destructor
    // relies on it.
    std::vector<std::optional<QByteArray>> saved_;
};

struct CommandRun {
    int exitCode;
    QString out;
    QString err;
};

// Runs the command inside the test process, with its output and error texts caught in strings. The
// default path lies in a folder that does not exist, so tests that mean to use the default pass
// their own.
CommandRun initDb(const QStringList& args, const QString& defaultPath = QStringLiteral("/nonexistent/default.db"),
                  ui::Progress* progress = nullptr)
{
    CommandRun run;
    QTextStream out(&run.out);
    QTextStream err(&run.err);
    run.exitCode = hostdb::InitDbCommand::run(args, defaultPath, out, err, progress);
    out.flush();
    err.flush();
    return run;
}

// Tells a demo database from a plain one: 3 companies with --demo, 0 without.
int companies(const QString& file)
{
    Session s(file);
    return s.sql.scalar(QStringLiteral("SELECT COUNT(*) FROM ORVEL_FIS.EMPRESA")).toInt();
}

// Hidden files are included because the command's build files start with a dot; without them a
// leftover would go unnoticed. The fixed sort order lets two listings be compared directly.
QStringList entries(const QString& dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// A file that cannot be opened reads as empty, so a before-and-after comparison tells something
// when the file existed at the start.
QByteArray contents(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(InitDb, BadArgumentsExitWithTwoAndWriteNothing)
{
    testsupport::TempDir dir;
    const QString db = dir.file(QStringLiteral("x.db"));
    // In order: an unknown option, an option without its value (twice), a scale of zero, a scale
    // that is no number, a target in a missing folder, and a target that is itself a folder.
    const QList<QStringList> cases = {
        {QStringLiteral("--bogus")},
        {QStringLiteral("--db")},
        {QStringLiteral("--db"), db, QStringLiteral("--scale")},
        {QStringLiteral("--db"), db, QStringLiteral("--scale"), QStringLiteral("0")},
        {QStringLiteral("--db"), db, QStringLiteral("--scale"), QStringLiteral("ten")},
        {QStringLiteral("--db"), dir.file(QStringLiteral("missing/x.db"))},
        {QStringLiteral("--db"), dir.path()},
    };
    for (const QStringList& args : cases) {
        const CommandRun run = initDb(args);
        EXPECT_EQ(run.exitCode, 2) << args.join(u' ').toStdString();
        EXPECT_FALSE(run.err.isEmpty());
    }
    // Checked once after all the cases, so the missing folder must not have been created for --db
    // either; the default path is treated differently, as a later test shows.
    EXPECT_TRUE(entries(dir.path()).isEmpty());
}

TEST(InitDb, GeneratesAPrivateRolePasswordAndNeverPrintsIt)
{
    // With no password configured, the command has to generate one, which is the path this test
    // follows.
    NoConfiguredPassword clean;
    testsupport::TempDir dir;
    const QString db = dir.file(QStringLiteral("erp.db"));
    const CommandRun run = initDb({QStringLiteral("--db"), db});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(companies(db), 0) << "no demo data without --demo";

    const QString ini = db + QStringLiteral(".ini");
    // The mask keeps the group and other bits for reading and writing, and none of them may be
    // set. The owner's bits are left out of the check.
    EXPECT_EQ(QFileInfo(ini).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());
    const QString password = QSettings(ini, QSettings::IniFormat).value(QStringLiteral("Database/RolePassword")).toString();
    ASSERT_GE(password.size(), 16);
    EXPECT_FALSE(run.out.contains(password));
    EXPECT_TRUE(run.out.contains(ini));
    // Searches the raw bytes of the database file, so a plain copy of the password would be found
    // whichever table held it.
    EXPECT_FALSE(contents(db).contains(password.toUtf8()));

    Session s(db);
    // The check value is a salted slow derivation, not the password's plain SHA-256; only the
    // builder reads the role's table.
    const QString stored = [&] {
        // SYS_ROLE is refused as a nonexistent table in ordinary SQL, so the query needs this
        // scope. It ends with the lambda, after the value has been read, and the statements below
        // run under the normal rules again.
        const data::dialect::OwnTablesScope ownTables;
        return s.sql.scalar(QStringLiteral("SELECT PASSWORD_HASH FROM SYS_ROLE WHERE NAME = 'ORVEL_USER'")).toString();
    }();
    EXPECT_TRUE(stored.startsWith(QStringLiteral("pbkdf2-sha256$"))) << stored.toStdString();
    EXPECT_FALSE(stored.contains(
        QString::fromLatin1(QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Sha256).toHex())));
    EXPECT_NE(stored, hostdb::SchemaBuilder::passwordHash(password)) << "a fresh salt each time";
    EXPECT_NO_THROW(s.sql.run(QStringLiteral("SET ROLE ORVEL_USER IDENTIFIED BY ") + password));
    // One added letter must be enough for a refusal, which shows that the role statement really
    // checks the password.
    EXPECT_THROW(s.sql.run(QStringLiteral("SET ROLE ORVEL_USER IDENTIFIED BY ") + password + u'x'), data::DatabaseError);
}

TEST(InitDb, UsesTheConfiguredRolePassword)
{
    NoConfiguredPassword clean;
    // Set after clean is constructed, because its constructor would remove the variable. Its
    // destructor also undoes this setting.
    qputenv("ERP_ROLE_PASSWORD", "Configurada123");
    testsupport::TempDir dir;
    const QString db = dir.file(QStringLiteral("erp.db"));
    ASSERT_EQ(initDb({QStringLiteral("--db"), db}).exitCode, 0);
    // The INI exists to hold a generated password; a configured one is not written beside the
    // database.
    EXPECT_FALSE(QFileInfo::exists(db + QStringLiteral(".ini")));
    Session s(db);
    EXPECT_NO_THROW(s.sql.run(QStringLiteral("SET ROLE ORVEL_USER IDENTIFIED BY Configurada123")));
}

// The dialect's refusals are told in the user's language, as the database's other errors are.
TEST(InitDb, RefusalsAreToldInPortuguese)
{
    NoConfiguredPassword clean;
    qputenv("ERP_ROLE_PASSWORD", "Configurada123");
    testsupport::TempDir dir;
    const QString db = dir.file(QStringLiteral("erp.db"));
    ASSERT_EQ(initDb({QStringLiteral("--db"), db}).exitCode, 0);
    Session s(db);
    // Takes the raw text of the database error and passes it to PKG_ERRO.MENSAGEM_ERRO, which
    // gives the text for the user. If the statement does not throw, raw stays empty.
    const auto shown = [&](const QString& sql) {
        QString raw;
        try {
            s.sql.run(sql);
        } catch (const data::DatabaseError& e) {
            raw = e.message();
        }
        return s.sql.scalar(QStringLiteral("SELECT ORVEL.PKG_ERRO.MENSAGEM_ERRO(:1) FROM DUAL"), {raw}).toString();
    };
    // Pairs a refused statement with its expected message: a command outside the dialect, an
    // unknown function, an illegal character, a hidden table, and hour 13 under the 12-hour mask
    // HH.
    const std::pair<const char*, const char*> cases[] = {
        {"PRAGMA writable_schema = ON", "Comando SQL inválido ou não suportado."},
        {"SELECT sqlite_version() FROM DUAL", "Função ou coluna inexistente no comando SQL."},
        {"SELECT 1::text FROM DUAL", "Caractere inválido no comando SQL."},
        {"SELECT * FROM SYS_ROLE", "Tabela ou visão inexistente. Verifique a versão do banco de dados."},
        {"SELECT TO_DATE('13:00', 'HH:MI') FROM DUAL", "Hora inválida."},
    };
    for (const auto& [sql, message] : cases)
        EXPECT_EQ(shown(QString::fromUtf8(sql)), QString::fromUtf8(message)) << sql;
}

TEST(InitDb, ExistingFileIsReplacedOnlyWithForce)
{
    testsupport::TempDir dir;
    const QString db = dir.file(QStringLiteral("erp.db"));
    ASSERT_EQ(initDb({QStringLiteral("--db"), db, QStringLiteral("--demo")}).exitCode, 0);
    // The demo content makes the old file differ from the plain database that replaces it further
    // down.
    const QByteArray before = contents(db);

    const CommandRun refused = initDb({QStringLiteral("--db"), db});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("--force")));
    EXPECT_EQ(contents(db), before);

    // Replaced in one step, never written over: a hard link to the old file still reads it, and
    // the file keeps its mode.
    const QString link = dir.file(QStringLiteral("erp.db.old"));
    // The hard link is a second name for the same file. Writing into the file would change what
    // the link reads, while putting a new file under the name leaves the link with the old bytes.
    ASSERT_EQ(::link(QFile::encodeName(db).constData(), QFile::encodeName(link).constData()), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(db).constData(), 0640), 0);
    ASSERT_EQ(initDb({QStringLiteral("--db"), db, QStringLiteral("--force")}).exitCode, 0);
    EXPECT_EQ(companies(db), 0);
    EXPECT_EQ(contents(link), before);
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(db).constData(), &st), 0);
    // The mask 07777 drops the file type bits from st_mode and leaves the permissions. The new
    // file has to be given 0640 explicitly, since a replaced name does not inherit the old file's
    // mode.
    EXPECT_EQ(st.st_mode & 07777, mode_t(0640));
}

TEST(InitDb, AFailureLeavesNeitherAHalfWrittenDatabaseNorTemporaryFiles)
{
    NoConfiguredPassword clean;
    testsupport::TempDir dir;
    const QString db = dir.file(QStringLiteral("erp.db"));
    ASSERT_EQ(initDb({QStringLiteral("--db"), db, QStringLiteral("--demo")}).exitCode, 0);
    const QByteArray before = contents(db);
    const QString ini = db + QStringLiteral(".ini");

    // The generated password cannot be stored (its INI is a folder): the creation fails after
    // the new database was built, and the old one must stay as it was.
    QFile::remove(ini);
    // A folder under the INI's name cannot be opened for writing as a file, which makes storing
    // the password fail whatever rights the test runs with.
    ASSERT_TRUE(QDir().mkdir(ini));
    const QStringList beforeEntries = entries(dir.path());
    const CommandRun replaced = initDb({QStringLiteral("--db"), db, QStringLiteral("--force")});
    // Exit code 1 marks a creation that failed on the way, against 2 for arguments or targets
    // refused at the start.
    EXPECT_EQ(replaced.exitCode, 1);
    EXPECT_EQ(contents(db), before);
    EXPECT_EQ(entries(dir.path()), beforeEntries);

    const QString fresh = dir.file(QStringLiteral("fresh.db"));
    // The same failure without an earlier database: here the target name must stay free.
    ASSERT_TRUE(QDir().mkdir(fresh + QStringLiteral(".ini")));
    EXPECT_EQ(initDb({QStringLiteral("--db"), fresh}).exitCode, 1);
    EXPECT_FALSE(QFileInfo::exists(fresh));
    // The one extra entry is the fresh.db.ini folder made by the test itself, so the failed run
    // added nothing.
    EXPECT_EQ(entries(dir.path()).size(), beforeEntries.size() + 1);
}

TEST(InitDb, ScaleReportsItsStepsInOrderAndACancelWritesNothing)
{
    NoConfiguredPassword clean;
    testsupport::TempDir dir;
    const QString db = dir.file(QStringLiteral("erp.db"));
    std::vector<int> seen;
    ui::Progress progress([&](int done, int total, const QString&) {
        EXPECT_EQ(total, 4); // the schema, the hand-written set, two generated blocks
        seen.push_back(done);
    });
    // --scale 3 gives four steps: 1 schema + 1 hand-written set + 2 generated blocks. The callback
    // comes once at the start and once after a finished step, hence the five values 0 to 4.
    ASSERT_EQ(initDb({QStringLiteral("--db"), db, QStringLiteral("--scale"), QStringLiteral("3")}, {}, &progress).exitCode, 0);
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4}));

    // Cancelled after the schema (Ctrl+C or Cancelar): the old file stays, nothing is left over.
    const QByteArray before = contents(db);
    const QStringList beforeEntries = entries(dir.path());
    // The callback refers to the object being constructed. That works because it is called during
    // initDb, when the constructor has finished.
    ui::Progress cancelling([&](int done, int, const QString&) {
        if (done == 1)
            cancelling.cancel();
    });
    const CommandRun cancelled =
        initDb({QStringLiteral("--db"), db, QStringLiteral("--demo"), QStringLiteral("--force")}, {}, &cancelling);
    // 130 is 128 + 2, the shell's usual code for a program ended by Ctrl+C (SIGINT).
    EXPECT_EQ(cancelled.exitCode, 130);
    EXPECT_TRUE(cancelled.err.contains(QStringLiteral("interrupted"))) << cancelled.err.toStdString();
    EXPECT_TRUE(cancelled.out.isEmpty());
    EXPECT_EQ(contents(db), before);
    EXPECT_EQ(entries(dir.path()), beforeEntries);
}

// Two folder levels, share and erp-host, are missing at the start and must be made for the default
// path, whereas a missing folder in --db is an error.
TEST(InitDb, DefaultPathFolderIsCreated)
{
    testsupport::TempDir dir;
    const QString db = dir.file(QStringLiteral("share/erp-host/erp.db"));
    const CommandRun run = initDb({QStringLiteral("--demo")}, db);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(companies(db), 3);
    EXPECT_TRUE(run.out.contains(QFileInfo(db).absoluteFilePath()));
}

// A pipe can block whoever opens it, and replacing a link would either destroy the link or change
// the file behind it. The kind of target is therefore checked even when --force allows
// replacement.
TEST(InitDb, RefusesATargetThatIsNotARegularFileEvenWithForce)
{
    testsupport::TempDir dir;
    const QString fifo = dir.file(QStringLiteral("pipe.db"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString real = dir.file(QStringLiteral("real.db"));
    ASSERT_EQ(initDb({QStringLiteral("--db"), real}).exitCode, 0);
    const QString link = dir.file(QStringLiteral("link.db"));
    // The first argument is the existing file and the second the name of the new symbolic link.
    ASSERT_TRUE(QFile::link(real, link));
    const QByteArray before = contents(real);
    const QStringList beforeEntries = entries(dir.path());

    for (const QString& target : {fifo, link, QStringLiteral("/dev/null")}) {
        const CommandRun run = initDb({QStringLiteral("--db"), target, QStringLiteral("--force")});
        EXPECT_EQ(run.exitCode, 2) << target.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("not a regular file"))) << run.err.toStdString();
    }
    EXPECT_TRUE(QFileInfo(fifo).isReadable() && !QFileInfo(fifo).isFile());
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    // The link's target must be untouched as well, not just the link.
    EXPECT_EQ(contents(real), before);
    EXPECT_EQ(entries(dir.path()), beforeEntries);
}

TEST(InitDb, OfTwoRunsAtTheSameMomentWithoutForceOnlyOneCreates)
{
    NoConfiguredPassword clean;
    testsupport::TempDir dir;
    const QString db = dir.file(QStringLiteral("erp.db"));
    // The test starts the real program because the race is between processes. Both children
    // inherit the environment that clean has prepared, so both would generate a password of their
    // own.
    const QString host = testsupport::binaryDir() + QStringLiteral("/bin/erp-host");
    QProcess first;
    QProcess second;
    first.start(host, {QStringLiteral("init-db"), QStringLiteral("--db"), db});
    second.start(host, {QStringLiteral("init-db"), QStringLiteral("--db"), db});
    ASSERT_TRUE(first.waitForFinished(60000));
    ASSERT_TRUE(second.waitForFinished(60000));
    const QList<int> codes = {first.exitCode(), second.exitCode()};
    // Which run wins is left open; the test asks for exactly one success and one refusal with code
    // 2.
    EXPECT_EQ(codes.count(0), 1) << first.readAllStandardError().toStdString() << second.readAllStandardError().toStdString();
    EXPECT_EQ(codes.count(2), 1);
    // The exact listing also rules out a build file left behind by the losing run.
    EXPECT_EQ(entries(dir.path()), QStringList({QStringLiteral("erp.db"), QStringLiteral("erp.db.ini")}));
    // The database in place opens with the password stored beside it.
    const QString password = hostdb::RolePassword::configured(db);
    ASSERT_FALSE(password.isEmpty());
    Session s(db);
    // Fails if the losing run stored its own password over the winner's, since the INI and the
    // database would then no longer belong together.
    EXPECT_NO_THROW(s.sql.run(QStringLiteral("SET ROLE ORVEL_USER IDENTIFIED BY ") + password));
}

// Build files are named after the database, the process number and a random part, as in
// ".erp.db.<process>.Ab12Cd.part". The process number tells whether the run that made the file
// still exists.
TEST(InitDb, CleansUpWhatAKilledRunLeftButNotWhatALiveRunHolds)
{
    testsupport::TempDir dir;
    const QString db = dir.file(QStringLiteral("erp.db"));
    auto touch = [&](const QString& name) {
        QFile f(dir.file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(1024, 'x'));
    };
    const QString dead = QString::number(testsupport::deadProcessId());
    // A killed run: its build file and journals, also one whose file is gone.
    touch(QStringLiteral(".erp.db.%1.Ab12Cd.part").arg(dead));
    touch(QStringLiteral(".erp.db.%1.Ab12Cd.part-journal").arg(dead));
    // Its random part, Zz99Yy, matches no build file here, so a journal must be recognised by its
    // own name.
    touch(QStringLiteral(".erp.db.%1.Zz99Yy.part-wal").arg(dead));
    // A live run's build file (process 1 always runs); a file that only looks like ours.
    touch(QStringLiteral(".erp.db.1.Live01.part"));
    // The process is dead here too, but ".partial" is not the build suffix, so this file must
    // stay.
    touch(QStringLiteral(".erp.db.%1.Ab12Cd.partial").arg(dead));

    ASSERT_EQ(initDb({QStringLiteral("--db"), db}).exitCode, 0);
    QStringList left = entries(dir.path());
    // The INI appears when no role password is configured. This test does not clear those
    // settings, so it drops the name, which does nothing if the file is absent.
    left.removeAll(QStringLiteral("erp.db.ini"));
    left.sort();
    QStringList kept{QStringLiteral(".erp.db.%1.Ab12Cd.partial").arg(dead), QStringLiteral(".erp.db.1.Live01.part"),
                     QStringLiteral("erp.db")};
    // Both lists go through the same sort, because the order from the folder listing can differ
    // from that of QStringList.
    kept.sort();
    EXPECT_EQ(left, kept);
}

TEST(SqlScript, SplitsAtSemicolonsOutsideLiteralsNamesAndComments)
{
    const QString script = QStringLiteral(
        "CREATE TABLE A (X VARCHAR2(5));\n"
        "INSERT INTO A VALUES ('a;b'); -- a comment; with a semicolon\n"
        "/* block; comment */ INSERT INTO \"B;C\" VALUES (1);\n"
        "   ;  -- nothing but this\n"
        "SELECT 1 FROM DUAL");
    // The semicolons in 'a;b', in "B;C" and in the comments do not split. A comment after a
    // semicolon goes with the next statement, the lone semicolon yields no empty entry, and the
    // last statement counts without a closing one.
    EXPECT_EQ(hostdb::SqlScript::statements(script),
              QStringList({QStringLiteral("CREATE TABLE A (X VARCHAR2(5))"),
                           QStringLiteral("INSERT INTO A VALUES ('a;b')"),
                           QStringLiteral("-- a comment; with a semicolon\n/* block; comment */ INSERT INTO \"B;C\" VALUES (1)"),
                           QStringLiteral("-- nothing but this\nSELECT 1 FROM DUAL")}));
}
