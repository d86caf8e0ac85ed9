#pragma once
#include <QFont>
#include <QString>

#include "app/ScriptFile.h"

class QsciScintilla;
class QsciLexer;
class QWidget;
class EditorTheme;

// The script editor's settings: UTF-8, line numbers, right edge at column 1000, word wrap,
// the highlighter when there is one.
void setUpScriptEditor(QsciScintilla *editor, QsciLexer *lexer, const QFont &font);
// With a highlighter attached the font goes through it, or its styles would override it.
void applyScriptEditorFont(QsciScintilla *editor, QsciLexer *lexer, const QFont &font);
// Page, text, caret, selection, margins and the highlighter's colours from the theme; a light
// theme brings back the colours the editor was set up with.
void applyScriptEditorTheme(QsciScintilla *editor, QsciLexer *lexer, const EditorTheme &theme);

// The whole text, NUL bytes and line breaks as they are.
QString scriptEditorText(const QsciScintilla *editor);
// Replaces the text without an undo step; the result counts as unmodified.
void setScriptEditorText(QsciScintilla *editor, const QString &text);
void setScriptEditorEol(QsciScintilla *editor, LineBreakStyle style);

// Line of the text (not the screen row) and character within it, both from 1.
struct ScriptCaret {
    int line = 1;
    int column = 1;
};
ScriptCaret scriptCaretPosition(const QsciScintilla *editor);
