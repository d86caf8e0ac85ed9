#pragma once
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "highlighter/NsisKeywords.h"

class TSynNSISSyn;

enum class NsisSymbolKind : std::uint8_t {
    Section,
    SectionGroup,
    Function,
    PageEx,
    Macro,
    Define,
    Variable,
    Label,
    Include
};

// Marks of a symbol's name: what the outline shows beside it.
enum NsisSymbolFlag : std::uint8_t {
    SymbolHidden = 1,    // section "-name" or without a name
    SymbolBold = 2,      // section "!name"
    SymbolOptional = 4,  // Section /o
    SymbolUninstall = 8, // un. sections, functions and pages, the "Uninstall" section
    SymbolCallback = 16, // .onInit, un.onGUIEnd
    SymbolGlobal = 32,   // Var /GLOBAL
    SymbolExpanded = 64, // SectionGroup /e
};

// A place in the text: line and column from 0, columns in UTF-16 code units.
struct NsisRange {
    int line = -1;
    int start = 0;
    int end = 0;
    bool isValid() const { return line >= 0; }
    friend bool operator==(const NsisRange &, const NsisRange &) = default;
};

struct NsisSymbol {
    NsisSymbolKind kind = NsisSymbolKind::Label;
    QString name;    // as written, quotes taken off; a label without its ':'
    QString detail;  // a section's index name, a define's value, a macro's parameters
    NsisRange place; // the name (the keyword for a section without a name)
    std::uint8_t flags = 0;
};

enum class NsisBlockKind : std::uint8_t { Section, SectionGroup, Function, PageEx, Macro, If, Logic };

// A block from its opening line to its closing one. Blocks that never close end before the line
// that closed an outer block, or at the last line.
struct NsisBlock {
    NsisBlockKind kind = NsisBlockKind::Section;
    int startLine = 0;
    int endLine = 0;
    bool closed = false;
    std::vector<int> middleLines; // !else, ${Else}, ${Case}...
    int parent = -1;              // index into blocks(), -1 at the top
};

// What a line does to the block structure.
enum class NsisBlockRole : std::uint8_t { None, Open, Middle, Close };

// The symbols and blocks of one script, read line by line over the scanner's tokens. Each line
// keeps what it found and the scanner state it started from, so a change re-reads the changed
// lines and then only the following lines whose start state changed (a string or comment opened
// or closed); symbols and blocks are put together from the stored lines when next asked for.
class NsisSymbolReader
{
public:
    using LineText = std::function<QString(int line)>;

    // keywords null: the built-in lists.
    explicit NsisSymbolReader(std::shared_ptr<const NsisKeywordTable> keywords = {});
    ~NsisSymbolReader();
    NsisSymbolReader(const NsisSymbolReader &) = delete;
    NsisSymbolReader &operator=(const NsisSymbolReader &) = delete;

    // Reads the whole text (LF, CR LF or CR line breaks).
    void setText(QStringView text);
    // Lines first..first+removed-1 were replaced by `added` lines; lineText(n) gives line n of the
    // text as it is now. Returns how many lines were read.
    int replaceLines(int first, int removed, int added, const LineText &lineText);

    int lineCount() const;
    long long linesRead() const { return m_linesRead; }
    // The state line starts from (0 past the end): the scanner's line state, plus 0x100 when the
    // line before ended with a backslash.
    int startState(int line) const;

    // In file order.
    const std::vector<NsisSymbol> &symbols() const;
    // In order of their opening lines.
    const std::vector<NsisBlock> &blocks() const;
    // !addincludedir folders, as written, in file order.
    QStringList includeDirs() const;

    // What the keyword that starts line does to the blocks (None for no block keyword).
    NsisBlockRole blockRole(int line) const;
    // The block opened, continued or closed by a keyword on line, or -1; the keyword in *keyword.
    int blockAtKeyword(int line, NsisRange *keyword = nullptr) const;
    // The keywords of every line of that block (opening, middles, closing), in line order.
    std::vector<NsisRange> blockKeywords(int block) const;
    // The innermost block of one of the kinds holding line, or -1.
    int enclosingBlock(int line, std::initializer_list<NsisBlockKind> kinds) const;

    // Fold depth of a line (blocks open over it) and whether a fold starts there; a middle line
    // (!else) starts one at its block's own depth.
    int foldDepth(int line) const;
    bool isFoldHeader(int line) const;

private:
    struct Line;
    Line readLine(QStringView text, int startState);
    void assemble() const;

    std::unique_ptr<TSynNSISSyn> m_scanner;
    std::vector<Line> m_lines;
    long long m_linesRead = 0;

    mutable bool m_dirty = true;
    mutable std::vector<NsisSymbol> m_symbols;
    mutable std::vector<NsisBlock> m_blocks;
    mutable std::vector<std::int32_t> m_blockOfLine; // block whose keyword the line holds, or -1
    mutable std::vector<std::uint16_t> m_fold;       // depth, high bit: header
};
