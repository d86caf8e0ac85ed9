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

// The script's lines without indentation, BOM and comments, for comparing with expected lines.
inline QStringList scriptLines(const ConversionResult &r)
{
    QStringList out;
    const QString text = QString::fromUtf8(r.script).remove(QChar(0xFEFF));
    for (const QString &l : text.split(QLatin1Char('\n')))
        out.append(l.trimmed());
    return out;
}

// A [Setup] section every complete fixture starts with.
inline QString minimalSetup(const QString &extra = {})
{
    return QStringLiteral("[Setup]\nAppName=App\nAppVersion=1.0\nDefaultDirName={autopf}\\App\n") + extra;
}
