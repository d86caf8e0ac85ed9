/*
 * Connects a ScriptEditor to completion, call tips and hover text. The constructor registers three
 * providers that capture this, and the destructor clears them. knowledge() asks its source only
 * once and keeps the answer, even a null one. words() builds the completion list once, from the
 * language table and that knowledge, and every completion call reuses it.
 */
#include "editor/EditorAssist.h"

#include <cctype>

#include "nsis/NsisKnowledge.h"
#include "nsis/NsisLanguage.h"

EditorAssist::EditorAssist(ScriptEditor &editor, std::shared_ptr<const NsisLanguage> language,
                           KnowledgeSource knowledge)
    : m_editor(editor)
    , m_language(std::move(language))
    , m_knowledgeSource(std::move(knowledge))
{
    editor.setCompletionProvider([this](const ScriptEditor::TypingContext &c) { return completion(c); });
    editor.setCallTipProvider([this](const ScriptEditor::TypingContext &c) { return usageTip(c); });
    editor.setHoverProvider([this](TextPosition p) { return hoverText(p); });
}

EditorAssist::~EditorAssist()
{
    // The providers hold this, so they are cleared here; otherwise the editor could call into an
    // EditorAssist that no longer exists.
    m_editor.setCompletionProvider({});
    m_editor.setCallTipProvider({});
    m_editor.setHoverProvider({});
}

const NsisKnowledge *EditorAssist::knowledge()
{
    // The optional is filled even when the source is empty or returns null, so a failed load is
    // not retried on each keystroke.
    if (!m_knowledge)
        m_knowledge = m_knowledgeSource ? m_knowledgeSource() : nullptr;
    return *m_knowledge;
}

const NsisCompletionWords &EditorAssist::words()
{
    if (!m_words) {
        // Emplaced before filling, so a list left empty without language or knowledge is still
        // cached and not rebuilt.
        m_words.emplace();
        if (m_language)
            m_words->addLanguage(*m_language);
        if (const NsisKnowledge *k = knowledge())
            m_words->addKnowledge(*k);
    }
    return *m_words;
}

ScriptEditor::CompletionList EditorAssist::completion(const ScriptEditor::TypingContext &context)
{
    const char32_t ch = context.typed;
    // A zero typed character skips both this check and the minimum prefix length, so any prefix,
    // even an empty one, is matched.
    if (ch) {
        const bool wordChar =
            ch > 0x7f || std::isalnum(int(ch)) || ch == '_' || ch == '.' || ch == '!' || ch == '$' || ch == '{';
        if (!wordChar)
            return {};
    }
    const NsisCompletionPrefix prefix = nsisCompletionPrefix(context.lineBefore, context.lineBefore.size());
    if (ch && prefix.text.size() < AutoPrefixLength)
        return {};
    // Names defined in the script are gathered from the whole current text on every call.
    const QStringList found = words().matches(prefix.text, nsisScriptNames(m_editor.text()));
    // Nothing to offer, or only the word already typed out.
    if (found.isEmpty() || (found.size() == 1 && found.front() == prefix.text))
        return {};
    return {int(prefix.text.size()), found};
}

QString EditorAssist::usageTip(const ScriptEditor::TypingContext &context)
{
    if (context.typed != ' ')
        return {};
    // Only the first word of a line is an instruction; "File /r " or a label's text is not.
    const QString word = context.lineBefore.trimmed();
    if (word.isEmpty() || word.contains(u' ') || word.contains(u'\t'))
        return {};
    const NsisKnowledge *k = knowledge();
    const NsisKnowledgeEntry *e = k ? k->find(word) : nullptr;
    if (!e || e->usage.isEmpty())
        return {};
    using Kind = NsisKnowledgeEntry::Kind;
    // Tips appear only for these three kinds; hover text below also accepts callbacks.
    if (e->kind != Kind::Instruction && e->kind != Kind::Attribute && e->kind != Kind::Directive)
        return {};
    return e->usage;
}

QString EditorAssist::hoverText(TextPosition position)
{
    if (!m_language)
        return {};
    const QString lineText = m_editor.lineText(position.line);
    const NsisWordSpan span = m_language->wordAt(lineText, position.column);
    if (span.isEmpty())
        return {};
    // The word file's kind, not the colouring table's: it knows the words the table may lack.
    const NsisKnowledge *k = knowledge();
    const NsisKnowledgeEntry *e = k ? k->find(QStringView(lineText).mid(span.start, span.end - span.start)) : nullptr;
    using Kind = NsisKnowledgeEntry::Kind;
    if (!e
        || (e->kind != Kind::Instruction && e->kind != Kind::Attribute && e->kind != Kind::Directive
            && e->kind != Kind::Callback))
        return {};
    // The usage line is shown in place of the bare word when there is one, and the summary follows
    // on a line of its own.
    const QString head = e->usage.isEmpty() ? e->word : e->usage;
    return e->summary.isEmpty() ? head : head + u'\n' + e->summary;
}
