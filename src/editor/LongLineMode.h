#pragma once
#include <QByteArray>

class QsciScintilla;

// A text with a line longer than is drawn whole (highlighter/LongLines.h) is shown without word
// wrap, which would lay out such a line again at every key, and is styled through its last long
// line before anything lays it out: unstyled, the hidden middle would still be measured.
// Called with the text just put in the editor (its UTF-8 bytes); true when the text has such a line.
bool applyLongLineMode(QsciScintilla *editor, const QByteArray &bytes);
// What the last applyLongLineMode found.
bool longLineModeOn(const QsciScintilla *editor);
