#pragma once
#include <Qsci/qscilexercustom.h>

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QString>

#include <memory>
#include <vector>

#include "highlighter/EditorTheme.h"
#include "highlighter/SynHighlighterNSIS.h"

class QsciScintilla;

// Paints a QsciScintilla with TSynNSISSyn: one Scintilla style per token kind, the per-line
// state stored with SCI_SETLINESTATE, and following lines restyled for as long as their stored
// end state changes (Scintilla may ask only for the edited line).
class NsisLexer : public QsciLexerCustom
{
    Q_OBJECT
public:
    // Paints with a keyword table made once for the program (null: the built-in lists).
    explicit NsisLexer(std::shared_ptr<const NsisKeywordTable> keywords, QObject *parent = nullptr);
    // keywordFile: the NSIS.syn to read (missing is fine). Throws NsisDuplicateKeyword.
    explicit NsisLexer(const QString &keywordFile, QObject *parent = nullptr);
    ~NsisLexer() override;

    TSynNSISSyn &highlighter() { return *m_hl; }
    const TSynNSISSyn &highlighter() const { return *m_hl; }

    // Style 0 is the plain editor font (Scintilla ties its default style to style 0);
    // a token of kind K is painted with style K + 1.
    static int styleForKind(NsisTokenKind kind) { return int(kind) + 1; }
    static constexpr int DefaultStyle = 0;
    static constexpr int StyleCount = 16;

    const char *language() const override;
    QString description(int style) const override;
    const char *wordCharacters() const override;
    QColor defaultColor(int style) const override;
    QColor defaultPaper(int style) const override;
    QFont defaultFont(int style) const override;
    void setEditor(QsciScintilla *editor) override;
    void styleText(int start, int end) override;

    // The editor's font for every style, each keeping its attribute's bold/italic/underline/strike-out.
    void setEditorFont(const QFont &font);
    QFont editorFont() const { return m_font; }
    // The colours that attributes without a colour of their own ("none") follow.
    void setEditorColors(const QColor &text, const QColor &paper);
    // The page, text and attribute colours from the theme; the styles are painted again.
    void setTheme(const EditorTheme &theme);
    const EditorTheme &theme() const { return m_theme; }

    // Lines scanned since creation (for tests and benchmarks).
    long long linesStyled() const { return m_linesStyled; }

private:
    void onHighlighterChanged(const void *source);
    void applyStyle(int style);
    const TSynHighlighterAttributes *attributeForStyle(int style) const;

    std::unique_ptr<TSynNSISSyn> m_hl;
    int m_listenerId = 0;
    QFont m_font;
    EditorTheme m_theme;
    QByteArray m_wordChars;
    std::vector<char> m_styles;
    long long m_linesStyled = 0;
};
