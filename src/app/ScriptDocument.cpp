#include "app/ScriptDocument.h"

#include <QFileInfo>

#include "editor/LongLineMode.h"
#include "editor/ScriptEditor.h"
#include "highlighter/LongLines.h"
#include "lang/ResourceStrings.h"
#include "ui/MessageBoxes.h"
#include "ui/Prompter.h"
#include "ui/ReportPane.h"
#include "ui/WindowHost.h"

namespace {
struct OpenRow {
    OpenReason reason;
    ScriptDocument::OpenRule rule;
};
constexpr auto Refuse = CommandGate::WhileRunning::Refuse;
constexpr auto Queue = CommandGate::WhileRunning::Queue;
// The one table of opening. A command the user gives while a child runs is refused (its
// action is off anyway); what arrives from outside or from the disk waits for the run's end.
// clang-format off
constexpr OpenRow kOpenRules[] = {
    //                          dialog  ask    copy   recent clear  while a child runs
    {OpenReason::User,          {true,  true,  true,  true,  true,  Refuse}},
    {OpenReason::Recent,        {false, true,  true,  false, true,  Refuse}},
    {OpenReason::Drop,          {true,  true,  true,  true,  true,  Refuse}},
    {OpenReason::Jump,          {false, true,  true,  true,  false, Refuse}},
    {OpenReason::Reload,        {false, true,  false, false, false, Queue}},
    {OpenReason::CommandLine,   {false, true,  true,  true,  true,  Queue}},
    {OpenReason::OtherInstance, {false, true,  true,  true,  true,  Queue}},
};
// clang-format on

const QString kScriptFilter = QStringLiteral("NSIS Script (*.nsi);;NSIS Configure File (*.nsh);;All Files (*)");

QString nowhereNote(const FileStamp &now)
{
    return now.exists ? QString() : resourceString(ResLinkLeadsNowhere);
}

ScriptEditor::LineBreak editorLineBreak(LineBreakStyle style)
{
    switch (style) {
    case LineBreakStyle::Lf: return ScriptEditor::LineBreak::Lf;
    case LineBreakStyle::Cr: return ScriptEditor::LineBreak::Cr;
    case LineBreakStyle::CrLf: break;
    }
    return ScriptEditor::LineBreak::CrLf;
}
} // namespace

