/*
 * Keeps a record per line of an NSIS script (scanner states, at most one symbol, one block
 * keyword, an include dir) and builds the outline from those records. setText reads the whole
 * text; replaceLines rereads edited lines and then following lines until the carried scanner state
 * matches what was stored. Symbols, blocks, the block of each keyword line and fold levels are
 * rebuilt lazily by assemble(), which each query calls and which runs only after the records
 * changed. A stored line state is the scanner's state in the low byte plus 0x100 when the line
 * continues with a backslash.
 */
#include "nsis/NsisSymbols.h"

#include <algorithm>
#include <optional>

#include "highlighter/SynHighlighterNSIS.h"
#include "nsis/NsisStatement.h"

// What one line holds for the structure: at most one symbol, one block keyword, one folder.
struct NsisSymbolReader::Line {
    // The stored state the line was read from, including the 0x100 continuation flag.
    int startState = 0;
    int endState = 0;
    bool continues = false;
    std::optional<NsisSymbol> symbol; // place.line is filled in when assembled
    NsisBlockRole role = NsisBlockRole::None;
    NsisBlockKind blockKind = NsisBlockKind::Section;
    // Columns of the first argument when it is a block word; its line is set when asked for.
    NsisRange keyword;
    // Set by !addincludedir, and kept per line rather than as a symbol.
    QString includeDir;
};

