#pragma once
#include <QHash>
#include <QString>
#include <QStringView>

#include <vector>

#include "nsis/NsisWords.h"

// What the program can tell about one word: how it is used and where the manual explains it.
struct NsisWordInfo {
    QString word; // as the manual spells it
    NsisWordKind kind = NsisWordKind::Name;
    QString usage;  // one line: the word with its parameters
    QString anchor; // the manual page with its anchor, e.g. "Chapter4.html#file"
};

// Words with their usage and anchor, found without regard to case; the first of equal words stays.
class NsisWordInfoTable
{
public:
    // False (and nothing changes) when an equal word is already there.
    bool add(NsisWordInfo info);
    const NsisWordInfo *find(QStringView word) const;
    // In the order added.
    std::vector<const NsisWordInfo *> ofKind(NsisWordKind kind) const;
    qsizetype size() const { return qsizetype(m_entries.size()); }

private:
    std::vector<NsisWordInfo> m_entries;
    QHash<QString, qsizetype> m_index; // folded word → entry
};
