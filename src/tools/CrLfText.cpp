/*
 * Builds the CR LF form of an editor's text, maps offsets between that form and the editor's, and
 * rewrites or detects a text's line-break style. The constructor records two ascending lists: the
 * editor offsets of lone CRs and LFs, and where the unit added for each stands in the new text.
 * fromEditor and toEditor count entries in those lists by binary search, so both lists must stay
 * sorted.
 */
#include "tools/CrLfText.h"

#include <algorithm>

namespace {
const QChar Cr = QLatin1Char('\r');
const QChar Lf = QLatin1Char('\n');
} // namespace

CrLfText::CrLfText(const QString &editorText)
{
    const int n = int(editorText.size());
    const QChar *s = editorText.constData();
    for (int i = 0; i < n; ++i) {
        // A CR directly followed by LF is already a pair, so the LF is skipped and never recorded
        // as a lone break.
        if (s[i] == Cr && i + 1 < n && s[i + 1] == Lf)
            ++i;
        else if (s[i] == Cr || s[i] == Lf)
            m_loneBreaks.push_back(i);
    }
    // With no lone breaks both lists stay empty, and both offset maps only clamp to the text's
    // bounds.
    if (m_loneBreaks.empty()) {
        m_text = editorText;
        return;
    }
    m_text.reserve(n + int(m_loneBreaks.size()));
    m_addedUnits.reserve(m_loneBreaks.size());
    int copied = 0;
    for (int at : m_loneBreaks) {
        m_text.append(QStringView(editorText).mid(copied, at - copied));
        m_text.append(Cr);
        // Recorded after the CR is appended, so the entry is the index of the pair's second unit:
        // "a\nb" becomes "a\r\nb" and m_addedUnits holds 2.
        m_addedUnits.push_back(int(m_text.size()));
        m_text.append(Lf);
        copied = at + 1;
    }
    m_text.append(QStringView(editorText).mid(copied));
}

int CrLfText::fromEditor(int offset) const
{
    // Counts the lone breaks strictly before offset, each of which added one unit ahead of it: in
    // "a\nb", editor offset 2 ('b') maps to 3.
    const auto before = std::lower_bound(m_loneBreaks.begin(), m_loneBreaks.end(), offset) - m_loneBreaks.begin();
    return std::clamp(offset + int(before), 0, int(m_text.size()));
}

int CrLfText::toEditor(int offset) const
{
    offset = std::clamp(offset, 0, int(m_text.size()));
    // Counts the added units at or before offset: in "a\r\nb", offset 3 maps to 2, and offsets 1
    // and 2 both map to 1, the break's start.
    const auto added = std::upper_bound(m_addedUnits.begin(), m_addedUnits.end(), offset) - m_addedUnits.begin();
    return offset - int(added);
}

QString withLineBreak(const QString &text, const QString &lineBreak)
{
    QString out;
    out.reserve(text.size());
    const int n = int(text.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == Cr || c == Lf) {
            if (c == Cr && i + 1 < n && text.at(i + 1) == Lf)
                ++i;
            out += lineBreak;
        } else {
            out += c;
        }
    }
    return out;
}

QString withCrLf(const QString &text)
{
    return withLineBreak(text, QStringLiteral("\r\n"));
}

QString lineBreakOf(const QString &text)
{
    bool crLf = false, lf = false, cr = false;
    const int n = int(text.size());
    for (int i = 0; i < n; ++i) {
        if (text.at(i) == Cr && i + 1 < n && text.at(i + 1) == Lf) {
            crLf = true;
            ++i;
        } else if (text.at(i) == Cr) {
            cr = true;
        } else if (text.at(i) == Lf) {
            lf = true;
        }
    }
    if (lf && !cr && !crLf)
        return QStringLiteral("\n");
    if (cr && !lf && !crLf)
        return QStringLiteral("\r");
    return QStringLiteral("\r\n");
}
