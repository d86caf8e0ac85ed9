/*
 * Computes which bytes of an over-long line go undrawn, and where the last such line ends.
 */
#include "highlighter/LongLines.h"

namespace {
bool continuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}
} // namespace

std::pair<long, long> longLineHiddenPart(const char *line, long length)
{
    if (length <= LongLineHead + LongLineTail)
        return {0, 0};
    long first = LongLineHead;
    // Example: with length 70000 the hidden part is [61440, 65904), each end moved off UTF-8
    // continuation bytes.
    while (first > 0 && continuationByte(line[first]))
        --first;
    long last = length - LongLineTail;
    while (last < length && continuationByte(line[last]))
        ++last;
    return {first, last};
}

long lastLongLineEnd(const char *text, long size)
{
    long last = -1;
    for (long start = 0, i = 0; i <= size; ++i)
        if (i == size || text[i] == '\n' || text[i] == '\r') {
            if (i - start > LongLineHead + LongLineTail)
                last = i;
            start = i + 1;
        }
    return last;
}
