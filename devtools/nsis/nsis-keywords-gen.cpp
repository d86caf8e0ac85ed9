// nsis-keywords-gen: writes NSIS.syn (the seven keyword lists) and NSIS.words (kind, usage line,
// manual anchor and first manual sentence per word) from the NSIS that is installed:
//   nsis-keywords-gen [--makensis PROG] [--docs DIR] [--plugins DIR] [--builtin-only] OUTDIR
// The built-in lists are kept: a word they hold stays in its list, new words are sorted by what
// the manual and makensis say of them. No word is written twice, in one list or across lists.
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>

#include <cstdio>

#include "highlighter/NsisKeywords.h"

namespace {

// One row of NSIS.words, in the field order writeWords prints; the positional initialisers in main
// follow the same order (word, kind, anchor, usage, summary). The anchor is "Page.html#anchor" or
// a plug-in's "name/file", and usage and summary may be empty.
struct Entry {
    QString word;
    QString kind;
    QString anchor;
    QString usage;
    QString summary;
};

// Prints to stderr and returns the exit status 1, so main can end with "return fail(...)".
int fail(const QString &message)
{
    std::fprintf(stderr, "nsis-keywords-gen: %s\n", qPrintable(message));
    return 1;
}

// An unreadable page gives an empty string, not an error, so the regex scans over it simply find
// nothing.
QString readText(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

// Tags go first, then named entities, then numeric ones, with &amp; last of all; the last step
// comes late so "&amp;lt;" ends as the text "&lt;" rather than "<".
QString decodeHtml(QString s)
{
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    static const QRegularExpression space(QStringLiteral("\\s+"));
    static const QRegularExpression numeric(QStringLiteral("&#(\\d+);"));
    s.remove(tag);
    s.replace(QLatin1String("&quot;"), QLatin1String("\""));
    s.replace(QLatin1String("&lt;"), QLatin1String("<"));
    s.replace(QLatin1String("&gt;"), QLatin1String(">"));
    s.replace(QLatin1String("&nbsp;"), QLatin1String(" "));
    // Each pass rescans from the start because a replacement shifts every later offset; each
    // replacement shortens the string by at least three characters, so the loop ends.
    for (auto m = numeric.match(s); m.hasMatch(); m = numeric.match(s))
        s.replace(m.capturedStart(), m.capturedLength(), QChar(m.captured(1).toInt()));
    s.replace(QLatin1String("&amp;"), QLatin1String("&"));
    // Line breaks inside a paragraph become single spaces, so a manual sentence comes out on one
    // line.
    return s.replace(space, QStringLiteral(" ")).trimmed();
}

// Up to the first full stop that ends a sentence ("e.g." and "etc." do not).
QString firstSentence(const QString &text)
{
    static const QStringList abbreviations = {QStringLiteral("e.g."), QStringLiteral("i.e."), QStringLiteral("etc."),
                                              QStringLiteral("vs.")};
    for (qsizetype i = text.indexOf(QLatin1Char('.')); i >= 0; i = text.indexOf(QLatin1Char('.'), i + 1)) {
        // A dot followed by a non-space, as in "4.5" or "file.exe", is no sentence end; a dot that
        // is the last character is.
        if (i + 1 < text.size() && !text.at(i + 1).isSpace())
            continue;
        bool abbreviation = false;
        for (const QString &a : abbreviations)
            abbreviation = abbreviation || text.left(i + 1).endsWith(a, Qt::CaseInsensitive);
        // "... documents, etc. The context" ends there all the same.
        if (abbreviation && i + 2 < text.size() && text.at(i + 2).isUpper())
            abbreviation = false;
        // Example: "Sets it, e.g. the name. More" skips "e.g." (lower-case "t" follows) and
        // returns "Sets it, e.g. the name.".
        if (!abbreviation)
            return text.left(i + 1);
    }
    // With no sentence end, the whole text is the summary.
    return text;
}

// Every heading with an anchor: "Page.html#anchor" for its one-word title, with the first
// sentence of the paragraph after it and the section number (which tells the manual's chapter).
struct ManualEntry {
    QString anchor;
    QString number;
    QString summary;
    QString pre;
    // The map key is this title in lower case.
    QString title; // as the heading spells it
};

// Each heading's body runs from the end of its heading to the start of the next heading on the
// same page, or to the page end. That is why all matches are collected before any body is cut.
QMap<QString, ManualEntry> readManualHeadings(const QString &docs, const QStringList &pages)
{
    // Needs the anchor directly before the heading tag, with the number and title inside it
    // separated by one space.
    static const QRegularExpression heading(
        QStringLiteral("<a name=\"([^\"]+)\"></a><h[1-6]>([0-9.]+) ([^<]+)</h[1-6]>"));
    // Lazy, so it takes the first paragraph of the body, wherever it stands in it.
    static const QRegularExpression para(QStringLiteral("<p>(.*?)</p>"),
                                         QRegularExpression::DotMatchesEverythingOption);
    // Anchored to the body's start: only a <pre> right after the heading counts.
    static const QRegularExpression pre(QStringLiteral("^\\s*<pre>(.*?)</pre>"),
                                        QRegularExpression::DotMatchesEverythingOption);
    QMap<QString, ManualEntry> out;
    for (const QString &page : pages) {
        const QString html = readText(QDir(docs).filePath(page));
        auto it = heading.globalMatch(html);
        QList<QRegularExpressionMatch> matches;
        while (it.hasNext())
            matches << it.next();
        for (int i = 0; i < matches.size(); ++i) {
            const QString title = decodeHtml(matches[i].captured(3));
            // Headings of several words are skipped; only one-word titles can name an instruction.
            if (title.contains(QLatin1Char(' ')))
                continue;
            const qsizetype from = matches[i].capturedEnd();
            const qsizetype to = i + 1 < matches.size() ? matches[i + 1].capturedStart() : html.size();
            const QString body = html.mid(from, to - from);
            ManualEntry e;
            e.anchor = page + QLatin1Char('#') + matches[i].captured(1);
            e.number = matches[i].captured(2);
            e.title = title;
            const auto p = para.match(body);
            if (p.hasMatch())
                e.summary = firstSentence(decodeHtml(p.captured(1)));
            const auto q = pre.match(body);
            if (q.hasMatch())
                e.pre = decodeHtml(q.captured(1).section(QLatin1Char('\n'), 0, 0));
            // The first heading of a title wins, in page order and then document order. QMap keeps
            // keys sorted, so main walks the manual in alphabetical order of lower-case titles.
            if (!out.contains(title.toLower()))
                out.insert(title.toLower(), e);
        }
    }
    return out;
}

// Variables and constants: <p><em>$A</em>, <em>$B</em></p> then the paragraph that explains them.
void readManualVariables(const QString &docs, QList<Entry> &out)
{
    const QString html = readText(QDir(docs).filePath(QStringLiteral("Chapter4.html")));
    // Section anchors whose name is "var" plus lower-case letters; each names group takes the last
    // such anchor before it.
    static const QRegularExpression section(QStringLiteral("<a name=\"(var[a-z]+)\"></a>"));
    // A paragraph holding nothing but <em> items separated by ", ", then whitespace and the
    // paragraph taken as their explanation.
    static const QRegularExpression names(QStringLiteral("<p>((?:<em>[^<]*</em>(?:, )?)+)</p>\\s*<p>(.*?)</p>"),
                                          QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression name(QStringLiteral("(\\$[A-Za-z0-9_]+)"));
    QList<QPair<qsizetype, QString>> sections;
    for (auto it = section.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        sections.append({m.capturedStart(), m.captured(1)});
    }
    for (auto it = names.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        // The sections list is in document order, so the last one that starts before the match is
        // the section that holds it.
        QString anchor;
        for (const auto &s : sections)
            if (s.first < m.capturedStart())
                anchor = s.second;
        // The user-variable section names an example ($VARNAME), no variable.
        if (anchor.isEmpty() || anchor == QLatin1String("varuser"))
            continue;
        // One summary is shared by every name of the group.
        const QString summary = firstSentence(decodeHtml(m.captured(2)));
        // The name regex runs over the raw <em> HTML and takes each $-prefixed name. The kind is
        // "constant" only under "varconstant", and the usage stays empty.
        for (auto n = name.globalMatch(m.captured(1)); n.hasNext();)
            out.append(
                {n.next().captured(1),
                 anchor == QLatin1String("varconstant") ? QStringLiteral("constant") : QStringLiteral("variable"),
                 QStringLiteral("Chapter4.html#") + anchor, QString(), summary});
    }
}

// makensis -CMDHELP: a line per instruction (its name first), indented lines continue it.
QList<QPair<QString, QString>> readCommandHelp(const QString &makensis, QString *error)
{
    QProcess p;
    // Requires a non-null error pointer; every failure path writes to it.
    p.start(makensis, {QStringLiteral("-CMDHELP")});
    // Waits up to 60 seconds. A program that cannot start or does not finish gives an empty list,
    // which main treats as fatal.
    if (!p.waitForFinished(60000)) {
        *error = QStringLiteral("%1 did not run: %2").arg(makensis, p.errorString());
        return {};
    }
    QList<QPair<QString, QString>> out;
    // Standard output comes first, then standard error. trimmed() also removes a trailing '\r'.
    const QString text = QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError());
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty())
            continue;
        // An indented line continues the previous instruction on a new usage line; before any
        // instruction it starts an entry of its own.
        if (line.at(0).isSpace() && !out.isEmpty())
            out.last().second += QLatin1Char('\n') + trimmed;
        else
            out.append({trimmed.section(QLatin1Char(' '), 0, 0), trimmed});
    }
    // Also reached when the program ran but printed only blank lines.
    if (out.isEmpty())
        *error = QStringLiteral("%1 -CMDHELP printed no instructions").arg(makensis);
    return out;
}

