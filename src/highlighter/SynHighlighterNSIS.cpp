/*
 * Scans NSIS script one line at a time for the editor. StartLine fixes the line and reads its
 * first token. Each NextToken then either continues the range carried from the previous token or
 * line (string, line comment, block comment), or calls the scan routine chosen by the current byte
 * from a 256-entry table of member pointers. Each routine sets the token kind and moves m_pos past
 * the token; words are looked up in the shared keyword table and then demoted by their place on
 * the line. The attributes report changes to the highlighter, which forwards them to its
 * listeners, and LineState packs range and quote so a line can resume where the one before ended.
 */
#include "highlighter/SynHighlighterNSIS.h"

#include <algorithm>
#include <cstring>

#include "highlighter/NsisWordShape.h"

namespace {
// NUL is not blank: the dispatch table sends it to ScanOther.
constexpr bool IsBlank(unsigned char c)
{
    return c >= 1 && c <= 32;
}

constexpr bool IsQuote(unsigned char c)
{
    return c == '"' || c == '\'' || c == '`';
}

// 0 for a double quote and for any other byte; the index fills bits 2 and 3 of the line state.
int QuoteIndex(unsigned char quote)
{
    return quote == '\'' ? 1 : quote == '`' ? 2 : 0;
}

// The inverse of QuoteIndex, used when a line state is read back.
constexpr unsigned char QuoteOfIndex[3] = {'"', '\'', '`'};

// Orders attribute names with only A-Z folded; other bytes compare as they are.
bool LessIgnoringCase(const TSynHighlighterAttributes *a, const TSynHighlighterAttributes *b)
{
    const std::string &x = a->Name(), &y = b->Name();
    return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(), [](char p, char q) {
        auto lower = [](unsigned char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : char(c); };
        return lower(static_cast<unsigned char>(p)) < lower(static_cast<unsigned char>(q));
    });
}
} // namespace

// ---------------------------------------------------------------- attributes

void TSynHighlighterAttributes::SetForeground(SynColor c)
{
    // Each setter notifies only on a real change, so setting the same value again triggers no
    // repaint.
    if (c == m_foreground)
        return;
    m_foreground = c;
    Changed();
}

void TSynHighlighterAttributes::SetBackground(SynColor c)
{
    if (c == m_background)
        return;
    m_background = c;
    Changed();
}

void TSynHighlighterAttributes::SetStyle(std::uint8_t style)
{
    if (style == m_style)
        return;
    m_style = style;
    Changed();
}

void TSynHighlighterAttributes::InternalSaveDefaultValues()
{
    m_defForeground = m_foreground;
    m_defBackground = m_background;
    m_defStyle = m_style;
}

void TSynHighlighterAttributes::Assign(const TSynHighlighterAttributes &source)
{
    // Compared before copying so that Changed fires once, and only when the name or a value
    // differs.
    const bool differs = m_name != source.m_name || !(m_background == source.m_background)
                         || !(m_foreground == source.m_foreground) || m_style != source.m_style;
    m_name = source.m_name;
    m_background = source.m_background;
    m_foreground = source.m_foreground;
    m_style = source.m_style;
    if (differs)
        Changed();
}

void TSynHighlighterAttributes::Changed()
{
    if (m_onChange)
        m_onChange(this);
}

// ---------------------------------------------------------------- creation

TSynNSISSyn::TSynNSISSyn(std::shared_ptr<const NsisKeywordTable> keywords)
{
    // A null table means the built-in lists, shared between highlighters.
    Init(keywords ? std::move(keywords) : NsisKeywordTable::Builtin());
}

TSynNSISSyn::TSynNSISSyn(const KeywordListLoader &loader)
{
    // An empty loader also means the built-in lists; Load reads all seven lists through it and may
    // throw NsisDuplicateKeyword.
    Init(loader ? NsisKeywordTable::Load(loader) : NsisKeywordTable::Builtin());
}

TSynNSISSyn::~TSynNSISSyn() = default;

