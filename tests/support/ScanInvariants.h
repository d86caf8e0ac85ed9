#pragma once
// Checks shared by the invariant test and the fuzz target: every line's tokens tile it, and a
// line scanned alone from the state stored for the line before gives the same tokens as the
// top-to-bottom scan.
#include <string>
#include <string_view>
#include <vector>

#include "highlighter/SynHighlighterNSIS.h"

namespace ScanCheck {

struct Token {
    int pos, len, kind;
    friend bool operator==(const Token &, const Token &) = default;
};

struct LineScan {
    std::vector<Token> tokens;
    int endState = 0;
    int endRange = 0;
};

// Splits at CR LF, LF or CR; a final line break ends the last line.
inline std::vector<std::string_view> SplitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t i = pos;
        while (i < text.size() && text[i] != '\n' && text[i] != '\r')
            ++i;
        lines.push_back(text.substr(pos, i - pos));
        if (i < text.size() && text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        pos = i + 1;
    }
    return lines;
}

// Scans one line from a stored state. Returns an error text, empty when the line is tiled.
inline std::string ScanLine(TSynNSISSyn &hl, std::string_view line, int lineIndex, int startState, LineScan &out)
{
    out.tokens.clear();
    hl.SetLineState(startState);
    int expect = 0;
    const int limit = 2 * int(line.size()) + 4; // a scan that stops moving would never end
    for (hl.StartLine(line, lineIndex); !hl.AtLineEnd(); hl.NextToken()) {
        const Token t{hl.TokenPosition(), hl.TokenLength(), hl.TokenKind()};
        if (t.pos != expect || t.len < 0 || t.pos + t.len > int(line.size()))
            return "token " + std::to_string(out.tokens.size()) + " at " + std::to_string(t.pos) + "+"
                   + std::to_string(t.len) + " does not follow " + std::to_string(expect);
        if (t.kind == 3 || t.kind == 9 || t.kind < 0 || t.kind > 14)
            return "bad token kind " + std::to_string(t.kind);
        if (hl.TokenText().data() != line.data() + t.pos)
            return "token text not in place";
        out.tokens.push_back(t);
        expect = t.pos + t.len;
        if (int(out.tokens.size()) > limit)
            return "scan does not advance";
    }
    if (hl.TokenPosition() != int(line.size()) || expect != int(line.size()))
        return "tokens end at " + std::to_string(expect) + ", line has " + std::to_string(line.size());
    out.endRange = hl.RangeState();
    out.endState = hl.LineState();
    if (out.endRange < 0 || out.endRange > 3)
        return "range state " + std::to_string(out.endRange);
    if (out.endState != 0 && out.endState != 1 && out.endState != 2 && out.endState != 3 && out.endState != 5
        && out.endState != 9)
        return "line state " + std::to_string(out.endState);
    return {};
}

// Lead bytes followed by the right number of continuation bytes (enough for the boundary check).
inline bool IsUtf8(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const int more = c < 0x80                   ? 0
                         : (c >= 0xC2 && c <= 0xDF) ? 1
                         : (c >= 0xE0 && c <= 0xEF) ? 2
                         : (c >= 0xF0 && c <= 0xF4) ? 3
                                                    : -1;
        if (more < 0 || i + std::size_t(more) >= text.size() + (more == 0 ? 1 : 0))
            return false;
        for (int k = 1; k <= more; ++k)
            if ((static_cast<unsigned char>(text[i + std::size_t(k)]) & 0xC0) != 0x80)
                return false;
        i += std::size_t(more) + 1;
    }
    return true;
}

// In UTF-8 mode no token may end inside a character of a valid UTF-8 line.
inline std::string CheckUtf8Boundaries(std::string_view line, const LineScan &scan)
{
    for (const Token &t : scan.tokens) {
        const int end = t.pos + t.len;
        if (end < int(line.size()) && (static_cast<unsigned char>(line[std::size_t(end)]) & 0xC0) == 0x80)
            return "token ends inside a UTF-8 character at " + std::to_string(end);
    }
    return {};
}

// Top-to-bottom scan with one object, then every line again alone with a fresh object started
// from the stored state. Returns the first difference, empty when there is none.
inline std::string CheckText(TSynNSISSyn &top, TSynNSISSyn &alone, std::string_view text, bool checkUtf8)
{
    const std::vector<std::string_view> lines = SplitLines(text);
    std::vector<LineScan> scans(lines.size());
    int state = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string err = ScanLine(top, lines[i], int(i), state, scans[i]);
        if (err.empty() && checkUtf8)
            err = CheckUtf8Boundaries(lines[i], scans[i]);
        if (!err.empty())
            return "line " + std::to_string(i + 1) + ": " + err;
        state = scans[i].endState;
    }
    // Alone, in reverse order, so nothing left over from the line above can help.
    LineScan again;
    for (std::size_t k = lines.size(); k-- > 0;) {
        const int start = k > 0 ? scans[k - 1].endState : 0;
        const std::string err = ScanLine(alone, lines[k], int(k), start, again);
        if (!err.empty())
            return "line " + std::to_string(k + 1) + " alone: " + err;
        if (again.tokens != scans[k].tokens || again.endState != scans[k].endState)
            return "line " + std::to_string(k + 1) + ": rescanned alone it gives other tokens";
    }
    return {};
}

// The same text with every line break made CR LF.
inline std::string WithCrLf(std::string_view text)
{
    std::string out;
    for (std::string_view line : SplitLines(text)) {
        out += line;
        out += "\r\n";
    }
    return out;
}

} // namespace ScanCheck
