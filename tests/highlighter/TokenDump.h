#pragma once
// The nsis-tokens format for text given as lines: {K}text per token, {=R} at each line's end.
#include <QByteArray>
#include <QList>

#include "highlighter/SynHighlighterNSIS.h"

inline QByteArray DumpLines(TSynNSISSyn &hl, const QList<QByteArray> &lines, int startState = 0)
{
    QByteArray out;
    hl.SetLineState(startState);
    int index = 0;
    for (const QByteArray &line : lines) {
        if (index > 0)
            out += '\n';
        for (hl.StartLine(std::string_view(line.constData(), std::size_t(line.size())), index++); !hl.AtLineEnd();
             hl.NextToken()) {
            out += '{' + QByteArray::number(hl.TokenKind()) + '}';
            out += QByteArray(hl.TokenText().data(), qsizetype(hl.TokenText().size()));
        }
        out += "{=" + QByteArray::number(hl.RangeState()) + '}';
    }
    return out;
}

// Lines separated by '\n' (every '\n' starts a line, so "" is one empty line).
inline QByteArray Dump(TSynNSISSyn &hl, const QByteArray &text, int startState = 0)
{
    return DumpLines(hl, text.split('\n'), startState);
}
