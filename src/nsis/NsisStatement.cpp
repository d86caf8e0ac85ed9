#include "nsis/NsisStatement.h"

#include <QByteArray>

#include "highlighter/SynHighlighterNSIS.h"

namespace {
bool isQuote(QChar c)
{
    return c == u'"' || c == u'\'' || c == u'`';
}
} // namespace

NsisLineArgs nsisLineArgs(TSynNSISSyn &scanner, QStringView line, int startState)
{
    NsisLineArgs result;
    const QByteArray bytes = line.toUtf8();
    // Byte offsets of the scanner back to UTF-16 columns; only lines beyond ASCII need the table.
    std::vector<int> column;
    if (bytes.size() != line.size()) {
        column.resize(std::size_t(bytes.size()) + 1);
        int col = 0;
        for (qsizetype b = 0; b < bytes.size(); ++b) {
            column[std::size_t(b)] = col;
            const unsigned char c = static_cast<unsigned char>(bytes[b]);
            if ((c & 0xC0) != 0x80) // a lead byte: its character starts here
                col += c >= 0xF0 ? 2 : 1;
            else
                column[std::size_t(b)] = col - 1;
        }
        column.back() = int(line.size());
    }
    auto toColumn = [&](int byte) { return column.empty() ? byte : column[std::size_t(byte)]; };

    scanner.SetUtf8(true);
    scanner.SetLineState(startState);
    bool joined = false; // the last argument may still grow
    bool lastWasComment = false;
    for (scanner.StartLine(std::string_view(bytes.constData(), std::size_t(bytes.size())), 0); !scanner.AtLineEnd();
         scanner.NextToken()) {
        const NsisTokenKind kind = scanner.GetTokenKind();
        if (kind == NsisTokenKind::Space || kind == NsisTokenKind::Comment) {
            joined = false;
            lastWasComment = kind == NsisTokenKind::Comment;
            continue;
        }
        lastWasComment = false;
        const int start = toColumn(scanner.TokenPosition());
        const int end = toColumn(scanner.TokenPosition() + scanner.TokenLength());
        if (joined && !result.args.empty() && result.args.back().end == start) {
            result.args.back().end = end;
        } else {
            result.args.push_back({start, end, {}, false});
        }
        joined = true;
    }
    result.endState = scanner.LineState();

    for (NsisArg &a : result.args)
        a.text = line.mid(a.start, a.end - a.start).toString();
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
        if (t.size() >= 2 && isQuote(t.front()) && t.back() == t.front()) {
            a.text = t.mid(1, t.size() - 2);
            a.quoted = true;
        }
    }
    return result;
}
