/*
 * Carries out the script editor's Find, Replace, insertion and clipboard commands on an
 * EditorBuffer, using the script editor where one was given. Each search builds a CrLfText from
 * the buffer and runs a TextSearch on its CR LF text. It then maps the hit back with toEditor
 * before selecting it, so offsets from the two forms are not mixed. The replace dialog reports
 * Find and Replace through signals, and Find Next and Find Previous reuse its text and options.
 */
#include "tools/EditCommands.h"

#include <QLineEdit>

#include "editor/ScriptEditor.h"
#include "lang/ResourceStrings.h"
#include "tools/CrLfText.h"
#include "tools/FindReplace.h"
#include "tools/Insertions.h"
#include "tools/ReplaceDialog.h"
#include "ui/EditorBuffer.h"
#include "ui/Prompter.h"
#include "ui/WindowHost.h"

const QString EditCommands::InsertFileFilter = QStringLiteral("All Files (*)");

EditCommands::EditCommands(WindowHost &window, EditorBuffer &buffer, ScriptEditor *editor, QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_buffer(buffer)
    , m_editor(editor)
{}

// Passes the same object as both buffer and editor, so the undo, clipboard and line-break-mode
// commands work.
EditCommands::EditCommands(WindowHost &window, ScriptEditor &editor, QObject *parent)
    : EditCommands(window, editor, &editor, parent)
{}

ReplaceDialog *EditCommands::replaceDialog1()
{
    // The signals are connected only here, when the dialog is created, so later calls cannot
    // connect them twice.
    if (!m_dialog) {
        m_dialog = new ReplaceDialog(m_window.ownerWindow());
        connect(m_dialog, &ReplaceDialog::find, this, &EditCommands::ReplaceDialog1Find);
        connect(m_dialog, &ReplaceDialog::replace, this, &EditCommands::ReplaceDialog1Replace);
    }
    return m_dialog;
}

QString EditCommands::lineBreak() const
{
    return m_editor ? m_editor->lineBreakText() : lineBreakOf(m_buffer.text());
}

void EditCommands::FindActExecute()
{
    ReplaceDialog *dialog = replaceDialog1();
    // Only a hidden dialog is refilled from the selection; an open one keeps what the user typed
    // and is just brought to the front. The selection's breaks are made CR LF to match the form in
    // which patterns are searched.
    if (!dialog->isVisible()) {
        dialog->setFindText(withCrLf(m_buffer.selectedText()));
        dialog->clearMessage();
        dialog->show();
        dialog->findEdit()->selectAll();
        dialog->findEdit()->setFocus(Qt::OtherFocusReason);
    }
    dialog->raise();
    dialog->activateWindow();
}

void EditCommands::ReplaceDialog1Find()
{
    ReplaceDialog *dialog = replaceDialog1();
    const TextSearch search(dialog->findText(), dialog->options());
    if (search.isEmpty())
        return;
    const CrLfText text(m_buffer.text());
    // The search starts at the selection's end, so a selected occurrence is stepped over and
    // repeated Find moves on; it never wraps back to the start.
    const int from = text.fromEditor(m_buffer.selectionStart() + m_buffer.selectionLength());
    const int at = search.find(text.text(), from);
    if (at < 0) {
        dialog->showNotFound();
        return;
    }
    dialog->clearMessage();
    const int start = text.toEditor(at);
    // Both ends are mapped separately, because a lone break inside the match makes its editor span
    // one unit shorter than search.length().
    m_buffer.setSelection(start, text.toEditor(at + search.length()) - start);
}

void EditCommands::FindNextActExecute()
{
    findAgain(true);
}

void EditCommands::FindPrevActExecute()
{
    findAgain(false);
}

void EditCommands::findAgain(bool forward)
{
    // Without a dialog the search is empty and the dialog opens instead, so m_dialog is always set
    // when the not-found message reads it.
    const TextSearch search(m_dialog ? m_dialog->findText() : QString(),
                            m_dialog ? m_dialog->options() : SearchOptions());
    if (search.isEmpty()) {
        FindActExecute();
        return;
    }
    const CrLfText text(m_buffer.text());
    const int at =
        forward ? search.find(text.text(), text.fromEditor(m_buffer.selectionStart() + m_buffer.selectionLength()))
                : search.findLast(text.text(), text.fromEditor(m_buffer.selectionStart()));
    if (at < 0) {
        m_window.showStatus(
            resourceString(ResFindNotFound, QStringLiteral("Not found: \"%1\"")).arg(m_dialog->findText()));
        return;
    }
    m_window.showStatus(QString());
    const int start = text.toEditor(at);
    m_buffer.setSelection(start, text.toEditor(at + search.length()) - start);
}

void EditCommands::ReplaceDialog1Replace()
{
    ReplaceDialog *dialog = replaceDialog1();
    // Replace All arrives on the same signal and is told apart only by asking the dialog.
    if (dialog->replaceAllPressed()) {
        replaceAll();
        return;
    }
    const TextSearch search(dialog->findText(), dialog->options());
    if (search.isEmpty())
        return;
    const CrLfText text(m_buffer.text());
    const int selStart = text.fromEditor(m_buffer.selectionStart());
    const int selEnd = text.fromEditor(m_buffer.selectionStart() + m_buffer.selectionLength());
    // A selection that is itself an occurrence is replaced as it stands. Otherwise the next
    // occurrence after it is selected and then replaced in the same press.
    if (!search.isOccurrenceAt(text.text(), selStart, selEnd - selStart)) {
        // A selection that is no occurrence is left alone when none follows it.
        const int at = search.find(text.text(), selEnd);
        if (at < 0) {
            dialog->showNotFound();
            return;
        }
        const int start = text.toEditor(at);
        m_buffer.setSelection(start, text.toEditor(at + search.length()) - start);
    }
    dialog->clearMessage();
    // The typed breaks are written in the editor's own style, not in the CR LF form the search
    // used.
    m_buffer.replaceSelection(withLineBreak(dialog->replaceText(), lineBreak()));
}

void EditCommands::replaceAll()
{
    ReplaceDialog *dialog = replaceDialog1();
    const TextSearch search(dialog->findText(), dialog->options());
    if (search.isEmpty())
        return;
    const QString editorText = m_buffer.text();
    const CrLfText text(editorText);
    const int selStart = text.fromEditor(m_buffer.selectionStart());
    const int selEnd = text.fromEditor(m_buffer.selectionStart() + m_buffer.selectionLength());
    const QString typed = dialog->replaceText();
    // The replacement is passed in CR LF form, so whole-word checks see its last character as it
    // will stand in front of the next occurrence.
    const QList<int> starts = search.replaceAllStarts(text.text(), selStart, selEnd - selStart, withCrLf(typed));
    if (starts.isEmpty()) {
        dialog->showNotFound();
        return;
    }
    dialog->clearMessage();

    // One replacement of the stretch from the first occurrence to the end of the last: one undo
    // step, and one change for the editor instead of thousands. The text between occurrences is
    // copied as the editor holds it, line breaks included.
    const QString replacement = withLineBreak(typed, lineBreak());
    const int first = text.toEditor(starts.first());
    // Example: in "x a x a", replacing "a" with "bb" gives starts 2 and 6, and the stretch [2, 7)
    // becomes "bb x bb"; the text outside it is not touched.
    const int last = text.toEditor(starts.last() + search.length());
    QString stretch;
    stretch.reserve(last - first + starts.size() * (replacement.size() - search.length()));
    int copied = first;
    for (int at : starts) {
        const int start = text.toEditor(at);
        // Copies the editor's text between the previous occurrence's end and this one's start;
        // since copied begins at first, the first append is empty.
        stretch.append(QStringView(editorText).mid(copied, start - copied));
        stretch.append(replacement);
        copied = text.toEditor(at + search.length());
    }
    m_buffer.setSelection(first, last - first);
    m_buffer.replaceSelection(stretch);
}

void EditCommands::insert(const QString &text)
{
    m_buffer.replaceSelection(text);
}

void EditCommands::ColorActExecute()
{
    ColorRequest request;
    request.initial = Qt::black;
    request.owner = m_window.ownerWindow();
    const std::optional<QColor> chosen = m_window.prompter().color(request);
    // A cancelled colour picker leaves the buffer unchanged; a chosen colour is converted to RGB
    // so its red, green and blue parts can be read.
    if (!chosen)
        return;
    const QColor rgb = chosen->toRgb();
    insert(QLatin1Char(' ') + colorCode(rgb.red(), rgb.green(), rgb.blue()));
}

void EditCommands::InsFileActExecute()
{
    FileDialogRequest request;
    request.caption = resourceString(ResInsertFileName);
    request.filter = InsertFileFilter;
    request.owner = m_window.ownerWindow();
    const QString path = m_window.prompter().openFileName(request);
    // An empty path, as when the dialog is cancelled, inserts nothing; only a path that contains a
    // space gets quoted.
    if (path.isEmpty())
        return;
    insert(QLatin1Char(' ') + (path.contains(QLatin1Char(' ')) ? quoteForNsis(path, lineBreak()) : path));
}

void EditCommands::QuoteActExecute()
{
    // With nothing selected, the word at the caret is selected first so that it is what gets
    // quoted; wordAt decides where that word begins and ends.
    if (m_buffer.selectionLength() == 0) {
        const OffsetRange word = wordAt(m_buffer.text(), m_buffer.caretPosition());
        m_buffer.setSelection(word.start, word.end - word.start);
    }
    insert(quoteForNsis(m_buffer.selectedText(), lineBreak()));
}

bool EditCommands::editorFocused() const
{
    return m_editor && m_editor->hasFocus();
}

void EditCommands::Undo1Click()
{
    if (m_editor)
        m_editor->undo();
}

void EditCommands::Repeatcommand1Click()
{
    if (m_editor)
        m_editor->redo();
}

void EditCommands::CopyActExecute()
{
    // Copy, cut and paste do nothing unless the script editor has the focus, unlike Select All
    // below, which needs only an editor.
    if (editorFocused())
        m_editor->copy();
}

void EditCommands::CutExecute()
{
    if (editorFocused())
        m_editor->cut();
}

void EditCommands::PasteActExecute()
{
    if (editorFocused())
        m_editor->paste();
}

void EditCommands::SelectActExecute()
{
    if (m_editor)
        m_editor->selectAll();
}
