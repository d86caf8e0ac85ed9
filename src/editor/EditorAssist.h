#pragma once
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "nsis/NsisCompletion.h"

class NsisKnowledge;
class NsisLanguage;
class QsciScintilla;

// What the editor offers while a script is typed: word lists, the usage of an instruction after
// its blank, and the usage with the manual's first sentence when the mouse rests on a word.
class EditorAssist : public QObject
{
    Q_OBJECT
public:
    // The word knowledge is asked for on first use only: start-up does not read the word file.
    using KnowledgeSource = std::function<const NsisKnowledge *()>;
    static constexpr int AutoPrefixLength = 3;
    static constexpr int DwellMs = 600;

    // Not a child of the editor: its owner ends it before the knowledge source goes.
    EditorAssist(QsciScintilla *editor, std::shared_ptr<const NsisLanguage> language, KnowledgeSource knowledge);

    // The list of words matching the word before the caret, however short it is; false when
    // nothing matches.
    bool showCompletion();
    // The tool tip text for the word at a position of the editor (bytes), empty for none.
    QString hoverText(int position);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void charAdded(int ch);
    void showUsageTip();
    const NsisCompletionWords &words();
    const NsisKnowledge *knowledge();

    QsciScintilla *m_editor;
    std::shared_ptr<const NsisLanguage> m_language;
    KnowledgeSource m_knowledgeSource;
    std::optional<const NsisKnowledge *> m_knowledge;
    std::optional<NsisCompletionWords> m_words;
};
