// Markers, indicators and margins handed out by name, and the marks features put with them.
#include <Qsci/qsciscintilla.h>

#include <QHelpEvent>
#include <QToolTip>

#include "editor/ScriptEditor.h"

namespace {
using SCI = QsciScintillaBase;
} // namespace

int ScriptEditor::marker(const QString &name)
{
    // take gives the number held for this name.
    return m_markers.take(name);
}

int ScriptEditor::indicator(const QString &name)
{
    return m_indicators.take(name);
}

int ScriptEditor::margin(const QString &name)
{
    // Checked before take, since take gives a number for a new name too.
    const bool known = m_margins.find(name) >= 0;
    const int number = m_margins.take(name);
    // A margin already handed out keeps whatever setup its feature gave it.
    if (known)
        return number;
    // A number past the widget's margins grows their count: with 3 margins and number 3 there
    // become 4.
    if (number >= m_widget->margins())
        m_widget->setMargins(number + 1);
    // A margin of Scintilla's own making may show markers already; a feature's starts empty.
    m_widget->setMarginType(number, QsciScintilla::SymbolMargin);
    // Mask 0 shows no markers, and width 0 keeps the new margin hidden until a feature sizes it.
    m_widget->setMarginMarkerMask(number, 0);
    m_widget->setMarginSensitivity(number, false);
    m_widget->setMarginWidth(number, 0);
    return number;
}

void ScriptEditor::defineMarker(int marker, MarkerSymbol symbol)
{
    switch (symbol) {
    // Circle is the only symbol handled; any other value defines nothing.
    case MarkerSymbol::Circle: m_widget->markerDefine(QsciScintilla::Circle, marker); break;
    }
}

void ScriptEditor::setMarkerColours(int marker, const QColor &back, const QColor &fore)
{
    m_widget->setMarkerBackgroundColor(back, marker);
    m_widget->setMarkerForegroundColor(fore, marker);
}

int ScriptEditor::addMarker(int line, int marker)
{
    // Lines outside the text give -1 instead of a marker handle.
    if (line < 0 || line >= lineCount())
        return -1;
    return m_widget->markerAdd(line, marker);
}

int ScriptEditor::markerLine(int handle) const
{
    return m_widget->markerLine(handle);
}

QList<int> ScriptEditor::markedLines(int marker) const
{
    QList<int> lines;
    // The mask holds only this marker's bit, marker 2 giving 4; each search resumes one line past
    // the last hit and stops at -1.
    for (int line = m_widget->markerFindNext(0, 1 << marker); line >= 0;
         line = m_widget->markerFindNext(line + 1, 1 << marker))
        lines << line;
    return lines;
}

void ScriptEditor::clearMarkers(int marker)
{
    m_widget->markerDeleteAll(marker);
}

void ScriptEditor::defineIndicator(int indicator, IndicatorStyle style)
{
    switch (style) {
    case IndicatorStyle::Squiggle: m_widget->indicatorDefine(QsciScintilla::SquiggleLowIndicator, indicator); break;
    case IndicatorStyle::Box:
        m_widget->indicatorDefine(QsciScintilla::StraightBoxIndicator, indicator);
        // Drawn under the text, so the box does not cover the characters it marks.
        m_widget->SendScintilla(SCI::SCI_INDICSETUNDER, static_cast<unsigned long>(indicator), 1L);
        break;
    }
}

void ScriptEditor::setIndicatorColour(int indicator, const QColor &colour)
{
    m_widget->setIndicatorForegroundColor(colour, indicator);
}

