// A stand-in editor for tst_buildcore: runs one child through ProcessRunner and waits, so the
// test can kill it in the middle of the run.
#include <QCoreApplication>
#include <QStringList>

#include "build/ProcessRunner.h"
#include "support/RunAndWait.h"

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    if (arguments.isEmpty())
        return 2;
    const QString program = arguments.takeFirst();
    ProcessRunner runner;
    runAndWait(runner, program, arguments, QStringLiteral("/"));
    return 0;
}
