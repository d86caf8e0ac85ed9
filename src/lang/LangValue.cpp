/*
 * Parses the value syntax of language files: parseLangValue joins quoted parts, #n codes and plain
 * text into one string, and parseLangList splits a comma-separated list whose quoted items go
 * through the same readQuoted. Malformed input gives nullopt, never a partial result.
 */
#include "lang/LangValue.h"

namespace {
constexpr int MaxDigits = 7;
constexpr int MaxItems = 4096;

// #n at raw[i]; false when no valid code follows.
bool readCode(const QString &raw, qsizetype &i, QString &out)
{
    qsizetype j = i + 1;
    uint code = 0;
    // j - i <= MaxDigits lets j reach i+7, so up to seven digits are read; a digit still following
    // after that makes the test below fail.
    while (j < raw.size() && raw[j].isDigit() && j - i <= MaxDigits)
        code = code * 10 + uint(raw[j++].digitValue());
    if (j == i + 1 || (j < raw.size() && raw[j].isDigit()) || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return false;
    const char32_t c = code;
    out += QString::fromUcs4(&c, 1);
    i = j;
    return true;
}

// A quoted part starting at raw[i]; i ends after the closing quote.
bool readQuoted(const QString &raw, qsizetype &i, QString &out)
{
    for (++i; i < raw.size(); ++i) {
        if (raw[i] != QLatin1Char('\'')) {
            out += raw[i];
            continue;
        }
        // Two quotes in a row stand for one quote and do not end the part: 'It''s' gives It's.
        if (i + 1 < raw.size() && raw[i + 1] == QLatin1Char('\'')) {
            out += QLatin1Char('\'');
            ++i;
            continue;
        }
        ++i;
        return true;
    }
    return false;
}
} // namespace

std::optional<QString> parseLangValue(const QString &raw)
{
    if (raw.size() < 2)
        return std::nullopt;
    QString out;
    qsizetype i = 0;
    while (i < raw.size()) {
        const QChar c = raw[i];
        if (c == QLatin1Char('\'')) {
            if (!readQuoted(raw, i, out))
                return std::nullopt;
            // Only a #n or the end may follow a closing quote: 'a'#65 gives aA, while 'a'b is
            // malformed.
            if (i < raw.size() && raw[i] != QLatin1Char('#'))
                return std::nullopt;
        } else if (c == QLatin1Char('#')) {
            if (!readCode(raw, i, out))
                return std::nullopt;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

std::optional<QStringList> parseLangList(const QString &raw)
{
    QStringList items;
    qsizetype i = 0;
    const qsizetype n = raw.size();
    while (i <= n && items.size() < MaxItems) {
        while (i < n && raw[i].isSpace())
            ++i;
        QString item;
        if (i < n && raw[i] == QLatin1Char('\'')) {
            if (!readQuoted(raw, i, item))
                return std::nullopt;
            while (i < n && raw[i].isSpace())
                ++i;
            // A quoted item must be followed, after blanks, by a comma or the end of the list; its
            // text takes no #n codes.
            if (i < n && raw[i] != QLatin1Char(','))
                return std::nullopt;
        } else {
            const qsizetype comma = raw.indexOf(QLatin1Char(','), i);
            const qsizetype end = comma < 0 ? n : comma;
            item = raw.mid(i, end - i).trimmed();
            i = end;
        }
        items << item;
        if (i >= n)
            break;
        ++i; // the comma
    }
    // An empty raw yields one empty item and so nullopt, while a trailing comma, as in a, adds an
    // empty last item.
    if (items.isEmpty() || (items.size() == 1 && items.first().isEmpty()))
        return std::nullopt;
    return items;
}