void TSynNSISSyn::Init(std::shared_ptr<const NsisKeywordTable> keywords)
{
    // The editor pack's default word-break set; !, . and / are taken out at the end.
    m_wordBreakChars = "!\"'()*+,-./:;=?[\\]^{|}";

    struct AttrDef {
        const char *name;
        SynColor fg;
        std::uint8_t style;
    };
    // Foreground and font style per attribute. m_attrs keeps this order, while m_sortedAttrs holds
    // the same pointers ordered by name.
    static const AttrDef defs[12] = {
        {"Comment", SynColor::rgb(128, 128, 128), fsItalic},
        {"Function", SynColor::rgb(0, 0, 128), 0},
        {"Directive", SynColor::rgb(255, 0, 0), 0},
        {"Variable", SynColor::rgb(128, 0, 128), 0},
        {"Identifier", SynColor::windowText(), 0},
        {"Reserved Word", SynColor{}, fsBold},
        {"Number", SynColor::rgb(0, 128, 0), 0},
        {"Space", SynColor{}, 0},
        {"String", SynColor::rgb(128, 128, 0), 0},
        {"Parameter", SynColor::rgb(0, 128, 128), 0},
        {"Plugin call", SynColor::windowText(), 0},
        {"Callback function", SynColor::windowText(), 0},
    };
    for (std::size_t i = 0; i < 12; ++i) {
        auto attr = std::make_unique<TSynHighlighterAttributes>(defs[i].name);
        attr->SetForeground(defs[i].fg);
        attr->SetStyle(defs[i].style);
        // upper_bound keeps the list sorted by LessIgnoringCase, with equal names in insertion
        // order.
        m_sortedAttrs.insert(std::upper_bound(m_sortedAttrs.begin(), m_sortedAttrs.end(), attr.get(), LessIgnoringCase),
                             attr.get());
        m_attrs[i] = std::move(attr);
    }
    // The change callback is installed only after the first values are set, and those values then
    // become the saved defaults.
    for (auto &attr : m_attrs) {
        attr->SetOnChange([this](TSynHighlighterAttributes *a) { NotifyChange(a); });
        attr->InternalSaveDefaultValues();
    }

    m_keywords = std::move(keywords);
    // m_kw is a plain pointer for the scan loop; m_keywords keeps the table alive as long as the
    // highlighter.
    m_kw = m_keywords.get();

    m_varsInStrings = true;

    // One routine per first byte: blanks, name starts, quotes, comment starts, '$', '/' and
    // digits. Every other byte, including those from 128 up, goes to ScanOther.
    for (int c = 0; c < 256; ++c) {
        ScanProc proc = &TSynNSISSyn::ScanOther;
        if (c >= 1 && c <= 32)
            proc = &TSynNSISSyn::ScanBlanks;
        else if (c == '!' || c == '.' || (c >= 'A' && c <= 'Z') || c == '_' || (c >= 'a' && c <= 'z'))
            proc = &TSynNSISSyn::ScanIdentifier;
        else if (c == '"' || c == '\'' || c == '`')
            proc = &TSynNSISSyn::ScanStringStart;
        else if (c == '#' || c == ';')
            proc = &TSynNSISSyn::ScanCommentStart;
        else if (c == '$')
            proc = &TSynNSISSyn::ScanVariable;
        else if (c == '/')
            proc = &TSynNSISSyn::ScanSlash;
        else if (c >= '0' && c <= '9')
            proc = &TSynNSISSyn::ScanNumber;
        // NUL inside a line is an ordinary character; the line's end is found by its length.
        m_dispatch[std::size_t(c)] = proc;
    }

    m_defaultFilter = "NSIS Script Files (*.nsi)|*.nsi";
    // With '!', '.' and '/' out of the break set, WordCharacters keeps them, matching the bytes a
    // name may start with.
    std::erase_if(m_wordBreakChars, [](char c) { return c == '!' || c == '.' || c == '/'; });

    // ParameterWSlash shares the Parameter attribute; Null and Unknown get no entry here.
    m_kindAttr[int(NsisTokenKind::Comment)] = CommentAttri();
    m_kindAttr[int(NsisTokenKind::Identifier)] = IdentifierAttri();
    m_kindAttr[int(NsisTokenKind::Key)] = KeyAttri();
    m_kindAttr[int(NsisTokenKind::Number)] = NumberAttri();
    m_kindAttr[int(NsisTokenKind::Parameter)] = ParameterAttri();
    m_kindAttr[int(NsisTokenKind::ParameterWSlash)] = ParameterAttri();
    m_kindAttr[int(NsisTokenKind::Space)] = SpaceAttri();
    m_kindAttr[int(NsisTokenKind::String)] = StringAttri();
    m_kindAttr[int(NsisTokenKind::Function)] = FunctionAttri();
    m_kindAttr[int(NsisTokenKind::Directive)] = DirectiveAttri();
    m_kindAttr[int(NsisTokenKind::Variable)] = VariableAttri();
    m_kindAttr[int(NsisTokenKind::PluginCall)] = PluginCallAttri();
    m_kindAttr[int(NsisTokenKind::CallbackFunction)] = CallbackFunctionAttri();
}

