/*
 * Converts Inno Setup text into NSIS text. ConstantMapper::map escapes the literal runs with
 * nsisEscape and hands each braced constant to constant(). constant() resolves defines, {cm:}
 * messages, {%env} variables and special names, then falls back to a mode-dependent table from
 * constantTable. Defaults and message arguments are mapped again through map, with the nesting
 * bounded by m_depth. While mapping, the class records what callers read later: messages used,
 * runtime variables to declare, whether {group} or {tmp} appeared, and the shell scope a path
 * needs. setMode rebuilds the table, so only later calls see the new mode. Free helpers escape and
 * quote text for arguments, define values and comments.
 */
#include "iss2nsi/NsisText.h"

#include <QSet>

#include <algorithm>

namespace {
using Known = ConstantMapper::KnownConstant;

// Index of the '}' that closes the '{' at open, counting nested braces; -1 if none.
qsizetype matchingBrace(const QString &s, qsizetype open)
{
    // Counts every '{' from open on, with no escape handling. For s = "{a{b}c}" and open = 0,
    // depth goes 1, 2, 1, 0, and the result is 6.
    int depth = 0;
    for (qsizetype i = open; i < s.size(); ++i) {
        if (s[i] == QLatin1Char('{'))
            ++depth;
        else if (s[i] == QLatin1Char('}') && --depth == 0)
            return i;
    }
    return -1;
}

QHash<QString, Known> constantTable(const ConstantMapper::Mode &m)
{
    // Chosen once by x64 and shared by pf, commonpf, dao and, in admin mode, autopf (cf likewise
    // for the common-files names).
    const QString pf = m.x64 ? QStringLiteral("$PROGRAMFILES64") : QStringLiteral("$PROGRAMFILES");
    const QString cf = m.x64 ? QStringLiteral("$COMMONFILES64") : QStringLiteral("$COMMONFILES");
    const QString userPf = QStringLiteral("$LOCALAPPDATA\\Programs");
    const QString userCf = QStringLiteral("$LOCALAPPDATA\\Programs\\Common");
    const QString userFonts = QStringLiteral("$LOCALAPPDATA\\Microsoft\\Windows\\Fonts");
    // Maps each lower-case Inno constant name to NSIS text and a ShellScope. Each "auto" name
    // takes the common variant when m.admin is set and the per-user variant otherwise. Per-user
    // folders built under $LOCALAPPDATA carry the User scope.
    QHash<QString, Known> t{
        {QStringLiteral("app"), {QStringLiteral("$INSTDIR")}},
        {QStringLiteral("win"), {QStringLiteral("$WINDIR")}},
        {QStringLiteral("sys"), {QStringLiteral("$SYSDIR")}},
        {QStringLiteral("syswow64"), {QStringLiteral("$WINDIR\\SysWOW64")}},
        // With 64-bit mode the file-system redirection is off, so $SYSDIR is the native folder.
        {QStringLiteral("sysnative"), {m.x64 ? QStringLiteral("$SYSDIR") : QStringLiteral("$WINDIR\\Sysnative")}},
        {QStringLiteral("src"), {QStringLiteral("$EXEDIR")}},
        {QStringLiteral("srcexe"), {QStringLiteral("$EXEPATH")}},
        {QStringLiteral("cmd"), {QStringLiteral("$SYSDIR\\cmd.exe")}},
        {QStringLiteral("pf"), {pf}},
        {QStringLiteral("commonpf"), {pf}},
        {QStringLiteral("pf32"), {QStringLiteral("$PROGRAMFILES32")}},
        {QStringLiteral("commonpf32"), {QStringLiteral("$PROGRAMFILES32")}},
        {QStringLiteral("pf64"), {QStringLiteral("$PROGRAMFILES64")}},
        {QStringLiteral("commonpf64"), {QStringLiteral("$PROGRAMFILES64")}},
        {QStringLiteral("userpf"), {userPf, ShellScope::User}},
        {QStringLiteral("autopf"), m.admin ? Known{pf} : Known{userPf, ShellScope::User}},
        {QStringLiteral("cf"), {cf}},
        {QStringLiteral("commoncf"), {cf}},
        {QStringLiteral("cf32"), {QStringLiteral("$COMMONFILES32")}},
        {QStringLiteral("commoncf32"), {QStringLiteral("$COMMONFILES32")}},
        {QStringLiteral("cf64"), {QStringLiteral("$COMMONFILES64")}},
        {QStringLiteral("commoncf64"), {QStringLiteral("$COMMONFILES64")}},
        {QStringLiteral("usercf"), {userCf, ShellScope::User}},
        {QStringLiteral("autocf"), m.admin ? Known{cf} : Known{userCf, ShellScope::User}},
        {QStringLiteral("dao"), {cf + QStringLiteral("\\Microsoft Shared\\DAO")}},
        {QStringLiteral("fonts"), {QStringLiteral("$FONTS")}},
        {QStringLiteral("commonfonts"), {QStringLiteral("$FONTS")}},
        {QStringLiteral("userfonts"), {userFonts, ShellScope::User}},
        {QStringLiteral("autofonts"), m.admin ? Known{QStringLiteral("$FONTS")} : Known{userFonts, ShellScope::User}},
        {QStringLiteral("commonappdata"), {QStringLiteral("$COMMONPROGRAMDATA")}},
        {QStringLiteral("userappdata"), {QStringLiteral("$APPDATA"), ShellScope::User}},
        {QStringLiteral("autoappdata"),
         m.admin ? Known{QStringLiteral("$COMMONPROGRAMDATA")} : Known{QStringLiteral("$APPDATA"), ShellScope::User}},
        {QStringLiteral("localappdata"), {QStringLiteral("$LOCALAPPDATA"), ShellScope::User}},
        {QStringLiteral("commondesktop"), {QStringLiteral("$COMMONDESKTOP")}},
        {QStringLiteral("userdesktop"), {QStringLiteral("$USERDESKTOP")}},
        {QStringLiteral("autodesktop"), {m.admin ? QStringLiteral("$COMMONDESKTOP") : QStringLiteral("$USERDESKTOP")}},
        {QStringLiteral("commonprograms"), {QStringLiteral("$COMMONSMPROGRAMS")}},
        {QStringLiteral("userprograms"), {QStringLiteral("$USERSMPROGRAMS")}},
        {QStringLiteral("autoprograms"),
         {m.admin ? QStringLiteral("$COMMONSMPROGRAMS") : QStringLiteral("$USERSMPROGRAMS")}},
        {QStringLiteral("commonstartmenu"), {QStringLiteral("$COMMONSTARTMENU")}},
        {QStringLiteral("userstartmenu"), {QStringLiteral("$USERSTARTMENU")}},
        {QStringLiteral("autostartmenu"),
         {m.admin ? QStringLiteral("$COMMONSTARTMENU") : QStringLiteral("$USERSTARTMENU")}},
        {QStringLiteral("commontemplates"), {QStringLiteral("$COMMONTEMPLATES")}},
        {QStringLiteral("usertemplates"), {QStringLiteral("$USERTEMPLATES")}},
        {QStringLiteral("autotemplates"),
         {m.admin ? QStringLiteral("$COMMONTEMPLATES") : QStringLiteral("$USERTEMPLATES")}},
        {QStringLiteral("commondocs"), {QStringLiteral("$DOCUMENTS"), ShellScope::Common}},
        {QStringLiteral("userdocs"), {QStringLiteral("$DOCUMENTS"), ShellScope::User}},
        {QStringLiteral("mydocs"), {QStringLiteral("$DOCUMENTS"), ShellScope::User}},
        {QStringLiteral("autodocs"), {QStringLiteral("$DOCUMENTS"), m.admin ? ShellScope::Common : ShellScope::User}},
        {QStringLiteral("commonstartup"), {QStringLiteral("$SMSTARTUP"), ShellScope::Common}},
        {QStringLiteral("userstartup"), {QStringLiteral("$SMSTARTUP"), ShellScope::User}},
        {QStringLiteral("autostartup"),
         {QStringLiteral("$SMSTARTUP"), m.admin ? ShellScope::Common : ShellScope::User}},
        {QStringLiteral("commonfavorites"), {QStringLiteral("$FAVORITES"), ShellScope::Common}},
        {QStringLiteral("userfavorites"), {QStringLiteral("$FAVORITES"), ShellScope::User}},
        {QStringLiteral("autofavorites"),
         {QStringLiteral("$FAVORITES"), m.admin ? ShellScope::Common : ShellScope::User}},
        {QStringLiteral("usersavedgames"), {QStringLiteral("$PROFILE\\Saved Games")}},
        {QStringLiteral("sendto"), {QStringLiteral("$SENDTO")}},
        {QStringLiteral("usersendto"), {QStringLiteral("$SENDTO")}},
        {QStringLiteral("groupname"), {QStringLiteral("$StartMenuFolder")}},
        {QStringLiteral("hwnd"), {QStringLiteral("$HWNDPARENT")}},
        {QStringLiteral("wizardhwnd"), {QStringLiteral("$HWNDPARENT")}},
        {QStringLiteral("\\"), {QStringLiteral("\\")}},
        {QStringLiteral("uninstallexe"), {m.uninstallExe}},
    };
    // In multi-user mode, these auto names map to NSIS's context-dependent variables, which follow
    // SetShellVarContext at run time. insert replaces the earlier entries, scope included. autopf,
    // autocf and autofonts keep their admin-based choice.
    if (m.multiUser) {
        t.insert(QStringLiteral("autoappdata"), {QStringLiteral("$APPDATA")});
        t.insert(QStringLiteral("autodesktop"), {QStringLiteral("$DESKTOP")});
        t.insert(QStringLiteral("autoprograms"), {QStringLiteral("$SMPROGRAMS")});
        t.insert(QStringLiteral("autostartmenu"), {QStringLiteral("$STARTMENU")});
        t.insert(QStringLiteral("autotemplates"), {QStringLiteral("$TEMPLATES")});
        t.insert(QStringLiteral("autodocs"), {QStringLiteral("$DOCUMENTS")});
        t.insert(QStringLiteral("autostartup"), {QStringLiteral("$SMSTARTUP")});
        t.insert(QStringLiteral("autofavorites"), {QStringLiteral("$FAVORITES")});
    }
    return t;
}

// Merges the scopes a string needs. Any adds nothing, the first concrete scope is kept, and a
// differing one turns it into Both. For example, User and then Common gives Both. A null target is
// ignored.
void addScope(ShellScope *scope, ShellScope add)
{
    if (!scope || add == ShellScope::Any || *scope == add)
        return;
    *scope = *scope == ShellScope::Any ? add : ShellScope::Both;
}

const QSet<QString> &reservedDefineNames()
{
    // defineName compares against these names without regard to case, and an Inno define spelled
    // like any of them gets the ISS_ prefix.
    static const QSet<QString> names = {
        QStringLiteral("If"),
        QStringLiteral("Unless"),
        QStringLiteral("Else"),
        QStringLiteral("ElseIf"),
        QStringLiteral("EndIf"),
        QStringLiteral("AndIf"),
        QStringLiteral("OrIf"),
        QStringLiteral("IfNot"),
        QStringLiteral("Errors"),
        QStringLiteral("Silent"),
        QStringLiteral("FileExists"),
        QStringLiteral("Cmd"),
        QStringLiteral("Case"),
        QStringLiteral("Select"),
        QStringLiteral("Switch"),
        QStringLiteral("Do"),
        QStringLiteral("Loop"),
        QStringLiteral("For"),
        QStringLiteral("ForEach"),
        QStringLiteral("Next"),
        QStringLiteral("Break"),
        QStringLiteral("Continue"),
        QStringLiteral("While"),
        QStringLiteral("EndWhile"),
        QStringLiteral("RunningX64"),
        QStringLiteral("IsNativeAMD64"),
        QStringLiteral("IsNativeARM64"),
        QStringLiteral("IsNativeIA32"),
        QStringLiteral("SectionIsSelected"),
        QStringLiteral("UNINSTALL_KEY"),
        QStringLiteral("UNINSTALL_ROOT"),
        QStringLiteral("GetSize"),
        QStringLiteral("DisableX64FSRedirection"),
        QStringLiteral("EnableX64FSRedirection"),
        QStringLiteral("Abort"),
        QStringLiteral("Reboot"),
    };
    return names;
}
} // namespace

