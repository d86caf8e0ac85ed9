// The script editor's settings, font and colours.
#include <Qsci/qscilexer.h>
#include <Qsci/qsciscintilla.h>

#include <QColor>

#include "core/TextCodec.h"
#include "editor/ScriptEditor.h"
#include "highlighter/EditorTheme.h"
#include "highlighter/NsisLexer.h"

namespace {
using SCI = QsciScintillaBase;

QFont gutterFont(const QFont &editorFont)
{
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
        const char32_t cp = RawByteBase + byte;
        const QByteArray key = QString::fromUcs4(&cp, 1).toUtf8();
        const QByteArray shown = QByteArray("x") + QByteArray::number(byte, 16).toUpper();
        editor->SendScintilla(SCI::SCI_SETREPRESENTATION, key.constData(), shown.constData());
    }
}

void fitLineNumbers(QsciScintilla *editor)
{
    const int digits = QString::number(qMax(1, editor->lines())).size();
    editor->setMarginWidth(0, QString(qMax(3, digits) + 1, QLatin1Char('9')));
}

QColor fromScintilla(long bgr)
{
    return QColor(int(bgr & 0xff), int((bgr >> 8) & 0xff), int((bgr >> 16) & 0xff));
}

// The caret and margin colours the editor came with, read once so a light palette can have them back.
QColor landedColour(QsciScintilla *editor, const char *name, unsigned int message, unsigned long arg)
{
    QVariant kept = editor->property(name);
    if (!kept.isValid()) {
        kept = fromScintilla(editor->SendScintilla(message, arg));
        editor->setProperty(name, kept);
    }
    return kept.value<QColor>();
}
} // namespace

void ScriptEditor::setUp(QsciLexer *lexer, const QFont &font)
{
    QsciScintilla *editor = m_widget;
    editor->setUtf8(true); // SCI_SETCODEPAGE 65001
    editor->setFrameShape(QFrame::NoFrame);
    editor->setEolMode(QsciScintilla::EolWindows);
    editor->SendScintilla(SCI::SCI_SETPASTECONVERTENDINGS, 1L);
    showRawBytes(editor);
    if (lexer)
        editor->setLexer(lexer);
    setFont(font);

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

QsciLexer *ScriptEditor::lexer() const
{
    return m_widget->lexer();
}

void ScriptEditor::applyTheme(const EditorTheme &theme)
{
    QsciScintilla *editor = m_widget;
    const QColor caret = landedColour(editor, "vxLandedCaret", SCI::SCI_GETCARETFORE, 0);
    const QColor marginBack = landedColour(editor, "vxLandedMarginBack", SCI::SCI_STYLEGETBACK, SCI::STYLE_LINENUMBER);
    const QColor marginText = landedColour(editor, "vxLandedMarginText", SCI::SCI_STYLEGETFORE, SCI::STYLE_LINENUMBER);
    if (auto *nsis = dynamic_cast<NsisLexer *>(lexer())) {
        nsis->setTheme(theme);
    } else {
        editor->setPaper(theme.page());
        editor->setColor(theme.text());
    }
    // The page past the text's end: the lexer's default colours reach it only when it is attached.
    editor->SendScintilla(SCI::SCI_STYLESETBACK, SCI::STYLE_DEFAULT, theme.page());
    editor->SendScintilla(SCI::SCI_STYLESETFORE, SCI::STYLE_DEFAULT, theme.text());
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
    // The fold margin: Scintilla's light checks on a light theme, the margin's colours on a dark one.
    m_foldBack = theme.marginBack();
    m_foldLines = theme.marginText();
    applyFoldColours();
}

void ScriptEditor::setFont(const QFont &font)
{
    m_font = font;
    QsciScintilla *editor = m_widget;
    QsciLexer *attached = lexer();
    if (auto *nsis = dynamic_cast<NsisLexer *>(attached)) {
        nsis->setEditorFont(font);
        editor->setMarginsFont(gutterFont(font));
        return;
    }
    if (attached)
        attached->setFont(font);
    else
        editor->setFont(font);
    editor->setMarginsFont(gutterFont(font));
}
