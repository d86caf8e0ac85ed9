#include "app/ScriptDocument.h"

#include <Qsci/qsciscintilla.h>

#include <QFileInfo>
#include <QPlainTextEdit>

#include "app/ScriptEditor.h"
#include "lang/ResourceStrings.h"
#include "ui/MessageBoxes.h"
#include "ui/Prompter.h"
#include "ui/WindowHost.h"

namespace {
const QString kScriptFilter = QStringLiteral("NSIS Script (*.nsi);;NSIS Configure File (*.nsh);;All Files (*)");
}

ScriptDocument::ScriptDocument(WindowHost &window, QsciScintilla *editor, QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_editor(editor)
{}

QString ScriptDocument::text() const
{
    return scriptEditorText(m_editor);
}

bool ScriptDocument::isEmpty() const
{
    return m_editor->length() == 0;
}

bool ScriptDocument::isModified() const
{
    return m_editor->isModified() || m_unsavedText;
}

void ScriptDocument::setScriptFileName(const QString &path)
{
    // Absolute, so a child never reads a relative name as an option or against its own folder.
    m_scriptFileName = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
    m_diskStamp = fileStamp(m_scriptFileName);
    m_toldStamp.reset();
    emit scriptFileNameChanged(m_scriptFileName);
}

void ScriptDocument::applyLoaded(const QString &path, const ScriptText &script)
{
    m_format = script;
    setScriptEditorEol(m_editor, script.lineBreaks);
    setScriptEditorText(m_editor, script.text);
    m_unsavedText = false;
    setScriptFileName(path);
    emit loaded(path);
}

void ScriptDocument::putUnsavedText(const QString &text)
{
    setScriptEditorText(m_editor, text);
    m_unsavedText = !text.isEmpty();
}

bool ScriptDocument::load(const QString &path, QString *error)
{
    ScriptText script;
    if (!readScriptFile(path, &script, error))
        return false;
    applyLoaded(path, script);
    return true;
}

bool ScriptDocument::write(QString *error)
{
    if (!m_scriptFileName.isEmpty() && !confirmDiskWrite()) {
        if (error)
            error->clear(); // the user's choice, nothing to report
        return false;
    }
    const QString content = text();
    if (!confirmEncoding(content, m_scriptFileName)) {
        if (error)
            error->clear();
        return false;
    }
    if (!writeScriptFile(m_scriptFileName, scriptBytes(content, m_format), error))
        return false;
    // Whoever wrote it (Save or Compile), the file now holds the editor's text.
    markSaved();
    m_diskStamp = fileStamp(m_scriptFileName);
    return true;
}

bool ScriptDocument::confirmEncoding(const QString &content, const QString &path)
{
    QString missing;
    if (fitsEncoding(content, m_format.encoding, &missing))
        return true;
    MessageRequest box;
    box.caption = QStringLiteral("Vellumix");
    box.icon = MsgIcon::Question;
    box.buttons = MsgButtons::YesNo;
    box.owner = m_window.ownerWindow();
    box.text = resourceString(ResEncodingCannotHold,
                              QStringLiteral("\"%1\" is saved with one byte per character, which cannot hold \"%2\" "
                                             "and perhaps other characters of the text.\n\n"
                                             "Yes: convert the file to UTF-8 and save it.\n"
                                             "No: do not save; the text stays in the editor."))
                   .arg(QFileInfo(path).absoluteFilePath(), missing);
    if (m_window.prompter().message(box) != MsgResult::Yes)
        return false;
    m_format.encoding = TextEncoding::Utf8;
    return true;
}

bool ScriptDocument::confirmDiskWrite()
{
    const FileStamp now = fileStamp(m_scriptFileName);
    // A file deleted meanwhile is simply written again.
    if (now == m_diskStamp || !now.exists)
        return true;
    MessageRequest box;
    box.caption = QStringLiteral("Vellumix");
    box.icon = MsgIcon::Warning;
    box.buttons = MsgButtons::YesNoCancel;
    box.owner = m_window.ownerWindow();
    box.text = tr("\"%1\" has been changed by another program since it was opened or saved.\n\n"
                  "Yes: overwrite it with the text in the editor.\n"
                  "No: load it again from disk instead.\n"
                  "Cancel: do neither.")
                   .arg(m_scriptFileName);
    switch (m_window.prompter().message(box)) {
    case MsgResult::Yes: return true;
    case MsgResult::No: reloadFromDisk(); return false;
    default: return false;
    }
}

bool ScriptDocument::reloadFromDisk()
{
    const QString path = m_scriptFileName;
    // Unsaved edits get the usual question before the file's text replaces them.
    if (!askToSaveChanges())
        return false;
    ScriptText script;
    if (!readReported(path, &script))
        return false;
    applyLoaded(path, script);
    return true;
}

void ScriptDocument::checkDiskChange()
{
    if (m_scriptFileName.isEmpty() || m_checkingDisk)
        return;
    const FileStamp now = fileStamp(m_scriptFileName);
    if (now == m_diskStamp || now == m_toldStamp)
        return;
    m_toldStamp = now;
    m_checkingDisk = true; // closing our own box gives the focus back
    MessageRequest box;
    box.caption = QStringLiteral("Vellumix");
    box.icon = MsgIcon::Warning;
    box.owner = m_window.ownerWindow();
    if (!now.exists) {
        box.text = tr("\"%1\" has been deleted by another program. Saving writes it again.").arg(m_scriptFileName);
        m_window.prompter().message(box);
    } else {
        box.buttons = MsgButtons::YesNoCancel;
        box.text = tr("\"%1\" has been changed by another program.\n\n"
                      "Yes: keep the text in the editor; saving will overwrite the file.\n"
                      "No: load it again from disk.\n"
                      "Cancel: decide when saving.")
                       .arg(m_scriptFileName);
        switch (m_window.prompter().message(box)) {
        case MsgResult::Yes: m_diskStamp = now; break;
        case MsgResult::No: reloadFromDisk(); break;
        default: break;
        }
    }
    m_checkingDisk = false;
}

bool ScriptDocument::readReported(const QString &path, ScriptText *script)
{
    QString error;
    if (readScriptFile(path, script, &error))
        return true;
    m_window.showError(error);
    return false;
}

void ScriptDocument::markSaved()
{
    m_editor->setModified(false);
    m_unsavedText = false;
}

void ScriptDocument::addRecent(const QString &path)
{
    if (m_recent.add(path))
        emit recentFilesChanged();
}

FileDialogRequest ScriptDocument::scriptDialog(const QString &caption, const QString &initialPath) const
{
    FileDialogRequest request;
    request.caption = caption;
    request.filter = kScriptFilter;
    request.initialPath = initialPath;
    request.defaultSuffix = QStringLiteral("nsi");
    request.owner = m_window.ownerWindow();
    return request;
}

bool ScriptDocument::saveAs()
{
    const QString path =
        m_window.prompter().saveFileName(scriptDialog(QStringLiteral("Save script As"), m_scriptFileName));
    if (path.isEmpty())
        return false;
    QString error;
    const QString content = text();
    if (!confirmEncoding(content, path))
        return false;
    if (!writeScriptFile(path, scriptBytes(content, m_format), &error)) {
        m_window.showError(error);
        return false;
    }
    setScriptFileName(path);
    markSaved();
    return true;
}

bool ScriptDocument::askToSaveChanges()
{
    if (!isModified())
        return true;
    switch (showMessage(m_window, 3)) {
    case MsgResult::Yes: return saveAs(); // not saved: the text stays and the asking command stops
    case MsgResult::No: return true;
    default: return false; // Escape or the close box: the user changed their mind
    }
}

bool ScriptDocument::closeScript()
{
    if (!askToSaveChanges())
        return false;
    setScriptEditorText(m_editor, QString());
    m_unsavedText = false;
    if (QPlainTextEdit *pane = m_window.outputPane())
        pane->clear();
    setScriptFileName(QString());
    // A new text keeps the line breaks of the last file; its last line gets a break again.
    m_format.finalBreak = true;
    m_format.encoding = TextEncoding::Utf8;
    return true;
}

void ScriptDocument::LoadActExecute()
{
    if (!isEmpty() && !closeScript())
        return;
    const QString path =
        m_window.prompter().openFileName(scriptDialog(QStringLiteral("Open script"), m_openDialogFileName));
    if (path.isEmpty())
        return;
    m_openDialogFileName = path;
    ScriptText script;
    if (!readReported(path, &script))
        return;
    addRecent(path);
    m_window.outputPane()->clear();
    applyLoaded(path, script);
}

bool ScriptDocument::openScript(const QString &path)
{
    if (!isEmpty() && !askToSaveChanges())
        return false;
    ScriptText script;
    if (!readReported(path, &script))
        return false;
    m_openDialogFileName = path;
    addRecent(path);
    applyLoaded(path, script);
    return true;
}

void ScriptDocument::SaveActExecute()
{
    QString error;
    if (!write(&error)) {
        if (!error.isEmpty())
            m_window.showError(error);
        return;
    }
    m_window.outputPane()->clear();
    addRecent(m_scriptFileName);
}

void ScriptDocument::SaveAsActExecute()
{
    saveAs();
}

void ScriptDocument::CloseActExecute()
{
    closeScript();
}

void ScriptDocument::ReopenActionExecute(int entry)
{
    const QString path = m_recent.at(entry);
    if (path.isEmpty())
        return;
    if (isModified() && !closeScript())
        return;
    ScriptText script;
    if (!readReported(path, &script))
        return;
    m_window.outputPane()->clear();
    applyLoaded(path, script);
}