// ---------------------------------------------------------------- properties

TSynHighlighterAttributes *TSynNSISSyn::AttributeForKind(NsisTokenKind kind) const
{
    // Any kind past the table's end gives null instead of reading beyond it.
    return std::size_t(kind) < m_kindAttr.size() ? m_kindAttr[std::size_t(kind)] : nullptr;
}

TSynHighlighterAttributes *TSynNSISSyn::Attribute(std::string_view name) const
{
    // A linear, case-sensitive search; the case-insensitive sorting only fixes the order of the
    // list.
    for (TSynHighlighterAttributes *a : m_sortedAttrs)
        if (a->Name() == name)
            return a;
    return nullptr;
}

TSynHighlighterAttributes *TSynNSISSyn::DefaultAttribute(int role) const
{
    // Roles 0 to 4 select comment, identifier, reserved word, string and space; any other role
    // gives null.
    switch (role) {
    case 0: return CommentAttri();
    case 1: return IdentifierAttri();
    case 2: return KeyAttri();
    case 3: return StringAttri();
    case 4: return SpaceAttri();
    default: return nullptr;
    }
}

void TSynNSISSyn::SetHighlightVarsInsideStrings(bool value)
{
    // Notifies with the highlighter itself as the source, marking a change to the scan rather than
    // to one attribute.
    if (value == m_varsInStrings)
        return;
    m_varsInStrings = value;
    NotifyChange(this);
}

std::string TSynNSISSyn::IdentifierChars()
{
    std::string out;
    // Starts at 1 so NUL never enters the string.
    for (int c = 1; c < 256; ++c)
        if (NsisChars::IdentifierChars[std::size_t(c)])
            out += char(c);
    return out;
}

std::string TSynNSISSyn::WordCharacters() const
{
    std::string out;
    // The identifier characters minus the break set: ':' is dropped, while '$', '!', '.' and '/'
    // stay.
    for (char c : IdentifierChars())
        if (m_wordBreakChars.find(c) == std::string::npos)
            out += c;
    return out;
}

int TSynNSISSyn::AddChangeListener(ChangeListener listener)
{
    // Ids come from a counter that only increases here, so each listener gets its own id to remove
    // later.
    const int id = m_nextListenerId++;
    m_listeners.emplace_back(id, std::move(listener));
    return id;
}

void TSynNSISSyn::RemoveChangeListener(int id)
{
    std::erase_if(m_listeners, [id](const auto &p) { return p.first == id; });
}

void TSynNSISSyn::NotifyChange(const void *source)
{
    // While loading, every change is swallowed; EndLoading then sends a single notice with a null
    // source.
    if (m_loading)
        return;
    // A listener may remove itself; walk a copy.
    const auto listeners = m_listeners;
    for (const auto &entry : listeners)
        entry.second(source);
}

void TSynNSISSyn::EndLoading()
{
    m_loading = false;
    NotifyChange(nullptr);
}

