#pragma once

#include "platform/crypto/crypto_export.h"

#include <QByteArray>
#include <QString>

namespace crypto {

// The check value of a password as a database stores it: PBKDF2-HMAC-SHA256 with a random salt,
// written "pbkdf2-sha256$<iterations>$<salt hex>$<key hex>", so that reading the value gives
// nothing cheaper than guessing the password through the slow derivation.
class ERP_CRYPTO_EXPORT PasswordHash {
public:
    static constexpr int kDefaultIterations = 100000;

    // A new check value with a fresh random salt. Raises std::runtime_error when the random
    // source or the derivation fails.
    static QString create(const QByteArray& secret, int iterations = kDefaultIterations);

    // Whether the secret matches the check value. A value that is not in the form above (or
    // asks for an absurd number of iterations) matches nothing; the comparison takes the same
    // time wherever the keys differ.
    static bool verify(const QByteArray& secret, const QString& checkValue);

    // True for a value create() made (not a legacy or foreign one).
    static bool isDerived(const QString& checkValue);
};

} // namespace crypto
