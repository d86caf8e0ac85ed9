#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// The installer path of a compiler report, taken by position from every line containing
// "Output:"; the last such line wins, even when it yields nothing.
QString installerPathFromReport(const QStringList &lines);

// makensis prints OutFile as the script has it; a relative one is relative to the script's folder.
QString resolveInstallerPath(const QString &candidate, const QString &scriptFileName);

// The script the converter writes for its field, by the converter's own rule: the --output
// name, else the source's name with its last extension, in any case, replaced by ".nsi"
// (SETUP.ISS gives SETUP.nsi). A relative name counts from the converter's folder, where it
// runs. Empty when the field names no source or sends the script to standard output.
QString convertedScriptPath(const QString &fieldText, const QString &converterFolder = QString());

// The converter field's text as an argument vector, split like a command line: blanks separate,
// double quotes group and are removed.
QStringList splitCommandLine(const QString &text);

// The converter's arguments from its field: the .iss names made absolute against our current
// folder, since the converter runs in its own folder and a relative name starting with "-"
// would read as an option.
QStringList converterArguments(const QString &fieldText);

// Past this many bytes a report line is shown cut, ending in longLineMark: laying out one line
// of megabytes froze the pane for minutes.
inline constexpr qsizetype MaxReportLineBytes = 8 * 1024;
QString longLineMark(qint64 bytes);

// A child's captured bytes as pane text: each line decoded as UTF-8 when it is valid UTF-8, CR LF and lone CR turned
// into line breaks, without the break after the last line (the pane shows one line per output line).
QString ReportText(const QByteArray &output);

// The same text in pieces of about pieceBytes, each cut after a line break, so a large report
// never needs a second full-size copy on its way into the pane.
void forEachReportPiece(const QByteArray &output, const std::function<void(const QString &)> &take,
                        qsizetype pieceBytes = 256 * 1024);