namespace {
struct Keyword {
    const char16_t *word;
    NsisBlockKind kind;
    NsisBlockRole role;
};

// Words that open, continue or close blocks; NSIS reads them without regard to case.
constexpr Keyword BlockWords[] = {
    {u"Section", NsisBlockKind::Section, NsisBlockRole::Open},
    {u"SectionEnd", NsisBlockKind::Section, NsisBlockRole::Close},
    {u"SectionGroup", NsisBlockKind::SectionGroup, NsisBlockRole::Open},
    {u"SubSection", NsisBlockKind::SectionGroup, NsisBlockRole::Open},
    {u"SectionGroupEnd", NsisBlockKind::SectionGroup, NsisBlockRole::Close},
    {u"SubSectionEnd", NsisBlockKind::SectionGroup, NsisBlockRole::Close},
    {u"Function", NsisBlockKind::Function, NsisBlockRole::Open},
    {u"FunctionEnd", NsisBlockKind::Function, NsisBlockRole::Close},
    {u"PageEx", NsisBlockKind::PageEx, NsisBlockRole::Open},
    {u"PageExEnd", NsisBlockKind::PageEx, NsisBlockRole::Close},
    {u"!macro", NsisBlockKind::Macro, NsisBlockRole::Open},
    {u"!macroend", NsisBlockKind::Macro, NsisBlockRole::Close},
    {u"!if", NsisBlockKind::If, NsisBlockRole::Open},
    {u"!ifdef", NsisBlockKind::If, NsisBlockRole::Open},
    {u"!ifndef", NsisBlockKind::If, NsisBlockRole::Open},
    {u"!ifmacrodef", NsisBlockKind::If, NsisBlockRole::Open},
    {u"!ifmacrondef", NsisBlockKind::If, NsisBlockRole::Open},
    {u"!else", NsisBlockKind::If, NsisBlockRole::Middle},
    {u"!endif", NsisBlockKind::If, NsisBlockRole::Close},
    // Memento.nsh's sections, which remember their choice
    {u"${MementoSection}", NsisBlockKind::Section, NsisBlockRole::Open},
    {u"${MementoUnselectedSection}", NsisBlockKind::Section, NsisBlockRole::Open},
    {u"${MementoSectionEnd}", NsisBlockKind::Section, NsisBlockRole::Close},
    // LogicLib's statements
    {u"${If}", NsisBlockKind::Logic, NsisBlockRole::Open},
    {u"${IfNot}", NsisBlockKind::Logic, NsisBlockRole::Open},
    {u"${Unless}", NsisBlockKind::Logic, NsisBlockRole::Open},
    {u"${Do}", NsisBlockKind::Logic, NsisBlockRole::Open},
    {u"${DoWhile}", NsisBlockKind::Logic, NsisBlockRole::Open},
    {u"${DoUntil}", NsisBlockKind::Logic, NsisBlockRole::Open},
    {u"${While}", NsisBlockKind::Logic, NsisBlockRole::Open},
    {u"${For}", NsisBlockKind::Logic, NsisBlockRole::Open},
    {u"${ForEach}", NsisBlockKind::Logic, NsisBlockRole::Open},
    {u"${Switch}", NsisBlockKind::Logic, NsisBlockRole::Open},
    {u"${Select}", NsisBlockKind::Logic, NsisBlockRole::Open},
    {u"${Else}", NsisBlockKind::Logic, NsisBlockRole::Middle},
    {u"${ElseIf}", NsisBlockKind::Logic, NsisBlockRole::Middle},
    {u"${ElseIfNot}", NsisBlockKind::Logic, NsisBlockRole::Middle},
    {u"${ElseUnless}", NsisBlockKind::Logic, NsisBlockRole::Middle},
    {u"${Case}", NsisBlockKind::Logic, NsisBlockRole::Middle},
    {u"${Case2}", NsisBlockKind::Logic, NsisBlockRole::Middle},
    {u"${Case3}", NsisBlockKind::Logic, NsisBlockRole::Middle},
    {u"${Case4}", NsisBlockKind::Logic, NsisBlockRole::Middle},
    {u"${Case5}", NsisBlockKind::Logic, NsisBlockRole::Middle},
    {u"${CaseElse}", NsisBlockKind::Logic, NsisBlockRole::Middle},
    {u"${Default}", NsisBlockKind::Logic, NsisBlockRole::Middle},
    {u"${EndIf}", NsisBlockKind::Logic, NsisBlockRole::Close},
    {u"${EndUnless}", NsisBlockKind::Logic, NsisBlockRole::Close},
    {u"${Loop}", NsisBlockKind::Logic, NsisBlockRole::Close},
    {u"${LoopWhile}", NsisBlockKind::Logic, NsisBlockRole::Close},
    {u"${LoopUntil}", NsisBlockKind::Logic, NsisBlockRole::Close},
    {u"${EndWhile}", NsisBlockKind::Logic, NsisBlockRole::Close},
    {u"${Next}", NsisBlockKind::Logic, NsisBlockRole::Close},
    {u"${EndSwitch}", NsisBlockKind::Logic, NsisBlockRole::Close},
    {u"${EndSelect}", NsisBlockKind::Logic, NsisBlockRole::Close},
};

const Keyword *blockWord(const QString &word)
{
    // Every block word starts with one of these: most lines are ruled out at once.
    const char16_t c = word.isEmpty() ? u' ' : char16_t(word.front().toLower().unicode());
    // An empty word maps to a space and fails here as well.
    if (c != u's' && c != u'f' && c != u'p' && c != u'!' && c != u'$')
        return nullptr;
    for (const Keyword &k : BlockWords)
        if (word.compare(QStringView(k.word), Qt::CaseInsensitive) == 0)
            return &k;
    return nullptr;
}

bool is(const QString &word, const char16_t *name)
{
    return word.compare(QStringView(name), Qt::CaseInsensitive) == 0;
}

bool isSwitch(const NsisArg &a)
{
    // A quoted "/o" is a plain argument, not a switch.
    return !a.quoted && a.text.startsWith(u'/');
}

// The first argument from `from` on that is no /switch, or -1.
int firstPlain(const std::vector<NsisArg> &args, int from)
{
    for (int i = from; i < int(args.size()); ++i)
        if (!isSwitch(args[std::size_t(i)]))
            return i;
    return -1;
}

bool hasSwitch(const std::vector<NsisArg> &args, const char16_t *name)
{
    for (const NsisArg &a : args)
        if (isSwitch(a) && is(a.text, name))
            return true;
    return false;
}

// A section name's marks: "-" hidden and "!" bold before or after an "un." prefix.
std::uint8_t sectionFlags(QStringView name)
{
    std::uint8_t flags = 0;
    for (;;) {
        // Marks may repeat and mix in any order: "-un.!Foo" gives Hidden, Uninstall and Bold.
        if (name.startsWith(u'-')) {
            flags |= SymbolHidden;
            name = name.mid(1);
        } else if (name.startsWith(u'!')) {
            flags |= SymbolBold;
            name = name.mid(1);
        } else if (name.startsWith(u"un.", Qt::CaseInsensitive)) {
            flags |= SymbolUninstall;
            name = name.mid(3);
        } else {
            break;
        }
    }
    // What is left after the marks may still make an uninstall section, so "!Uninstall" gives Bold
    // and Uninstall.
    if (name.compare(u"Uninstall", Qt::CaseInsensitive) == 0)
        flags |= SymbolUninstall;
    return flags;
}

bool isLabel(const NsisArg &a)
{
    // Accepts "done:" but not "$0:", "1:", a quoted word, a lone ":" or anything holding "::".
    if (a.quoted || a.text.size() < 2 || !a.text.endsWith(u':'))
        return false;
    const QChar c = a.text.front();
    if (c == u'!' || c == u'$' || c == u'/' || c == u'-' || c == u'+' || c == u':' || c.isDigit())
        return false;
    return !a.text.contains(u"::");
}

NsisRange rangeOf(const NsisArg &a)
{
    return {0, a.start, a.end};
}
} // namespace