// Examples: "dlg_id" is a placeholder, "SW_SHOW" is not (it is not lower case), and one-character
// and digit-led words are always placeholders.
bool isPlaceholder(const QString &w)
{
    // dlg_id, creator_function: lower case with an underscore names what the user fills in.
    return w.size() < 2 || (w.contains(QLatin1Char('_')) && w.toLower() == w) || w.at(0).isDigit();
}

// Literal words of a usage line: the alternatives of a|b groups and the /switches.
void usageWords(const QString &usage, QStringList &params, QStringList &switches)
{
    // Names explained as "name=" anywhere in the usage; such a name is never taken as a keyword
    // itself.
    static const QRegularExpression assigned(QStringLiteral("([A-Za-z_]+)="));
    // A word bounded by | ( ) < > { } [ ] a space or the group's ends, with an optional numeric
    // pair: "HKLM[32|64]" gives HKLM, HKLM32 and HKLM64.
    static const QRegularExpression alternative(
        QStringLiteral("(?<=[|(<{\\[ ]|^)([A-Za-z][A-Za-z0-9_]*)(\\[(\\d+)\\|(\\d+)\\])?(?=[|)>}\\] ]|$)"));
    // The lookbehind keeps the slash of "dir/sub" from counting. An upper-case tail list
    // multiplies the switch: "/x(A|B)" gives "/xA" and "/xB".
    static const QRegularExpression slash(
        QStringLiteral("(?<![A-Za-z0-9_])(/[A-Za-z][A-Za-z0-9_]*)(\\(([A-Z|]+)\\))?"));
    QSet<QString> names;
    for (auto it = assigned.globalMatch(usage); it.hasNext();)
        names.insert(it.next().captured(1));
    static const QRegularExpression definition(QStringLiteral("^[A-Za-z_]+="));
    const QStringList lines = usage.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        // The first line starts with the instruction; later ones explain a name: root_key=(HKCR|...).
        const QString body = i == 0                              ? line.section(QLatin1Char(' '), 1)
                             : definition.match(line).hasMatch() ? line.section(QLatin1Char('='), 1)
                                                                 : line;
        // Only space-separated groups containing '|' are scanned, so a lone word such as a file
        // name never becomes a parameter.
        for (const QString &group : body.split(QLatin1Char(' '))) {
            if (!group.contains(QLatin1Char('|')))
                continue;
            for (auto it = alternative.globalMatch(group); it.hasNext();) {
                const auto m = it.next();
                const QString w = m.captured(1);
                if (isPlaceholder(w) || names.contains(w))
                    continue;
                params << w;
                if (m.capturedLength(2)) {
                    params << w + m.captured(3);
                    params << w + m.captured(4);
                }
            }
        }
        // Switches are read from the whole line, not just the body. Duplicates are left here for
        // Lists::add to drop.
        for (auto it = slash.globalMatch(line); it.hasNext();) {
            const auto m = it.next();
            if (m.capturedLength(2)) {
                for (const QString &tail : m.captured(3).split(QLatin1Char('|'), Qt::SkipEmptyParts))
                    switches << m.captured(1) + tail;
            } else {
                switches << m.captured(1);
            }
        }
    }
}

