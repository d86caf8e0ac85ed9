#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "highlighter/NsisKeywords.h"

// A colour of a display attribute: none (the editor's own text or paper colour), the
// system window-text colour, or a fixed RGB value. The Qt layer turns these into QColors.
struct SynColor {
    enum Kind : std::uint8_t { None, WindowText, Rgb };
    Kind kind = None;
    std::uint8_t r = 0, g = 0, b = 0;

    static constexpr SynColor rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return {Rgb, r, g, b}; }
    static constexpr SynColor windowText() { return {WindowText, 0, 0, 0}; }
    friend bool operator==(const SynColor &, const SynColor &) = default;
};

enum SynFontStyle : std::uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

// One display attribute: name, colours, font style, their defaults and a change report.
class TSynHighlighterAttributes
{
public:
    explicit TSynHighlighterAttributes(std::string name)
        : m_name(std::move(name))
    {}

    const std::string &Name() const { return m_name; }
    SynColor Foreground() const { return m_foreground; }
    SynColor Background() const { return m_background; }
    std::uint8_t Style() const { return m_style; }
    void SetForeground(SynColor c);
    void SetBackground(SynColor c);
    void SetStyle(std::uint8_t style);

    SynColor DefaultForeground() const { return m_defForeground; }
    SynColor DefaultBackground() const { return m_defBackground; }
    std::uint8_t DefaultStyle() const { return m_defStyle; }
    void InternalSaveDefaultValues();

    // Name, colours and style; one change report when anything differed.
    void Assign(const TSynHighlighterAttributes &source);
    void SetOnChange(std::function<void(TSynHighlighterAttributes *)> handler) { m_onChange = std::move(handler); }

private:
    void Changed();

    std::string m_name;
    SynColor m_foreground, m_background;
    std::uint8_t m_style = 0;
    SynColor m_defForeground, m_defBackground;
    std::uint8_t m_defStyle = 0;
    std::function<void(TSynHighlighterAttributes *)> m_onChange;
};

// The NSIS highlighter: line scanner, keyword table, the twelve display attributes and the
// properties an editor asks for. Display-free; the QScintilla adapter is NsisLexer.
//
// Lines are scanned as bytes in place. With Utf8 on (the default) a multi-byte UTF-8 character
// counts as one character; otherwise every byte is one (Latin-1). Token positions and lengths
// are byte offsets. Nothing beyond the line's length is read, and a NUL inside it is ordinary.
class TSynNSISSyn
{
public:
    // Returns the list text for a section of NSIS.syn, or the built-in text when the file gives
    // nothing for it.
    using KeywordListLoader = NsisKeywordTable::ListLoader;
    using ChangeListener = std::function<void(const void *source)>;

    // Scans with a keyword table made elsewhere and shared (see NsisKeywordTable::Load).
    explicit TSynNSISSyn(std::shared_ptr<const NsisKeywordTable> keywords);
    // Loads the keyword lists from an NSIS.syn file (built-in lists where it gives nothing).
    // Throws NsisDuplicateKeyword.
    explicit TSynNSISSyn(const std::string &keywordFile);
    // Without a loader: the built-in lists.
    explicit TSynNSISSyn(const KeywordListLoader &loader = {});
    ~TSynNSISSyn();
    TSynNSISSyn(const TSynNSISSyn &) = delete;
    TSynNSISSyn &operator=(const TSynNSISSyn &) = delete;

    // --- scanning
    void StartLine(std::string_view text, int lineIndex);
    void NextToken();
    bool AtLineEnd() const { return m_tokenKind == NsisTokenKind::Null; }
    std::string_view TokenText() const
    {
        return {reinterpret_cast<const char *>(m_line) + m_tokenStart, std::size_t(m_pos - m_tokenStart)};
    }
    int TokenPosition() const { return m_tokenStart; }
    int TokenLength() const { return m_pos - m_tokenStart; }
    int TokenKind() const { return int(m_tokenKind); }
    NsisTokenKind GetTokenKind() const { return m_tokenKind; }
    TSynHighlighterAttributes *TokenAttribute() const { return AttributeForKind(m_tokenKind); }
    TSynHighlighterAttributes *AttributeForKind(NsisTokenKind kind) const;

    // The range alone (0..3 after a line). SetRangeState keeps one byte; other values scan as
    // Normal. The range carries no quote character, so a string continued this way closes at ".
    int RangeState() const { return m_range; }
    void SetRangeState(int value);
    void ClearRangeState() { SetRangeState(0); }

    // What an editor stores per line: the range plus, while in a string, its quote character.
    // 0..3 as RangeState; 5 and 9 are InString opened by ' and `. Other values scan as Normal.
    int LineState() const;
    void SetLineState(int state);

    bool Utf8() const { return m_utf8; }
    void SetUtf8(bool utf8) { m_utf8 = utf8; }