ScriptDocument::ScriptDocument(WindowHost &window, ScriptEditor &editor, QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_editor(&editor)
{}

QString ScriptDocument::text() const
{
    return m_editor->text();
}

bool ScriptDocument::isEmpty() const
{
    return m_editor->isEmpty();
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
    m_fromEarlierCopy = false;
    m_format = script;
    m_editor->setLineBreak(editorLineBreak(script.lineBreaks));
    m_editor->setText(script.text);
    if (longLineModeOn(m_editor->widget()))
        m_window.showStatus(resourceString(ResLongLinesCut).arg((LongLineHead + LongLineTail) / 1024));
    m_unsavedText = false;
    setScriptFileName(path);
    emit loaded(path);
}

void ScriptDocument::putUnsavedText(const QString &text)
{
    // One kind of line break, the one typed lines get, so a later save writes no mixture.
    QString normalized = text;
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (m_format.lineBreaks != LineBreakStyle::Lf)
        normalized.replace(QLatin1Char('\n'), lineBreakText(m_format.lineBreaks));
    m_editor->setText(normalized);
    m_unsavedText = !normalized.isEmpty();
    // A new script: the first Save or Compile must not overwrite the file that was open.
    setScriptFileName(QString());
    m_format.finalBreak = true;
    m_format.encoding = TextEncoding::Utf8;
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
    if (std::exchange(m_fromEarlierCopy, false))
        removeEarlierCopies(m_scriptFileName); // the restored text is in the file now
    return true;
}

bool ScriptDocument::writeIfChanged(QString *error)
{
    if (!m_scriptFileName.isEmpty() && fileStamp(m_scriptFileName) == m_diskStamp) {
        const QByteArray bytes = scriptBytes(text(), m_format);
        QByteArray onDisk;
        QString why;
        if (readRegularFile(m_scriptFileName, bytes.size(), &onDisk, &why) && onDisk == bytes) {
            markSaved();
            return true;
        }
    }
    return write(error);
}

MsgResult ScriptDocument::ask(MsgIcon icon, MsgButtons buttons, const QString &text)
{
    MessageRequest box;
    box.caption = applicationTitle();
    box.icon = icon;
    box.buttons = buttons;
    box.owner = m_window.ownerWindow();
    box.text = text;
    return m_window.prompter().message(box);
}

bool ScriptDocument::confirmEncoding(const QString &content, const QString &path)
{
    QString missing;
    if (fitsEncoding(content, m_format.encoding, &missing))
        return true;
    const QString text = resourceString(ResEncodingCannotHold).arg(QFileInfo(path).absoluteFilePath(), missing);
    if (ask(MsgIcon::Question, MsgButtons::YesNo, text) != MsgResult::Yes)
        return false;
    m_format.encoding = TextEncoding::Utf8;
    return true;
}

bool ScriptDocument::confirmDiskWrite()
{
    const FileStamp now = fileStamp(m_scriptFileName);
    if (now == m_diskStamp)
        return true;
    // Whatever the answer, the focus question does not ask about this state again.
    m_toldStamp = now;
    // Writing through a link puts the text wherever it now leads: only on the user's word.
    if (now.isLink && (!m_diskStamp.isLink || now.linkTarget != m_diskStamp.linkTarget))
        return ask(MsgIcon::Warning, MsgButtons::YesNo, linkChangeText(now)) == MsgResult::Yes;
    // A file deleted meanwhile is simply written again.
    if (!now.exists)
        return true;
    switch (ask(MsgIcon::Warning, MsgButtons::YesNoCancel, resourceString(ResChangedOnSave).arg(m_scriptFileName))) {
    case MsgResult::Yes: return true;
    case MsgResult::No: open(m_scriptFileName, OpenReason::Reload); return false;
    default: return false;
    }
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
    if (now.isLink && (!m_diskStamp.isLink || now.linkTarget != m_diskStamp.linkTarget)) {
        ask(MsgIcon::Warning, MsgButtons::Ok,
            resourceString(ResNowALinkNotice).arg(m_scriptFileName, now.linkTarget, nowhereNote(now)));
    } else if (!now.exists) {
        ask(MsgIcon::Warning, MsgButtons::Ok, resourceString(ResDeletedOnDisk).arg(m_scriptFileName));
    } else {
        switch (
            ask(MsgIcon::Warning, MsgButtons::YesNoCancel, resourceString(ResChangedOnDisk).arg(m_scriptFileName))) {
        case MsgResult::Yes: m_diskStamp = now; break;
        case MsgResult::No: open(m_scriptFileName, OpenReason::Reload); break;
        default: break;
        }
    }
    m_checkingDisk = false;
}

QString ScriptDocument::linkChangeText(const FileStamp &now) const
{
    return resourceString(ResNowALink).arg(m_scriptFileName, now.linkTarget, nowhereNote(now));
}

bool ScriptDocument::readForOpen(const QString &path, ScriptText *script, bool *restored)
{
    *restored = false;
    const QString copy = earlierCopyOf(path);
    if (!copy.isEmpty()) {
        switch (ask(MsgIcon::Warning, MsgButtons::YesNoCancel,
                    resourceString(ResEarlierCopy).arg(QFileInfo(path).absoluteFilePath(), copy))) {
        case MsgResult::Yes:
            if (!readReported(copy, script))
                return false;
            *restored = true;
            return true;
        case MsgResult::No: removeEarlierCopies(path); break;
        default: return false;
        }
    }
    return readReported(path, script);
}

void ScriptDocument::applyOpened(const QString &path, const ScriptText &script, bool restored)
{
    applyLoaded(path, script);
    if (restored) {
        m_unsavedText = true;
        m_fromEarlierCopy = true;
    }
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
        m_window.prompter().saveFileName(scriptDialog(resourceString(ResSaveScriptAsCaption), m_scriptFileName));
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
    const QString from = m_scriptFileName;
    setScriptFileName(path);
    markSaved();
    addRecent(path);
    emit savedAs(m_scriptFileName, from);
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
    discardScript();
    return true;
}

void ScriptDocument::discardScript()
{
    m_editor->setText(QString());
    m_unsavedText = false;
    m_window.reportPane().clear();
    setScriptFileName(QString());
    // A new text keeps the line breaks of the last file; its last line gets a break again.
    m_format.finalBreak = true;
    m_format.encoding = TextEncoding::Utf8;
}

ScriptDocument::OpenRule ScriptDocument::openRule(OpenReason reason)
{
    for (const OpenRow &row : kOpenRules)
        if (row.reason == reason)
            return row.rule;
    return kOpenRules[0].rule;
}

bool ScriptDocument::open(const QString &path, OpenReason reason)
{
    const OpenRule rule = openRule(reason);
    if (!m_window.commandGate().admit(rule.whileRunning, this, [this, path, reason] { open(path, reason); }))
        return false;
    // An empty editor holds nothing to lose.
    if (rule.askToSave && !isEmpty() && !askToSaveChanges())
        return false;
    QString target = path;
    if (rule.viaDialog) {
        // A name whose bytes are not UTF-8 comes back from the dialog with replacement marks.
        target = resolveShownName(
            m_window.prompter().openFileName(scriptDialog(resourceString(ResOpenScriptCaption), path)));
        if (target.isEmpty()) {
            // Cancelled: the script was closed, as the command promised before the dialog.
            if (!isEmpty())
                discardScript();
            return false;
        }
    }
    // A file that cannot be read replaces nothing: the script stays with its name and edits.
    ScriptText script;
    bool restored = false;
    if (rule.offerEarlierCopy ? !readForOpen(target, &script, &restored) : !readReported(target, &script))
        return false;
    m_openDialogFileName = target;
    if (rule.addRecent)
        addRecent(target);
    if (rule.clearPane)
        m_window.reportPane().clear();
    const QString from = m_scriptFileName;
    applyOpened(target, script, restored);
    emit opened(m_scriptFileName, reason, from);
    return true;
}

void ScriptDocument::LoadActExecute()
{
    open(m_openDialogFileName, OpenReason::User);
}

void ScriptDocument::SaveActExecute()
{
    QString error;
    if (!write(&error)) {
        if (!error.isEmpty())
            m_window.showError(error);
        return;
    }
    m_window.reportPane().clear();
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
    // The list is kept as UTF-8 text: a name that is not UTF-8 comes back with replacement marks.
    const QString path = resolveShownName(m_recent.at(entry));
    if (!path.isEmpty())
        open(path, OpenReason::Recent);
}
