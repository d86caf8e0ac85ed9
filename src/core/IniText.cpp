/*
 * Classifies one line by the rules in IniLine's header, and picks the line break a rewritten file
 * keeps.
 */
#include "core/IniText.h"

IniLine IniLine::read(QStringView line)
{
    IniLine out;
    out.text = line;
    const QStringView t = line.trimmed();
    if (t.isEmpty() || t[0] == u';' || t[0] == u'#')
        return out;
    if (t[0] == u'[') {
        const qsizetype close = t.indexOf(u']');
        out.kind = Header;
        // Without ']' the name runs to the line's end, so "[Setup" names Setup. With it, "[ A ]x"
        // names A and the text after ']' is ignored.
        out.name = t.mid(1, close < 0 ? -1 : close - 1).trimmed();
        return out;
    }
    const qsizetype eq = t.indexOf(u'=');
    if (eq < 0)
        return out;
    const QStringView key = t.left(eq).trimmed();
    if (key.isEmpty() || key.size() > MaxKeyLength)
        return out;
    out.kind = Entry;
    out.name = key;
    out.value = t.mid(eq + 1).trimmed().left(MaxValueLength);
    return out;
}

QString IniLine::lineBreakOf(QStringView text)
{
    if (text.contains(u"\r\n"))
        return QStringLiteral("\r\n");
    if (text.contains(u'\r'))
        return QStringLiteral("\r");
    return QStringLiteral("\n");
}