// Doubles '$' so that no text is read as a variable, and writes CR, LF and tab as NSIS escapes.
// For example, "a$b\n" becomes "a$$b$\n". Quotes are left for quoted() to deal with.
QString nsisEscape(const QString &literal)
{
    QString out;
    out.reserve(literal.size() + 8);
    for (const QChar c : literal) {
        switch (c.unicode()) {
        case '$': out += QLatin1String("$$"); break;
        case '\r': out += QLatin1String("$\\r"); break;
        case '\n': out += QLatin1String("$\\n"); break;
        case '\t': out += QLatin1String("$\\t"); break;
        default: out += c;
        }
    }
    return out;
}

// Takes text that is already in NSIS form and wraps it in double quotes. '$' followed by anything
// other than '$' or '\' is copied as is, so references such as $INSTDIR keep working.
QString defineValue(const QString &content)
{
    QString out = QStringLiteral("\"");
    for (qsizetype i = 0; i < content.size(); ++i) {
        const QChar c = content[i];
        if (c == QLatin1Char('$') && i + 1 < content.size()) {
            const QChar next = content[i + 1];
            // "$$" and an escape already made stay as they are.
            if (next == QLatin1Char('$')) {
                out += QLatin1String("$$");
                ++i;
                continue;
            }
            // The i + 2 test makes sure all three characters of an escape exist. A "$\" at the
            // very end falls through and is copied one character at a time.
            if (next == QLatin1Char('\\') && i + 2 < content.size()) {
                out += QStringView(content).mid(i, 3);
                i += 2;
                continue;
            }
        }
        switch (c.unicode()) {
        case '"':
        case '\'':
        // All three NSIS quote characters get an escape, so the value cannot end its own quoting.
        // For example, say "hi" becomes "say $\"hi$\"".
        case '`': out += QLatin1String("$\\") + c; break;
        case '\r': out += QLatin1String("$\\r"); break;
        case '\n': out += QLatin1String("$\\n"); break;
        case '\t': out += QLatin1String("$\\t"); break;
        default:
            // Control characters other than CR, LF and tab are dropped.
            if (c.unicode() >= 0x20)
                out += c;
        }
    }
    return out + QLatin1Char('"');
}

