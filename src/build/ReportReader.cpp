/*
 * Turns a compiler report into a list of problems and the places they lead to. Reader walks the
 * lines once, in order. Explanation lines, chains of macro and include lines and a closing error
 * line are gathered into a group, which closeGroup turns into one problem. Warnings become
 * problems at once and are remembered by number and text, so the closing summary's repeats attach
 * to them. Resolver turns printed paths into absolute ones against the script's folder.
 * placeOfReportLine rebuilds the same grouping for one pane line by looking a bounded distance
 * back or ahead.
 */
#include "build/ReportReader.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include "build/BuildReport.h"
#include "build/ReportReaderLines.h"
#include "core/TextCodec.h"

namespace {
using namespace ReportLines;

// Decodes report bytes with one encoding for the whole report, and resolves paths against the
// script, which may only become known while reading.
class Resolver
{
public:
    Resolver(bool utf8, const QString &scriptFileName)
        : m_utf8(utf8)
        , m_script(scriptFileName)
    {}
    void setScript(const QString &script)
    {
        m_script = script;
        // Resolved paths depend on the script's folder, so a new script empties the cache;
        // otherwise paths resolved before it was known would stay relative.
        m_paths.clear();
    }
    const QString &script() const { return m_script; }
    QString decode(View v) const { return m_utf8 ? QString::fromUtf8(v) : QString::fromLatin1(v); }

    QString path(View raw)
    {
        // Each distinct raw path is resolved once, so a report that names the same header on
        // thousands of lines costs one resolution for it.
        auto it = m_paths.constFind(raw);
        if (it == m_paths.constEnd())
            it = m_paths.insert(raw, resolveReportPath(decode(raw), m_script));
        return *it;
    }

    ReportPlace place(View rawPath, int line) { return ReportPlace{path(rawPath), line}; }

    // When a file's own name holds " (", the rightmost candidate that exists wins, else the
    // rightmost. Only such lines cost a look at the disk.
    void pickLocation(Line &c)
    {
        const Location loc = findLocation(c.key);
        // With fewer than two candidates, or a location inside a macro, the choice readWarningText
        // already made (the rightmost) stands.
        if (loc.count < 2 || !c.macro.isEmpty())
            return;
        for (int i = 0; i < loc.count; ++i) {
            // The text between " (" and the colon, e.g. a.nsi for " (a.nsi:12)".
            const View inside = c.key.sliced(loc.opens[i] + 2, loc.colon - loc.opens[i] - 2);
            if (QFileInfo::exists(path(inside))) {
                // Reads the warning again with candidate i, so its path, line and text follow that
                // candidate.
                readWarningText(c.key, c, i);
                return;
            }
        }
    }

private:
    bool m_utf8;
    QString m_script;
    QHash<View, QString> m_paths;
};

// Reads a whole report in one pass; read moves the result out, so it is meant to be called once.
class Reader
{
public:
    Reader(View data, bool utf8, const QString &script)
        : m_data(data)
        , m_utf8(utf8)
        , m_resolve(utf8, script)
    {}

