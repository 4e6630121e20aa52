/*
 * Reads and resets memory figures through /proc/self, opening the file afresh on each call.
 */
#include "bench/support/process_memory.h"

#include <QByteArray>
#include <QFile>
#include <QString>

namespace benchsupport {

long statusKilobytes(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // For "VmHWM:", a line holding "1234 kB" after the key yields 1234. Keys match as prefixes, so
    // they should include the colon.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').value(0).toLong();
    return -1;
}

long peakKilobytes() { return statusKilobytes("VmHWM:"); }

void resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

} // namespace benchsupport