// Turns control characters and Unicode line or paragraph separators into spaces, so the comment
// stays on one line.
QString nsisCommentText(const QString &text)
{
    QString out;
    out.reserve(text.size() + 1);
    for (const QChar c : text)
        out +=
            (c.unicode() < 0x20 || c.unicode() == 0x7F || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
                ? QLatin1Char(' ')
                : c;
    // A line that ends in '\' would run on into the next line of the NSIS script, so a space is
    // added after it.
    if (out.endsWith(QLatin1Char('\\')))
        out += QLatin1Char(' ');
    return out;
}

// Leaves the line untouched and returns false unless it contains "$${".
bool protectLiteralDefines(QString *line)
{
    if (!line->contains(QLatin1String("$${")))
        return false;
    QString out;
    out.reserve(line->size() + 16);
    bool changed = false;
    for (qsizetype i = 0; i < line->size();) {
        if (line->at(i) != QLatin1Char('$')) {
            out += line->at(i++);
            continue;
        }
        // Measures the whole run of '$' before deciding, so the pairs are counted from its start.
        qsizetype run = 0;
        while (i + run < line->size() && line->at(i + run) == QLatin1Char('$'))
            ++run;
        const bool brace = i + run < line->size() && line->at(i + run) == QLatin1Char('{');
        // An odd run ends in the "$" of a reference of ours; an even one is literal dollars only.
        if (brace && run % 2 == 0) {
            // The last two dollars of an even run become a reference to literalDollarDefine, and
            // the '{' after them is copied on the next pass. So "$${X}" becomes "${" plus that
            // name plus "}{X}", and "$$$${X}" keeps "$$" in front.
            out += QString(run - 2, QLatin1Char('$')) + QStringLiteral("${%1}").arg(QLatin1String(literalDollarDefine));
            changed = true;
        } else {
            // An odd run, such as "$$${X}" (a literal dollar followed by a reference), and any run
            // not followed by '{' stay as they are.
            out += QString(run, QLatin1Char('$'));
        }
        i += run;
    }
    *line = out;
    return changed;
}

// Looks only at the first line of the given bytes, after skipping a UTF-8 mark and removing CR.
// Both marker ends must match.
bool hasConvertedMarker(const QByteArray &start)
{
    QByteArray text = start;
    if (text.startsWith("\xEF\xBB\xBF"))
        text.remove(0, 3);
    const qsizetype end = text.indexOf('\n');
    const QString first = QString::fromUtf8(end < 0 ? text : text.left(end)).remove(QLatin1Char('\r'));
    return first.startsWith(QLatin1String(convertedMarkerStart)) && first.endsWith(QLatin1String(convertedMarkerEnd));
}

QString quoted(const QString &input)
{
    // Content is already NSIS text; a raw line break left in it would end the line, so it is
    // written as NSIS's escape; other control characters cannot be written at all.
    QString content;
    content.reserve(input.size());
    for (const QChar c : input) {
        switch (c.unicode()) {
        case '\r': content += QLatin1String("$\\r"); break;
        case '\n': content += QLatin1String("$\\n"); break;
        case '\t': content += QLatin1String("$\\t"); break;
        default:
            if (c.unicode() >= 0x20)
                content += c;
        }
    }
    // Uses the first quote character that does not appear in the content, so nothing needs
    // escaping. For example, He said "it's" contains both " and ', so it is wrapped in backticks.
    if (!content.contains(QLatin1Char('"')))
        return QLatin1Char('"') + content + QLatin1Char('"');
    if (!content.contains(QLatin1Char('\'')))
        return QLatin1Char('\'') + content + QLatin1Char('\'');
    if (!content.contains(QLatin1Char('`')))
        return QLatin1Char('`') + content + QLatin1Char('`');
    // Only when all three quote characters appear are double quotes written as $\".
    return QLatin1Char('"') + QString(content).replace(QLatin1String("\""), QLatin1String("$\\\"")) + QLatin1Char('"');
}

// The table is first built from the default mode held in m_mode.
ConstantMapper::ConstantMapper(ConversionReport &report, const QHash<QString, IssDefine> &defines)
    : m_report(report)
    , m_defines(defines)
    , m_eval(defines, nullptr)
    , m_table(constantTable(m_mode))
{}

void ConstantMapper::setMode(const Mode &mode)
{
    m_mode = mode;
    // Rebuilt in full, because most table entries depend on x64, admin, multiUser or uninstallExe.
    m_table = constantTable(m_mode);
}

// For example, "MUI_ICON" becomes "ISS_MUI_ICON", and "if" becomes "ISS_if" through the reserved
// set.
QString ConstantMapper::defineName(const QString &issName)
{
    static const QStringList prefixes = {
        QStringLiteral("NSIS"), QStringLiteral("MUI_"), QStringLiteral("__"),  QStringLiteral("LANG_"),
        QStringLiteral("SF_"),  QStringLiteral("SW_"),  QStringLiteral("MB_"), QStringLiteral("ISS_FILE_VERSION")};
    for (const QString &p : prefixes) {
        // Prefixes match without regard to case, but the ISS_FILE_VERSION_ exception is
        // case-sensitive. So "ISS_FILE_VERSION" itself gets the prefix, while "ISS_FILE_VERSION_X"
        // is kept as is.
        if (issName.startsWith(p, Qt::CaseInsensitive) && !issName.startsWith(QLatin1String("ISS_FILE_VERSION_")))
            return QStringLiteral("ISS_") + issName;
    }
    // makensis tells define names apart without regard to case.
    const auto &reserved = reservedDefineNames();
    if (std::any_of(reserved.cbegin(), reserved.cend(),
                    [&](const QString &r) { return r.compare(issName, Qt::CaseInsensitive) == 0; }))
        return QStringLiteral("ISS_") + issName;
    return issName;
}

// Returns an empty string when the define is unknown or marked undefined. Otherwise it returns
// "${name}", using the define's stored spelling when it has one.
QString ConstantMapper::define(const QString &name) const
{
    const auto it = findDefine(m_defines, name);
    if (it == m_defines.cend() || it->undefined)
        return {};
    return QStringLiteral("${%1}").arg(defineName(it->name.isEmpty() ? name : it->name));
}

// Expands ISPP "{#...}" references inline. When expansion fails, the input comes back unchanged.
QString ConstantMapper::literal(const QString &inno) const
{
    if (!inno.contains(QLatin1String("{#")))
        return inno;
    QString out;
    return m_eval.expand(inno, &out) ? out : inno;
}

bool ConstantMapper::hasRuntimeConstant(const QString &inno) const
{
    const QString text = literal(inno);
    // Stepping by i + 2 skips the second brace of a "{{" pair. So "a{{b" gives false, and
    // "{{{app}" finds the '{' at index 2, followed by 'a', and gives true.
    for (qsizetype i = text.indexOf(QLatin1Char('{')); i >= 0; i = text.indexOf(QLatin1Char('{'), i + 2)) {
        if (i + 1 < text.size() && text[i + 1] != QLatin1Char('{'))
            return true;
    }
    return false;
}

// Escapes the literal text and maps each braced constant in order. "{{" becomes a single '{'.
// olddata lets {olddata} become $R0 for the caller that asked for it.
QString ConstantMapper::map(const QString &inno, const SourceRef &at, ShellScope *scope, bool olddata)
{
    // Defaults and message arguments are mapped in turn; a deep nest is not followed.
    if (m_depth >= 32) {
        m_report.notConverted(
            at,
            QStringLiteral("constants nested too deeply in \"%1\"; kept as text").arg(ConversionReport::excerpt(inno)));
        return nsisEscape(inno);
    }
    // This guard raises the counter on entry and lowers it on every return, so m_depth always
    // equals the current nesting of map calls.
    struct Depth {
        int &d;
        explicit Depth(int &counter)
            : d(++counter)
        {}
        ~Depth() { --d; }
    } depth(m_depth);
    QString out;
    out.reserve(inno.size() + 16);
    qsizetype pos = 0;
    const qsizetype n = inno.size();
    while (pos < n) {
        const qsizetype open = inno.indexOf(QLatin1Char('{'), pos);
        if (open < 0) {
            out += nsisEscape(inno.mid(pos));
            break;
        }
        out += nsisEscape(inno.mid(pos, open - pos));
        if (open + 1 < n && inno[open + 1] == QLatin1Char('{')) {
            out += QLatin1Char('{');
            pos = open + 2;
            continue;
        }
        const qsizetype close = matchingBrace(inno, open);
        // An unmatched '{' ends the scan, and the rest of the string is kept as escaped text.
        if (close < 0) {
            m_report.partial(at, QStringLiteral("a \"{\" without its \"}\" in \"%1\" was kept as text")
                                     .arg(ConversionReport::excerpt(inno)));
            out += nsisEscape(inno.mid(open));
            break;
        }
        out += constant(inno.mid(open + 1, close - open - 1), at, scope, olddata);
        pos = close + 1;
    }
    return out;
}

// Resolves only "{#define}" references, since a file name must be known when makensis runs. For
// example, "{#Name}-{app}.exe" gives "${Name}-{app}.exe" plus a report for {app}.
QString ConstantMapper::mapCompileTime(const QString &inno, const SourceRef &at)
{
    QString out;
    qsizetype pos = 0;
    while (pos < inno.size()) {
        const qsizetype open = inno.indexOf(QLatin1Char('{'), pos);
        if (open < 0) {
            out += nsisEscape(inno.mid(pos));
            break;
        }
        out += nsisEscape(inno.mid(pos, open - pos));
        if (open + 1 < inno.size() && inno[open + 1] == QLatin1Char('{')) {
            out += QLatin1Char('{');
            pos = open + 2;
            continue;
        }
        const qsizetype close = matchingBrace(inno, open);
        const QString body = close < 0 ? QString() : inno.mid(open + 1, close - open - 1);
        const QString ref = body.startsWith(QLatin1Char('#')) ? define(body.mid(1).trimmed()) : QString();
        // A '#' body whose define is unknown goes to unknownDefine and comes out empty. An
        // unclosed '{' is copied to the end of the string, and the scan stops.
        if (close >= 0 && ref.isEmpty() && body.startsWith(QLatin1Char('#'))) {
            out += unknownDefine(body, at);
        } else if (close < 0 || ref.isEmpty()) {
            if (close >= 0)
                m_report.partial(at, QStringLiteral("the constant {%1} in the file name \"%2\" is only known to the "
                                                    "installer; it was kept as text")
                                         .arg(body, inno));
            out += nsisEscape(close < 0 ? inno.mid(open) : inno.mid(open, close + 1 - open));
            if (close < 0)
                break;
        } else {
            out += ref;
        }
        pos = close + 1;
    }
    return out;
}

// The prefixed forms '#', "cm:" and '%' are checked before the body is lower-cased. Special names
// are checked before the table, so the table never decides {group}, {tmp}, {sd} or {language}.
QString ConstantMapper::constant(const QString &body, const SourceRef &at, ShellScope *scope, bool olddata)
{
    if (body.startsWith(QLatin1Char('#'))) {
        const QString ref = define(body.mid(1).trimmed());
        return ref.isEmpty() ? unknownDefine(body, at) : ref;
    }
    if (body.startsWith(QLatin1String("cm:"), Qt::CaseInsensitive))
        return message(body.mid(3), at);
    if (body.startsWith(QLatin1Char('%'))) {
        const qsizetype bar = body.indexOf(QLatin1Char('|'));
        const QString name = body.mid(1, bar < 0 ? -1 : bar - 1);
        // In "{%NAME|default}", the default is mapped with the same scope before it becomes the
        // fallback.
        return environment(name, bar < 0 ? QString() : map(body.mid(bar + 1), at, scope), at);
    }
    const QString lower = body.toLower();
    // Without the olddata flag, {olddata} falls through to the "no NSIS counterpart" branch below.
    if (lower == QLatin1String("olddata") && olddata)
        return QStringLiteral("$R0");
    if (lower == QLatin1String("group")) {
        m_usesGroup = true;
        // This depends only on admin, not on multiUser.
        return (m_mode.admin ? QStringLiteral("$COMMONSMPROGRAMS") : QStringLiteral("$USERSMPROGRAMS"))
               + QStringLiteral("\\$StartMenuFolder");
    }
    // Only sets the flag; the table then supplies the text.
    if (lower == QLatin1String("groupname"))
        m_usesGroup = true;
    if (lower == QLatin1String("tmp")) {
        m_usesTmp = true;
        return QStringLiteral("$PLUGINSDIR");
    }
    if (lower == QLatin1String("sd")) {
        // Registered once, with an empty environment name and an empty fallback.
        if (std::none_of(m_runtime.cbegin(), m_runtime.cend(),
                         [](const RuntimeVar &v) { return v.var == QLatin1String("SystemDrive"); }))
            m_runtime.append({QStringLiteral("SystemDrive"), {}, {}});
        return QStringLiteral("$SystemDrive");
    }
    if (lower == QLatin1String("username"))
        return environment(QStringLiteral("USERNAME"), {}, at);
    if (lower == QLatin1String("computername"))
        return environment(QStringLiteral("COMPUTERNAME"), {}, at);
    if (lower == QLatin1String("language")) {
        m_report.partial(
            at, QStringLiteral("{language} became $LANGUAGE, the numeric language id, not the language's name"));
        return QStringLiteral("$LANGUAGE");
    }
    const auto it = m_table.constFind(lower);
    if (it != m_table.cend()) {
        addScope(scope, it->scope);
        return it->text;
    }
    // {reg:...}, {ini:...} and {param:...} carry a default after '|'; the installer gets that.
    const qsizetype colon = body.indexOf(QLatin1Char(':'));
    // The kind is the lower-case text before the first ':'. The whole body stands as the kind when
    // there is no colon.
    const QString kind = colon < 0 ? lower : lower.left(colon);
    if (kind == QLatin1String("reg") || kind == QLatin1String("ini") || kind == QLatin1String("param")) {
        // The default is whatever follows the last '|'. For example, "{reg:HKLM\X,Path|{app}}"
        // becomes $INSTDIR, with a partial report.
        const qsizetype bar = body.lastIndexOf(QLatin1Char('|'));
        if (bar >= 0) {
            m_report.partial(at, QStringLiteral("{%1} was replaced by its default value").arg(body));
            return map(body.mid(bar + 1), at, scope);
        }
        m_report.notConverted(at,
                              QStringLiteral("{%1}: the value is read when Inno Setup installs; left empty").arg(body));
        return {};
    }
    if (kind == QLatin1String("code")) {
        // m_codeValues may be unset. An empty answer from it is treated the same as having none.
        const QString var = m_codeValues ? m_codeValues(body, at) : QString();
        if (!var.isEmpty())
            return var;
        m_report.notConverted(at, QStringLiteral("{%1}: a value from Pascal script; left empty").arg(body));
        return {};
    }
    if (kind == QLatin1String("drive") || kind == QLatin1String("log") || kind.startsWith(QLatin1String("userinfo"))
        || kind.startsWith(QLatin1String("dotnet")) || kind == QLatin1String("break")
        || kind == QLatin1String("olddata")) {
        m_report.notConverted(at,
                              QStringLiteral("the constant {%1} has no NSIS counterpart here; left empty").arg(body));
        return {};
    }
    m_report.notConverted(at, QStringLiteral("unknown constant {%1}, kept as text").arg(body));
    // An unknown constant keeps its braces, escaped as text.
    return nsisEscape(QLatin1Char('{') + body + QLatin1Char('}'));
}

QString ConstantMapper::unknownDefine(const QString &body, const SourceRef &at)
{
    // A "{#" left for makensis would be taken as text; the report names what is missing.
    m_report.notConverted(
        at,
        QStringLiteral("{%1}: no value the converter could work out; left empty").arg(ConversionReport::excerpt(body)));
    return {};
}

// Splits the body at commas outside braces. The first part is the message name, and each later
// part is mapped as an argument. For example, "Hello,{app}" gives name Hello and the argument
// $INSTDIR.
QString ConstantMapper::message(const QString &body, const SourceRef &at)
{
    // Arguments are split at commas outside nested constants.
    QStringList parts;
    int depth = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i < body.size(); ++i) {
        if (body[i] == QLatin1Char('{'))
            ++depth;
        else if (body[i] == QLatin1Char('}'))
            --depth;
        else if (body[i] == QLatin1Char(',') && depth == 0) {
            parts.append(body.mid(start, i - start));
            start = i + 1;
        }
    }
    parts.append(body.mid(start));
    const QString name = parts.takeFirst().trimmed();
    if (!IsppEvaluator::isName(name)) {
        m_report.notConverted(at, QStringLiteral("{cm:%1}: not a message name").arg(body));
        return {};
    }
    MessageUse use;
    use.name = name;
    use.at = at;
    for (const QString &arg : parts)
        use.args.append(map(arg, at));
    // The lookup key joins the name and the mapped arguments with NUL, so a repeated use with the
    // same arguments reuses the same language string.
    const QString key = name + QChar(0) + use.args.join(QChar(0));
    const auto it = m_messageIndex.constFind(key);
    if (it != m_messageIndex.cend())
        return QStringLiteral("$(%1)").arg(m_messages[*it].langString);
    int sameName = 0;
    for (const MessageUse &u : m_messages)
        sameName += u.name == name ? 1 : 0;
    // The first plain use of a name is cm_Name. Otherwise the number is one more than the earlier
    // uses of the same name. So "Hello" then "Hello,{app}" give cm_Hello and cm_Hello_2, and a
    // first use with arguments gives cm_Hello_1.
    use.langString = sameName == 0 && use.args.isEmpty() ? QStringLiteral("cm_%1").arg(name)
                                                         : QStringLiteral("cm_%1_%2").arg(name).arg(sameName + 1);
    m_messageIndex.insert(key, int(m_messages.size()));
    m_messages.append(use);
    return QStringLiteral("$(%1)").arg(use.langString);
}

