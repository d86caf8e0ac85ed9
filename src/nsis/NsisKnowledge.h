#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

// What the program knows of one NSIS word from NSIS.words: its kind, usage line, the manual
// entry (page#anchor) and the first sentence of that entry.
struct NsisKnowledgeEntry {
    enum class Kind { Attribute, Instruction, Directive, Variable, Constant, Callback, Plugin, Other };
    QString word;
    Kind kind = Kind::Other;
    QString anchor;
    QString usage;
    QString summary;
};

// The word file: one word a line, tab-separated word, kind, anchor, usage, summary; '#' lines are
// comments; \n \t \\ escape a line break, a tab and a backslash. Lookups ignore case.
class NsisKnowledge
{
public:
    static constexpr const char *FileName = "NSIS.words";
    static constexpr qint64 MaxFileBytes = 16 * 1024 * 1024;
    static constexpr int MaxWordLength = 256;
    static constexpr int MaxFieldLength = 4096;

    // False with the reason in *error when the file is missing, unreadable or too large; the
    // words already held are then dropped. Lines that make no word are skipped and counted.
    bool load(const QString &path, QString *error = nullptr);
    void parse(QByteArrayView data);

    const NsisKnowledgeEntry *find(QStringView word) const;
    qsizetype size() const { return qsizetype(m_words.size()); }
    bool isEmpty() const { return m_words.empty(); }
    const std::vector<NsisKnowledgeEntry> &words() const { return m_words; }
    // Lines skipped by the last load: a word too long, a field missing, an empty word.
    int skippedLines() const { return m_skipped; }

    static NsisKnowledgeEntry::Kind kindFromName(QStringView name);

private:
    std::vector<NsisKnowledgeEntry> m_words;
    QHash<QString, qsizetype> m_index; // lower-case word -> position in m_words
    int m_skipped = 0;
};

// The manual's page and anchor for the word, or an empty text when the manual has no entry of it.
QString nsisManualAnchor(const NsisKnowledge &words, QStringView word);

// The word under the caret as F1 reads it: NSIS word characters and $ ! . around the position.
QString nsisHelpWordAt(QStringView text, qsizetype position);
