// The hooks the typing aids fill: completion lists, call tips, hover text, folding.
#include <Qsci/qsciscintilla.h>

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QToolTip>

#include "editor/ScriptEditor.h"

namespace {
using SCI = QsciScintillaBase;
} // namespace

ScriptEditor::TypingContext ScriptEditor::typingContext(char32_t typed) const
{
    TypingContext context;
    context.caret = caret();
    // Scintilla's byte offset of the caret; together with the line's starting byte it bounds the
    // text from the line's start up to the caret, which becomes lineBefore.
    const long pos = m_widget->SendScintilla(SCI::SCI_GETCURRENTPOS);
    const long start = lineStartByte(context.caret.line);
    context.lineBefore = m_widget->text(int(start), int(pos));
    context.typed = typed;
    return context;
}

void ScriptEditor::setCompletionProvider(CompletionProvider provider)
{
    m_completion = std::move(provider);
}

void ScriptEditor::setCallTipProvider(CallTipProvider provider)
{
    m_callTip = std::move(provider);
}

bool ScriptEditor::isCompletionShown() const
{
    return m_widget->SendScintilla(SCI::SCI_AUTOCACTIVE) != 0;
}

bool ScriptEditor::isCallTipShown() const
{
    return m_widget->SendScintilla(SCI::SCI_CALLTIPACTIVE) != 0;
}

bool ScriptEditor::showCompletion()
{
    // Passes 0 as the typed character, so a provider sees an explicit request rather than a
    // keystroke; false when there is no provider or it offers no words.
    return m_completion && showList(m_completion(typingContext(0)));
}

bool ScriptEditor::showList(const CompletionList &list)
{
    if (list.words.isEmpty())
        return false;
    const TextPosition at = caret();
    // The prefix is given in UTF-16 columns but Scintilla wants bytes, so both ends go through
    // bytePosition. With the caret at column 10 and prefixLength 3, the bytes between columns 7
    // and 10 are counted: 3 for plain ASCII, 4 if one of them is a two-byte UTF-8 character. qMax
    // keeps a prefix longer than the column from reaching past the line's start.
    const long prefixBytes = bytePosition(at) - bytePosition({at.line, qMax(0, at.column - list.prefixLength)});
    // Words are joined with '\n' below, so the separator must match or the words would run
    // together.
    m_widget->SendScintilla(SCI::SCI_AUTOCSETSEPARATOR, int('\n'));
    m_widget->SendScintilla(SCI::SCI_AUTOCSETIGNORECASE, 1);
    // Scintilla's own order without regard to case puts '_' elsewhere than a QString sort; let it sort.
    m_widget->SendScintilla(SCI::SCI_AUTOCSETORDER, SCI::SC_ORDER_PERFORMSORT);
    m_widget->SendScintilla(SCI::SCI_AUTOCSETCHOOSESINGLE, 0);
    // The list is shown with the prefix already typed before the caret, so Scintilla filters and
    // replaces from there.
    m_widget->SendScintilla(SCI::SCI_AUTOCSHOW, static_cast<unsigned long>(prefixBytes),
                            list.words.join(u'\n').toUtf8().constData());
    return true;
}

void ScriptEditor::charAdded(int ch)
{
    offerTyping(char32_t(ch));
    emit charTyped(char32_t(ch));
}

void ScriptEditor::offerTyping(char32_t ch)
{
    // With neither provider set there is nothing to offer.
    if ((!m_completion && !m_callTip) || isCompletionShown())
        return; // an open list follows the typing itself
    // One context is built and shared by both providers, so the call tip and the list see the same
    // caret and line.
    const TypingContext context = typingContext(ch);
    if (m_callTip) {
        const QString tip = m_callTip(context);
        // An empty tip leaves any call tip already shown as it is.
        if (!tip.isEmpty())
            m_widget->SendScintilla(SCI::SCI_CALLTIPSHOW, static_cast<unsigned long>(bytePosition(context.caret)),
                                    tip.toUtf8().constData());
    }
    if (m_completion)
        showList(m_completion(context));
}

