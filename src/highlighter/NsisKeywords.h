#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Token kinds; the numbers are what TokenKind() reports and what nsis-tokens prints.
enum class NsisTokenKind : std::uint8_t {
    Comment = 0,
    Identifier = 1,
    Key = 2,
    Null = 3,
    Number = 4,
    Parameter = 5,
    ParameterWSlash = 6,
    Space = 7,
    String = 8,
    Unknown = 9, // never produced
    Function = 10,
    Directive = 11,
    Variable = 12,
    PluginCall = 13,
    CallbackFunction = 14,
};

enum class NsisRangeState : std::uint8_t { Normal = 0, InString = 1, InLineComment = 2, InBlockComment = 3 };

// Character tables, built at compile time and shared by every highlighter.
namespace NsisChars {
// A-Z a-z 0-9 _ ! / $ . : (ASCII only): the characters of scanned words and keyword hashes.
extern const std::array<bool, 256> ScanIdent;
// ScanIdent plus the Latin-1 letters 192-214, 216-246, 248-255: what a keyword list is split on.
extern const std::array<bool, 256> IdentifierChars;
// Letters by their position in the alphabet (case folded), _ . ! as 1, everything else 0.
extern const std::array<std::uint8_t, 256> HashValue;
} // namespace NsisChars

// The one failure of the keyword table: what() is exactly Keyword "X" already in list.
class NsisDuplicateKeyword : public std::runtime_error
{
public:
    explicit NsisDuplicateKeyword(const std::string &storedKeyword);
    // The keyword already in the table (as its bytes were added).
    const std::string &keyword() const { return m_keyword; }

private:
    std::string m_keyword;
};

// One hash table of every keyword of the seven lists: 512 buckets, chains ordered by length
// (equal lengths in the order added). Keywords are bytes, one per character (Latin-1).
class NsisKeywordTable
{
public:
    static constexpr std::uint32_t BucketCount = 512;

    NsisKeywordTable();

    // Throws NsisDuplicateKeyword when an equal keyword (A-Z case ignored) is already stored.
    void AddKeyword(std::string_view keyword, NsisTokenKind kind);
    // Splits text at every character outside IdentifierChars and adds each piece.
    void AddKeywords(NsisTokenKind kind, std::string_view text);

    // Hash of the run of ScanIdent characters at text (at most `available` bytes).
    static std::uint32_t KeywordHash(const unsigned char *text, std::size_t available, std::size_t *runLength);
    static bool KeywordEquals(const unsigned char *a, const unsigned char *b, std::size_t length);

    // Kind of the keyword matching the run at text, or Identifier.
    NsisTokenKind LookupKeyword(const unsigned char *text, std::size_t available, std::size_t *runLength) const;
    // The same for a run already hashed (every byte of it a ScanIdent character).
    NsisTokenKind LookupHashed(std::uint32_t hash, const unsigned char *text, std::size_t length) const
    {
        if (length > m_maxLength)
            return NsisTokenKind::Identifier;
        for (std::int32_t i = m_heads[hash & (BucketCount - 1)]; i >= 0;) {
            const Entry &e = m_entries[std::size_t(i)];
            if (e.length > length)
                break;
            if (e.length == length && MatchesFolded(e, text))
                return e.kind;
            i = e.next;
        }
        return NsisTokenKind::Identifier;
    }

    // Every keyword of one kind, in the order added.
    std::vector<std::string> Keywords(NsisTokenKind kind) const;

    // Returns the list text for a section of NSIS.syn, or the built-in text when the file gives
    // nothing for it.
    using ListLoader = std::function<std::string(const std::string &section, const std::string &builtin)>;
    // The seven lists in their order, each from the loader. Throws NsisDuplicateKeyword.
    static std::shared_ptr<const NsisKeywordTable> Load(const ListLoader &loader);
    // The lists of a keyword file, built-in where it gives nothing (a missing file gives nothing).
    static std::shared_ptr<const NsisKeywordTable> LoadFile(const std::string &keywordFile);
    // The built-in lists, made once and shared.
    static std::shared_ptr<const NsisKeywordTable> Builtin();

    std::size_t Count() const { return m_entries.size(); }
    std::size_t UsedBuckets() const;
    std::size_t LongestChain() const;
    std::size_t MaxLength() const { return m_maxLength; }
    // The keywords of one bucket in chain order.
    std::vector<std::string> Chain(std::uint32_t bucket) const;

private:
    struct Entry {
        std::string keyword;
        std::string folded; // HashValue of every byte, for the lookup compare
        std::size_t length;
        NsisTokenKind kind;
        std::int32_t next;
    };
    static bool MatchesFolded(const Entry &e, const unsigned char *text)
    {
        for (std::size_t k = 0; k < e.length; ++k)
            if (NsisChars::HashValue[text[k]] != static_cast<unsigned char>(e.folded[k]))
                return false;
        return true;
    }

    std::array<std::int32_t, BucketCount> m_heads;
    std::vector<Entry> m_entries;
    std::size_t m_maxLength = 0;
};

// The seven keyword lists in load order, with their section names in NSIS.syn and built-in texts.
struct NsisKeywordList {
    const char *section;
    NsisTokenKind kind;
    const char *builtin;
};
extern const std::array<NsisKeywordList, 7> NsisKeywordLists;
