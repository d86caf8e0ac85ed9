#pragma once
#include <QString>
#include <QStringList>

// What `vellumix [--] [FILE]` asked for. Qt's own options are gone before this sees the list.
struct CommandLine {
    QStringList files;   // absolute; the first is opened
    QStringList ignored; // more files than the one window holds
    bool help = false;
    QString error; // a wrong command line, for standard error; nothing is started
};

// arguments: without the program's name. Relative paths are taken from workingDir, so a
// running window that did not start there gets the file the user meant. After "--" every
// argument is a file, even one starting with '-'.
CommandLine parseCommandLine(const QStringList &arguments, const QString &workingDir);

QString commandLineUsage();
