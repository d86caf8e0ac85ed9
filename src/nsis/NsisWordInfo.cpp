/*
 * Keeps entries in a vector in the order added, plus a hash from each case-folded word to its
 * index, so find ignores case and ofKind walks the vector in order.
 */
#include "nsis/NsisWordInfo.h"

bool NsisWordInfoTable::add(NsisWordInfo info)
{
    const QString key = info.word.toCaseFolded();
    // Empty words are refused as well as repeats.
    if (key.isEmpty() || m_index.contains(key))
        return false;
    m_index.insert(key, qsizetype(m_entries.size()));
    m_entries.push_back(std::move(info));
    return true;
}

const NsisWordInfo *NsisWordInfoTable::find(QStringView word) const
{
    const auto it = m_index.constFind(word.toString().toCaseFolded());
    return it == m_index.constEnd() ? nullptr : &m_entries[std::size_t(*it)];
}

std::vector<const NsisWordInfo *> NsisWordInfoTable::ofKind(NsisWordKind kind) const
{
    std::vector<const NsisWordInfo *> out;
    for (const NsisWordInfo &e : m_entries)
        if (e.kind == kind)
            out.push_back(&e);
    return out;
}