NsisSymbolReader::NsisSymbolReader(std::shared_ptr<const NsisKeywordTable> keywords)
    : m_scanner(std::make_unique<TSynNSISSyn>(keywords ? std::move(keywords) : NsisKeywordTable::Builtin()))
{
    // Even an empty document has one line record.
    m_lines.resize(1);
}

NsisSymbolReader::~NsisSymbolReader() = default;

int NsisSymbolReader::lineCount() const
{
    return int(m_lines.size());
}

int NsisSymbolReader::startState(int line) const
{
    return line >= 0 && line < lineCount() ? m_lines[std::size_t(line)].startState : 0;
}

NsisSymbolReader::Line NsisSymbolReader::readLine(QStringView text, int startState)
{
    // Every read is counted, so replaceLines can report how many lines it read.
    ++m_linesRead;
    Line line;
    line.startState = startState;
    // The stored state is the scanner's plus 0x100 for a line that goes on in the next one.
    const NsisLineArgs scanned = nsisLineArgs(*m_scanner, text, startState & 0xff);
    line.endState = scanned.endState | (scanned.continues ? 0x100 : 0);
    line.continues = scanned.continues;
    const std::vector<NsisArg> &args = scanned.args;
    // A line inside a string or comment carried over from the line before, or continuing its
    // statement, states nothing of its own.
    if (args.empty() || startState != 0)
        return line;
    const NsisArg &first = args.front();
    if (first.quoted)
        return line;
    // The block role is kept apart from the symbol: SectionEnd gets role Close and no symbol.
    if (const Keyword *k = blockWord(first.text)) {
        line.role = k->role;
        line.blockKind = k->kind;
        line.keyword = rangeOf(first);
    }
    // With nameArg -1 the symbol has no name and sits on the keyword. The pointer returned points
    // into line.symbol and stays valid only while line is not moved.
    auto symbol = [&](NsisSymbolKind kind, int nameArg, std::uint8_t flags = 0) {
        NsisSymbol s;
        s.kind = kind;
        s.flags = flags;
        if (nameArg >= 0) {
            s.name = args[std::size_t(nameArg)].text;
            s.place = rangeOf(args[std::size_t(nameArg)]);
        } else {
            s.place = rangeOf(first);
        }
        line.symbol = std::move(s);
        return &*line.symbol;
    };
    const QString &w = first.text;
    const bool memento = is(w, u"${MementoSection}") || is(w, u"${MementoUnselectedSection}");
    if (is(w, u"Section") || is(w, u"SectionGroup") || is(w, u"SubSection") || memento) {
        // SectionGroup and SubSection make groups; both Memento words make plain sections.
        const bool group = !is(w, u"Section") && !memento;
        const int name = firstPlain(args, 1);
        // A section with no plain argument, or with an empty name such as Section "", is hidden.
        std::uint8_t flags = name >= 0 ? sectionFlags(args[std::size_t(name)].text) : std::uint8_t(SymbolHidden);
        if (name >= 0 && args[std::size_t(name)].text.isEmpty())
            flags |= SymbolHidden;
        if (hasSwitch(args, u"/o") || is(w, u"${MementoUnselectedSection}"))
            flags |= SymbolOptional;
        if (hasSwitch(args, u"/e"))
            flags |= SymbolExpanded;
        NsisSymbol *s = symbol(group ? NsisSymbolKind::SectionGroup : NsisSymbolKind::Section, name, flags);
        // The argument after the name becomes the detail: Section "Core" SecCore gives detail
        // SecCore.
        if (name >= 0 && name + 1 < int(args.size()))
            s->detail = args[std::size_t(name) + 1].text;
    } else if (is(w, u"Function") || is(w, u"PageEx")) {
        const bool function = is(w, u"Function");
        const int name = firstPlain(args, 1);
        std::uint8_t flags = 0;
        if (name >= 0) {
            QStringView n = args[std::size_t(name)].text;
            // The un. prefix is stripped before the dot test, so ".onInit" is a callback and
            // "un.Helper" is an uninstall function.
            if (n.startsWith(u"un.", Qt::CaseInsensitive)) {
                flags |= SymbolUninstall;
                n = n.mid(3);
            }
            if (function && n.startsWith(u'.'))
                flags |= SymbolCallback;
        }
        symbol(function ? NsisSymbolKind::Function : NsisSymbolKind::PageEx, name, flags);
    } else if (is(w, u"!macro")) {
        const int name = firstPlain(args, 1);
        if (name >= 0) {
            NsisSymbol *s = symbol(NsisSymbolKind::Macro, name);
            QStringList params;
            // Every argument after the name, switches included, is joined with single spaces, with
            // quotes already stripped.
            for (std::size_t i = std::size_t(name) + 1; i < args.size(); ++i)
                params << args[i].text;
            s->detail = params.join(u' ');
        }
    } else if (is(w, u"!define")) {
        const int name = firstPlain(args, 1);
        if (name >= 0) {
            NsisSymbol *s = symbol(NsisSymbolKind::Define, name);
            QStringList value;
            for (std::size_t i = std::size_t(name) + 1; i < args.size(); ++i)
                value << args[i].text;
            // For !define VER "1.0" the detail is 1.0.
            s->detail = value.join(u' ');
        }
    } else if (is(w, u"Var")) {
        const int name = firstPlain(args, 1);
        if (name >= 0)
            symbol(NsisSymbolKind::Variable, name, hasSwitch(args, u"/GLOBAL") ? SymbolGlobal : 0);
    } else if (is(w, u"!include")) {
        const int name = firstPlain(args, 1);
        if (name >= 0)
            symbol(NsisSymbolKind::Include, name);
    } else if (is(w, u"!addincludedir")) {
        const int name = firstPlain(args, 1);
        if (name >= 0)
            line.includeDir = args[std::size_t(name)].text;
    } else if (isLabel(first)) {
        // The colon is dropped from both name and place: "done:" at columns 0 to 5 becomes "done"
        // at 0 to 4.
        NsisSymbol *s = symbol(NsisSymbolKind::Label, 0);
        s->name.chop(1);
        --s->place.end;
    }
    return line;
}