void ScriptEditor::fillIndicatorLine(int indicator, int line)
{
    if (line < 0 || line >= lineCount())
        return;
    // By bytes: the line/index form copies the line's text for every mark.
    const long start = lineStartByte(line);
    // The line's end excludes its line break, so the mark stops at the last character.
    const long end = m_widget->SendScintilla(SCI::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
    m_widget->SendScintilla(SCI::SCI_SETINDICATORCURRENT, static_cast<unsigned long>(indicator));
    // Fill acts on the current indicator, so it is set just before.
    m_widget->SendScintilla(SCI::SCI_INDICATORFILLRANGE, static_cast<unsigned long>(start), end - start);
}

void ScriptEditor::fillIndicator(int indicator, TextRange range)
{
    const long start = bytePosition(range.start);
    const long end = bytePosition(range.end);
    m_widget->SendScintilla(SCI::SCI_SETINDICATORCURRENT, static_cast<unsigned long>(indicator));
    m_widget->SendScintilla(SCI::SCI_INDICATORFILLRANGE, static_cast<unsigned long>(start), end - start);
}

void ScriptEditor::clearIndicator(int indicator)
{
    const long length = m_widget->SendScintilla(SCI::SCI_GETLENGTH);
    m_widget->SendScintilla(SCI::SCI_SETINDICATORCURRENT, static_cast<unsigned long>(indicator));
    // Clears from byte 0 over the whole length, removing this indicator everywhere.
    m_widget->SendScintilla(SCI::SCI_INDICATORCLEARRANGE, 0UL, length);
}

void ScriptEditor::clearIndicator(int indicator, TextRange range)
{
    const long start = bytePosition(range.start);
    const long end = bytePosition(range.end);
    m_widget->SendScintilla(SCI::SCI_SETINDICATORCURRENT, static_cast<unsigned long>(indicator));
    m_widget->SendScintilla(SCI::SCI_INDICATORCLEARRANGE, static_cast<unsigned long>(start), end - start);
}

void ScriptEditor::setSymbolMargin(int margin, const QList<int> &markers)
{
    // Each marker sets its own bit: markers 1 and 3 give mask 10.
    int mask = 0;
    for (const int m : markers)
        mask |= 1 << m;
    m_widget->setMarginType(margin, QsciScintilla::SymbolMargin);
    m_widget->setMarginMarkerMask(margin, mask);
}

void ScriptEditor::setMarginWidth(int margin, int pixels)
{
    m_widget->setMarginWidth(margin, pixels);
}

int ScriptEditor::marginWidth(int margin) const
{
    return m_widget->marginWidth(margin);
}

void ScriptEditor::setMarginToolTip(int margin, std::function<QString(int line)> text)
{
    // An empty function removes the margin's tip, so its tooltips fall back to the default
    // handling.
    if (text)
        m_marginToolTips.insert(margin, std::move(text));
    else
        m_marginToolTips.remove(margin);
}

bool ScriptEditor::marginToolTip(const QPoint &pos, const QPoint &globalPos)
{
    int left = 0;
    // Margins lie left to right, so running widths locate the one under x. With widths 40, 0 and
    // 16, x = 45 lands in margin 2 (40..55); the zero-width margin spans nothing.
    for (int margin = 0, n = m_widget->margins(); margin < n; ++margin) {
        const int width = m_widget->marginWidth(margin);
        if (pos.x() >= left && pos.x() < left + width) {
            const auto tip = m_marginToolTips.constFind(margin);
            if (tip == m_marginToolTips.cend())
                return false;
            // The plain variant gives the nearest position even from inside a margin, so a line is
            // always found.
            const long at = m_widget->SendScintilla(SCI::SCI_POSITIONFROMPOINT, static_cast<unsigned long>(pos.x()),
                                                    static_cast<long>(pos.y()));
            const int line = int(m_widget->SendScintilla(SCI::SCI_LINEFROMPOSITION, static_cast<unsigned long>(at)));
            const QString text = (*tip)(line);
            // An empty text hides the tooltip yet still counts as handled.
            if (text.isEmpty())
                QToolTip::hideText();
            else
                QToolTip::showText(globalPos, text, m_widget->viewport());
            return true;
        }
        left += width;
    }
    return false;
}
