#include "app/ScriptDocument.h"

#include <Qsci/qsciscintilla.h>

#include <QPlainTextEdit>

#include "app/ScriptEditor.h"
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
    m_scriptFileName = path;
    emit scriptFileNameChanged(path);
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
    const QString content = text();
    if (!writeScriptFile(m_scriptFileName, scriptBytes(content, m_format), error))
        return false;
    noteWrittenEncoding(content);
    return true;
}

void ScriptDocument::noteWrittenEncoding(const QString &content)
{
    // A character one byte cannot hold was written as UTF-8; the file is UTF-8 from now on.
    if (m_format.encoding == TextEncoding::Latin1)
        for (QChar ch : content)
            if (ch.unicode() > 0xFF) {
                m_format.encoding = TextEncoding::Utf8;
                break;
            }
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

bool ScriptDocument::saveAs()
{
    FileDialogRequest request;
    request.caption = QStringLiteral("Save script As");
    request.filter = kScriptFilter;
    request.initialPath = m_scriptFileName;
    request.defaultSuffix = QStringLiteral("nsi");
    request.owner = m_window.ownerWindow();
    const QString path = m_window.prompter().saveFileName(request);
    if (path.isEmpty())
        return false;
    QString error;
    const QString content = text();
    if (!writeScriptFile(path, scriptBytes(content, m_format), &error)) {
        m_window.showError(error);
        return false;
    }
    noteWrittenEncoding(content);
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
    FileDialogRequest request;
    request.caption = QStringLiteral("Open script");
    request.filter = kScriptFilter;
    request.initialPath = m_openDialogFileName;
    request.defaultSuffix = QStringLiteral("nsi");
    request.owner = m_window.ownerWindow();
    const QString path = m_window.prompter().openFileName(request);
    if (path.isEmpty())
        return;
    m_openDialogFileName = path;
    ScriptText script;
    QString error;
    if (!readScriptFile(path, &script, &error)) {
        m_window.showError(error);
        return;
    }
    addRecent(path);
    m_window.outputPane()->clear();
    applyLoaded(path, script);
}

bool ScriptDocument::openScript(const QString &path)
{
    if (!isEmpty() && !askToSaveChanges())
        return false;
    ScriptText script;
    QString error;
    if (!readScriptFile(path, &script, &error)) {
        m_window.showError(error);
        return false;
    }
    m_openDialogFileName = path;
    addRecent(path);
    applyLoaded(path, script);
    return true;
}

void ScriptDocument::SaveActExecute()
{
    QString error;
    if (!write(&error)) {
        m_window.showError(error);
        return;
    }
    markSaved();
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
    QString error;
    if (!readScriptFile(path, &script, &error)) {
        m_window.showError(error);
        return;
    }
    m_window.outputPane()->clear();
    applyLoaded(path, script);
}
