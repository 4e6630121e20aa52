// The server location dialog: the location it writes for libpq, and reading one back.
#include "host/server_location_dialog.h"

#include <gtest/gtest.h>

namespace {

// Host, user, database and password file go in raw, and the dialog encodes them as it joins them
// into one URI.
TEST(ServerLocationDialogTest, WritesEachPartEncodedAndNeverAPassword)
{
    host::ServerLocationDialog dialog;
    EXPECT_EQ(dialog.location(), QString()) << "no database named yet";

    dialog.setHost(QStringLiteral("erp.example"));
    dialog.setDatabase(QStringLiteral("erp"));
    // Port 5432 appears without a setPort call, and the unset user and password file leave no "@"
    // or "?" behind.
    EXPECT_EQ(dialog.location(), QStringLiteral("postgresql://erp.example:5432/erp"));

    dialog.setHost(QStringLiteral("/tmp/pg sock"));
    dialog.setPort(6543);
    dialog.setUser(QStringLiteral("joão@filial"));
    dialog.setDatabase(QStringLiteral("erp/2"));
    dialog.setPasswordFile(QStringLiteral("/home/j/.pgpass"));
    // An "@" left raw in the user would end that part too early, and a raw "/" in the host would
    // start the database path. The letter ã becomes its two UTF-8 bytes, C3 and A3.
    EXPECT_EQ(dialog.location(),
              QStringLiteral("postgresql://jo%C3%A3o%40filial@%2Ftmp%2Fpg%20sock:6543/erp%2F2?passfile=%2Fhome%2Fj%2F.pgpass"));
}

TEST(ServerLocationDialogTest, ReadsBackWhatItWritesAndRefusesOtherTexts)
{
    host::ServerLocationDialog writer;
    writer.setHost(QStringLiteral("/run/postgresql"));
    writer.setPort(5433);
    writer.setUser(QStringLiteral("orvel"));
    writer.setDatabase(QStringLiteral("erp"));
    writer.setPasswordFile(QStringLiteral("/etc/erp/pgpass"));
    host::ServerLocationDialog reader;
    ASSERT_TRUE(reader.setLocation(writer.location()));
    EXPECT_EQ(reader.location(), writer.location());

    // A password written in a location is dropped, never carried into the dialog's location.
    ASSERT_TRUE(reader.setLocation(QStringLiteral("postgres://ana:segredo@db:5432/erp")));
    EXPECT_EQ(reader.location(), QStringLiteral("postgresql://ana@db:5432/erp"));

    // In order: another scheme, no database, a port above 65535, a port that is no number, no
    // host, and a plain file path.
    for (const char* bad : {"mysql://db/erp", "postgresql://db", "postgresql://db:70000/erp", "postgresql://db:x/erp",
                            "postgresql:///erp", "/tmp/erp.db"})
        EXPECT_FALSE(reader.setLocation(QString::fromUtf8(bad))) << bad;
    EXPECT_EQ(reader.location(), QStringLiteral("postgresql://ana@db:5432/erp")) << "a refused text changes nothing";
}

} // namespace
