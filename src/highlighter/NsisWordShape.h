#pragma once
#include <cstdint>
#include <type_traits>

#include "highlighter/NsisKeywords.h"

// Where a word of a script ends, given where it starts: names, $ forms and numbers. The scanner
// runs these over a line's bytes, the editor side over UTF-16 text, so both cut words alike.
// Nothing at or beyond len is read; a line break ends a ${...} form.
namespace NsisWordShape {

template <typename Ch>
constexpr unsigned Code(Ch c)
{
    return unsigned(std::make_unsigned_t<Ch>(c));
}

template <typename Ch>
constexpr bool IsScanIdent(Ch c)
{
    return Code(c) < 256 && NsisChars::ScanIdent[Code(c)];
}

// A name starts with a letter, '_', '!' or '.'; a '/' starts one unless it opens a /* comment.
template <typename Ch>
constexpr bool StartsName(Ch c)
{
    const unsigned u = Code(c);
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '_' || u == '!' || u == '.' || u == '/';
}

struct NameRun {
    int end;
    std::uint32_t hash;  // the keyword hash of the whole run, before masking to a bucket
    bool beforeVariable; // cut short by a '$': such a word is looked up nowhere
};

// The run of identifier characters from pos, up to the next '$'. more(c) may let characters the
// scanner does not decode (letters beyond ASCII in UTF-16 text) join the name; they hash as 0.
template <typename Ch, typename More>
inline NameRun NameEnd(const Ch *s, int len, int pos, More more)
{
    std::uint32_t h = 0;
    while (pos < len) {
        const Ch c = s[pos];
        if (IsScanIdent(c)) {
            if (Code(c) == '$')
                return {pos, h, true};
            h = h * 7u + NsisChars::HashValue[Code(c)];
        } else if (!more(c)) {
            break;
        }
        ++pos;
    }
    return {pos, h, false};
}

template <typename Ch>
inline NameRun NameEnd(const Ch *s, int len, int pos)
{
    return NameEnd(s, len, pos, [](Ch) { return false; });
}

// A plug-in call: "::" somewhere before the run's last character.
template <typename Ch>
inline bool HasPluginSeparator(const Ch *s, int start, int end)
{
    for (int i = start; i + 1 < end; ++i)
        if (Code(s[i]) == ':' && Code(s[i + 1]) == ':')
            return true;
    return false;
}

template <typename Ch>
constexpr bool IsLineBreak(Ch c)
{
    return Code(c) == '\n' || Code(c) == '\r';
}

// pos is on a '$'. "$$" escapes; "${...}" runs to its matching brace (nested "${" count) or the
// line's end; otherwise the name grows while it is made of identifier characters and stops
// where an upper-case built-in variable of keywords ends ("$INSTDIRX" is "$INSTDIR" and "X").
template <typename Ch>
inline int VariableEnd(const Ch *s, int len, int pos, const NsisKeywordTable *keywords)
{
    ++pos;
    if (pos < len && Code(s[pos]) == '$')
        ++pos;
    const int dollar = pos - 1; // the name is looked up with the '$' just before it
    if (pos < len && Code(s[pos]) == '{') {
        int depth = 1;
        do {
            const unsigned c = Code(s[pos]);
            if (c == '$' && pos + 1 < len && Code(s[pos + 1]) == '{')
                ++depth;
            else if (c == '}')
                --depth;
            ++pos;
        } while (pos < len && !IsLineBreak(s[pos]) && depth != 0);
        return pos;
    }
    // Bytes are compared in place; other text is copied as it grows.
    std::uint32_t h = NsisChars::HashValue['$'];
    bool lower = false;
    unsigned char bytes[256];
    std::size_t length = 0;
    constexpr bool inPlace = std::is_same_v<Ch, unsigned char> || std::is_same_v<Ch, char>;
    if (!inPlace)
        bytes[length] = '$';
    ++length;
    while (pos < len && IsScanIdent(s[pos])) {
        const unsigned c = Code(s[pos]);
        h = h * 7u + NsisChars::HashValue[c];
        if (!inPlace && length < sizeof bytes)
            bytes[length] = static_cast<unsigned char>(c);
        ++length;
        ++pos;
        if (c >= 'a' && c <= 'z')
            lower = true;
        if (!lower && keywords && (inPlace || length <= sizeof bytes)) {
            const auto *text = inPlace ? reinterpret_cast<const unsigned char *>(s + dollar)
                                       : static_cast<const unsigned char *>(bytes);
            if (keywords->LookupHashed(h, text, length) == NsisTokenKind::Variable)
                break;
        }
    }
    return pos;
}

// Decimal digits, or "0x" and hex digits when at least three characters are left.
template <typename Ch>
inline int NumberEnd(const Ch *s, int len, int pos)
{
    auto digit = [](unsigned c) { return c >= '0' && c <= '9'; };
    auto hex = [&](unsigned c) { return digit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); };
    if (len > pos + 2 && Code(s[pos]) == '0' && Code(s[pos + 1]) == 'x') {
        pos += 2;
        while (pos < len && hex(Code(s[pos])))
            ++pos;
        return pos;
    }
    do
        ++pos;
    while (pos < len && digit(Code(s[pos])));
    return pos;
}

} // namespace NsisWordShape
