/*
 * Cuts a script line into words the way the scanner does and names each word's kind. nsisWordAt
 * finds the bounds of pos's line and walks nextWord from the line's start until it reaches the
 * word holding or ending at pos, carrying whether a block comment is open. nameKind looks a name
 * up in the keyword table by the hash its run carries. nsisKindOfWord runs nsisWordAt on a lone
 * word.
 */
#include "nsis/NsisWords.h"

#include <QByteArray>

#include "highlighter/NsisWordShape.h"

namespace {
bool isLineBreak(char16_t c)
{
    return c == u'\n' || c == u'\r';
}

bool isLetterBeyondAscii(char16_t c)
{
    return c >= 0x80 && QChar(c).isLetter();
}

// Kind of a name run: a keyword's kind, a plug-in call, or a plain name.
NsisWordKind nameKind(const char16_t *s, int start, const NsisWordShape::NameRun &run, const NsisKeywordTable &keywords)
{
    // When the run reports beforeVariable, the table is not consulted.
    if (run.beforeVariable)
        return NsisWordKind::Name;
    const int length = run.end - start;
    QByteArray bytes(length, Qt::Uninitialized);
    // The table is looked up by bytes, so any character at or past 0x80 makes the whole run a
    // plain name, e.g. a name holding 'é' never matches a keyword.
    for (int i = 0; i < length; ++i) {
        if (s[start + i] >= 0x80)
            return NsisWordKind::Name;
        bytes[i] = char(s[start + i]);
    }
    const NsisTokenKind kind = keywords.LookupHashed(
        run.hash, reinterpret_cast<const unsigned char *>(bytes.constData()), std::size_t(length));
    // A name the table does not know but that holds a plug-in separator, such as
    // nsDialogs::Create, becomes a plug-in call.
    if (kind == NsisTokenKind::Identifier && NsisWordShape::HasPluginSeparator(s, start, run.end))
        return NsisWordKind::PluginCall;
    return nsisWordKindOf(kind);
}

// The word starting at or after i (its start may be past i), or an empty span at len. The marks
// of a block comment opened on the line belong to no word; the words inside it are cut as usual.
NsisWordSpan nextWord(const char16_t *s, int len, int i, bool *inComment, const NsisKeywordTable &keywords)
{
    while (i < len) {
        const char16_t c = s[i];
        if (c == u'/' && i + 1 < len && s[i + 1] == u'*') {
            i += 2;
            // "/*/" closes at once, as the scanner has it.
            if (i < len && s[i] == u'/')
                ++i;
            else
                *inComment = true;
            continue;
        }
        if (*inComment && c == u'*' && i + 1 < len && s[i + 1] == u'/') {
            i += 2;
            *inComment = false;
            continue;
        }
        if (c == u'$') {
            const int end = NsisWordShape::VariableEnd(s, len, i, &keywords);
            // A '$' followed by '{' or by "${" is a define, so "${X}" and "$${X}" are Define while
            // "$0" is Variable.
            const bool define =
                i + 1 < len && (s[i + 1] == u'{' || (s[i + 1] == u'$' && i + 2 < len && s[i + 2] == u'{'));
            return {i, end, define ? NsisWordKind::Define : NsisWordKind::Variable};
        }
        if (c >= u'0' && c <= u'9')
            return {i, NsisWordShape::NumberEnd(s, len, i), NsisWordKind::Number};
        if (NsisWordShape::StartsName(c) || isLetterBeyondAscii(c)) {
            const auto run = NsisWordShape::NameEnd(s, len, i, isLetterBeyondAscii);
            return {i, run.end, nameKind(s, i, run, keywords)};
        }
        // Spaces, quotes and other punctuation belong to no word and are stepped over.
        ++i;
    }
    return {len, len, NsisWordKind::None};
}
} // namespace

NsisWordKind nsisWordKindOf(NsisTokenKind kind)
{
    switch (kind) {
    case NsisTokenKind::Key: return NsisWordKind::Attribute;
    case NsisTokenKind::Function: return NsisWordKind::Instruction;
    case NsisTokenKind::Parameter: return NsisWordKind::Parameter;
    case NsisTokenKind::ParameterWSlash: return NsisWordKind::Switch;
    case NsisTokenKind::Directive: return NsisWordKind::CompileCommand;
    case NsisTokenKind::Variable: return NsisWordKind::Variable;
    case NsisTokenKind::CallbackFunction: return NsisWordKind::Callback;
    case NsisTokenKind::PluginCall: return NsisWordKind::PluginCall;
    case NsisTokenKind::Number: return NsisWordKind::Number;
    default: return NsisWordKind::Name;
    }
}

NsisWordSpan nsisWordAt(QStringView text, qsizetype pos, const NsisKeywordTable &keywords)
{
    // pos is clamped into the text, so a position past the end looks at the last line.
    pos = qBound(qsizetype(0), pos, text.size());
    const char16_t *all = text.utf16();
    qsizetype lineStart = pos;
    while (lineStart > 0 && !isLineBreak(all[lineStart - 1]))
        --lineStart;
    qsizetype lineEnd = pos;
    while (lineEnd < text.size() && !isLineBreak(all[lineEnd]))
        ++lineEnd;

    // Words depend on where the one before ended ("a$b$c" is "a" and "$b$c"), so the line is cut from its start.
    const char16_t *s = all + lineStart;
    const int len = int(lineEnd - lineStart);
    const int at = int(pos - lineStart);
    NsisWordSpan before{pos, pos, NsisWordKind::None};
    bool inComment = false;
    for (int i = 0; i < len;) {
        const NsisWordSpan w = nextWord(s, len, i, &inComment, keywords);
        // A word starting after pos ends the search: pos then lies between words, and only a word
        // ending at pos is left.
        if (w.isEmpty() || w.start > at)
            break;
        if (at < w.end)
            return {lineStart + w.start, lineStart + w.end, w.kind};
        // A word ending exactly at pos is remembered, but a later word holding pos still wins;
        // e.g. in "ab cd" with pos 2 the result is "ab".
        if (w.end == at)
            before = {lineStart + w.start, lineStart + w.end, w.kind};
        i = int(w.end);
    }
    return before;
}

NsisWordSpan nsisWordAt(QStringView text, qsizetype pos)
{
    return nsisWordAt(text, pos, *NsisKeywordTable::Builtin());
}

NsisWordKind nsisKindOfWord(QStringView word, const NsisKeywordTable &keywords)
{
    // The word counts only when the first word cut from it covers it whole, so "a b" gives None.
    if (word.isEmpty())
        return NsisWordKind::None;
    const NsisWordSpan w = nsisWordAt(word, 0, keywords);
    return w.start == 0 && w.end == word.size() ? w.kind : NsisWordKind::None;
}
