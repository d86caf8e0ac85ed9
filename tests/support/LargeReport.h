#pragma once
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

// A report shaped like a verbose compile of a large installer: file lines, warnings among them
// and the closing summary that repeats every warning. About 5 MB for the defaults.
inline QByteArray MakeLargeReport(const QString &script, int lines = 85000, int warnings = 10000)
{
    const QByteArray path = script.toUtf8();
    QByteArray out;
    out.reserve(qsizetype(lines) * 64);
    out += "Processing config: /etc/nsisconf.nsh\nProcessing script file: \"" + path + "\" (UTF8)\n";
    const int fileLines = lines - 2 * warnings - 5;
    const int every = warnings > 0 ? qMax(1, fileLines / warnings) : fileLines + 1;
    QByteArray summary;
    for (int i = 0, w = 0; i < fileLines; ++i) {
        out += "File: \"f" + QByteArray::number(i) + ".dat\" [compress] 1234/5678 bytes\n";
        if (w < warnings && i % every == every - 1) {
            const QByteArray text = "6000: unknown variable/constant \"v" + QByteArray::number(w)
                                    + "\" detected, ignoring (" + path + ":" + QByteArray::number(i + 1) + ")";
            out += "warning " + text + "\n";
            summary += "  " + text + "\n";
            ++w;
        }
    }
    out += "Output: \"setup.exe\"\n\n" + QByteArray::number(warnings) + " warnings:\n" + summary;
    return out;
}

// A stand-in compiler in dir that prints report and nothing else; returns its path.
inline QString WriteReportingCompiler(const QString &dir, const QByteArray &report)
{
    QFile text(QDir(dir).filePath(QStringLiteral("report.txt")));
    text.open(QIODevice::WriteOnly);
    text.write(report);
    QFile program(QDir(dir).filePath(QStringLiteral("makensis")));
    program.open(QIODevice::WriteOnly);
    program.write("#!/bin/sh\nexec cat '" + text.fileName().toLocal8Bit() + "'\n");
    program.close();
    program.setPermissions(program.permissions() | QFileDevice::ExeOwner);
    return program.fileName();
}
