#pragma once
#include <QString>
#include <QStringView>

#include <vector>

class TSynNSISSyn;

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
