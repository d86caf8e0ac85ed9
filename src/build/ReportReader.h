#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// A place in a script or header: an absolute path and a line counted from 1 (0: the file only).
struct ReportPlace {
    QString file;
    int line = 0;
    bool isValid() const { return !file.isEmpty(); }
    bool operator==(const ReportPlace &) const = default;
};

// A macro the problem arose in, with the line counted inside the macro's body.
struct ReportMacro {
    QString name;
    int line = 0;
    bool operator==(const ReportMacro &) const = default;
};

// One error or warning of a compiler report.
struct ReportProblem {
    enum class Kind {
        Error,
        Warning,
        ScriptError,   // the script's own !error
        ScriptWarning, // the script's own !warning
    };
    Kind kind = Kind::Error;
    int number = 0; // the compiler's warning number; 0 when it gives none
    // The message; an error explained over several lines (a Usage: line after it) keeps them,
    // separated by line breaks. The first line reads alone.
    QString text;
    // Where to go: the innermost place the report names (inside a header when the problem is
    // there). Invalid when the report names none, as for errors found after reading the script.
    ReportPlace place;
    // The !include lines that led to place, outward, ending with the compiled script's line.
    QList<ReportPlace> includedFrom;
    // Innermost first, when the problem arose while inserting macros.
    QList<ReportMacro> macros;
    // The report lines it came from, in report order, counted from 0 as the pane shows them
    // (line breaks as ReportText makes them); a warning repeated in the closing summary has both.
    QList<qsizetype> reportLines;

    bool isError() const { return kind == Kind::Error || kind == Kind::ScriptError; }
};

struct ReportReading {
    QList<ReportProblem> problems; // in report order
    // The installer of the Output: line, made absolute against the script's folder; empty
    // when the report has no such line.
    QString installer;
    int errorCount() const;
    int warningCount() const;
};

// Reads a compiler report, merged output and error stream as captured. scriptFileName is the
// script that was compiled: relative paths in the report are relative to its folder. Linear in
// the report's size; anything that is no known form is passed over.
ReportReading readReport(const QByteArray &output, const QString &scriptFileName);
ReportReading readReport(const QString &text, const QString &scriptFileName);

// The place a report line leads to, for making it a link: the place it names itself, or, for a
// line that explains an error (Invalid command, Usage:, Error in macro, !include: could not find),
// the place of that error, named a few lines further on. Agrees with ReadReport's places.
std::optional<ReportPlace> placeOfReportLine(const QStringList &lines, qsizetype index, const QString &scriptFileName);

// A path as a report gives it, made absolute against the compiled script's folder. Not checked
// for existence, except that a path of UTF-8 bytes read one byte per character (a report that
// was not UTF-8 throughout) is read again as UTF-8 when only that names an existing file.
QString resolveReportPath(const QString &path, const QString &scriptFileName);
