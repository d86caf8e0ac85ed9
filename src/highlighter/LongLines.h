#pragma once
#include <utility>

// Scintilla measures every character of a line each time it lays the line out (on opening, at
// each key typed in it), about half a microsecond a character through Qt's text shaping: a line
// of megabytes held the window for seconds, a 15 MB one for half a minute. Of a line longer than
// the head and tail below, the middle is painted in a style drawn with no width, which Scintilla
// does not measure. The bytes stay in the text as they were; only the drawing leaves them out.
constexpr long LongLineHead = 60 * 1024;
constexpr long LongLineTail = 4 * 1024;
// Past the lexer's styles and below Scintilla's predefined ones (32 and up).
constexpr int LongLineHiddenStyle = 31;

// The bytes [first, second) of a line of `length` bytes (line break not counted) that are left
// undrawn; empty for a line that is drawn whole. Both ends fall on the start of a UTF-8 character.
std::pair<long, long> longLineHiddenPart(const char *line, long length);

// Where the last line longer than is drawn whole ends (before its line break) in UTF-8 text of
// `size` bytes; -1 when every line is drawn whole.
long lastLongLineEnd(const char *text, long size);
