#pragma once
#include <QString>

// The word at the caret as the script's words are cut (un.onInit, $INSTDIR, ${If}, !define,
// nsDialogs::Create): the one holding the character at the caret, else the one ending there.
// Empty (start == end == caret) when neither neighbour belongs to a word.
struct OffsetRange {
    int start = 0;
    int end = 0;
};
OffsetRange wordAt(const QString &text, int caret);

// text as one NSIS string: between double quotes, or single or back quotes when it holds the
// quote before, and over several lines each ending with $\r$\n and a line continuation.
// lineBreak joins the lines, so the result matches the document it goes into.
QString quoteForNsis(const QString &text, const QString &lineBreak);

// Six upper-case hex digits, red, green, blue.
QString colorCode(int red, int green, int blue);