    // --- properties
    TSynHighlighterAttributes *CommentAttri() const { return m_attrs[0].get(); }
    TSynHighlighterAttributes *FunctionAttri() const { return m_attrs[1].get(); }
    TSynHighlighterAttributes *DirectiveAttri() const { return m_attrs[2].get(); }
    TSynHighlighterAttributes *VariableAttri() const { return m_attrs[3].get(); }
    TSynHighlighterAttributes *IdentifierAttri() const { return m_attrs[4].get(); }
    TSynHighlighterAttributes *KeyAttri() const { return m_attrs[5].get(); }
    TSynHighlighterAttributes *NumberAttri() const { return m_attrs[6].get(); }
    TSynHighlighterAttributes *SpaceAttri() const { return m_attrs[7].get(); }
    TSynHighlighterAttributes *StringAttri() const { return m_attrs[8].get(); }
    TSynHighlighterAttributes *ParameterAttri() const { return m_attrs[9].get(); }
    TSynHighlighterAttributes *PluginCallAttri() const { return m_attrs[10].get(); }
    TSynHighlighterAttributes *CallbackFunctionAttri() const { return m_attrs[11].get(); }

    // Sorted by name without regard to case.
    const std::vector<TSynHighlighterAttributes *> &Attributes() const { return m_sortedAttrs; }
    TSynHighlighterAttributes *Attribute(std::string_view name) const;
    // Roles: 0 comment, 1 identifier, 2 keyword, 3 string, 4 white space; others none.
    TSynHighlighterAttributes *DefaultAttribute(int role) const;

    bool HighlightVarsInsideStrings() const { return m_varsInStrings; }
    void SetHighlightVarsInsideStrings(bool value);
    const std::string &DefaultFilter() const { return m_defaultFilter; }
    void SetDefaultFilter(std::string filter) { m_defaultFilter = std::move(filter); }
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    static std::string LanguageName() { return "NSIS Script"; }
    std::string SampleSource() const { return {}; }

    static bool IsIdentChar(unsigned char c) { return NsisChars::IdentifierChars[c]; }
    // Every character of IdentifierChars, in code order.
    static std::string IdentifierChars();
    const std::string &WordBreakCharacters() const { return m_wordBreakChars; }
    void SetWordBreakCharacters(std::string chars) { m_wordBreakChars = std::move(chars); }
    // Identifier characters that are no word-break characters: what an editor takes as a word.
    std::string WordCharacters() const;

    const NsisKeywordTable &Keywords() const { return *m_kw; }
    const std::shared_ptr<const NsisKeywordTable> &KeywordTable() const { return m_keywords; }

    // --- change reports (source: an attribute or this highlighter)
    int AddChangeListener(ChangeListener listener);
    void RemoveChangeListener(int id);
    // While loading, reports are dropped; EndLoading sends one report without a source.
    void BeginLoading() { m_loading = true; }
    void EndLoading();

    // Copies another highlighter's settings into this one (attributes by name, word breaks,
    // filter, enabled flag, HighlightVarsInsideStrings), with change reports.
    void Assign(const TSynNSISSyn &source);

private:
    using ScanProc = void (TSynNSISSyn::*)();

    void Init(std::shared_ptr<const NsisKeywordTable> keywords);
    void NotifyChange(const void *source);

    bool LineNotBlank();
    bool OnlyIndentBefore(int pos);
    bool IsLineEnd(int pos) const { return pos >= m_len || m_line[pos] == '\n' || m_line[pos] == '\r'; }

    void ScanEndOfLine();
    void ScanBlanks();
    void ScanOther();
    void ScanIdentifier();
    void ScanSlash();
    void ScanBlockComment();
    void ScanCommentStart();
    void ScanLineComment();
    void ScanNumber();
    void ScanStringStart();
    void ScanString();
    void ScanVariable();

    // scanner state
    const unsigned char *m_line = nullptr;
    int m_len = 0;
    int m_lineIndex = 0;
    int m_pos = 0;
    int m_tokenStart = 0;
    NsisTokenKind m_tokenKind = NsisTokenKind::Null;
    std::uint8_t m_range = 0;
    bool m_varPending = false;
    unsigned char m_quoteChar = '"';
    bool m_utf8 = true;
    int m_indentEnd = -1;        // first character that is no Tab/Space; -1 until needed
    signed char m_notBlank = -1; // whether the trimmed line is non-empty; -1 until needed
    std::array<ScanProc, 256> m_dispatch{};

    std::shared_ptr<const NsisKeywordTable> m_keywords;
    const NsisKeywordTable *m_kw = nullptr; // m_keywords, without the indirection on every word
    std::array<std::unique_ptr<TSynHighlighterAttributes>, 12> m_attrs;
    std::vector<TSynHighlighterAttributes *> m_sortedAttrs;
    std::array<TSynHighlighterAttributes *, 16> m_kindAttr{};

    bool m_varsInStrings = true;
    std::string m_defaultFilter;
    bool m_enabled = true;
    std::string m_wordBreakChars;
    bool m_loading = false;
    std::vector<std::pair<int, ChangeListener>> m_listeners;
    int m_nextListenerId = 1;
};