QString ConstantMapper::environment(const QString &name, const QString &fallback, const SourceRef &at)
{
    // Characters that are not ASCII letters or digits become '_'. So "ProgramFiles(x86)" gives
    // env_ProgramFiles_x86_.
    QString var = QStringLiteral("env_");
    for (const QChar c : name)
        var += (c.isLetterOrNumber() && c.unicode() < 128) ? c : QLatin1Char('_');
    if (name.trimmed().isEmpty()) {
        m_report.notConverted(at, QStringLiteral("{%} without a variable name"));
        return {};
    }
    for (const RuntimeVar &v : m_runtime) {
        // The same name with the same fallback reuses the variable already registered.
        if (v.environmentName == name && v.fallback == fallback)
            return QLatin1Char('$') + v.var;
    }
    int taken = 0;
    // Counts the variables already using this base name, with or without a suffix. For example,
    // USERNAME with no fallback and then with fallback "x" gives env_USERNAME and env_USERNAME_2.
    for (const RuntimeVar &v : m_runtime)
        taken += v.var == var || v.var.startsWith(var + QLatin1Char('_')) ? 1 : 0;
    if (taken > 0)
        var += QStringLiteral("_%1").arg(taken + 1);
    m_runtime.append({var, name, fallback});
    return QLatin1Char('$') + var;
}