// Indexes of the seven lists. builtinWords reads NsisKeywordLists with the same number, and
// writeSyn writes the sections in this order.
enum ListIndex { Reserved = 0, Instruction = 1, Parameter = 2, Switch = 3, Directive = 4, Variable = 5, Callback = 6 };

// Seven lists in insertion order, with one case-insensitive set over all of them. Which list a
// word lands in is decided by the order of main's add calls.
class Lists
{
public:
    // First list wins, as in the keyword table; the case of A-Z alone does not make a new word.
    bool add(int list, const QString &word)
    {
        // Empty words and repeats (by lower case) are refused with false; callers ignore the
        // result.
        if (word.isEmpty() || m_seen.contains(word.toLower()))
            return false;
        m_seen.insert(word.toLower());
        m_words[list] << word;
        return true;
    }
    bool has(const QString &word) const { return m_seen.contains(word.toLower()); }
    // The scanner ends an upper-case $ name at the first listed variable it spells, so $PROGRAMFILES
    // listed would cut $PROGRAMFILES64 short. Such a prefix leaves the list: unlisted, $PROGRAMFILES
    // still runs to the end of its name and is a variable all the same.
    void dropCutVariables()
    {
        // Names are compared as the byte values NsisChars::HashValue gives them, with 100 added
        // for '$', not by their plain spelling.
        auto fold = [](const QString &w) {
            QByteArray out = w.toLatin1();
            for (char &c : out)
                c = char(NsisChars::HashValue[static_cast<unsigned char>(c)] + (c == '$' ? 100 : 0));
            return out;
        };
        QStringList kept;
        // Every variable is checked against every longer one, so the cost is quadratic in the list
        // size. Names of equal length never cut each other, and the kept words stay in order.
        for (const QString &w : m_words[Variable]) {
            bool cut = false;
            for (const QString &longer : m_words[Variable])
                cut = cut || (longer.size() > w.size() && fold(longer).startsWith(fold(w)));
            if (!cut)
                kept << w;
        }
        // A dropped word stays in m_seen, and main's entries for it are not filtered, so
        // NSIS.words still lists it.
        m_words[Variable] = kept;
    }
    const QStringList &words(int list) const { return m_words[list]; }

private:
    QSet<QString> m_seen;
    // One list per ListIndex value.
    QStringList m_words[7];
};