void ScriptEditor::setHoverProvider(HoverProvider provider)
{
    m_hover = std::move(provider);
    // SC_TIME_FOREVER turns dwell notifications off, so with no hover provider dwellStarted and
    // dwellEnded are not sent.
    m_widget->SendScintilla(SCI::SCI_SETMOUSEDWELLTIME, m_hover ? long(HoverDelayMs) : long(SCI::SC_TIME_FOREVER));
}

void ScriptEditor::dwellEnded()
{
    if (m_hover)
        QToolTip::hideText();
}

void ScriptEditor::dwellStarted(int position, int x, int y)
{
    // A negative position means the mouse rests away from any text.
    if (!m_hover || position < 0)
        return;
    const QString text = m_hover(positionAtByte(position));
    if (text.isEmpty())
        return;
    // The first line becomes the bold heading and the rest a plain paragraph. With no '\n', cut is
    // -1, left(-1) gives the whole text and no second paragraph is added.
    const qsizetype cut = text.indexOf(u'\n');
    // Escaped by hand: a usage line such as "<file>" would otherwise pass for markup.
    QString html = QStringLiteral("<p style='white-space:pre'><b>%1</b></p>").arg(text.left(cut).toHtmlEscaped());
    if (cut >= 0)
        html += QStringLiteral("<p>%1</p>").arg(text.mid(cut + 1).toHtmlEscaped());
    // Scintilla reports x and y in viewport coordinates, hence the mapping to global ones.
    QToolTip::showText(m_widget->viewport()->mapToGlobal(QPoint(x, y)), html, m_widget->viewport());
}

void ScriptEditor::setFoldingProvider(FoldingProvider provider)
{
    m_folding = std::move(provider);
    // A new provider is asked to fold the whole text once.
    if (m_folding)
        foldLater(0, lineCount() - 1);
}

void ScriptEditor::foldLater(int firstLine, int lastLine)
{
    // Requests made before the queued call runs merge into one span; -1 marks no pending span.
    // foldLater(5, 8) then foldLater(2, 3) leaves 2..8.
    m_foldFirst = m_foldFirst < 0 ? firstLine : qMin(m_foldFirst, firstLine);
    m_foldLast = qMax(m_foldLast, lastLine);
    if (m_foldQueued)
        return;
    // Once the edit is done: Scintilla takes no changes while it tells of one.
    m_foldQueued = true;
    // Only one call is queued however many requests come before it runs.
    QTimer::singleShot(0, this, &ScriptEditor::foldNow);
}

void ScriptEditor::foldNow()
{
    // Cleared first, so a request the provider makes while folding queues a new pass.
    m_foldQueued = false;
    const int last = lineCount() - 1;
    // The text may have shrunk since the request, so both ends are clamped to the lines that exist
    // now, and upTo never comes before first.
    const int first = qBound(0, m_foldFirst, last);
    const int upTo = qBound(first, m_foldLast, last);
    m_foldFirst = m_foldLast = -1;
    if (m_folding)
        m_folding(first, upTo);
}

void ScriptEditor::setFoldLevel(int line, int depth, bool opensBlock)
{
    // Depth 2 on a block's opening line gives (SC_FOLDLEVELBASE + 2) with the header flag set; a
    // negative depth counts as 0.
    const long level = (SCI::SC_FOLDLEVELBASE + qMax(0, depth)) | (opensBlock ? SCI::SC_FOLDLEVELHEADERFLAG : 0);
    m_widget->SendScintilla(SCI::SCI_SETFOLDLEVEL, static_cast<unsigned long>(line), level);
}

void ScriptEditor::setFoldMargin(int margin)
{
    // Kept so applyFoldColours knows a fold margin exists; it stays negative until this is called.
    m_foldMargin = margin;
    m_widget->setFolding(QsciScintilla::BoxedTreeFoldStyle, margin);
    // A click folds, and an edit that removes a block's start unfolds what it hid.
    m_widget->SendScintilla(SCI::SCI_SETAUTOMATICFOLD, long(SCI::SC_AUTOMATICFOLD_CHANGE));
    applyFoldColours(); // setFolding brought back Scintilla's own
}

