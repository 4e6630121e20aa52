// SET ROLE is recognised after any number of leading blanks and comments in one pass: 40 of them
// (which a backtracking pattern takes exponential time over) give the same answer as none, for a
// SET ROLE and for any other statement.
#include "platform/data/dialect/schema_catalog.h"
#include "platform/data/dialect/translator.h"
#include "platform/error/database_error.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

namespace {

using data::dialect::SchemaCatalog;
using data::dialect::Target;

QString repeated(const QString& piece, int times)
{
    QString out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

TEST(SetRoleScan, ManyLeadingBlanksAndCommentsReadAsNone)
{
    const auto catalog = SchemaCatalog::create(Target::Sqlite);
    const QString hash = QString::fromLatin1(
        QCryptographicHash::hash(QByteArrayLiteral("p:w#1"), QCryptographicHash::Sha256).toHex());
    const QString expected = QStringLiteral("SELECT ORA_SET_ROLE('ORVEL_USER', '%1')").arg(hash);
    for (const QString& lead : {QString(), repeated(QStringLiteral(" "), 40), repeated(QStringLiteral("\t\n"), 40),
                                repeated(QStringLiteral("/* c */ "), 40), repeated(QStringLiteral("-- c\n "), 40)}) {
        SCOPED_TRACE(lead.size());
        const QList<data::dialect::Statement> role =
            data::dialect::translate(lead + QStringLiteral("set role orvel_user identified by p:w#1"), catalog);
        ASSERT_EQ(role.size(), 1);
        EXPECT_EQ(role.first().sql, expected);
        EXPECT_TRUE(data::dialect::parameterNames(lead + QStringLiteral("SET ROLE X IDENTIFIED BY :nao")).isEmpty());
        // Not a SET ROLE: read as the statement it is, its parameter named.
        EXPECT_EQ(data::dialect::parameterNames(lead + QStringLiteral("SELECT :um FROM DUAL")), QStringList{"um"});
        EXPECT_EQ(data::dialect::translate(lead + QStringLiteral("SELECT 1 FROM DUAL"), catalog).size(), 1);
    }
}

TEST(SetRoleScan, MalformedRoleCommandsAreRefusedWithoutThePassword)
{
    const auto catalog = SchemaCatalog::create(Target::Sqlite);
    for (const char* sql : {"SET ROLE \"ABERTO", "SET ROLE R IDENTIFIED BY segredo1 SELECT 1",
                            "SET ROLE R IDENTIFIED BY \"segredo2", "SET ROLE R IDENTIFIED BY "}) {
        SCOPED_TRACE(sql);
        try {
            data::dialect::translate(QString(40, u' ') + QString::fromUtf8(sql), catalog);
            ADD_FAILURE() << "ran";
        } catch (const data::DatabaseError& e) {
            EXPECT_TRUE(e.message().startsWith(QLatin1String("ORA-01"))) << e.message().toStdString();
            EXPECT_FALSE(e.message().contains(QLatin1String("segredo")));
        }
    }
}

} // namespace