    ReportReading read()
    {
        // forEachLine numbers lines as the pane shows them, so the indices kept in reportLines
        // point at pane lines.
        forEachLine(m_data, m_utf8, [this](qsizetype index, View line) { take(index, line); });
        // A group still open at the end of the report becomes a problem if it holds an error line
        // or a chain.
        endGroup();
        return std::move(m_result);
    }

private:
    void take(qsizetype index, View v)
    {
        Line c = classify(v);
        // After a summary head, blank lines are skipped and indented lines are summary items; the
        // first line of any other kind ends the summary and is read as usual below.
        if (m_inSummary) {
            if (c.kind == LineKind::Blank)
                return;
            if (c.kind == LineKind::Indented) {
                summaryItem(index, v);
                return;
            }
            m_inSummary = false;
        }
        switch (c.kind) {
        case LineKind::Blank: endGroup(); break;
        case LineKind::Indented:
            // The rest of a Usage: line.
            if (!m_details.isEmpty() && !m_inChain) {
                m_details << trimmedRight(v);
                m_lines << index;
            } else {
                endGroup();
            }
            break;
        case LineKind::Strong:
            // Explanations seen so far belonged to no error; an earlier error line was one alone.
            if (m_inChain || m_strong)
                endGroup();
            else
                clearGroup();
            m_strong = true;
            // For !error, c.text already has its prefix removed, and scriptError marks the problem
            // as the script's own.
            m_scriptError = c.scriptOwn;
            m_details << c.text;
            m_lines << index;
            break;
        case LineKind::Weak:
            // A weak line after a chain starts a new group, so the chain is closed as a problem
            // first.
            if (m_inChain)
                endGroup();
            m_details << trimmedRight(v);
            m_lines << index;
            break;
        case LineKind::IncludeError:
        case LineKind::MacroError:
            // The first chain line's text stands in for the message when no explanation came
            // before it.
            if (!m_inChain)
                m_chainStart = trimmedRight(v);
            m_inChain = true;
            if (c.kind == LineKind::IncludeError)
                m_includes << m_resolve.place(c.path, c.line);
            else
                m_macros << ReportMacro{m_resolve.decode(c.macro), c.line};
            m_lines << index;
            return; // keeps m_other
        case LineKind::ErrorInScript:
            m_lines << index;
            // The Error in script line ends the group and gives the compiled script's place, the
            // outermost of the chain.
            closeGroup(trimmedRight(v), m_resolve.place(c.path, c.line));
            break;
        case LineKind::Abort:
            if (m_inChain)
                endGroup();
            m_lines << index;
            // Abort names no place: the error was found after the script was read.
            closeGroup(trimmedRight(v), ReportPlace());
            break;
        case LineKind::Warning:
            endGroup();
            // m_lastWarning is the index this warning is about to get, for a following "warning
            // treated as error". Several identical warnings queue under one key in report order.
            m_lastWarning = m_result.problems.size();
            m_open[{c.number, c.key}].problems << m_lastWarning;
            m_result.problems << warningFrom(index, c);
            break;
        case LineKind::SummaryHead:
            endGroup();
            m_inSummary = true;
            break;
        case LineKind::Output:
            endGroup();
            // Resolved against the script as known at this point of the report.
            m_result.installer = resolveInstallerPath(m_resolve.decode(c.path), m_resolve.script());
            break;
        case LineKind::Other:
            endGroup();
            m_other = index;
            m_otherText = trimmedRight(v);
            // Learns the compiled script when none was given: the name starts after the 25 bytes
            // of prefix and opening quote and runs to the last quote, e.g. Processing script file:
            // "a.nsi" gives a.nsi; close > 25 needs at least one byte between the quotes.
            if (m_resolve.script().isEmpty() && startsWith(v, "Processing script file: \"")) {
                const qsizetype close = v.lastIndexOf('"');
                if (close > 25)
                    m_resolve.setScript(QDir::cleanPath(m_resolve.decode(v.sliced(25, close - 25))));
            }
            return; // keeps m_other
        }
        // Every line that reaches here breaks the tie between an unknown line and a chain that
        // might follow it.
        m_other = -1;
    }

    // Drops the group without making a problem; m_other is left for the caller to handle.
    void clearGroup()
    {
        m_details.clear();
        m_lines.clear();
        m_includes.clear();
        m_macros.clear();
        m_chainStart = View();
        m_strong = m_scriptError = m_inChain = false;
    }

    // A group that ends without its "Error in script" line: an error line or a chain still counts
    // (the report was cut, or the error has no place); explanations alone were something else.
    void endGroup()
    {
        if (m_inChain || m_strong)
            closeGroup(View(), ReportPlace());
        else
            clearGroup();
        m_other = -1;
    }

