/*
 * Makes and checks password check values with OpenSSL's PBKDF2. create() derives a key from the
 * secret and a new salt and writes both, with the iteration count, into one text; verify() parses
 * that text, derives again with the same salt and count, and compares the keys. parse() judges
 * stored text before any derivation, so a malformed value costs no hashing.
 */
#include "platform/crypto/password_hash.h"

#include <QStringList>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>

namespace crypto {

namespace {

const QString kScheme = QStringLiteral("pbkdf2-sha256");
constexpr int kSaltBytes = 16;
constexpr int kKeyBytes = 32;
// A stored value cannot make a check run for minutes.
constexpr int kMaxIterations = 10'000'000;

QByteArray derive(const QByteArray& secret, const QByteArray& salt, int iterations)
{
    // The buffer's size is also the key length asked of OpenSSL.
    QByteArray key(kKeyBytes, '\0');
    if (PKCS5_PBKDF2_HMAC(secret.constData(), int(secret.size()), reinterpret_cast<const unsigned char*>(salt.constData()),
                          int(salt.size()), iterations, EVP_sha256(), int(key.size()),
                          reinterpret_cast<unsigned char*>(key.data())) != 1)
        throw std::runtime_error("PBKDF2 derivation failed");
    return key;
}

struct Parsed {
    int iterations = 0;
    QByteArray salt;
    QByteArray key;
};

bool parse(const QString& value, Parsed& out)
{
    const QStringList parts = value.split(u'$');
    if (parts.size() != 4 || parts[0] != kScheme)
        return false;
    bool ok = false;
    out.iterations = parts[1].toInt(&ok);
    if (!ok || out.iterations < 1 || out.iterations > kMaxIterations)
        return false;
    // fromHex() skips characters that are not hex digits instead of failing, so the check below
    // goes by the decoded sizes.
    out.salt = QByteArray::fromHex(parts[2].toLatin1());
    out.key = QByteArray::fromHex(parts[3].toLatin1());
    // Salts from 8 bytes up are accepted, though create() writes 16. The key must be exactly 32
    // bytes, because verify() compares that many without looking at its length.
    return out.salt.size() >= 8 && out.key.size() == kKeyBytes;
}

} // namespace

QString PasswordHash::create(const QByteArray& secret, int iterations)
{
    if (iterations < 1 || iterations > kMaxIterations)
        throw std::invalid_argument("PBKDF2 iterations out of range");
    QByteArray salt(kSaltBytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), int(salt.size())) != 1)
        throw std::runtime_error("no random salt available");
    const QByteArray key = derive(secret, salt, iterations);
    return QStringLiteral("%1$%2$%3$%4")
        .arg(kScheme)
        .arg(iterations)
        .arg(QString::fromLatin1(salt.toHex()), QString::fromLatin1(key.toHex()));
}

bool PasswordHash::verify(const QByteArray& secret, const QString& checkValue)
{
    Parsed parsed;
    if (!parse(checkValue, parsed))
        return false;
    const QByteArray key = derive(secret, parsed.salt, parsed.iterations);
    return CRYPTO_memcmp(key.constData(), parsed.key.constData(), kKeyBytes) == 0;
}

bool PasswordHash::isDerived(const QString& checkValue)
{
    Parsed parsed;
    return parse(checkValue, parsed);
}

} // namespace crypto
