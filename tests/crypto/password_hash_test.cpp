// The role's check value: salted, slow, and matching only its own secret.
#include "platform/crypto/password_hash.h"

#include <gtest/gtest.h>

namespace {

using crypto::PasswordHash;

TEST(PasswordHash, MatchesOnlyItsSecretAndSaltsEachValue)
{
    // The iteration count given to create is stored as the value's second field, so 1000 must
    // reappear in the prefix checked next.
    const QString value = PasswordHash::create("s3gredo", 1000);
    EXPECT_TRUE(value.startsWith(QStringLiteral("pbkdf2-sha256$1000$"))) << value.toStdString();
    EXPECT_TRUE(PasswordHash::isDerived(value));
    EXPECT_TRUE(PasswordHash::verify("s3gredo", value));
    EXPECT_FALSE(PasswordHash::verify("s3gredO", value));
    EXPECT_FALSE(PasswordHash::verify("", value));
    // PBKDF2 is deterministic, so with the same secret and count only a different salt can make
    // the two values differ.
    EXPECT_NE(PasswordHash::create("s3gredo", 1000), value) << "a fresh salt each time";
}

// Pins the stored format as well as the arithmetic: scheme, count, salt and digest split by '$',
// with the 8 salt bytes written as 16 hex digits and the 32 digest bytes as 64.
TEST(PasswordHash, ReadsAValueAnotherImplementationDerived)
{
    // PBKDF2-HMAC-SHA256("passwd", "saltsalt", 1000 iterations, 32 bytes), from Python's hashlib.
    const QString known = QStringLiteral(
        "pbkdf2-sha256$1000$73616c7473616c74$281247d11230f850a738a262dacfe9a4d8111c54c5cc18d7ab1b3ec52df31d36");
    EXPECT_TRUE(PasswordHash::verify("passwd", known));
    EXPECT_FALSE(PasswordHash::verify("passwe", known));
}

TEST(PasswordHash, MalformedOrTamperedValuesMatchNothing)
{
    const QString good = PasswordHash::create("x", 10);
    QString tampered = good;
    // Choosing the digit by the current one guarantees a change; always writing '0' would leave a
    // digest that already ends in 0 intact.
    tampered[tampered.size() - 1] = tampered.endsWith(u'0') ? u'1' : u'0';
    const QString cases[] = {
        QString(),
        QStringLiteral("2bb80d537b1da3e38bd30361aa855686bde0eacd7162fef6a25fe97bf527a25b"), // a bare SHA-256
        QStringLiteral("pbkdf2-sha256$0$00112233445566778899aabbccddeeff$") + QString(64, u'0'),
        QStringLiteral("pbkdf2-sha256$999999999$00112233445566778899aabbccddeeff$") + QString(64, u'0'),
        QStringLiteral("pbkdf2-sha256$10$zz$") + QString(64, u'0'),
        QStringLiteral("pbkdf2-sha1$10$00112233445566778899aabbccddeeff$") + QString(64, u'0'),
        tampered,
    };
    for (const QString& value : cases)
        EXPECT_FALSE(PasswordHash::verify("x", value)) << value.toStdString();
    // Shows that a count of 10 is accepted, so the tampered value fails because of its one altered
    // digit.
    EXPECT_TRUE(PasswordHash::verify("x", good));
}

} // namespace