// Splits the built-in comma list and trims each word. A part that is blank after trimming is later
// refused by Lists::add.
QStringList builtinWords(int list)
{
    QStringList out;
    const QString text = QString::fromLatin1(NsisKeywordLists[std::size_t(list)].builtin);
    for (const QString &w : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
        out << w.trimmed();
    return out;
}

QString escapeField(QString s)
{
    // Backslashes are doubled first, so the backslashes that the tab and newline escapes add are
    // not doubled again.
    s.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    s.replace(QLatin1Char('\t'), QLatin1String("\\t"));
    s.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    return s;
}

// Each list becomes an INI section whose words are packed into numbered keys 1=, 2=, and so on. An
// empty list writes only its section header.
bool writeSyn(const QString &path, const Lists &lists, const QString &origin)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QTextStream out(&f);
    out << "; NSIS keyword lists for the highlighter, written by devtools/nsis/nsis-keywords-gen\n"
        << "; from " << origin << ". Every value is a comma-separated list; key names do not matter.\n";
    for (int list = 0; list < 7; ++list) {
        out << "\n[" << NsisKeywordLists[std::size_t(list)].section << "]\n";
        QString line;
        int key = 1;
        for (const QString &w : lists.words(list)) {
            // Well under the INI reader's 2047-character value limit.
            if (!line.isEmpty() && line.size() + w.size() > 100) {
                out << key++ << '=' << line << '\n';
                line.clear();
            }
            line += (line.isEmpty() ? QString() : QStringLiteral(",")) + w;
        }
        if (!line.isEmpty())
            out << key << '=' << line << '\n';
    }
    return f.flush();
}