void TSynNSISSyn::Assign(const TSynNSISSyn &source)
{
    if (&source == this)
        return;
    // Attributes are matched by name, and one with no counterpart in source stays as it is; each
    // Assign notifies on its own.
    for (auto &attr : m_attrs)
        if (const TSynHighlighterAttributes *from = source.Attribute(attr->Name()))
            attr->Assign(*from);
    m_wordBreakChars = source.m_wordBreakChars;
    m_defaultFilter = source.m_defaultFilter;
    m_enabled = source.m_enabled;
    SetHighlightVarsInsideStrings(source.m_varsInStrings);
}

// ---------------------------------------------------------------- range and line state

void TSynNSISSyn::SetRangeState(int value)
{
    // The quote resets to a double quote; only SetLineState restores another quote.
    m_range = std::uint8_t(value);
    m_quoteChar = '"';
}

int TSynNSISSyn::LineState() const
{
    // A string state packs the quote index above the two range bits: " gives 1, ' gives 5 and `
    // gives 9, while the other ranges stay 0, 2 and 3.
    if (m_range == std::uint8_t(NsisRangeState::InString))
        return 1 + 4 * QuoteIndex(m_quoteChar);
    return m_range;
}

void TSynNSISSyn::SetLineState(int state)
{
    const int quote = (state >> 2) & 3;
    const int range = state & 3;
    // Any value LineState cannot produce falls back to Normal, e.g. 6 (quote 1 with a line
    // comment), anything from 12 up, or a negative value; 5 reads back as a single-quoted string.
    if (state < 0 || state > 11 || quote == 3 || (quote != 0 && range != 1)) {
        m_range = 0;
        m_quoteChar = '"';
        return;
    }
    m_range = std::uint8_t(range);
    m_quoteChar = QuoteOfIndex[quote];
}

// ---------------------------------------------------------------- scanner

void TSynNSISSyn::StartLine(std::string_view text, int lineIndex)
{
    // The line is not copied: its bytes must stay valid until its last token is read.
    m_line = reinterpret_cast<const unsigned char *>(text.data());
    m_len = int(text.size());
    m_lineIndex = lineIndex;
    m_pos = 0;
    // -1 marks the per-line caches of OnlyIndentBefore and LineNotBlank as not yet computed.
    m_indentEnd = -1;
    m_notBlank = -1;
    // A variable that ended the previous line inside a string does not reach into this one.
    m_varPending = false;
    // The first token is ready on return, so callers read it before their first NextToken.
    NextToken();
}

void TSynNSISSyn::NextToken()
{
    m_tokenStart = m_pos;
    // A range carried over from an earlier token or line takes precedence over the byte at m_pos.
    switch (m_range) {
    case std::uint8_t(NsisRangeState::InString): ScanString(); return;
    case std::uint8_t(NsisRangeState::InLineComment): ScanLineComment(); return;
    case std::uint8_t(NsisRangeState::InBlockComment): ScanBlockComment(); return;
    default:
        // Any value outside the three ranges is treated as Normal from here on.
        m_range = 0;
        if (m_pos >= m_len)
            ScanEndOfLine();
        else
            (this->*m_dispatch[m_line[m_pos]])();
    }
}

bool TSynNSISSyn::LineNotBlank()
{
    // Computed once per line: whether any byte above 32 exists, which decides whether a continued
    // comment or string goes on.
    if (m_notBlank < 0) {
        m_notBlank = 0;
        for (int i = 0; i < m_len; ++i)
            if (m_line[i] > 32) {
                m_notBlank = 1;
                break;
            }
    }
    return m_notBlank != 0;
}

bool TSynNSISSyn::OnlyIndentBefore(int pos)
{
    // Only spaces and tabs count as indent; where it ends is found once per line.
    if (m_indentEnd < 0) {
        int i = 0;
        while (i < m_len && (m_line[i] == ' ' || m_line[i] == '\t'))
            ++i;
        m_indentEnd = i;
    }
    return pos <= m_indentEnd;
}

void TSynNSISSyn::ScanEndOfLine()
{
    m_tokenKind = NsisTokenKind::Null;
}

