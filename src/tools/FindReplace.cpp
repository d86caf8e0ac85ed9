/*
 * Searches a CR LF text for a pattern whose own line breaks are made CR LF, with match-case and
 * whole-word options. Each hit from indexOf or lastIndexOf is passed through wholeWordAt, which
 * can be given the character standing in front of the hit. replaceAllStarts uses that to check
 * candidates as if the earlier occurrences had already been replaced.
 */
#include "tools/FindReplace.h"

#include "tools/CrLfText.h"

bool isWordChar(QChar c)
{
    const char16_t u = c.unicode();
    // Below 0x80 only the listed ASCII set counts, so a null QChar is no word character; above
    // that, any Unicode letter is.
    if (u < 0x80)
        return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '$' || u == '_';
    return c.isLetter();
}

TextSearch::TextSearch(const QString &typed, SearchOptions options)
    : m_pattern(withCrLf(typed))
    , m_options(options)
{}

bool TextSearch::wholeWordAt(const QString &text, int start, const QChar *before) const
{
    if (!m_options.wholeWord)
        return true;
    const int end = start + length();
    // A given before takes the place of the text's own preceding character; at start 0 with none
    // given, there is no word in front.
    const bool wordBefore = before ? isWordChar(*before) : start > 0 && isWordChar(text.at(start - 1));
    const bool wordAfter = end < text.size() && isWordChar(text.at(end));
    return !wordBefore && !wordAfter;
}

int TextSearch::find(const QString &text, int from, const QChar *before) const
{
    if (m_pattern.isEmpty() || from < 0 || from > text.size())
        return -1;
    const Qt::CaseSensitivity cs = m_options.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // After a rejected hit the search resumes one unit later, so overlapping occurrences are still
    // tried; before applies only to a hit right at from.
    for (int at = from; (at = int(text.indexOf(m_pattern, at, cs))) >= 0; ++at)
        if (wholeWordAt(text, at, at == from ? before : nullptr))
            return at;
    return -1;
}

int TextSearch::find(const QString &text, int from) const
{
    return find(text, from, nullptr);
}

int TextSearch::findLast(const QString &text, int before) const
{
    if (m_pattern.isEmpty() || before <= 0)
        return -1;
    const Qt::CaseSensitivity cs = m_options.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    // lastIndexOf from at finds a hit starting at or before at, so every start checked lies before
    // `before`; after a rejected hit the search steps back one unit.
    for (int at = qMin(before, int(text.size())) - 1; at >= 0 && (at = int(text.lastIndexOf(m_pattern, at, cs))) >= 0;
         --at)
        if (wholeWordAt(text, at, nullptr))
            return at;
    return -1;
}

bool TextSearch::isOccurrenceAt(const QString &text, int start, int length) const
{
    // The length must equal the pattern's, so an empty or differently sized selection is never an
    // occurrence.
    if (m_pattern.isEmpty() || length != this->length() || start < 0 || start + length > text.size())
        return false;
    const Qt::CaseSensitivity cs = m_options.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    return QStringView(text).mid(start, length).compare(m_pattern, cs) == 0 && wholeWordAt(text, start, nullptr);
}

QList<int> TextSearch::replaceAllStarts(const QString &text, int selectionStart, int selectionLength,
                                        const QString &replacement) const
{
    QList<int> starts;
    int at = isOccurrenceAt(text, selectionStart, selectionLength) ? selectionStart
                                                                   : find(text, selectionStart + selectionLength);
    // The character in front of the search point once the text before it has been replaced; a
    // null character when nothing is left there.
    QChar last;
    while (at >= 0) {
        starts << at;
        // A non-empty replacement ends right where the search resumes. An empty one leaves in
        // front of that point whatever stood before this occurrence: the text's own character, or
        // the value last already holds when this occurrence directly follows the previous one.
        if (!replacement.isEmpty())
            last = replacement.back();
        else if (at == 0)
            last = QChar();
        else if (starts.size() == 1 || at > starts[starts.size() - 2] + length())
            last = text.at(at - 1);
        // Example: pattern "-", replacement "x", whole word on, text "--". Offset 0 is accepted;
        // the hit at 1 then sees 'x' in front and is rejected, as it would be after one Replace.
        at = find(text, at + length(), &last);
    }
    return starts;
}
