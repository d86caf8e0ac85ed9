/*
 * Drives one conversion: convertInnoFile checks and reads the file, then convertInnoScript decodes
 * the bytes, runs the preprocessor and splits the sections. InstallerReader then fills an
 * InstallerModel, and NsisWriter turns that model into NSIS text. The preprocessor and the reader
 * share one ConversionReport, so its notes and counts cover both. conversionReport formats the
 * result for the user, writeWholeFile stores the script, and defaultOutputPath names it.
 */
#include "iss2nsi/Converter.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <filesystem>

#include "iss2nsi/ConversionReport.h"
#include "iss2nsi/InstallerReader.h"
#include "iss2nsi/IssPreprocessor.h"
#include "iss2nsi/IssScript.h"
#include "iss2nsi/NsisWriter.h"

namespace {
// 64 MiB; larger inputs are refused before their contents are read.
constexpr qint64 maxInputBytes = 64 * 1024 * 1024;

ConversionResult failed(const QString &why)
{
    ConversionResult r;
    r.failure = why;
    return r;
}

// A last line without a newline still counts: "a\nb" and "a\nb\n" both give 2, and empty text
// gives 0. Only \n is counted.
int countLines(const QString &text)
{
    if (text.isEmpty())
        return 0;
    int n = int(text.count(QLatin1Char('\n')));
    if (!text.endsWith(QLatin1Char('\n')))
        ++n;
    return n;
}

// How the NSIS script reaches the .iss's folder: makensis reads relative names from the
// script's own folder.
QString sourcePrefix(const ConversionOptions &options)
{
    // No .iss path, or both files in one folder, gives an empty prefix.
    if (options.issPath.isEmpty())
        return {};
    const QString issDir = QFileInfo(options.issPath).absolutePath();
    const QString outDir =
        options.outputPath.isEmpty() ? QDir::currentPath() : QFileInfo(options.outputPath).absolutePath();
    // For example, an .iss in C:/proj/setup with output in C:/proj/out gives "../setup", which
    // becomes "..\setup" below.
    QString relative = QDir(outDir).relativeFilePath(issDir);
    if (relative == QLatin1String("."))
        return {};
    relative.replace(QLatin1Char('/'), QLatin1Char('\\'));
    while (relative.endsWith(QLatin1Char('\\')))
        relative.chop(1);
    return relative;
}
} // namespace

ConversionResult convertInnoScript(const QByteArray &bytes, const ConversionOptions &options)
{
    // Whitespace alone, or a lone UTF-8 byte order mark, counts as empty.
    if (bytes.trimmed().isEmpty() || bytes == "\xEF\xBB\xBF")
        return failed(QStringLiteral("The file is empty."));
    if (looksBinary(bytes))
        return failed(QStringLiteral("It is a binary file, not an Inno Setup script."));
    const IssDecoded decoded = decodeIss(bytes);
    // The .iss's folder, or the current folder for standard input, is where #include files and
    // wildcard sources are looked for.
    const QString baseDir = options.issPath.isEmpty() ? QDir::currentPath() : QFileInfo(options.issPath).absolutePath();

    ConversionReport report;
    IssPreprocessor preprocessor(report, baseDir);
    const PreprocessedIss pre = preprocessor.run(decoded.text);
    const IssScript script = splitSections(pre.lines);
    const bool innoSection = std::any_of(script.sections.cbegin(), script.sections.cend(),
                                         [](const IssSection &s) { return isInnoSection(s.key); });
    // Without at least one section Inno Setup knows, nothing is converted.
    if (!innoSection)
        return failed(QStringLiteral("It is not an Inno Setup script: it has no [Setup] section nor any other "
                                     "section Inno Setup knows."));

    InstallerModel model;
    model.origin =
        options.issPath.isEmpty() ? QStringLiteral("(standard input)") : QFileInfo(options.issPath).fileName();
    InstallerReader reader(report, pre, script, baseDir, sourcePrefix(options), model);
    reader.read();
    const QString nsis = NsisWriter(model).write();

    ConversionResult r;
    r.converted = true;
    r.script = QByteArray("\xEF\xBB\xBF") + nsis.toUtf8();
    r.outputFolder = reader.outputFolder();
    // Only maxReportNotes notes become lines, while the three counts below come from every note.
    r.notes = report.lines(maxReportNotes);
    // Counts lines of the decoded main file before preprocessing, so lines brought in by #include
    // are not counted.
    r.linesRead = countLines(decoded.text);
    r.convertedCount = report.converted();
    r.notConvertedCount = report.count(ConversionReport::Kind::NotConverted);
    r.partialCount = report.count(ConversionReport::Kind::Partial);
    r.encoding = decoded.encoding;
    return r;
}

