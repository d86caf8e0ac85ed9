/*
 * Configures a QScintilla widget as the script editor and provides helpers for its theme, font,
 * text, line breaks and caret position. Setup switches the editor to UTF-8, keeps the line-number
 * margin sized to the line count, and applies the font through the lexer when there is one. Themes
 * fall back to the caret and margin colours read from the editor on first use whenever the theme
 * leaves them invalid. Text is set and read as UTF-8 through Scintilla messages, and loading is
 * kept out of the undo history.
 */
#include "app/ScriptEditor.h"

#include <Qsci/qscilexer.h>
#include <Qsci/qsciscintilla.h>

#include <QColor>

#include "editor/LongLineMode.h"
#include "highlighter/EditorTheme.h"
#include "highlighter/NsisLexer.h"

namespace {
using SCI = QsciScintillaBase;

QFont gutterFont(const QFont &editorFont)
{
    // Margin numbers use a fixed face at 8 points, without the editor font's bold or italic.
    QFont f = editorFont;
    f.setFamily(QStringLiteral("Courier New"));
    f.setPointSize(8);
    f.setBold(false);
    f.setItalic(false);
    return f;
}

// A byte kept from a file's invalid UTF-8 is shown as Scintilla shows bad bytes, "xE9" in a box.
void showRawBytes(QsciScintilla *editor)
{
    for (unsigned byte = 0x80; byte <= 0xFF; ++byte) {
        // Each byte from 0x80 to 0xFF has its own code point at RawByteBase plus the byte, and
        // that code point's UTF-8 form is the key Scintilla matches; for example, byte 0xA0 is
        // shown as "xA0".
        const char32_t cp = RawByteBase + byte;
        const QByteArray key = QString::fromUcs4(&cp, 1).toUtf8();
        const QByteArray shown = QByteArray("x") + QByteArray::number(byte, 16).toUpper();
        editor->SendScintilla(SCI::SCI_SETREPRESENTATION, key.constData(), shown.constData());
    }
}

void fitLineNumbers(QsciScintilla *editor)
{
    // The width is the line count's digits plus one, at least four: 10 lines gives "9999" and
    // 12345 lines gives "999999".
    const int digits = QString::number(qMax(1, editor->lines())).size();
    editor->setMarginWidth(0, QString(qMax(3, digits) + 1, QLatin1Char('9')));
}
} // namespace

void setUpScriptEditor(QsciScintilla *editor, QsciLexer *lexer, const QFont &font)
{
    editor->setUtf8(true); // SCI_SETCODEPAGE 65001
    editor->setFrameShape(QFrame::NoFrame);
    editor->setEolMode(QsciScintilla::EolWindows);
    // Pasted text gets its line breaks converted to the editor's current EOL mode.
    editor->SendScintilla(SCI::SCI_SETPASTECONVERTENDINGS, 1L);
    showRawBytes(editor);
    if (lexer)
        editor->setLexer(lexer);
    // The font is applied after the lexer is attached, because with a lexer the font goes to the
    // lexer's styles.
    applyScriptEditorFont(editor, lexer, font);

    editor->setMarginType(0, QsciScintilla::NumberMargin);
    editor->setMarginLineNumbers(0, true);
    editor->setMarginWidth(1, 0);
    editor->setMarginWidth(2, 0);
    fitLineNumbers(editor);
    QObject::connect(editor, &QsciScintilla::linesChanged, editor, [editor] { fitLineNumbers(editor); });

    editor->setEdgeMode(QsciScintilla::EdgeLine);
    editor->setEdgeColumn(1000);
    editor->setEdgeColor(QColor(Qt::white));
    editor->setWrapMode(QsciScintilla::WrapWord);
    // We show no annotations; shown (QScintilla's default) with wrapping on, Scintilla lays out
    // every line of a loaded text at once to size them, a second for 40,000 lines.
    editor->SendScintilla(SCI::SCI_ANNOTATIONSETVISIBLE, long(SCI::ANNOTATION_HIDDEN));
}

namespace {
QColor fromScintilla(long bgr)
{
    // Scintilla packs red in the low byte, so 0x0000FF reads as red 255, green 0 and blue 0.
    return QColor(int(bgr & 0xff), int((bgr >> 8) & 0xff), int((bgr >> 16) & 0xff));
}

// The caret and margin colours the editor came with, read once so a light palette can have them back.
QColor landedColour(QsciScintilla *editor, const char *name, unsigned int message, unsigned long arg)
{
    QVariant kept = editor->property(name);
    // The first call reads the colour from Scintilla and stores it as a widget property; later
    // calls return the stored colour.
    if (!kept.isValid()) {
        kept = fromScintilla(editor->SendScintilla(message, arg));
        editor->setProperty(name, kept);
    }
    return kept.value<QColor>();
}
} // namespace