void TSynNSISSyn::ScanBlanks()
{
    m_tokenKind = NsisTokenKind::Space;
    ++m_pos;
    while (m_pos < m_len && IsBlank(m_line[m_pos]))
        ++m_pos;
}

void TSynNSISSyn::ScanOther()
{
    const unsigned char c = m_line[m_pos];
    ++m_pos;
    m_tokenKind = NsisTokenKind::Identifier;
    // In UTF-8 a lead byte takes up to one, two or three continuation bytes and stops early at any
    // other byte, so 0xC3 0xA9 forms one two-byte token.
    if (m_utf8 && c >= 0xC0) {
        int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
        while (more-- > 0 && m_pos < m_len && (m_line[m_pos] & 0xC0) == 0x80)
            ++m_pos;
    }
}

void TSynNSISSyn::ScanIdentifier()
{
    // Reached through ScanSlash, the run starts with '/'; its hash covers the whole run.
    const NsisWordShape::NameRun run = NsisWordShape::NameEnd(m_line, m_len, m_pos);
    if (run.beforeVariable) {
        // The variable gets its own token; the word before it is looked up nowhere.
        m_tokenKind = NsisTokenKind::Identifier;
        m_pos = run.end;
        return;
    }
    const unsigned char *s = m_line + m_pos;
    const int n = run.end - m_pos;
    NsisTokenKind kind = m_kw->LookupHashed(run.hash, s, std::size_t(n));
    switch (kind) {
    // Statements and functions count only as the line's first word after indent: in "  Foo" the
    // word may be a keyword, in "x Foo" it never is.
    case NsisTokenKind::Key:
    case NsisTokenKind::Function:
        if (!OnlyIndentBefore(m_pos))
            kind = NsisTokenKind::Identifier;
        break;
    case NsisTokenKind::Parameter:
        // A parameter needs a space or '|' just before it, so both words of A|B are looked up; at
        // line start a word is never a parameter.
        if (m_pos == 0 || (m_line[m_pos - 1] != ' ' && m_line[m_pos - 1] != '|'))
            kind = NsisTokenKind::Identifier;
        break;
    default: break;
    }
    // A plain word containing "::" becomes a plug-in call, including a keyword demoted above.
    if (kind == NsisTokenKind::Identifier && NsisWordShape::HasPluginSeparator(m_line, m_pos, run.end))
        kind = NsisTokenKind::PluginCall;
    m_tokenKind = kind;
    m_pos = run.end;
}

void TSynNSISSyn::ScanSlash()
{
    if (m_pos + 1 < m_len && m_line[m_pos + 1] == '*') {
        ++m_pos; // on the '*': "/*/" closes at once
        m_range = std::uint8_t(NsisRangeState::InBlockComment);
        ScanBlockComment();
        m_tokenKind = NsisTokenKind::Comment;
    } else {
        ScanIdentifier();
    }
}

void TSynNSISSyn::ScanBlockComment()
{
    // At the line's end the range stays InBlockComment, so the next line resumes inside the
    // comment; blanks inside the comment come out as Space tokens.
    if (m_pos >= m_len) {
        ScanEndOfLine();
        return;
    }
    if (IsBlank(m_line[m_pos])) {
        ScanBlanks();
        return;
    }
    m_tokenKind = NsisTokenKind::Comment;
    for (;;) {
        if (m_line[m_pos] == '*' && m_pos + 1 < m_len && m_line[m_pos + 1] == '/') {
            m_pos += 2;
            m_range = std::uint8_t(NsisRangeState::Normal);
            return;
        }
        if (!IsLineEnd(m_pos))
            ++m_pos;
        if (IsLineEnd(m_pos))
            return;
    }
}

void TSynNSISSyn::ScanCommentStart()
{
    // '#' and ';' open a comment only at line start or after a space or tab; in "a;b" the ';'
    // stays a one-byte token of ScanOther.
    if (m_pos > 0 && m_line[m_pos - 1] != '\t' && m_line[m_pos - 1] != ' ') {
        ScanOther();
        return;
    }
    m_range = std::uint8_t(NsisRangeState::InLineComment);
    ScanLineComment();
    m_tokenKind = NsisTokenKind::Comment;
}

