/*
 * Turns one script line into the scanner's tokens measured in UTF-16 columns, and builds argument
 * lists and bracket or quote matches on top of them. nsisLineTokens is the base of both others: it
 * feeds the scanner UTF-8 and maps byte offsets back to columns. nsisLineArgs joins touching
 * tokens into arguments, detects a trailing backslash and strips enclosing quotes. nsisMatchAt
 * marks string runs and comment columns, then looks for the partner of the bracket or quote at the
 * caret.
 */
#include "nsis/NsisStatement.h"

#include <QByteArray>

#include <algorithm>

#include "highlighter/SynHighlighterNSIS.h"

namespace {
bool isQuote(QChar c)
{
    return c == u'"' || c == u'\'' || c == u'`';
}
} // namespace

std::vector<NsisToken> nsisLineTokens(TSynNSISSyn &scanner, QStringView line, int startState, int *endState)
{
    const QByteArray bytes = line.toUtf8();
    // Byte offsets of the scanner back to UTF-16 columns; only lines beyond ASCII need the table.
    std::vector<int> column;
    // UTF-8 and UTF-16 lengths match only when every character is ASCII, and then byte offsets
    // already are columns.
    if (bytes.size() != line.size()) {
        column.resize(std::size_t(bytes.size()) + 1);
        int col = 0;
        for (qsizetype b = 0; b < bytes.size(); ++b) {
            const unsigned char c = static_cast<unsigned char>(bytes[b]);
            column[std::size_t(b)] = col;
            // A lead byte of 0xF0 or more starts a character outside the BMP, which takes two
            // UTF-16 units. Example: "é" is bytes C3 A9, so column[0]=0 and column[1]=0 (a
            // continuation byte), and the final entry is 1.
            if ((c & 0xC0) != 0x80) // a lead byte: its character starts here
                col += c >= 0xF0 ? 2 : 1;
        }
        // The entry past the last byte lets a token ending at the line end map to the line length.
        column.back() = int(line.size());
    }
    auto toColumn = [&](int byte) { return column.empty() ? byte : column[std::size_t(byte)]; };

    std::vector<NsisToken> tokens;
    scanner.SetUtf8(true);
    // The scanner may be shared between lines, so its mode and line state are set on every call.
    scanner.SetLineState(startState);
    for (scanner.StartLine(std::string_view(bytes.constData(), std::size_t(bytes.size())), 0); !scanner.AtLineEnd();
         scanner.NextToken())
        tokens.push_back({toColumn(scanner.TokenPosition()), toColumn(scanner.TokenPosition() + scanner.TokenLength()),
                          scanner.GetTokenKind()});
    if (endState)
        *endState = scanner.LineState();
    return tokens;
}

NsisLineArgs nsisLineArgs(TSynNSISSyn &scanner, QStringView line, int startState)
{
    NsisLineArgs result;
    bool joined = false; // the last argument may still grow
    bool lastWasComment = false;
    for (const NsisToken &t : nsisLineTokens(scanner, line, startState, &result.endState)) {
        if (t.kind == NsisTokenKind::Space || t.kind == NsisTokenKind::Comment) {
            joined = false;
            lastWasComment = t.kind == NsisTokenKind::Comment;
            continue;
        }
        lastWasComment = false;
        // Tokens that touch with no blank between become one argument; for example "a"$0 (a string
        // token then a variable) makes one argument. A space or comment resets joined, so the next
        // token starts a new argument.
        if (joined && !result.args.empty() && result.args.back().end == t.start)
            result.args.back().end = t.end;
        else
            result.args.push_back({t.start, t.end, {}, false});
        joined = true;
    }

    for (NsisArg &a : result.args)
        a.text = line.mid(a.start, a.end - a.start).toString();
    // A trailing backslash continues the statement only when it is not inside a comment and the
    // scanner ends the line in state 0, that is, not inside a string or comment carried to the
    // next line. A lone "\" argument is dropped entirely.
    if (!lastWasComment && !result.args.empty() && result.args.back().text.endsWith(u'\\') && result.endState == 0) {
        result.continues = true;
        NsisArg &last = result.args.back();
        last.text.chop(1);
        --last.end;
        if (last.text.isEmpty())
            result.args.pop_back();
    }
    for (NsisArg &a : result.args) {
        const QString &t = a.text;
        // Quotes come off only when both ends hold the same quote character: "abc" gives abc with
        // quoted set, but "a"b keeps its text. This runs after the continuation backslash is
        // chopped.
        if (t.size() >= 2 && isQuote(t.front()) && t.back() == t.front()) {
            a.text = t.mid(1, t.size() - 2);
            a.quoted = true;
        }
    }
    return result;
}

