#pragma once
#include <QEventLoop>
#include <QObject>

#include "build/ProcessRunner.h"

// A run to its end, for tests and benchmarks that want the result in hand. Busy when one
// already runs (nothing is started then).
inline ProcessRunner::Result runAndWait(ProcessRunner &runner, const QString &program, const QStringList &arguments,
                                        const QString &workingDirectory)
{
    ProcessRunner::Result result;
    QEventLoop loop;
    bool done = false;
    const auto connection =
        QObject::connect(&runner, &ProcessRunner::finished, &loop, [&](const ProcessRunner::Result &r) {
            result = r;
            done = true;
            loop.quit();
        });
    if (!runner.start(program, arguments, workingDirectory)) {
        QObject::disconnect(connection);
        result.outcome = ProcessRunner::Outcome::Busy;
        return result;
    }
    if (!done)
        loop.exec();
    QObject::disconnect(connection);
    return result;
}
