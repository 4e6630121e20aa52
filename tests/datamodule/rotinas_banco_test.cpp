// The shared database routines, on the host's connection as after DBSync.
#include "datamodule/rotinas_banco.h"
#include "datamodule/u_datamodule_library.h"
#include "tests/datamodule/fixture/host_db.h"
#include "tests/support/temp_dir.h"

#include "platform/error/database_error.h"
#include "platform/text/date_time_value.h"

#include <QBuffer>
#include <QDateTime>
#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace {

// Encodes a 3 by 2 red image as BMP in memory. BMP keeps the pixels exactly, so the tests can
// compare the size and a pixel's colour after the image has been through the database.
QByteArray bitmap()
{
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// The members are destroyed in reverse order, so the module goes before the host database whose
// connection it was given, and the folder goes last. The module is optional because it is built
// only after the rows are in place.
class RoutinesTest : public ::testing::Test {
protected:
    testsupport::TempDir dir;
    spinetest::HostDb db{dir.path()};
    std::optional<TDataModule_Library> module;

    void SetUp() override
    {
        // Company 7 is stored in lower case so that the name lookup has something to convert. All
        // three logos start as null, and company 8 stays that way.
        db.run(QStringLiteral("insert into ORVEL_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, LOGOTIPO) values (:c, :n, :l)"),
               {{"c", 7}, {"n", QStringLiteral("transportes ação ltda")}, {"l", QVariant()}});
        db.run(QStringLiteral("insert into ORVEL_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, LOGOTIPO) values (:c, :n, :l)"),
               {{"c", 8}, {"n", QStringLiteral("Sem Logo")}, {"l", QVariant()}});
        db.run(QStringLiteral("insert into ORVEL_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, LOGOTIPO) values (:c, :n, :l)"),
               {{"c", 9}, {"n", QStringLiteral("Logo Quebrado")}, {"l", QVariant()}});
        // Binary values go straight to the engine: query parameters carry no binary type.
        const QString setLogo = QStringLiteral("UPDATE ORVEL_FIS__EMPRESA SET LOGOTIPO = ?1 WHERE CODIGO_EMPRESA = ?2");
        // This statement bypasses the host's SQL translation, so it uses the engine's own table
        // name, with two underscores in place of the schema dot, and positional parameters.
        db.connection().execute(setLogo, {bitmap(), 7});
        db.connection().execute(setLogo, {QByteArray("BM not a bitmap"), 9});
        module.emplace(db.settings());
        // The routines under test take neither a module nor a connection as argument, so the
        // connection has to be handed over here before any test calls them.
        module->DBSync(&db.connection());
    }

    QList<QStringList> inList() { return db.rows(QStringLiteral("select CHAVE, NUMERO, DATA, CARACTER from ORVEL.CLAUSULA_IN order by CHAVE, NUMERO, DATA, CARACTER")); }
};

TEST_F(RoutinesTest, ServerDateTimeIsTheDatabasesClockToTheSecond)
{
    // The server value has no milliseconds and can therefore lie up to 999 ms behind the local
    // clock. At 10:00:05.700 it may read 10:00:05.000, which still passes because the lower bound
    // is 10:00:03.700.
    const double before = text::toDateTimeValue(QDateTime::currentDateTime().addSecs(-2));
    const double server = DataHoraServidor();
    const double after = text::toDateTimeValue(QDateTime::currentDateTime().addSecs(2));
    EXPECT_GE(server, before);
    EXPECT_LE(server, after);
    EXPECT_EQ(text::fromDateTimeValue(server).time().msec(), 0);
}

TEST_F(RoutinesTest, CompanyNameByCode)
{
    // Zero and negative codes stand for all companies, and an unknown code gives an empty name
    // instead of an error. The expected name for 7 shows that only unaccented letters are raised:
    // "ação" becomes "AçãO".
    const struct {
        double code;
        QString name;
    } cases[] = {
        {0, "<Todas>"}, {-3, "<Todas>"}, {7, "TRANSPORTES AçãO LTDA"}, {8, "SEM LOGO"}, {99, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(NomeEmpresa(c.code), c.name);
    }
}

TEST_F(RoutinesTest, CurrentCompanyAndItsLogo)
{
    EXPECT_EQ(EmpresaAtual(), QVariant(0));
    // The type is checked separately because QVariant converts between numeric types when
    // comparing, so a double 0 would have passed the line above.
    EXPECT_EQ(EmpresaAtual().typeId(), QMetaType::Int);
    EXPECT_EQ(LogotipoEmpresa(), nullptr) << "no company set";

    module->SetEmpresa(7);
    EXPECT_EQ(EmpresaAtual(), QVariant(7));
    const std::unique_ptr<QImage> logo = LogotipoEmpresa();
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->size(), QSize(3, 2));
    EXPECT_EQ(logo->pixelColor(0, 0), QColor(Qt::red));

    module->SetEmpresa(8);
    EXPECT_EQ(LogotipoEmpresa(), nullptr) << "null logo";
    // Company 9's bytes begin like a bitmap but hold no image, so the decoding fails here and not
    // the query.
    module->SetEmpresa(9);
    EXPECT_EQ(LogotipoEmpresa(), nullptr) << "unreadable logo";
}

TEST_F(RoutinesTest, LogoIsNoneWhenTheQueryFails)
{
    // Without the table both lookups fail in the database. The logo routine turns that into no
    // logo, while the name routine lets the error reach its caller.
    db.connection().execute(QStringLiteral("DROP TABLE ORVEL_FIS__EMPRESA"), {});
    EXPECT_EQ(LogotipoEmpresa(), nullptr);
    EXPECT_THROW(NomeEmpresa(7), data::DatabaseError);
}

TEST_F(RoutinesTest, InListValuesGoToTheColumnOfTheirType)
{
    // The expected rows use the text form the fixture returns: decimal comma, day first, and a
    // time part only for the date-time. The apostrophe in the last value would break a statement
    // that had the text pasted into it.
    const struct {
        const char* what;
        QVariant value;
        QStringList row; // CHAVE, NUMERO, DATA, CARACTER
    } cases[] = {
        {"int", QVariant(12), {"1", "12", "<null>", "<null>"}},
        {"short", QVariant::fromValue<short>(-4), {"1", "-4", "<null>", "<null>"}},
        {"unsigned byte", QVariant::fromValue<uchar>(200), {"1", "200", "<null>", "<null>"}},
        {"double", QVariant(12.5), {"1", "12,5", "<null>", "<null>"}},
        {"float", QVariant(0.25f), {"1", "0,25", "<null>", "<null>"}},
        {"date", QVariant(QDate(2026, 2, 1)), {"1", "<null>", "01/02/2026", "<null>"}},
        {"date-time", QVariant(QDateTime(QDate(2026, 2, 1), QTime(14, 5, 9))), {"1", "<null>", "01/02/2026 14:05:09", "<null>"}},
        {"text", QVariant(QStringLiteral("O'Brien ação")), {"1", "<null>", "<null>", "O'Brien ação"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clearing key 1 first means that each case finds exactly its own row.
        LimpaClausulaIn(1);
        InsereClausulaIn(1, c.value);
        EXPECT_EQ(inList(), QList<QStringList>{c.row});
    }
}

TEST_F(RoutinesTest, InListRefusesOtherTypesBeforeWriting)
{
    // Several of these hold the number 5 in a type that is not accepted, such as 64-bit or
    // unsigned integers. Acceptance depends on the variant's type, not on whether its value would
    // fit the column.
    const QVariant refused[] = {QVariant(), QVariant(true), QVariant(qlonglong(5)), QVariant(5u),
                                QVariant::fromValue<ushort>(5), QVariant(QByteArray("5")), QVariant(QStringList{"a"})};
    for (const QVariant& value : refused) {
        // An invalid QVariant has no type name, and a null pointer must not reach the trace.
        SCOPED_TRACE(value.typeName() ? value.typeName() : "null");
        try {
            InsereClausulaIn(1, value);
            ADD_FAILURE() << "accepted";
        } catch (const std::exception& e) {
            EXPECT_STREQ(e.what(), "Tipo de dado inválido!");
        }
    }
    // One check after the loop is enough, since a row written by any refused value would still be
    // there.
    EXPECT_TRUE(inList().isEmpty());
}

TEST_F(RoutinesTest, ClearingAKeyLeavesTheOtherKeys)
{
    InsereClausulaIn(1, 10);
    InsereClausulaIn(2, 20);
    // Key 3 has no rows, so clearing it must neither fail nor touch the other two.
    LimpaClausulaIn(3);
    EXPECT_EQ(inList().size(), 2);
    LimpaClausulaIn(1);
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(inList(), (QList<QStringList>{{"2", "20", "<null>", "<null>"}}));
}

} // namespace
