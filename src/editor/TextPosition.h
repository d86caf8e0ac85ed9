#pragma once
#include <QMetaType>

#include <compare>

// A place in the script: the line and the column within it, both from 0, the column counted in
// UTF-16 units as QString counts them (an emoji or a kept invalid byte is two). ScriptEditor
// turns it into offsets of its text and into the editor's bytes.
struct TextPosition {
    int line = 0;
    int column = 0;
    friend bool operator==(const TextPosition &, const TextPosition &) = default;
    friend auto operator<=>(const TextPosition &, const TextPosition &) = default;
};

struct TextRange {
    TextPosition start;
    TextPosition end;
    bool isEmpty() const { return start == end; }
    friend bool operator==(const TextRange &, const TextRange &) = default;
};

// One edit of the text, as it was made: at start, removedLength units holding removedLines line
// breaks went, then addedLength units holding addedLines line breaks came. A replacement arrives
// as a removal and then an addition.
struct TextChange {
    TextPosition start;
    int removedLength = 0;
    int addedLength = 0;
    int removedLines = 0;
    int addedLines = 0;
    friend bool operator==(const TextChange &, const TextChange &) = default;
};

Q_DECLARE_METATYPE(TextPosition)
Q_DECLARE_METATYPE(TextRange)
Q_DECLARE_METATYPE(TextChange)