void applyScriptEditorTheme(QsciScintilla *editor, QsciLexer *lexer, const EditorTheme &theme)
{
    // These are read before any colour below is set, so on the first call they hold the editor's
    // own colours and not a theme's.
    const QColor caret = landedColour(editor, "vxLandedCaret", SCI::SCI_GETCARETFORE, 0);
    const QColor marginBack = landedColour(editor, "vxLandedMarginBack", SCI::SCI_STYLEGETBACK, SCI::STYLE_LINENUMBER);
    const QColor marginText = landedColour(editor, "vxLandedMarginText", SCI::SCI_STYLEGETFORE, SCI::STYLE_LINENUMBER);
    if (auto *nsis = dynamic_cast<NsisLexer *>(lexer)) {
        nsis->setTheme(theme);
    } else {
        editor->setPaper(theme.page());
        editor->setColor(theme.text());
    }
    // The page past the text's end: the lexer's default colours reach it only when it is attached.
    editor->SendScintilla(SCI::SCI_STYLESETBACK, SCI::STYLE_DEFAULT, theme.page());
    editor->SendScintilla(SCI::SCI_STYLESETFORE, SCI::STYLE_DEFAULT, theme.text());
    // An invalid theme colour falls back to the colour read on first use.
    editor->setCaretForegroundColor(theme.caret().isValid() ? theme.caret() : caret);
    editor->setMarginsBackgroundColor(theme.marginBack().isValid() ? theme.marginBack() : marginBack);
    editor->setMarginsForegroundColor(theme.marginText().isValid() ? theme.marginText() : marginText);
    // Scintilla cannot tell its selection colours; untouched until a dark palette changed them.
    if (theme.selectionBack().isValid()) {
        editor->setSelectionBackgroundColor(theme.selectionBack());
        editor->setSelectionForegroundColor(theme.selectionText());
        editor->setProperty("vxThemedSelection", true);
    } else if (editor->property("vxThemedSelection").toBool()) {
        editor->resetSelectionBackgroundColor();
        editor->resetSelectionForegroundColor();
        editor->setProperty("vxThemedSelection", false);
    }
    editor->setEdgeColor(theme.edge());
}

void applyScriptEditorFont(QsciScintilla *editor, QsciLexer *lexer, const QFont &font)
{
    // The NSIS lexer takes the font itself; otherwise the font goes to a plain lexer or, without
    // one, to the editor.
    if (auto *nsis = dynamic_cast<NsisLexer *>(lexer)) {
        nsis->setEditorFont(font);
        editor->setMarginsFont(gutterFont(font));
        return;
    }
    if (lexer)
        lexer->setFont(font);
    else
        editor->setFont(font);
    editor->setMarginsFont(gutterFont(font));
}

QString scriptEditorText(const QsciScintilla *editor)
{
    const long length = editor->SendScintilla(SCI::SCI_GETLENGTH);
    // An empty document returns before the character pointer is read.
    if (length <= 0)
        return QString();
    const auto *data = reinterpret_cast<const char *>(editor->SendScintilla(SCI::SCI_GETCHARACTERPOINTER));
    return QString::fromUtf8(data, length);
}

void setScriptEditorText(QsciScintilla *editor, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    // Undo collection stays off while the text is replaced and long-line mode runs, so loading
    // cannot be undone; the undo buffer is then emptied and the caret is put at the start.
    editor->SendScintilla(SCI::SCI_SETUNDOCOLLECTION, 0L);
    editor->SendScintilla(SCI::SCI_CLEARALL);
    if (!bytes.isEmpty())
        editor->SendScintilla(SCI::SCI_ADDTEXT, static_cast<unsigned long>(bytes.size()), bytes.constData());
    applyLongLineMode(editor, bytes);
    editor->SendScintilla(SCI::SCI_SETUNDOCOLLECTION, 1L);
    editor->SendScintilla(SCI::SCI_EMPTYUNDOBUFFER);
    editor->SendScintilla(SCI::SCI_GOTOPOS, 0L);
    editor->setModified(false);
}

void setScriptEditorEol(QsciScintilla *editor, LineBreakStyle style)
{
    switch (style) {
    case LineBreakStyle::Lf: editor->setEolMode(QsciScintilla::EolUnix); break;
    case LineBreakStyle::Cr: editor->setEolMode(QsciScintilla::EolMac); break;
    case LineBreakStyle::CrLf: editor->setEolMode(QsciScintilla::EolWindows); break;
    }
}

ScriptCaret scriptCaretPosition(const QsciScintilla *editor)
{
    const long pos = editor->SendScintilla(SCI::SCI_GETCURRENTPOS);
    const long line = editor->SendScintilla(SCI::SCI_LINEFROMPOSITION, static_cast<unsigned long>(pos));
    const long start = editor->SendScintilla(SCI::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    // Columns count characters, not bytes. On a line "é=1" with the caret after "=", the byte
    // offset is 3 but the count is 2, which gives column 3.
    const long chars = editor->SendScintilla(SCI::SCI_COUNTCHARACTERS, static_cast<unsigned long>(start), pos);
    return {int(line) + 1, int(chars) + 1};
}