// Writes the entries as given, without the repeat check that Lists applies. The kind is written
// unescaped, as it is always one of main's fixed words.
bool writeWords(const QString &path, const QList<Entry> &entries, const QString &origin)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QTextStream out(&f);
    out << "# NSIS words for help and completion, written by devtools/nsis/nsis-keywords-gen from " << origin
        << ".\n# One word a line: word, kind, manual page#anchor, usage, first sentence of the manual entry,\n"
        << "# separated by tabs; \\n \\t \\\\ stand for a line break, a tab and a backslash.\n";
    for (const Entry &e : entries)
        out << escapeField(e.word) << '\t' << e.kind << '\t' << escapeField(e.anchor) << '\t' << escapeField(e.usage)
            << '\t' << escapeField(e.summary) << '\n';
    return f.flush();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QString makensis = QStringLiteral("makensis");
    QString docs = QStringLiteral("/usr/share/doc/nsis/Docs");
    QString plugins = QStringLiteral("/usr/share/nsis/Plugins");
    QString outDir;
    // Positional: a single OUTDIR. An option given without its value, a second path or any other
    // dash word ends with the usage message.
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a == QLatin1String("--makensis") && i + 1 < args.size())
            makensis = args[++i];
        else if (a == QLatin1String("--docs") && i + 1 < args.size())
            docs = args[++i];
        else if (a == QLatin1String("--plugins") && i + 1 < args.size())
            plugins = args[++i];
        else if (!a.startsWith(QLatin1Char('-')) && outDir.isEmpty())
            outDir = a;
        else
            return fail(
                QStringLiteral("usage: nsis-keywords-gen [--makensis PROG] [--docs DIR] [--plugins DIR] OUTDIR"));
    }
    if (outDir.isEmpty())
        return fail(QStringLiteral("usage: nsis-keywords-gen [--makensis PROG] [--docs DIR] [--plugins DIR] OUTDIR"));
    // --docs may name either the Docs folder or its html subfolder.
    if (QDir(docs).exists(QStringLiteral("html")))
        docs = QDir(docs).filePath(QStringLiteral("html"));
    // Chapter4.html is the only page checked; Chapter5.html may be missing and then adds nothing.
    if (!QFileInfo(QDir(docs).filePath(QStringLiteral("Chapter4.html"))).isFile())
        return fail(QStringLiteral("no NSIS manual in %1 (Debian: apt-get install nsis-doc)").arg(docs));

    QString error;
    const auto commands = readCommandHelp(makensis, &error);
    if (commands.isEmpty())
        return fail(error);
    // The result of -VERSION is not checked; if it fails, the origin line in both headers simply
    // has no version text.
    QProcess version;
    version.start(makensis, {QStringLiteral("-VERSION")});
    version.waitForFinished(60000);
    const QString origin = QStringLiteral("makensis %1 and its manual")
                               .arg(QString::fromLocal8Bit(version.readAllStandardOutput()).trimmed());

    const QStringList pages = {QStringLiteral("Chapter4.html"), QStringLiteral("Chapter5.html")};
    const QMap<QString, ManualEntry> manual = readManualHeadings(docs, pages);

    Lists lists;
    QMap<QString, int> builtinList; // lower-case word -> list it is built into
    // insert replaces an earlier value, so a word in two built-in lists maps to the later one,
    // while Lists::add keeps the earlier.
    for (int list = 0; list < 7; ++list)
        for (const QString &w : builtinWords(list))
            builtinList.insert(w.toLower(), list);

    // Instructions, attributes and ! commands, in the order of -CMDHELP; the built-in spelling goes
    // first so that the old lists stay as they were.
    for (int list = 0; list < 7; ++list)
        for (const QString &w : builtinWords(list))
            lists.add(list, w);
    // params and switches are added only after every instruction, so a word that is both stays an
    // instruction.
    QList<Entry> entries;
    QStringList params, switches;
    for (const auto &[word, usage] : commands) {
        // A word without a manual heading gets an empty ManualEntry, and so an empty anchor and
        // summary.
        const ManualEntry m = manual.value(word.toLower());
        int list = Instruction;
        QString kind = QStringLiteral("instruction");
        // The order of tests matters: a '!' word is a directive even if it is built in, and a
        // built-in word keeps its list before the section number is consulted.
        if (word.startsWith(QLatin1Char('!'))) {
            list = Directive;
            kind = QStringLiteral("directive");
        } else if (builtinList.contains(word.toLower())) {
            list = builtinList.value(word.toLower());
        } else if (m.number.startsWith(QLatin1String("4.5")) || m.number.startsWith(QLatin1String("4.6"))
                   || m.number.startsWith(QLatin1String("4.7")) || m.number.startsWith(QLatin1String("4.8"))) {
            list = Reserved; // pages, sections, functions and installer attributes
        }
        // Built-in words of the Reserved list are called attributes too; built-in words of any
        // other list keep the kind "instruction".
        if (list == Reserved)
            kind = QStringLiteral("attribute");
        // For a built-in word add refuses the repeat, but the entry is still appended, so every
        // -CMDHELP instruction gets a row in NSIS.words.
        lists.add(list, word);
        entries.append({word, kind, m.anchor, usage, m.summary});
        usageWords(usage, params, switches);
    }
    for (const QString &w : params)
        lists.add(Parameter, w);
    for (const QString &w : switches)
        lists.add(Switch, w);

    // Callbacks: the headings of the callback section (a built-in spelling stays).
    static const QRegularExpression callbackName(QStringLiteral("^(un)?\\.on[A-Za-z]+$"));
    // Only headings numbered under 4.7.2. whose title looks like ".onInit" or "un.onInit" count;
    // they come in alphabetical order.
    for (auto it = manual.cbegin(); it != manual.cend(); ++it) {
        if (!it->number.startsWith(QLatin1String("4.7.2.")) || !callbackName.match(it->title).hasMatch())
            continue;
        QString word = it->title;
        // A case-insensitive match takes the built-in spelling; add then refuses the repeat, and
        // only the entry is new.
        for (const QString &b : builtinWords(Callback))
            if (b.toLower() == word.toLower())
                word = b;
        lists.add(Callback, word);
        entries.append({word, QStringLiteral("callback"), it->anchor, QString(), it->summary});
    }

    QList<Entry> variables;
    readManualVariables(docs, variables);
    // Variables are added after callbacks and, like every later addition, only if no list holds
    // them yet.
    for (const Entry &v : variables) {
        lists.add(Variable, v.word);
        entries.append(v);
    }

    // Compile-time words the manual documents without makensis listing them (predefines are
    // ${...}, no keyword; ! headings of chapter 5 are).
    for (auto it = manual.cbegin(); it != manual.cend(); ++it)
        if (it.key().startsWith(QLatin1Char('!')) && !lists.has(it.key()))
            lists.add(Directive, it->title);

    // Plug-ins: one name per DLL of the Plugins folder, with its read-me when the manual has one.
    QSet<QString> pluginNames;
    // completeBaseName drops only the final suffix, so "nsDialogs.dll" gives "nsDialogs". The set
    // gives one name for a DLL found under several subfolders.
    for (QDirIterator it(plugins, {QStringLiteral("*.dll")}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        pluginNames.insert(QFileInfo(it.next()).completeBaseName());
    QStringList sortedPlugins(pluginNames.begin(), pluginNames.end());
    sortedPlugins.sort(Qt::CaseInsensitive);
    // The absolute folder that holds Chapter4.html, after the html step above.
    const QDir docsRoot(QFileInfo(QDir(docs).filePath(QStringLiteral("Chapter4.html"))).absolutePath());
    for (const QString &name : sortedPlugins) {
        QString doc;
        const QDir dir(docsRoot.filePath(name));
        // entryList is sorted by name: the first .txt is taken only until an .html appears, and
        // the last .html by name wins. A missing folder leaves doc empty.
        for (const QString &f :
             dir.entryList({QStringLiteral("*.html"), QStringLiteral("*.txt")}, QDir::Files, QDir::Name))
            if (doc.isEmpty() || f.endsWith(QLatin1String(".html")))
                doc = name + QLatin1Char('/') + f;
        // Plug-ins go into NSIS.words only, with a generic usage and no summary, and into no
        // keyword list.
        entries.append({name, QStringLiteral("plugin"), doc, name + QStringLiteral("::function [parameters]"), {}});
    }

    // Runs after all variables are in, so every longer name can cut its prefixes.
    lists.dropCutVariables();

    // The result of mkpath is not checked; a folder that cannot be made shows up as a write
    // failure below.
    QDir().mkpath(outDir);
    const QString synPath = QDir(outDir).filePath(QStringLiteral("NSIS.syn"));
    const QString wordsPath = QDir(outDir).filePath(QStringLiteral("NSIS.words"));
    // NSIS.syn is written first; when it fails, NSIS.words is not written at all.
    if (!writeSyn(synPath, lists, origin))
        return fail(QStringLiteral("cannot write %1").arg(synPath));
    if (!writeWords(wordsPath, entries, origin))
        return fail(QStringLiteral("cannot write %1").arg(wordsPath));
    // Counts the words after dropCutVariables.
    int total = 0;
    for (int list = 0; list < 7; ++list)
        total += int(lists.words(list).size());
    std::printf("%s: %d keywords; %s: %d words\n", qPrintable(synPath), total, qPrintable(wordsPath),
                int(entries.size()));
    return 0;
}
