/*
 * Keeps one table from topic name to text function, shared by all callers; a topic's text is
 * produced anew on each request.
 */
#include "hostapi/diagnostic_registry.h"

#include <QByteArray>
#include <QHash>

namespace hostapi {

namespace {

QHash<QByteArray, DiagnosticRegistry::Text>& topics()
{
    static QHash<QByteArray, DiagnosticRegistry::Text> registered;
    return registered;
}

} // namespace

void DiagnosticRegistry::add(const char* topic, Text text) { topics().insert(QByteArray(topic), text); }

void DiagnosticRegistry::clear() { topics().clear(); }

bool DiagnosticRegistry::has(const char* topic) { return topic && topics().contains(QByteArray(topic)); }

QString DiagnosticRegistry::text(const char* topic)
{
    // A missing key gives a null function pointer, so unknown and null topics both end in an empty
    // string.
    const Text text = topic ? topics().value(QByteArray(topic)) : nullptr;
    return text ? text() : QString();
}

} // namespace hostapi
