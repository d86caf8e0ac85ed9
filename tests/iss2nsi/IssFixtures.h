#pragma once
#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

#include "iss2nsi/Converter.h"

// Converts .iss text as if it were the file t.iss in folder (the converter looks there for
// wildcard sources and #include files), with the NSIS script beside it.
inline ConversionResult convertText(const QString &iss, const QString &folder = QDir::tempPath())
{
    ConversionOptions options;
    options.issPath = QDir(folder).filePath(QStringLiteral("t.iss"));
    options.outputPath = QDir(folder).filePath(QStringLiteral("t.nsi"));
    return convertInnoScript(iss.toUtf8(), options);
}

// The script's lines without indentation and BOM, for comparing with expected lines.
inline QStringList trimmedLines(const QByteArray &script)
{
    QStringList out;
    for (const QString &l : QString::fromUtf8(script).remove(QChar(0xFEFF)).split(QLatin1Char('\n')))
        out.append(l.trimmed());
    return out;
}

inline QStringList scriptLines(const ConversionResult &r)
{
    return trimmedLines(r.script);
}

// A [Setup] section with the output file named, for fixtures makensis also compiles.
inline const char *const setupHead = "[Setup]\nAppName=Demo\nAppVersion=1.2\nDefaultDirName={autopf}\\Demo\n"
                                     "OutputBaseFilename=demo-setup\n";

// A [Setup] section every complete fixture starts with.
inline QString minimalSetup(const QString &extra = {})
{
    return QStringLiteral("[Setup]\nAppName=App\nAppVersion=1.0\nDefaultDirName={autopf}\\App\n") + extra;
}
