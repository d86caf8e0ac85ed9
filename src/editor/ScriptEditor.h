#pragma once
#include <QColor>
#include <QFont>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

#include "editor/NamedNumbers.h"
#include "editor/TextPosition.h"
#include "ui/EditorBuffer.h"

class EditorTheme;
class QsciLexer;
class QsciScintilla;
class QWidget;

// The script editor: the one owner of the script's QsciScintilla ("MainMemo1"). Features reach
// the text, the caret, marks and typing aids through it, never through the widget. Positions are
// TextPosition (line and column from 0, UTF-16 units); the conversions to offsets of text() and
// to Scintilla's UTF-8 bytes live here and nowhere else.
class ScriptEditor : public QObject, public EditorBuffer
{
    Q_OBJECT
public:
    // The widget is made with parentWidget; it goes with this object (or before, with its parent).
    explicit ScriptEditor(QWidget *parentWidget = nullptr, QObject *parent = nullptr);
    ~ScriptEditor() override;

    // For the window to place it, and for the highlighter and printing, which work on the widget
    // itself. Features use the calls below.
    QsciScintilla *widget() const;

    // The script editor's settings: line numbers, right edge at column 1000, word wrap, shown
    // invalid bytes, the highlighter when there is one (it may be nullptr).
    void setUp(QsciLexer *lexer, const QFont &font);
    QsciLexer *lexer() const;
    QFont font() const { return m_font; }
    // With a highlighter attached the font goes through it, or its styles would override it.
    void setFont(const QFont &font);
    // Page, text, caret, selection, margins and the highlighter's colours from the theme; a light
    // theme brings back the colours the editor was set up with.
    void applyTheme(const EditorTheme &theme);

    // Text. Line breaks are the editor's own (see LineBreak); NUL characters are kept.
    QString text() const override;
    // Replaces the text without an undo step; the result counts as unmodified, the caret at 0.
    void setText(const QString &text);
    bool isEmpty() const;
    int lineCount() const;
    // A line without its line break; empty past the last line.
    QString lineText(int line) const;
    bool isModified() const;
    void setModified(bool modified);
    // What Enter and pasted text put at a line's end.
    enum class LineBreak { CrLf, Lf, Cr };
    void setLineBreak(LineBreak lineBreak);
    LineBreak lineBreak() const;
    QString lineBreakText() const;

    // Positions. A position past a line's text (or inside its line break) means the line's end;
    // one past the last line, the text's end. A column inside a surrogate pair means its start
    // in bytes.
    int offsetAt(TextPosition position) const;
    TextPosition positionAt(int offset) const;
    long bytePosition(TextPosition position) const;
    TextPosition positionAtByte(long bytePosition) const;
    TextPosition endPosition() const;
    // The column as a person counts it, from 0: an emoji or a kept invalid byte is one.
    int characterColumn(TextPosition position) const;

    // Caret and selection.
    TextPosition caret() const;
    // An empty selection at the position, scrolled into view.
    void setCaret(TextPosition position);
    TextRange selection() const;
    // Selects from start to end (the caret ends at end) and scrolls it into view.
    void select(TextRange range);
    QString selectedText() const override;
    // One undo step; afterwards the caret stands after the new text.
    void replaceSelection(const QString &text) override;
    void ensureLineVisible(int line);
    // Go to line's move: the line selected, or the caret at its start, scrolled into the middle
    // of the view, the editor focused. False for a line that is not there.
    enum class LineTarget { Select, Caret };
    bool goToLine(int line, LineTarget target);

    // EditorBuffer: the same in offsets of text().
    int selectionStart() const override;
    int selectionLength() const override;
    int caretPosition() const override;
    void setSelection(int start, int length) override;
    void beginUndoGroup() override;
    void endUndoGroup() override;
    void focusEditor() override;

    // Edit commands on the editor.
    void undo();
    void redo();
    void selectAll();
    void copy();
    void cut();
    void paste();
    // Whether the keyboard focus of its window is in the editor.
    bool hasFocus() const;

    // Markers, indicators and margins by name: a feature asks for its own ("problems") and gets
    // the same number each time; two names never share one. Markers come from 0..24 (25..31 are
    // the fold markers), indicators from 8..31 (0..7 are the highlighter's), margins from 1 up
    // (0 is the line numbers), with more margins made as needed. Running out throws
    // std::length_error.
    int marker(const QString &name);
    int indicator(const QString &name);
    int margin(const QString &name);
    // Kept for the fold margin, with the fold markers.
    static constexpr const char *FoldingMargin = "folding";
    static constexpr int FirstMarker = 0, LastMarker = 24;
    static constexpr int FirstIndicator = 8, LastIndicator = 31;