namespace {
int bracketDirection(QChar c, QChar *partner)
{
    switch (c.unicode()) {
    case u'(': *partner = u')'; return 1;
    case u'[': *partner = u']'; return 1;
    case u'{': *partner = u'}'; return 1;
    case u')': *partner = u'('; return -1;
    case u']': *partner = u'['; return -1;
    case u'}': *partner = u'{'; return -1;
    default: return 0;
    }
}

bool inString(NsisTokenKind k)
{
    return k == NsisTokenKind::String || k == NsisTokenKind::Variable;
}
} // namespace

NsisMatch nsisMatchAt(TSynNSISSyn &scanner, QStringView line, int startState, int column)
{
    const std::vector<NsisToken> tokens = nsisLineTokens(scanner, line, startState);
    // Strings: runs of string tokens (with the variables inside them) that start with a quote.
    struct Run {
        int start, end;
    };
    std::vector<Run> strings;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        // A string run begins only at a string token whose first character is a quote.
        if (tokens[i].kind != NsisTokenKind::String || !isQuote(line[tokens[i].start]))
            continue;
        std::size_t j = i;
        const QChar quote = line[tokens[i].start];
        // The run grows over touching string and variable tokens until a later string token ends
        // with the opening quote. Requiring j > i keeps a first token that is just the opening
        // quote from counting as the closing one.
        while (j + 1 < tokens.size() && inString(tokens[j + 1].kind) && tokens[j + 1].start == tokens[j].end
               && !(j > i && tokens[j].kind == NsisTokenKind::String && line[tokens[j].end - 1] == quote))
            ++j;
        strings.push_back({tokens[i].start, tokens[j].end});
        i = j;
    }
    // Per column: the string run it stands in (-1 none), and whether it is in a comment.
    std::vector<int> runOf(std::size_t(line.size()), -1);
    std::vector<bool> comment(std::size_t(line.size()), false);
    for (std::size_t r = 0; r < strings.size(); ++r)
        std::fill(runOf.begin() + strings[r].start, runOf.begin() + strings[r].end, int(r));
    for (const NsisToken &t : tokens)
        if (t.kind == NsisTokenKind::Comment)
            std::fill(comment.begin() + t.start, comment.begin() + t.end, true);
    auto stringAt = [&](int col) -> const Run * {
        const int r = runOf[std::size_t(col)];
        return r < 0 ? nullptr : &strings[std::size_t(r)];
    };
    auto commentAt = [&](int col) { return bool(comment[std::size_t(col)]); };

    // The caret column is tried first and then the one before it, so a caret just after a bracket
    // still finds it.
    for (int at : {column, column - 1}) {
        if (at < 0 || at >= line.size() || commentAt(at))
            continue;
        const QChar c = line[at];
        const Run *run = stringAt(at);
        // A quote matches only at either end of its own run. Its partner is the other end only
        // when the run is closed (at least two columns, same quote at both ends), so an
        // unterminated "abc gives partner -1.
        if (isQuote(c) && run && (at == run->start || at == run->end - 1)) {
            const int other = at == run->start ? run->end - 1 : run->start;
            const bool closed = run->end - run->start >= 2 && line[run->end - 1] == line[run->start];
            return {at, closed ? other : -1};
        }
        QChar partner;
        const int dir = bracketDirection(c, &partner);
        if (dir == 0)
            continue;
        int depth = 0;
        // Columns in comments, or in a different string run than the starting bracket, are
        // skipped; outside strings run is null, so brackets inside strings never pair with
        // brackets outside. Each same bracket deepens the count and each partner lowers it until
        // it reaches zero.
        for (int i = at; i >= 0 && i < line.size(); i += dir) {
            if (commentAt(i) || stringAt(i) != run)
                continue;
            if (line[i] == c)
                ++depth;
            else if (line[i] == partner && --depth == 0)
                return {at, i};
        }
        // The first bracket found ends the search even without a partner; the other column is then
        // not tried.
        return {at, -1};
    }
    // Neither column holds a bracket or quote outside a comment.
    return {};
}
