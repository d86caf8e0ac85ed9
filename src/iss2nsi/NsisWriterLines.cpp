// The one place where the lines the reader and the translator describe become text.
#include "iss2nsi/NsisWriter.h"

namespace {

// A word of the converter's own is written as it is; anything that could end the argument or the
// line, or start a comment, would only get here by mistake, so it is quoted like a text.
bool plainWord(const QString &w)
{
    if (w.isEmpty() || w.startsWith(QLatin1Char(';')) || w.startsWith(QLatin1Char('#')))
        return false;
    for (const QChar c : w) {
        if (c.unicode() <= 0x20 || c == QLatin1Char('"') || c == QLatin1Char('\'') || c == QLatin1Char('`')
            || c.isSpace())
            return false;
    }
    return true;
}

// A macro (LogicLib's ${If}, !insertmacro) puts its arguments into quotes of its own, often backticks.
bool macroLine(const NsisLine &line)
{
    if (line.args.isEmpty() || line.args.first().kind != NsisArg::Kind::Word)
        return false;
    const QString &w = line.args.first().text;
    return w.startsWith(QLatin1String("${")) || w == QLatin1String("!insertmacro");
}

// LogicLib hands its operands on between backticks: in a line of its macros a text is never
// delimited by backticks and a backtick in it is written $\`.
QString macroQuoted(const QString &content)
{
    if (!content.contains(QLatin1Char('`'))
        && !(content.contains(QLatin1Char('"')) && content.contains(QLatin1Char('\''))))
        return quoted(content);
    // Line breaks and tabs as quoted() writes them, other control characters dropped.
    QString inner;
    for (const QChar c : content) {
        if (c == QLatin1Char('"'))
            inner += QLatin1String("$\\\"");
        else if (c == QLatin1Char('`'))
            inner += QLatin1String("$\\`");
        else if (c == QLatin1Char('\r'))
            inner += QLatin1String("$\\r");
        else if (c == QLatin1Char('\n'))
            inner += QLatin1String("$\\n");
        else if (c == QLatin1Char('\t'))
            inner += QLatin1String("$\\t");
        else if (c.unicode() >= 0x20)
            inner += c;
    }
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

} // namespace

QString writeNsisLine(const NsisLine &line, int baseDepth)
{
    QString out(2 * qMax(0, baseDepth + line.depth), QLatin1Char(' '));
    const bool macro = macroLine(line);
    bool first = true;
    for (const NsisArg &a : line.args) {
        if (!first)
            out += QLatin1Char(' ');
        first = false;
        if (a.kind == NsisArg::Kind::Word && plainWord(a.text))
            out += a.text;
        else
            out += macro ? macroQuoted(a.text) : quoted(a.text);
    }
    if (line.args.isEmpty() && !line.commentOnly)
        return QString(); // a blank line carries no indentation
    if (line.args.isEmpty()) {
        // An empty comment line ends at its ';', with no blank after it.
        const QString text = nsisCommentText(line.comment);
        out += text.trimmed().isEmpty() ? QStringLiteral(";") : QStringLiteral("; ") + text;
    }
    else if (!line.comment.isEmpty())
        out += QStringLiteral(" ; ") + nsisCommentText(line.comment);
    return out;
}

QStringList writeNsisCode(const NsisCode &code, int baseDepth)
{
    QStringList out;
    out.reserve(code.size());
    for (const NsisLine &l : code)
        out.append(writeNsisLine(l, baseDepth));
    return out;
}
