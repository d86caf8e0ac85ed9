#pragma once
#include <QString>
#include <QStringList>
#include <QStringView>

class NsisKnowledge;
class NsisLanguage;

// The part of a word typed so far, ending at the caret: letters, digits and _ . ! : after an
// optional "$" or "${" ("!def", "$INS", "${Fi", ".onI", "un.onG").
struct NsisCompletionPrefix {
    qsizetype start = 0; // in the line
    QString text;
};
NsisCompletionPrefix nsisCompletionPrefix(QStringView line, qsizetype column);

// The script's own names a completion offers: functions and macros as written, defines as
// "${name}", variables as "$name". Read line by line, without the scanner's full pass.
struct NsisScriptNames {
    QStringList words;
};
NsisScriptNames nsisScriptNames(QStringView script);

// Every word a completion can offer, sorted once without regard to case.
class NsisCompletionWords
{
public:
    static constexpr int MaxMatches = 500;

    void addLanguage(const NsisLanguage &language);
    void addKnowledge(const NsisKnowledge &knowledge);
    void add(const QStringList &words);
    bool isEmpty() const { return m_words.isEmpty(); }

    // The words beginning with prefix (case ignored) with the script's names among them, sorted
    // and each once; at most MaxMatches.
    QStringList matches(QStringView prefix, const NsisScriptNames &script = {}) const;

private:
    void sortWords();
    QStringList m_words; // sorted, case ignored, each once
};