    void closeGroup(View anchor, const ReportPlace &anchorPlace)
    {
        ReportProblem p;
        // The kind follows the group's error line; a chain with no error line counts as an
        // ordinary error.
        p.kind = m_scriptError ? ReportProblem::Kind::ScriptError : ReportProblem::Kind::Error;
        if (m_details.isEmpty() && m_other >= 0) {
            // A form not known here, right before the chain: it is what went wrong.
            m_details << m_otherText;
            // prepend keeps reportLines in report order, since the unknown line came before the
            // chain lines.
            m_lines.prepend(m_other);
        }
        // With no text at all, the first chain line is the message, else the closing line itself
        // (Error in script or Abort).
        if (m_details.isEmpty())
            m_details << (m_chainStart.isNull() ? anchor : m_chainStart);
        // Each detail is decoded on its own and joined with line breaks, e.g. an Invalid command
        // line and its Usage: line give two lines of text.
        for (qsizetype i = 0; i < m_details.size(); ++i) {
            if (i)
                p.text += QLatin1Char('\n');
            p.text += m_resolve.decode(m_details[i]);
        }
        p.macros = std::move(m_macros);
        // Include lines come innermost first: the first is where the problem is, the rest lead
        // outward, and the Error in script line's place ends the list.
        if (!m_includes.isEmpty()) {
            p.place = m_includes.takeFirst();
            p.includedFrom = std::move(m_includes);
            if (anchorPlace.isValid())
                p.includedFrom << anchorPlace;
        } else {
            p.place = anchorPlace;
        }
        // Warnings as errors: the warning just before is where the error is.
        if (!p.place.isValid() && m_lastWarning >= 0
            && p.text.startsWith(QLatin1String("Error: warning treated as error")))
            p.place = m_result.problems[m_lastWarning].place;
        p.reportLines = std::move(m_lines);
        m_result.problems << std::move(p);
        clearGroup();
        m_other = -1;
    }

    ReportProblem warningFrom(qsizetype index, Line &c)
    {
        // pickLocation may look at the disk when the location is ambiguous; a warning located in a
        // macro gets the macro instead of a place.
        m_resolve.pickLocation(c);
        ReportProblem p;
        p.kind = c.scriptOwn ? ReportProblem::Kind::ScriptWarning : ReportProblem::Kind::Warning;
        p.number = c.number;
        p.text = m_resolve.decode(c.text);
        if (!c.path.isEmpty())
            p.place = m_resolve.place(c.path, c.line);
        else if (!c.macro.isEmpty())
            p.macros << ReportMacro{m_resolve.decode(c.macro), c.line};
        p.reportLines << index;
        return p;
    }

    // The closing summary repeats the warnings: each item takes the first earlier warning of the
    // same number and text not taken yet; one that matches none (verbosity hid it) is new.
    void summaryItem(qsizetype index, View v)
    {
        Line c = classifySummaryItem(v);
        auto it = m_open.find({c.number, c.key});
        // next counts the items already matched under this key: two identical warnings repeated
        // twice in the summary pair up in order, and a third repeat becomes a new problem.
        if (it != m_open.end() && it->next < it->problems.size()) {
            m_result.problems[it->problems[it->next++]].reportLines << index;
            return;
        }
        // A warning first seen in the summary can also be the one a later "warning treated as
        // error" refers to.
        m_lastWarning = m_result.problems.size();
        m_result.problems << warningFrom(index, c);
    }

    // The problems sharing one summary key, in report order, and how many of them the summary has
    // matched.
    struct Open {
        QList<qsizetype> problems;
        qsizetype next = 0;
    };

    View m_data;
    bool m_utf8;
    Resolver m_resolve;
    ReportReading m_result;
    // The group being read: explanations, then the chain of macro and include lines.
    QList<View> m_details;
    QList<qsizetype> m_lines;
    QList<ReportPlace> m_includes;
    QList<ReportMacro> m_macros;
    View m_chainStart;
    bool m_strong = false;
    bool m_scriptError = false;
    bool m_inChain = false;
    // The last line of no known form, while only chain lines followed it.
    qsizetype m_other = -1;
    View m_otherText;
    bool m_inSummary = false;
    qsizetype m_lastWarning = -1;
    // Keys are views into the report's bytes, which readReport keeps alive for the whole read.
    QHash<std::pair<int, View>, Open> m_open;
};
} // namespace

int ReportReading::errorCount() const
{
    // Counts Error and ScriptError problems; warningCount is the rest, since the other two kinds
    // are warnings.
    int n = 0;
    for (const ReportProblem &p : problems)
        n += p.isError() ? 1 : 0;
    return n;
}

int ReportReading::warningCount() const
{
    return int(problems.size()) - errorCount();
}

ReportReading readReport(const QByteArray &output, const QString &scriptFileName)
{
    // One check over the whole output decides the encoding: output that is not valid UTF-8
    // throughout is read as Latin-1 throughout.
    const bool utf8 = isValidUtf8(output.constData(), output.size());
    return Reader(View(output), utf8, scriptFileName).read();
}

