// The tokens of a [Code] script.
#include "iss2nsi/PascalParser.h"

// Only Name and Symbol tokens match, case-insensitively. So a String token holding begin or a
// Number token never matches a keyword or symbol.
bool PasToken::is(const char *word) const
{
    return (kind == Kind::Name || kind == Kind::Symbol) && text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

namespace {
// Only ASCII letters and underscore start a name. A non-ASCII letter falls to the symbol branch
// and becomes a one-character Symbol.
bool nameStart(QChar c)
{
    return (c.unicode() < 128 && c.isLetter()) || c == QLatin1Char('_');
}

bool nameChar(QChar c)
{
    return nameStart(c) || (c.unicode() < 128 && c.isDigit());
}

// Scans the lines in order, giving each token the zero-based index of its line. Comment state
// carries from one line to the next.
class Lexer
{
public:
    explicit Lexer(const QStringList &lines)
        : m_lines(lines)
    {}

    QList<PasToken> run()
    {
        QList<PasToken> out;
        for (m_line = 0; m_line < m_lines.size(); ++m_line) {
            const QString &s = m_lines[m_line];
            qsizetype i = 0;
            // A comment left open on the previous line is skipped first, up to its closer or over
            // the whole line.
            if (m_comment != 0)
                i = endComment(s, 0);
            while (i < s.size()) {
                const QChar c = s[i];
                if (c.isSpace()) {
                    ++i;
                } else if (c == QLatin1Char('/') && s.mid(i, 2) == QLatin1String("//")) {
                    break;
                } else if (c == QLatin1Char('{') && s.mid(i, 2) == QLatin1String("{#")) {
                    const qsizetype close = s.indexOf(QLatin1Char('}'), i);
                    const qsizetype end = close < 0 ? s.size() : close;
                    out.append({PasToken::Kind::Define, s.mid(i + 2, end - i - 2).trimmed(), m_line});
                    i = end + 1;
                } else if (c == QLatin1Char('{')) {
                    m_comment = '}';
                    i = endComment(s, i + 1);
                } else if (c == QLatin1Char('(') && s.mid(i, 2) == QLatin1String("(*")) {
                    m_comment = '*';
                    i = endComment(s, i + 2);
                } else if (c == QLatin1Char('\'') || c == QLatin1Char('#')) {
                    i = string(s, i, &out);
                } else if (nameStart(c)) {
                    const qsizetype start = i;
                    while (i < s.size() && nameChar(s[i]))
                        ++i;
                    out.append({PasToken::Kind::Name, s.mid(start, i - start), m_line});
                } else if (c.isDigit() || (c == QLatin1Char('$') && i + 1 < s.size() && isHex(s[i + 1]))) {
                    const qsizetype start = i++;
                    while (i < s.size() && (isHex(s[i]) || (s[i] == QLatin1Char('.') && i + 1 < s.size()
                                                             && s[i + 1].isDigit())))
                        ++i;
                    out.append({PasToken::Kind::Number, s.mid(start, i - start), m_line});
                } else {
                    // Two-character operators are tried before single characters. Any other
                    // character becomes a one-character Symbol.
                    static const QStringList pairs = {QStringLiteral(":="), QStringLiteral("<="),
                                                      QStringLiteral(">="), QStringLiteral("<>"),
                                                      QStringLiteral("..")};
                    const QString two = s.mid(i, 2);
                    if (pairs.contains(two)) {
                        out.append({PasToken::Kind::Symbol, two, m_line});
                        i += 2;
                    } else {
                        out.append({PasToken::Kind::Symbol, QString(c), m_line});
                        ++i;
                    }
                }
            }
        }
        // The End token's line is the line count, one past the last line index.
        out.append({PasToken::Kind::End, QString(), int(m_lines.size())});
        return out;
    }

private:
    static bool isHex(QChar c)
    {
        return c.unicode() < 128 && (c.isDigit() || (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f')));
    }

    // Finds the closer for the current comment kind from 'from'. If none is found it returns the
    // line length and keeps the state for the next line. Braces do not nest: "{ a { b } c }" ends
    // at the first '}'.
    qsizetype endComment(const QString &s, qsizetype from)
    {
        const qsizetype close = m_comment == '}' ? s.indexOf(QLatin1Char('}'), from) : s.indexOf(QLatin1String("*)"), from);
        if (close < 0)
            return s.size();
        const qsizetype after = close + (m_comment == '}' ? 1 : 2);
        m_comment = 0;
        return after;
    }

    // 'text' with '' for a quote, #13 and #$0D for characters, the parts side by side.
    qsizetype string(const QString &s, qsizetype i, QList<PasToken> *out)
    {
        QString value;
        bool any = false;
        for (;;) {
            // Blanks between parts are skipped only after a first part, so "'x' 'y'" gives "xy".
            // For example, "'a''b'" gives a'b.
            while (any && i < s.size() && s[i].isSpace() && i + 1 < s.size())
                ++i;
            if (i < s.size() && s[i] == QLatin1Char('\'')) {
                ++i;
                for (;;) {
                    if (i >= s.size())
                        break; // unterminated: the line's end ends it
                    if (s[i] == QLatin1Char('\'')) {
                        if (i + 1 < s.size() && s[i + 1] == QLatin1Char('\'')) {
                            value += QLatin1Char('\'');
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    value += s[i++];
                }
                any = true;
            } else if (i < s.size() && s[i] == QLatin1Char('#')) {
                qsizetype j = i + 1;
                const bool hex = j < s.size() && s[j] == QLatin1Char('$');
                if (hex)
                    ++j;
                const qsizetype start = j;
                while (j < s.size() && (hex ? isHex(s[j]) : s[j].isDigit()))
                    ++j;
                bool ok = false;
                const uint code = s.mid(start, j - start).toUInt(&ok, hex ? 16 : 10);
                // A '#' with no digits, or a code above 0xFFFF, ends the string before that '#'.
                // If it is the first part, no string is made.
                if (!ok || code > 0xFFFF)
                    break;
                value += QChar(char16_t(code));
                i = j;
                any = true;
            } else {
                break;
            }
        }
        // Only a leading '#' can get here, since a quote always yields a part. That '#' is emitted
        // as a one-character Symbol.
        if (!any) {
            out->append({PasToken::Kind::Symbol, QString(s[i]), m_line});
            return i + 1;
        }
        // Spaces skipped after the last part belong to no one.
        out->append({PasToken::Kind::String, value, m_line});
        return i;
    }

    // The Lexer holds a reference to the caller's lines, so it must not outlive them. lexPascal
    // uses it only within one call.
    const QStringList &m_lines;
    int m_line = 0;
    char m_comment = 0; // '}' or '*' while inside a comment that spans lines
};
} // namespace

QList<PasToken> lexPascal(const QStringList &lines)
{
    return Lexer(lines).run();
}
