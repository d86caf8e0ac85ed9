#pragma once
#include <QString>
#include <QStringView>

#include <vector>

#include "highlighter/NsisKeywords.h"

class TSynNSISSyn;

// A scanner token with its place in UTF-16 columns.
struct NsisToken {
    int start = 0;
    int end = 0;
    NsisTokenKind kind = NsisTokenKind::Space;
};

// The scanner's tokens of one line (no line break in it) from its line state startState; the
// state after the line in *endState.
std::vector<NsisToken> nsisLineTokens(TSynNSISSyn &scanner, QStringView line, int startState, int *endState = nullptr);

// One argument of a script line: tokens the scanner put side by side with no blank between.
struct NsisArg {
    int start = 0; // UTF-16 columns in the line
    int end = 0;
    QString text; // the surrounding quotes taken off when the whole argument is one string
    bool quoted = false;
};

// A line cut into arguments by the scanner's tokens, so strings and comments are read once, the
// way the colours show them.
struct NsisLineArgs {
    std::vector<NsisArg> args;
    int endState = 0;       // the scanner's line state after the line
    bool continues = false; // ends with a backslash: the statement goes on in the next line
};

// Scans one line (no line break in it) from the scanner's line state startState.
NsisLineArgs nsisLineArgs(TSynNSISSyn &scanner, QStringView line, int startState);

// Where the bracket or quote at column has its partner on the same line: the character at column,
// else the one before it. A quote pairs with the other end of its string; brackets count only
// their own kind, outside comments, and inside a string only when they stand in that string.
struct NsisMatch {
    int at = -1;      // the column of the bracket or quote found, -1 for none
    int partner = -1; // the column of its partner, -1 when it has none
};
NsisMatch nsisMatchAt(TSynNSISSyn &scanner, QStringView line, int startState, int column);
