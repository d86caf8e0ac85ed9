#pragma once
#include <QColor>
#include <QPalette>

#include "highlighter/SynHighlighterNSIS.h"

// The editor's colours, made from the desktop palette. On a light palette they are the colours
// the editor always had (white paper; attribute colours as chosen); on a dark one the page, text,
// caret, selection and margins follow the palette and every attribute colour chosen for white
// paper is lifted until it reads on the dark page.
class EditorTheme
{
public:
    // The landed colours, whatever the palette.
    EditorTheme();
    static EditorTheme forPalette(const QPalette &palette);
    static bool isDarkPalette(const QPalette &palette) { return palette.color(QPalette::Window).lightness() < 128; }

    bool isDark() const { return m_dark; }
    QColor page() const { return m_page; }
    QColor text() const { return m_text; }
    // Invalid on light: the editor keeps its own caret, selection and margin colours.
    QColor caret() const { return m_caret; }
    QColor selectionBack() const { return m_selectionBack; }
    QColor selectionText() const { return m_selectionText; }
    QColor marginBack() const { return m_marginBack; }
    QColor marginText() const { return m_marginText; }
    QColor edge() const { return m_edge; }
    QColor error() const { return m_error; }
    QColor warning() const { return m_warning; }
    QColor link() const { return m_link; }
    // The report pane's background: the palette's button colour, as the pane always had.
    QColor reportBack() const { return m_reportBack; }

    // An attribute's text colour; `none` stands for the editor's own text colour.
    QColor foreground(SynColor c) const;
    // An attribute's background; none is the page.
    QColor background(SynColor c) const;

    // Contrast ratio of two colours as the accessibility guidelines define it (1 to 21).
    static double contrast(const QColor &a, const QColor &b);

private:
    QColor readable(const QColor &c) const;

    bool m_dark = false;
    QColor m_page, m_text, m_windowText;
    QColor m_caret, m_selectionBack, m_selectionText, m_marginBack, m_marginText, m_edge;
    QColor m_error, m_warning, m_link, m_reportBack;
};