void ScriptEditor::applyFoldColours()
{
    // Before any fold margin is set there are no fold markers to colour.
    if (m_foldMargin < 0)
        return;
    if (m_foldBack.isValid())
        m_widget->setFoldMarginColors(m_foldBack, m_foldBack);
    else
        m_widget->resetFoldMarginColors();
    // The markers: a box in the margin's colour, drawn in lines that read on it.
    const QColor box = m_foldBack.isValid() ? m_foldBack : QColor(Qt::white);
    const QColor lines = m_foldLines.isValid() ? m_foldLines : QColor(Qt::black);
    // (Scintilla's own calls: QScintilla colours only the markers it handed out itself.)
    for (unsigned long marker = SCI::SC_MARKNUM_FOLDEREND; marker <= SCI::SC_MARKNUM_FOLDEROPEN; ++marker) {
        m_widget->SendScintilla(SCI::SCI_MARKERSETFORE, marker, box);
        m_widget->SendScintilla(SCI::SCI_MARKERSETBACK, marker, lines);
    }
}

void ScriptEditor::foldAll(bool fold)
{
    m_widget->SendScintilla(SCI::SCI_FOLDALL, long(fold ? SCI::SC_FOLDACTION_CONTRACT : SCI::SC_FOLDACTION_EXPAND));
    // Contracting can hide the caret's line inside a fold; scrolling the caret brings it back into
    // view.
    if (fold)
        m_widget->SendScintilla(SCI::SCI_SCROLLCARET);
}

bool ScriptEditor::isLineShown(int line) const
{
    return m_widget->SendScintilla(SCI::SCI_GETLINEVISIBLE, static_cast<unsigned long>(line)) != 0;
}

void ScriptEditor::setCtrlClickHandler(CtrlClickHandler handler)
{
    m_ctrlClick = std::move(handler);
}

bool ScriptEditor::ctrlClick(const QPoint &point)
{
    // The CLOSE variant gives -1 when the point is not near any character, unlike
    // SCI_POSITIONFROMPOINT.
    const long pos = m_widget->SendScintilla(SCI::SCI_POSITIONFROMPOINTCLOSE, static_cast<unsigned long>(point.x()),
                                             long(point.y()));
    if (pos < 0)
        return false; // beside the text: Scintilla's own
    // The caret moves to the click before the handler runs, so it sees the clicked place as the
    // caret too.
    m_widget->SendScintilla(SCI::SCI_GOTOPOS, static_cast<unsigned long>(pos));
    // The handler's answer decides whether eventFilter swallows the press.
    return m_ctrlClick(positionAtByte(pos));
}

bool ScriptEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_filteredViewport && event->type() == QEvent::MouseButtonPress && m_ctrlClick) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // Only a left press with Ctrl held, and only when the handler takes it, stops the event;
        // otherwise Scintilla gets the press.
        if (mouse->button() == Qt::LeftButton && (mouse->modifiers() & Qt::ControlModifier)
            && ctrlClick(mouse->position().toPoint()))
            return true;
    }
    if (watched == m_filteredEditor && event->type() == QEvent::KeyPress && m_completion) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Ctrl must be the only modifier, so Ctrl+Shift+Space still reaches the editor.
        if (key->key() == Qt::Key_Space && key->modifiers() == Qt::ControlModifier) {
            showCompletion();
            return true;
        }
    }
    if (watched == m_filteredViewport && event->type() == QEvent::ToolTip
        && !m_marginToolTips.isEmpty()) {
        const auto *help = static_cast<QHelpEvent *>(event);
        // A tooltip over a margin with no tip function falls through to the default handling.
        if (marginToolTip(help->pos(), help->globalPos()))
            return true;
    }
    return QObject::eventFilter(watched, event);
}