ReportReading readReport(const QString &text, const QString &scriptFileName)
{
    // Text is encoded back to UTF-8 so the same byte-level reader serves it.
    const QByteArray bytes = text.toUtf8();
    return Reader(View(bytes), true, scriptFileName).read();
}

std::optional<ReportPlace> placeOfReportLine(const QStringList &lines, qsizetype index, const QString &scriptFileName)
{
    if (index < 0 || index >= lines.size())
        return std::nullopt;
    Resolver resolve(true, scriptFileName);
    // The line is re-encoded and classified alone, without the rest of the report.
    const QByteArray own = lines[index].toUtf8();
    Line c = classify(own);
    switch (c.kind) {
    case LineKind::ErrorInScript:
    case LineKind::IncludeError: return resolve.place(c.path, c.line);
    case LineKind::Warning:
        resolve.pickLocation(c);
        return c.path.isEmpty() ? std::nullopt : std::optional(resolve.place(c.path, c.line));
    case LineKind::Indented: {
        Line item = classifySummaryItem(own);
        if (!item.path.isEmpty()) {
            resolve.pickLocation(item);
            return resolve.place(item.path, item.line);
        }
        break;
    }
    case LineKind::Strong:
        if (c.text.startsWith(View("Error: warning treated as error"))) {
            // Looks back at most 64 lines for the nearest warning, the one readReport would take
            // the place from.
            for (qsizetype j = index - 1; j >= 0 && j >= index - 64; --j) {
                const QByteArray bytes = lines[j].toUtf8();
                Line w = classify(bytes);
                if (w.kind == LineKind::Warning) {
                    resolve.pickLocation(w);
                    return w.path.isEmpty() ? std::nullopt : std::optional(resolve.place(w.path, w.line));
                }
            }
            return std::nullopt;
        }
        break;
    case LineKind::Weak:
    case LineKind::MacroError:
    case LineKind::Other: break;
    // Blank, abort, summary head and output lines lead nowhere.
    default: return std::nullopt;
    }
    // An explanation: the error's place comes a few lines on, as ReadReport groups them.
    bool inChain = c.kind == LineKind::MacroError;
    // Scans at most 64 lines ahead: a chain's include line or the Error in script line gives the
    // place. Explanations may follow each other, but after a macro line, or when the start was an
    // unknown line, an explanation means the group ended without a place, as take groups them.
    for (qsizetype j = index + 1; j < lines.size() && j <= index + 64; ++j) {
        const QByteArray bytes = lines[j].toUtf8();
        const Line next = classify(bytes);
        switch (next.kind) {
        case LineKind::IncludeError:
        case LineKind::ErrorInScript: return resolve.place(next.path, next.line);
        case LineKind::MacroError: inChain = true; continue;
        case LineKind::Weak:
        case LineKind::Indented:
            if (inChain || c.kind == LineKind::Other)
                return std::nullopt;
            continue;
        default: return std::nullopt;
        }
    }
    return std::nullopt;
}

QString resolveReportPath(const QString &path, const QString &scriptFileName)
{
    // An empty path stays empty rather than becoming the script's folder.
    if (path.isEmpty())
        return {};
    const auto join = [&scriptFileName](const QString &p) {
        // Absolute paths, and every path when no script is known, are only cleaned.
        if (QDir::isAbsolutePath(p) || scriptFileName.isEmpty())
            return QDir::cleanPath(p);
        return QDir::cleanPath(QFileInfo(scriptFileName).absolutePath() + QLatin1Char('/') + p);
    };
    const QString resolved = join(path);
    bool high = false;
    for (const QChar ch : path) {
        // A character above 0xFF cannot come from reading bytes one per character, so the path was
        // decoded as UTF-8 already and is kept.
        if (ch.unicode() > 0xFF)
            return resolved;
        high = high || ch.unicode() >= 0x80;
    }
    // Characters 0x80 to 0xFF may be UTF-8 bytes read as Latin-1: é, printed as the two bytes C3
    // A9, arrives as Ã©. The UTF-8 reading wins only when it names an existing file and the first
    // reading does not.
    if (high) {
        const QByteArray bytes = path.toLatin1();
        if (isValidUtf8(bytes.constData(), bytes.size())) {
            const QString again = join(QString::fromUtf8(bytes));
            if (!QFileInfo::exists(resolved) && QFileInfo::exists(again))
                return again;
        }
    }
    return resolved;
}
