#pragma once
#include <QString>
#include <QStringList>

// Where a marker placed in the input ended up in an NSIS script: a marker inside a comment or a
// quoted argument is text; anywhere else it became a command, an argument or a line of its own,
// so input text broke out of its place. Returns the offending lines.
inline QStringList markerOutsideText(const QString &script, const QString &marker)
{
    QStringList bad;
    const QStringList lines = script.split(QLatin1Char('\n'));
    for (qsizetype n = 0; n < lines.size(); ++n) {
        QString line = lines[n];
        line.remove(QLatin1Char('\r'));
        if (!line.contains(marker, Qt::CaseInsensitive))
            continue;
        // The words outside quotes and comments, with every quoted argument taken out.
        QString outside;
        QChar quote;
        for (qsizetype i = 0; i < line.size(); ++i) {
            const QChar c = line[i];
            if (!quote.isNull()) {
                // "$$" is a dollar; $\" $\' $\` are escaped quotes inside a string.
                if (c == QLatin1Char('$') && i + 1 < line.size() && line[i + 1] == QLatin1Char('$')) {
                    ++i;
                    continue;
                }
                if (c == QLatin1Char('$') && i + 2 < line.size() && line[i + 1] == QLatin1Char('\\')) {
                    i += 2;
                    continue;
                }
                if (c == quote)
                    quote = QChar();
                continue;
            }
            const bool wordStart = outside.isEmpty() || outside.back().isSpace();
            if (wordStart && (c == QLatin1Char(';') || c == QLatin1Char('#')))
                break; // the rest is a comment
            if (wordStart && (c == QLatin1Char('"') || c == QLatin1Char('\'') || c == QLatin1Char('`'))) {
                quote = c;
                outside += QLatin1Char(' ');
                continue;
            }
            outside += c;
        }
        // An open quote at the end means the string went on over a line break.
        if (!quote.isNull() || outside.contains(marker, Qt::CaseInsensitive))
            bad << QStringLiteral("%1: %2").arg(n + 1).arg(line);
    }
    return bad;
}