    // Marks that follow the text as it is edited.
    enum class MarkerSymbol { Circle };
    void defineMarker(int marker, MarkerSymbol symbol);
    void setMarkerColours(int marker, const QColor &back, const QColor &fore);
    // A handle that tells where the mark is after edits; -1 for a line that is not there.
    int addMarker(int line, int marker);
    // -1 once the marked line is gone.
    int markerLine(int handle) const;
    QList<int> markedLines(int marker) const;
    void clearMarkers(int marker);
    // Box: a filled box under the text, in the colour's alpha (for marks that go with the caret).
    enum class IndicatorStyle { Squiggle, Box };
    void defineIndicator(int indicator, IndicatorStyle style);
    void setIndicatorColour(int indicator, const QColor &colour);
    // The indicator under a line's text, from its start to its end, line break left out.
    void fillIndicatorLine(int indicator, int line);
    void fillIndicator(int indicator, TextRange range);
    void clearIndicator(int indicator);
    void clearIndicator(int indicator, TextRange range);
    // A margin that shows the given markers; 0 wide until setMarginWidth.
    void setSymbolMargin(int margin, const QList<int> &markers);
    void setMarginWidth(int margin, int pixels);
    int marginWidth(int margin) const;
    // The tool tip over a margin: the text for the line the mouse is on; empty shows none.
    void setMarginToolTip(int margin, std::function<QString(int line)> text);

    // Hooks the typing aids fill. A provider set again replaces the earlier one; an empty one
    // removes it.
    struct TypingContext {
        TextPosition caret;
        QString lineBefore; // the caret's line up to the caret
        char32_t typed = 0; // the character just typed; 0 when the user asked (Ctrl+Space)
    };
    struct CompletionList {
        int prefixLength = 0; // units before the caret that the chosen word replaces
        QStringList words;    // none: no list
    };
    using CompletionProvider = std::function<CompletionList(const TypingContext &)>;
    // Asked after each typed character while no list is open, and on Ctrl+Space.
    void setCompletionProvider(CompletionProvider provider);
    // As Ctrl+Space: false when the provider had no words.
    bool showCompletion();
    bool isCompletionShown() const;
    using CallTipProvider = std::function<QString(const TypingContext &)>;
    // Asked after each typed character while no list is open; the text is shown at the caret.
    void setCallTipProvider(CallTipProvider provider);
    bool isCallTipShown() const;
    // The tool tip when the mouse rests on the text: the first line in bold, the rest below it.
    using HoverProvider = std::function<QString(TextPosition)>;
    static constexpr int HoverDelayMs = 600;
    void setHoverProvider(HoverProvider provider);
    // Asked, soon after edits, to (re)compute the fold levels of a stretch of lines; at first for
    // the whole text.
    using FoldingProvider = std::function<void(int firstLine, int lastLine)>;
    void setFoldingProvider(FoldingProvider provider);
    // What the folding provider sets: a line's depth in blocks, and whether it opens one.
    void setFoldLevel(int line, int depth, bool opensBlock);
    // The margin that shows the fold markers, in the theme's colours; a click there folds.
    void setFoldMargin(int margin);
    void foldAll(bool fold);
    // False while the line is folded away.
    bool isLineShown(int line) const;
    // Ctrl+click on the text moves the caret there and asks the handler; true takes the click.
    using CtrlClickHandler = std::function<bool(TextPosition)>;
    void setCtrlClickHandler(CtrlClickHandler handler);

    // Indentation in columns; setting it keeps the caret after the indentation when it stood
    // inside it, else at its place in the text.
    int lineIndentation(int line) const;
    void setLineIndentation(int line, int columns);
    // The width of one indentation step.
    int indentStep() const;
    // A jump's move: the caret there, its line unfolded and, when off screen, shown in the upper
    // third where a definition is read from its start; the editor focused.
    void jumpTo(TextPosition position);

signals:
    void textChanged(const TextChange &change);
    void caretMoved(const TextPosition &caret);
    void modifiedChanged(bool modified);
    // A character typed (a line break as '\n'), after the editor took it.
    void charTyped(char32_t ch);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void modified(int position, int type, const char *text, int length, int linesAdded);
    void charAdded(int ch);
    void offerTyping(char32_t ch);
    bool ctrlClick(const QPoint &point);
    void dwellStarted(int position, int x, int y);
    void dwellEnded();
    TypingContext typingContext(char32_t typed) const;
    bool showList(const CompletionList &list);
    void foldLater(int firstLine, int lastLine);
    void foldNow();
    void applyFoldColours();
    bool marginToolTip(const QPoint &pos, const QPoint &globalPos);
    // Scintilla's per-line count of UTF-16 units, made on first use.
    bool hasUtf16Index() const;
    long lineStartByte(int line) const;
    int lineStartOffset(int line) const;
    // UTF-16 units of the line's text before its break.
    int lineLength(int line) const;

    QPointer<QsciScintilla> m_widget;
    // What the event filter watches, as plain objects: their events still come while the widget
    // is being destroyed, when it no longer is a QsciScintilla.
    QObject *m_filteredEditor = nullptr;
    QObject *m_filteredViewport = nullptr;
    QFont m_font;
    NamedNumbers m_markers{"marker", FirstMarker, LastMarker};
    NamedNumbers m_indicators{"indicator", FirstIndicator, LastIndicator};
    NamedNumbers m_margins;
    QHash<int, std::function<QString(int)>> m_marginToolTips;
    CompletionProvider m_completion;
    CallTipProvider m_callTip;
    HoverProvider m_hover;
    FoldingProvider m_folding;
    CtrlClickHandler m_ctrlClick;
    int m_foldMargin = -1;
    QColor m_foldBack, m_foldLines; // invalid: Scintilla's own
    int m_foldFirst = -1, m_foldLast = -1;
    bool m_foldQueued = false;
    // A removal measured before it happens, told once it has.
    TextPosition m_removedStart;
    int m_removedLength = -1;
};