ConversionResult convertInnoFile(const ConversionOptions &options)
{
    const QFileInfo info(options.issPath);
    if (options.issPath.isEmpty())
        return failed(QStringLiteral("No Inno Setup script was named."));
    if (!info.exists())
        return failed(QStringLiteral("The file does not exist."));
    if (info.isDir())
        return failed(QStringLiteral("It is a folder, not a file."));
    // A pipe or a device would block the reading or never end.
    std::error_code ec;
    // status follows links; if it fails, ec is set and the type is not regular, so the file is
    // refused here too.
    if (std::filesystem::status(QFile::encodeName(info.absoluteFilePath()).toStdString(), ec).type()
        != std::filesystem::file_type::regular)
        return failed(QStringLiteral("It is not a regular file (a pipe or a device, say)."));
    // The size from the file info is checked first, so a huge file is refused without being read.
    if (info.size() > maxInputBytes)
        return failed(QStringLiteral("The file is too large for a script (%1 MB; the limit is %2 MB).")
                          .arg(info.size() / (1024 * 1024))
                          .arg(maxInputBytes / (1024 * 1024)));
    QFile file(info.absoluteFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return failed(QStringLiteral("The file cannot be read: %1.").arg(file.errorString()));
    // Reading one byte past the limit catches a file that grew after the size check.
    const QByteArray bytes = file.read(maxInputBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return failed(QStringLiteral("The file cannot be read: %1.").arg(file.errorString()));
    if (bytes.size() > maxInputBytes)
        return failed(QStringLiteral("The file is too large for a script."));
    return convertInnoScript(bytes, options);
}

QStringList conversionReport(const ConversionResult &result, const ConversionOptions &options)
{
    const QString input =
        options.issPath.isEmpty()
            ? QStringLiteral("standard input")
            : QStringLiteral("\"%1\"").arg(QDir::toNativeSeparators(QFileInfo(options.issPath).absoluteFilePath()));
    const QString output =
        options.outputPath.isEmpty()
            ? QStringLiteral("standard output")
            : QStringLiteral("\"%1\"").arg(QDir::toNativeSeparators(QFileInfo(options.outputPath).absoluteFilePath()));
    QStringList lines;
    if (result.converted)
        lines << QStringLiteral("Converted %1 to %2").arg(input, output);
    else
        lines << QStringLiteral("Not converted: %1").arg(input);
    lines << QStringLiteral("iss2nsi %1 - Inno Setup to NSIS script converter").arg(QStringLiteral(ISS2NSI_VERSION))
          << QStringLiteral("Reads Inno Setup 5 and 6 scripts; writes Modern UI 2 scripts for makensis 3.")
          << QStringLiteral("Input read as %1; the NSIS script is UTF-8 with a BOM.").arg(encodingName(result.encoding))
          << QStringLiteral("Each line below names something not converted, or converted only in part,")
          << QStringLiteral("with its line number in the Inno Setup script.")
          << QStringLiteral("----------------------------------------------------------------------");
    // A failure ends with its reason and a summary, and no notes follow.
    if (!result.converted) {
        lines << QStringLiteral("Error: %1").arg(result.failure)
              << QStringLiteral("Summary: nothing was converted and no NSIS script was written.");
        return lines;
    }
    lines << result.notes;
    lines << QStringLiteral("Summary: %1 lines read; %2 entries and directives converted; %3 not converted; %4 "
                            "converted in part.")
                 .arg(result.linesRead)
                 .arg(result.convertedCount)
                 .arg(result.notConvertedCount)
                 .arg(result.partialCount);
    return lines;
}

bool writeWholeFile(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    // A short write is cancelled, so the temporary file is discarded and the target keeps its old
    // contents.
    if (file.write(bytes) != bytes.size()) {
        *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    // commit renames the temporary file over the target; if it fails, the target is left as it
    // was.
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

QString defaultOutputPath(const QString &issPath)
{
    const QFileInfo info(issPath);
    QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // dot > 0 keeps a leading dot as part of the name: ".iss" becomes ".iss.nsi", "setup.v2.iss"
    // becomes "setup.v2.nsi", and "setup" becomes "setup.nsi".
    if (dot > 0)
        name.truncate(dot);
    return info.dir().filePath(name + QStringLiteral(".nsi"));
}
