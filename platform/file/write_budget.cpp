/*
 * Holds one byte count for the whole process, seeded from the environment at first use, and lowers
 * it with an atomic exchange so that concurrent writers cannot be granted the same bytes.
 */
#include "platform/file/write_budget.h"

#include <QString>

#include <algorithm>
#include <atomic>
#include <cstdlib>

namespace file {

namespace {

constexpr qint64 kUnlimited = -1;

qint64 fromEnvironment()
{
    bool ok = false;
    const qint64 bytes = qEnvironmentVariable("ERP_FILE_WRITE_BUDGET").toLongLong(&ok);
    return ok && bytes >= 0 ? bytes : kUnlimited;
}

std::atomic<qint64>& left()
{
    static std::atomic<qint64> bytes{fromEnvironment()};
    return bytes;
}

} // namespace

void WriteBudget::set(qint64 bytes) { left() = std::max<qint64>(bytes, 0); }

void WriteBudget::clear() { left() = kUnlimited; }

qint64 WriteBudget::take(qint64 bytes)
{
    qint64 current = left().load();
    for (;;) {
        if (current == kUnlimited)
            return bytes;
        const qint64 granted = std::min(current, bytes);
        if (left().compare_exchange_weak(current, current - granted))
            return granted;
    }
}

// A size too large still uses up the rest: with 10 bytes left, fits(25) is false and leaves 0.
bool WriteBudget::fits(qint64 size) { return take(size) == size; }

} // namespace file