void TSynNSISSyn::ScanLineComment()
{
    // A backslash followed only by blanks keeps InLineComment for the next line. There, a token
    // starting on a blank or at the end goes on only if the line has a non-blank byte, so an empty
    // or all-blank line ends the continuation.
    bool continued = false;
    if (m_pos >= m_len || IsBlank(m_line[m_pos]))
        continued = LineNotBlank();
    if (m_pos >= m_len) {
        ScanEndOfLine();
    } else if (IsBlank(m_line[m_pos])) {
        ScanBlanks();
    } else {
        m_tokenKind = NsisTokenKind::Comment;
        do {
            if (m_line[m_pos] == '\\')
                continued = true;
            ++m_pos;
            if (continued && m_pos < m_len && m_line[m_pos] > 32)
                continued = false;
        } while (!IsLineEnd(m_pos));
    }
    if (!continued)
        m_range = std::uint8_t(NsisRangeState::Normal);
}

void TSynNSISSyn::ScanNumber()
{
    m_tokenKind = NsisTokenKind::Number;
    // "0x" counts as hex only when a third character follows; "0x" at the line's end scans as the
    // number 0 followed by the name x.
    m_pos = NsisWordShape::NumberEnd(m_line, m_len, m_pos);
}

void TSynNSISSyn::ScanStringStart()
{
    m_range = std::uint8_t(NsisRangeState::InString);
    // A new string drops any pending variable and remembers which quote must close it.
    m_varPending = false;
    m_quoteChar = m_line[m_pos];
    ScanString();
}

void TSynNSISSyn::ScanString()
{
    bool continued = false;
    if (m_pos >= m_len || IsBlank(m_line[m_pos]))
        continued = LineNotBlank();
    // After a variable that ended just before the closing quote, the loop is skipped: the loop
    // always consumes its first byte, which would carry the scan past that quote.
    const bool closingNow = m_varPending && m_pos < m_len && m_line[m_pos] == m_quoteChar;
    m_varPending = false;
    if (m_pos >= m_len) {
        ScanEndOfLine();
    } else {
        m_tokenKind = NsisTokenKind::String;
        if (!closingNow) {
            for (;;) {
                // The string token ends before the '$'. The range then drops to Normal below, so
                // NextToken hands the '$' to ScanVariable, which switches back to InString.
                if (m_line[m_pos] == '$') {
                    if (m_pos + 2 < m_len && m_line[m_pos + 1] == '\\' && IsQuote(m_line[m_pos + 2])) {
                        m_pos += 2; // onto the escaped quote, which does not close the string
                    } else if (m_varsInStrings) {
                        m_varPending = true;
                        break;
                    }
                }
                if (m_line[m_pos] == '\\')
                    continued = true;
                ++m_pos;
                if (continued && m_pos < m_len && m_line[m_pos] > 32)
                    continued = false;
                // Checking only after advancing is what keeps the opening quote, the first byte of
                // a new string, from closing it at once.
                if (IsLineEnd(m_pos) || m_line[m_pos] == m_quoteChar)
                    break;
            }
        }
        if (m_pos < m_len && m_line[m_pos] == m_quoteChar) {
            ++m_pos;
            m_range = std::uint8_t(NsisRangeState::Normal);
        }
    }
    // An unclosed string ends at the line's end unless the line ends in a backslash followed only
    // by blanks; an empty line ends a continued string.
    if (!continued)
        m_range = std::uint8_t(NsisRangeState::Normal);
}

void TSynNSISSyn::ScanVariable()
{
    m_pos = NsisWordShape::VariableEnd(m_line, m_len, m_pos, m_kw);
    m_tokenKind = NsisTokenKind::Variable;
    // The scan returns into the string only while text is left on this line; a variable at the
    // line's end leaves the range Normal.
    if (m_varPending && !IsLineEnd(m_pos))
        m_range = std::uint8_t(NsisRangeState::InString);
}
