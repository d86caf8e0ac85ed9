/*
 * Text helpers for editing commands: the word span around a caret, a text quoted and split into
 * one multi-line NSIS string, and an RGB colour as a hex code.
 */
#include "tools/Insertions.h"

#include <QStringList>

#include "nsis/NsisWords.h"

OffsetRange wordAt(const QString &text, int caret)
{
    const NsisWordSpan w = nsisWordAt(text, caret);
    return {int(w.start), int(w.end)};
}

QString quoteForNsis(const QString &text, const QString &lineBreak)
{
    // $\r$\n puts the break into the string; the backslash continues it on the next line.
    static const QString continuation = QStringLiteral("$\\r$\\n \\");
    QChar quote = QLatin1Char('"');
    // A text holding a double quote gets single quotes, or back quotes when it holds both kinds,
    // so a"b becomes 'a"b'.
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
        // A \r\n pair ends one line, not two, so a\r\nb splits into exactly two lines.
        if (c == QLatin1Char('\r') && i + 1 < quoted.size() && quoted.at(i + 1) == QLatin1Char('\n'))
            ++i;
        lineStart = i + 1;
    }
    lines << quoted.mid(lineStart);
    // Every line but the last gets the continuation, unless it already ends in a backslash.
    for (int i = 0; i + 1 < lines.size(); ++i)
        if (!lines[i].endsWith(QLatin1Char('\\')))
            lines[i] += continuation;
    return lines.join(lineBreak);
}

QString colorCode(int red, int green, int blue)
{
    // Masking with 0xFF keeps each channel to two digits: 300 gives 2C.
    return QString::asprintf("%.2X%.2X%.2X", red & 0xFF, green & 0xFF, blue & 0xFF);
}