void NsisSymbolReader::setText(QStringView text)
{
    m_lines.clear();
    int state = 0;
    qsizetype start = 0;
    for (;;) {
        qsizetype end = start;
        // A line ends at \n or \r. Text ending in a line break gets a last empty line, and empty
        // text gives one empty line.
        while (end < text.size() && text[end] != u'\n' && text[end] != u'\r')
            ++end;
        Line line = readLine(text.mid(start, end - start), state);
        state = line.endState;
        m_lines.push_back(std::move(line));
        if (end >= text.size())
            break;
        // A \r\n pair counts as one line break.
        start = end + (text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n' ? 2 : 1);
    }
    m_dirty = true;
}

int NsisSymbolReader::replaceLines(int first, int removed, int added, const LineText &lineText)
{
    // Out-of-range arguments are clamped. lineText is asked for lines by their numbers after the
    // edit (first + i).
    first = std::clamp(first, 0, lineCount());
    removed = std::clamp(removed, 0, lineCount() - first);
    added = std::max(added, 0);
    m_lines.erase(m_lines.begin() + first, m_lines.begin() + first + removed);
    // New lines carry on from the state left by the line before the edit.
    int state = first > 0 ? m_lines[std::size_t(first) - 1].endState : 0;
    const long long before = m_linesRead;
    std::vector<Line> fresh;
    fresh.reserve(std::size_t(added));
    for (int i = 0; i < added; ++i) {
        fresh.push_back(readLine(lineText(first + i), state));
        state = fresh.back().endState;
    }
    m_lines.insert(m_lines.begin() + first, std::make_move_iterator(fresh.begin()),
                   std::make_move_iterator(fresh.end()));
    // Following lines are read again while the state they start from has changed.
    for (int n = first + added; n < lineCount() && m_lines[std::size_t(n)].startState != state; ++n) {
        m_lines[std::size_t(n)] = readLine(lineText(n), state);
        state = m_lines[std::size_t(n)].endState;
    }
    // Removing every line still leaves one empty record.
    if (m_lines.empty())
        m_lines.resize(1);
    m_dirty = true;
    // The count covers the new lines plus every line reread after them.
    return int(m_linesRead - before);
}

QStringList NsisSymbolReader::includeDirs() const
{
    QStringList dirs;
    // Directories come in line order, one for each !addincludedir line that named one.
    for (const Line &l : m_lines)
        if (!l.includeDir.isEmpty())
            dirs << l.includeDir;
    return dirs;
}

const std::vector<NsisSymbol> &NsisSymbolReader::symbols() const
{
    // The reference stays valid until the next change makes assemble() rebuild the vector.
    assemble();
    return m_symbols;
}

const std::vector<NsisBlock> &NsisSymbolReader::blocks() const
{
    assemble();
    return m_blocks;
}

void NsisSymbolReader::assemble() const
{
    if (!m_dirty)
        return;
    m_dirty = false;
    m_symbols.clear();
    m_blocks.clear();
    const int count = lineCount();
    // For an opening line this holds its new block, for a middle or closing line the block it
    // matched, and -1 otherwise.
    m_blockOfLine.assign(std::size_t(count), -1);
    // Low 15 bits hold the depth, and bit 15 marks a header line.
    m_fold.assign(std::size_t(count), 0);

    // Preprocessor blocks (!if, !macro) and code blocks cross each other in real scripts (a
    // Section opened in both branches of an !ifdef), so each family keeps its own stack.
    std::vector<int> code, pre;
    auto stackOf = [&](NsisBlockKind k) -> std::vector<int> & {
        return k == NsisBlockKind::If || k == NsisBlockKind::Macro ? pre : code;
    };
    // Block indices grow with start line, so the larger of the two stack tops is the most recently
    // opened block, which becomes the parent.
    auto innermost = [&]() {
        const int a = code.empty() ? -1 : code.back();
        const int b = pre.empty() ? -1 : pre.back();
        return std::max(a, b);
    };
    for (int n = 0; n < count; ++n) {
        const Line &l = m_lines[std::size_t(n)];
        if (l.symbol) {
            m_symbols.push_back(*l.symbol);
            m_symbols.back().place.line = n;
        }
        // Depth counts the blocks open before this line in both families; a closing line still
        // counts its own block, because it is popped later.
        int depth = int(code.size() + pre.size());
        bool header = false;
        if (l.role != NsisBlockRole::None) {
            std::vector<int> &stack = stackOf(l.blockKind);
            // Finds the innermost open block of the same kind in this family: in Section, ${If},
            // SectionEnd, the SectionEnd finds the Section beneath the ${If}.
            auto open = std::find_if(stack.rbegin(), stack.rend(),
                                     [&](int b) { return m_blocks[std::size_t(b)].kind == l.blockKind; });
            if (l.role == NsisBlockRole::Open) {
                NsisBlock b;
                b.kind = l.blockKind;
                b.startLine = n;
                // An open block runs to the last line until its closing line is found.
                b.endLine = count - 1;
                b.parent = innermost();
                stack.push_back(int(m_blocks.size()));
                m_blockOfLine[std::size_t(n)] = int(m_blocks.size());
                m_blocks.push_back(std::move(b));
                header = true;
            } else if (open != stack.rend()) {
                const int b = *open;
                m_blockOfLine[std::size_t(n)] = b;
                if (l.role == NsisBlockRole::Middle) {
                    m_blocks[std::size_t(b)].middleLines.push_back(n);
                    header = true;
                    // A middle line such as !else is a header one level out, like its opening
                    // line.
                    depth = std::max(0, depth - 1);
                } else {
                    // Blocks left open inside end before this line.
                    while (stack.back() != b) {
                        // The ended block stops on the line before, but never before its own
                        // start.
                        m_blocks[std::size_t(stack.back())].endLine =
                            std::max(n - 1, m_blocks[std::size_t(stack.back())].startLine);
                        stack.pop_back();
                    }
                    m_blocks[std::size_t(b)].endLine = n;
                    m_blocks[std::size_t(b)].closed = true;
                    stack.pop_back();
                    // A macro may open a Function for another macro to close: what it left
                    // open ends with it.
                    if (l.blockKind == NsisBlockKind::Macro)
                        while (!code.empty() && code.back() > b) {
                            NsisBlock &inner = m_blocks[std::size_t(code.back())];
                            inner.endLine = std::max(n - 1, inner.startLine);
                            code.pop_back();
                        }
                }
            }
        }
        // Depths above 0x7fff are clipped so they cannot reach the header bit.
        m_fold[std::size_t(n)] = std::uint16_t(std::min(depth, 0x7fff) | (header ? 0x8000 : 0));
    }
}

NsisBlockRole NsisSymbolReader::blockRole(int line) const
{
    // Reads the line record directly, so it needs no assemble().
    return line >= 0 && line < lineCount() ? m_lines[std::size_t(line)].role : NsisBlockRole::None;
}

int NsisSymbolReader::blockAtKeyword(int line, NsisRange *keyword) const
{
    assemble();
    if (line < 0 || line >= lineCount())
        return -1;
    const int b = m_blockOfLine[std::size_t(line)];
    // keyword is written only when the line belongs to a block, and its line is set to this line.
    if (b >= 0 && keyword) {
        *keyword = m_lines[std::size_t(line)].keyword;
        keyword->line = line;
    }
    return b;
}

std::vector<NsisRange> NsisSymbolReader::blockKeywords(int block) const
{
    assemble();
    std::vector<NsisRange> result;
    if (block < 0 || block >= int(m_blocks.size()))
        return result;
    const NsisBlock &b = m_blocks[std::size_t(block)];
    auto add = [&](int n) {
        NsisRange r = m_lines[std::size_t(n)].keyword;
        r.line = n;
        result.push_back(r);
    };
    add(b.startLine);
    for (int m : b.middleLines)
        add(m);
    // An unclosed block's endLine is not a keyword line, so it is left out.
    if (b.closed)
        add(b.endLine);
    return result;
}

int NsisSymbolReader::enclosingBlock(int line, std::initializer_list<NsisBlockKind> kinds) const
{
    assemble();
    int found = -1;
    for (int i = 0; i < int(m_blocks.size()); ++i) {
        const NsisBlock &b = m_blocks[std::size_t(i)];
        // Blocks are stored in order of start line, so the scan can stop at the first block
        // starting after line; the match kept is the latest-starting block of a listed kind that
        // covers line.
        if (b.startLine > line)
            break;
        if (b.endLine >= line && std::find(kinds.begin(), kinds.end(), b.kind) != kinds.end())
            found = i;
    }
    return found;
}

int NsisSymbolReader::foldDepth(int line) const
{
    assemble();
    // Only the low 15 bits are returned, without the header bit.
    return line >= 0 && line < lineCount() ? m_fold[std::size_t(line)] & 0x7fff : 0;
}

bool NsisSymbolReader::isFoldHeader(int line) const
{
    assemble();
    return line >= 0 && line < lineCount() && (m_fold[std::size_t(line)] & 0x8000);
}
