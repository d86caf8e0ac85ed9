#include "editor/EditorAssist.h"

#include <Qsci/qsciscintilla.h>

#include <QKeyEvent>
#include <QToolTip>

#include <cctype>

#include "nsis/NsisKnowledge.h"
#include "nsis/NsisLanguage.h"

EditorAssist::EditorAssist(QsciScintilla *editor, std::shared_ptr<const NsisLanguage> language,
                           KnowledgeSource knowledge)
    : m_editor(editor)
    , m_language(std::move(language))
    , m_knowledgeSource(std::move(knowledge))
{
    editor->installEventFilter(this);
    connect(editor, &QsciScintilla::SCN_CHARADDED, this, &EditorAssist::charAdded);
    editor->SendScintilla(QsciScintilla::SCI_SETMOUSEDWELLTIME, DwellMs);
    connect(editor, &QsciScintilla::SCN_DWELLSTART, this, [this](int position, int x, int y) {
        const QString text = position < 0 ? QString() : hoverText(position);
        if (text.isEmpty())
            return;
        const qsizetype cut = text.indexOf(u'\n');
        // Escaped by hand: a usage line such as "<file>" would otherwise pass for markup.
        QString html = QStringLiteral("<p style='white-space:pre'><b>%1</b></p>").arg(text.left(cut).toHtmlEscaped());
        if (cut >= 0)
            html += QStringLiteral("<p>%1</p>").arg(text.mid(cut + 1).toHtmlEscaped());
        QToolTip::showText(m_editor->viewport()->mapToGlobal(QPoint(x, y)), html, m_editor->viewport());
    });
    connect(editor, &QsciScintilla::SCN_DWELLEND, this, [] { QToolTip::hideText(); });
}

const NsisKnowledge *EditorAssist::knowledge()
{
    if (!m_knowledge)
        m_knowledge = m_knowledgeSource ? m_knowledgeSource() : nullptr;
    return *m_knowledge;
}

const NsisCompletionWords &EditorAssist::words()
{
    if (!m_words) {
        m_words.emplace();
        if (m_language)
            m_words->addLanguage(*m_language);
        if (const NsisKnowledge *k = knowledge())
            m_words->addKnowledge(*k);
    }
    return *m_words;
}

bool EditorAssist::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_editor && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Space && key->modifiers() == Qt::ControlModifier) {
            showCompletion();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

bool EditorAssist::showCompletion()
{
    const int pos = int(m_editor->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS));
    const int line = int(m_editor->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, pos));
    const int lineStart = int(m_editor->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, line));
    const QString before = m_editor->text(lineStart, pos);
    const NsisCompletionPrefix prefix = nsisCompletionPrefix(before, before.size());
    const QStringList found = words().matches(prefix.text, nsisScriptNames(m_editor->text()));
    // Nothing to offer, or only the word already typed out.
    if (found.isEmpty() || (found.size() == 1 && found.front() == prefix.text))
        return false;
    m_editor->SendScintilla(QsciScintilla::SCI_AUTOCSETSEPARATOR, int('\n'));
    m_editor->SendScintilla(QsciScintilla::SCI_AUTOCSETIGNORECASE, 1);
    // Scintilla's own order without regard to case puts '_' elsewhere than ours; let it sort.
    m_editor->SendScintilla(QsciScintilla::SCI_AUTOCSETORDER, QsciScintilla::SC_ORDER_PERFORMSORT);
    m_editor->SendScintilla(QsciScintilla::SCI_AUTOCSETCHOOSESINGLE, 0);
    m_editor->SendScintilla(QsciScintilla::SCI_AUTOCSHOW, int(prefix.text.toUtf8().size()),
                            found.join(u'\n').toUtf8().constData());
    return true;
}

void EditorAssist::charAdded(int ch)
{
    if (m_editor->SendScintilla(QsciScintilla::SCI_AUTOCACTIVE))
        return; // the open list follows the typing itself
    if (ch == ' ') {
        showUsageTip();
        return;
    }
    const bool wordChar =
        ch > 0x7f || std::isalnum(ch) || ch == '_' || ch == '.' || ch == '!' || ch == '$' || ch == '{';
    if (!wordChar)
        return;
    const int pos = int(m_editor->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS));
    const int line = int(m_editor->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, pos));
    const int lineStart = int(m_editor->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, line));
    const QString before = m_editor->text(lineStart, pos);
    if (nsisCompletionPrefix(before, before.size()).text.size() >= AutoPrefixLength)
        showCompletion();
}

void EditorAssist::showUsageTip()
{
    const int pos = int(m_editor->SendScintilla(QsciScintilla::SCI_GETCURRENTPOS));
    const int line = int(m_editor->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, pos));
    const int lineStart = int(m_editor->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, line));
    // Only the first word of a line is an instruction; "File /r " or a label's text is not.
    const QString word = m_editor->text(lineStart, pos).trimmed();
    if (word.isEmpty() || word.contains(u' ') || word.contains(u'\t'))
        return;
    const NsisKnowledge *k = knowledge();
    const NsisKnowledgeEntry *e = k ? k->find(word) : nullptr;
    if (!e || e->usage.isEmpty())
        return;
    using Kind = NsisKnowledgeEntry::Kind;
    if (e->kind != Kind::Instruction && e->kind != Kind::Attribute && e->kind != Kind::Directive)
        return;
    m_editor->SendScintilla(QsciScintilla::SCI_CALLTIPSHOW, pos, e->usage.toUtf8().constData());
}

QString EditorAssist::hoverText(int position)
{
    if (!m_language)
        return {};
    const int line = int(m_editor->SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, position));
    const int lineStart = int(m_editor->SendScintilla(QsciScintilla::SCI_POSITIONFROMLINE, line));
    const QString lineText = m_editor->text(line);
    const qsizetype offset = m_editor->text(lineStart, position).size();
    const NsisWordSpan span = m_language->wordAt(lineText, offset);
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
    const QString head = e->usage.isEmpty() ? e->word : e->usage;
    return e->summary.isEmpty() ? head : head + u'\n' + e->summary;
}
