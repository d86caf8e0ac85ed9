#pragma once
#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>

#include "highlighter/NsisKeywords.h"
#include "nsis/NsisWordInfo.h"
#include "nsis/NsisWords.h"

// What the program knows of the NSIS language, made once at start and shared, never changed:
// the keyword table the scanner colours with, the word rule over it, and usage lines and manual
// anchors per word.
class NsisLanguage
{
public:
    // keywords null: the built-in lists.
    explicit NsisLanguage(std::shared_ptr<const NsisKeywordTable> keywords, NsisWordInfoTable info = {});

    // The keyword lists of keywordFile (NSIS.syn), built-in where it gives nothing.
    // Throws NsisDuplicateKeyword.
    static std::shared_ptr<const NsisLanguage> load(const QString &keywordFile, NsisWordInfoTable info = {});

    const std::shared_ptr<const NsisKeywordTable> &keywordTable() const { return m_keywords; }
    const NsisKeywordTable &keywords() const { return *m_keywords; }

    // The words of one kind: the keyword list for it, then the described words of that kind
    // that list lacks; each once, without regard to case.
    QStringList words(NsisWordKind kind) const;
    NsisWordKind kindOf(QStringView word) const;
    NsisWordSpan wordAt(QStringView text, qsizetype pos) const { return nsisWordAt(text, pos, *m_keywords); }
    // Usage and anchor of a word, or null.
    const NsisWordInfo *info(QStringView word) const { return m_info.find(word); }

private:
    std::shared_ptr<const NsisKeywordTable> m_keywords;
    NsisWordInfoTable m_info;
};
