#include "tools/Insertions.h"

#include <QStringList>

bool isWordChar(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '$' || u == '_';
    return c.isLetter();
}

TextRange wordAt(const QString &text, int caret)
{
    caret = qBound(0, caret, int(text.size()));
    TextRange r{caret, caret};
    while (r.start > 0 && isWordChar(text.at(r.start - 1)))
        --r.start;
    while (r.end < text.size() && isWordChar(text.at(r.end)))
        ++r.end;
    return r;
}

QString quoteForNsis(const QString &text, const QString &lineBreak)
{
    // $\r$\n puts the break into the string; the backslash continues it on the next line.
    static const QString continuation = QStringLiteral("$\\r$\\n \\");
    QChar quote = QLatin1Char('"');
    if (text.contains(quote))
        quote = text.contains(QLatin1Char('\'')) ? QLatin1Char('`') : QLatin1Char('\'');

    const QString quoted = quote + text + quote;
    QStringList lines;
    int lineStart = 0;
    for (int i = 0; i < quoted.size(); ++i) {
        const QChar c = quoted.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines << quoted.mid(lineStart, i - lineStart);
        if (c == QLatin1Char('\r') && i + 1 < quoted.size() && quoted.at(i + 1) == QLatin1Char('\n'))
            ++i;
        lineStart = i + 1;
    }
    lines << quoted.mid(lineStart);
    for (int i = 0; i + 1 < lines.size(); ++i)
        if (!lines[i].endsWith(QLatin1Char('\\')))
            lines[i] += continuation;
    return lines.join(lineBreak);
}

QString colorCode(int red, int green, int blue)
{
    return QString::asprintf("%.2X%.2X%.2X", red & 0xFF, green & 0xFF, blue & 0xFF);
}
