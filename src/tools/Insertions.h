#pragma once
#include <QString>

// What a word is made of: "$", "_", ASCII letters and digits, and letters beyond ASCII. The
// blank, punctuation and line breaks end a word.
bool isWordChar(QChar c);

// The word around the caret: the run of word characters ending at the caret and the one starting
// there. Empty (start == end == caret) when neither neighbour is a word character.
struct TextRange {
    int start = 0;
    int end = 0;
};
TextRange wordAt(const QString &text, int caret);

// text as one NSIS string: between double quotes, or single or back quotes when it holds the
// quote before, and over several lines each ending with $\r$\n and a line continuation.
// lineBreak joins the lines, so the result matches the document it goes into.
QString quoteForNsis(const QString &text, const QString &lineBreak);

// Six upper-case hex digits, red, green, blue.
QString colorCode(int red, int green, int blue);
