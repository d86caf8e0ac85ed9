#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

#include "iss2nsi/IssText.h"

// Converting an Inno Setup script (.iss) into a Modern UI 2 NSIS script: the preprocessor's
// defines and conditions, [Setup], languages, types, components and tasks, the entry sections,
// and an uninstaller that removes what the installer put down. [Code] is kept as a comment.
struct ConversionOptions {
    // The .iss file: its folder is where #include files and wildcard sources are looked for.
    QString issPath;
    // Where the NSIS script goes; empty for standard output. Sources are made relative to it.
    QString outputPath;
};

struct ConversionResult {
    bool converted = false;
    QString failure;   // why nothing was converted
    QByteArray script; // UTF-8 with a BOM
    // The folder makensis writes the installer to, relative to the script's folder ('/'
    // separators); the caller makes it. Empty when it is not known (a note says so).
    QString outputFolder;
    QStringList notes; // "Line 12: not converted: ..." lines, in .iss order
    int linesRead = 0;
    int convertedCount = 0;
    int notConvertedCount = 0;
    int partialCount = 0;
    IssEncoding encoding = IssEncoding::Utf8;
};

// Report lines beyond this are summed up in one line; the counts keep every note.
inline constexpr int maxReportNotes = 2000;

ConversionResult convertInnoScript(const QByteArray &bytes, const ConversionOptions &options);
// Reads the file first: a missing file, a folder, a huge or binary file fail with a reason.
ConversionResult convertInnoFile(const ConversionOptions &options);

// The whole report: line 1 names what was converted, lines 2 to 7 are a banner, the notes
// follow from line 8, then a summary line.
QStringList conversionReport(const ConversionResult &result, const ConversionOptions &options);

// Writes through a unique temporary file beside the target and renames it, so the target is
// either the old file or the whole new one.
bool writeWholeFile(const QString &path, const QByteArray &bytes, QString *error);

// The default output: the .iss's name with the extension "nsi".
QString defaultOutputPath(const QString &issPath);
