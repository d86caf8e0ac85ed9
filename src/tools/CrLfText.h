#pragma once
#include <QString>

#include <vector>

// The editor's text as searches count it: every line break, CR LF, lone LF or lone CR alike, is the
// pair CR LF, so an offset means the same whatever breaks the file uses. Maps offsets between
// that text and the editor's own.
class CrLfText
{
public:
    explicit CrLfText(const QString &editorText);

    const QString &text() const { return m_text; }
    int fromEditor(int offset) const;
    // An offset between the two units of a widened break maps to the break's start.
    int toEditor(int offset) const;

private:
    QString m_text;
    std::vector<int> m_loneBreaks; // editor offsets of lone CRs and LFs
    std::vector<int> m_addedUnits; // where the unit added to each of them stands in m_text
};

// text with every line break made CR LF.
QString withCrLf(const QString &text);
// text with every line break made lineBreak.
QString withLineBreak(const QString &text, const QString &lineBreak);
// The break a text's lines end with: LF or CR when every break is that one, otherwise (mixed,
// CR LF, none at all) CR LF.
QString lineBreakOf(const QString &text);
