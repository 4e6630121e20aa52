#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace testsupport {

// What a run of the built erp-host printed and how it ended.
struct HostOutcome {
    int exitCode = -1;  // -1: it crashed, or did not end in time
    QString out;
    QString err;
};

// Runs build/bin/erp-host with `args`. `environment` adds or replaces variables of this
// process's environment ("NAME=value"; "NAME=" leaves NAME empty, "-NAME" removes it);
// `input` is written to its standard input, which is then closed.
HostOutcome runHost(const QStringList& args, const QStringList& environment = {}, const QByteArray& input = {},
                    int timeoutMs = 120000);

QString hostProgram();

} // namespace testsupport
