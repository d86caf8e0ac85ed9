/*
 * Answers two questions about NSIS words by joining the scanner's keyword table with a table of
 * described words: which words belong to a kind, and which kind a word has. words() lists the
 * keyword list first and then the described words, dropping repeats that differ only in case.
 * kindOf() trusts the described table unless it says Name, and otherwise falls back to the keyword
 * rule.
 */
#include "nsis/NsisLanguage.h"

#include <QSet>

namespace {
// The keyword list each kind of word comes from, if any.
bool tokenKindFor(NsisWordKind kind, NsisTokenKind *out)
{
    // Only the first keyword list whose token kind maps to the wanted word kind is used; any later
    // list with the same mapping is never read.
    for (const NsisKeywordList &list : NsisKeywordLists)
        if (nsisWordKindOf(list.kind) == kind) {
            *out = list.kind;
            return true;
        }
    return false;
}
} // namespace

NsisLanguage::NsisLanguage(std::shared_ptr<const NsisKeywordTable> keywords, NsisWordInfoTable info)
    : m_keywords(keywords ? std::move(keywords) : NsisKeywordTable::Builtin())
    , m_info(std::move(info))
{}

std::shared_ptr<const NsisLanguage> NsisLanguage::load(const QString &keywordFile, NsisWordInfoTable info)
{
    return std::make_shared<const NsisLanguage>(NsisKeywordTable::LoadFile(keywordFile.toStdString()), std::move(info));
}

QStringList NsisLanguage::words(NsisWordKind kind) const
{
    QStringList out;
    QSet<QString> seen;
    auto take = [&](const QString &word) {
        // Repeats are found by case-folded text, and the first spelling seen is kept, so for
        // "Section" from the keywords and "section" from the table, the keyword spelling is
        // listed.
        if (!seen.contains(word.toCaseFolded())) {
            seen.insert(word.toCaseFolded());
            out << word;
        }
    };
    NsisTokenKind tokenKind;
    if (tokenKindFor(kind, &tokenKind))
        for (const std::string &w : m_keywords->Keywords(tokenKind))
            take(QString::fromLatin1(w.data(), qsizetype(w.size())));
    for (const NsisWordInfo *e : m_info.ofKind(kind))
        take(e->word);
    return out;
}

NsisWordKind NsisLanguage::kindOf(QStringView word) const
{
    // An entry of kind Name does not settle the kind, so the keyword table decides for such words.
    if (const NsisWordInfo *e = m_info.find(word); e && e->kind != NsisWordKind::Name)
        return e->kind;
    return nsisKindOfWord(word, *m_keywords);
}
