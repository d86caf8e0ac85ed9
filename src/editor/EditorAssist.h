#pragma once
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "editor/ScriptEditor.h"
#include "nsis/NsisCompletion.h"

class NsisKnowledge;
class NsisLanguage;

// What the editor offers while a script is typed: word lists, the usage of an instruction after
// its blank, and the usage with the manual's first sentence when the mouse rests on a word. It
// fills the script editor's completion, call-tip and hover hooks.
class EditorAssist : public QObject
{
    Q_OBJECT
public:
    // The word knowledge is asked for on first use only: start-up does not read the word file.
    using KnowledgeSource = std::function<const NsisKnowledge *()>;
    static constexpr int AutoPrefixLength = 3;

    // Not a child of the editor: its owner ends it before the knowledge source goes.
    EditorAssist(ScriptEditor &editor, std::shared_ptr<const NsisLanguage> language, KnowledgeSource knowledge);
    ~EditorAssist() override;

    // The words matching the word before the caret: while typing, once it is AutoPrefixLength
    // long; asked for, however short it is. None when nothing but the word itself matches.
    ScriptEditor::CompletionList completion(const ScriptEditor::TypingContext &context);
    // The usage line after the blank that follows a line's first word, when that word is an
    // instruction, attribute or compile-time command.
    QString usageTip(const ScriptEditor::TypingContext &context);
    // The tool tip text for the word at a position, empty for none.
    QString hoverText(TextPosition position);

private:
    const NsisCompletionWords &words();
    const NsisKnowledge *knowledge();

    ScriptEditor &m_editor;
    std::shared_ptr<const NsisLanguage> m_language;
    KnowledgeSource m_knowledgeSource;
    std::optional<const NsisKnowledge *> m_knowledge;
    std::optional<NsisCompletionWords> m_words;
};
