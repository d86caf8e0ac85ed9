#pragma once
#include <QObject>
#include <QString>

#include <optional>

#include "app/RecentFiles.h"
#include "app/ScriptFile.h"
#include "core/SafeFile.h"
#include "ui/CommandGate.h"
#include "ui/Document.h"
#include "ui/Prompter.h"

class ScriptEditor;
class WindowHost;

// The script in the editor and the file it belongs to: its name, encoding and line breaks, the
// modified rule, and the Open, Save, Save As, Close and recent-file commands.
class ScriptDocument : public QObject, public Document
{
    Q_OBJECT
public:
    ScriptDocument(WindowHost &window, ScriptEditor &editor, QObject *parent = nullptr);

    // Document
    QString scriptFileName() const override { return m_scriptFileName; }
    bool isEmpty() const override;
    bool isModified() const override;
    bool write(QString *error) override;
    bool writeIfChanged(QString *error) override;
    bool saveAs() override;
    bool load(const QString &path, QString *error) override;
    bool open(const QString &path, OpenReason reason) override;
    void putUnsavedText(const QString &text) override;

    // What opening does for each reason.
    struct OpenRule {
        bool viaDialog;        // the Open dialog first, showing path; cancelled: the script is closed
        bool askToSave;        // the save question for changed text
        bool offerEarlierCopy; // a stopped save's earlier text is offered back
        bool addRecent;        // the file goes to the top of the recent list
        bool clearPane;        // the report pane is emptied
        CommandGate::WhileRunning whileRunning;
    };
    static OpenRule openRule(OpenReason reason);

    QString text() const;
    RecentFiles &recentFiles() { return m_recent; }
    // Close script; false when the user kept the text (Cancel, or Yes and the save did not
    // happen), so the command that asked must stop.
    bool closeScript();

public slots:
    // When the window gets the focus back: a file changed or deleted by another program is
    // told once per change, and the user chooses to keep the editor's text or reload.
    void checkDiskChange();

    void LoadActExecute();
    void SaveActExecute();
    void SaveAsActExecute();
    void CloseActExecute();
    void ReopenActionExecute(int entry);

signals:
    void scriptFileNameChanged(const QString &path); // status panel 2
    void recentFilesChanged();
    void loaded(const QString &path); // a file's text replaced the editor's
    // open() put path's text in the editor; from is the script that was open before (empty: none).
    void opened(const QString &path, OpenReason reason, const QString &from);
    // Save As wrote the text to path; from is the name it had before (empty: none).
    void savedAs(const QString &path, const QString &from);

private:
    // The Open and Save As dialogs' request: scripts first, the "nsi" suffix, the window as owner.
    FileDialogRequest scriptDialog(const QString &caption, const QString &initialPath) const;
    bool askToSaveChanges();
    // A box of ours over the window, with the program's title as caption.
    MsgResult ask(MsgIcon icon, MsgButtons buttons, const QString &text);
    // Empty and unnamed, without a question; the pane is cleared too.
    void discardScript();
    void applyLoaded(const QString &path, const ScriptText &script);
    void setScriptFileName(const QString &path);
    // Reads a script; a failure is shown in the error box.
    bool readReported(const QString &path, ScriptText *script);
    // Reads a script to open it, first offering back the earlier text a stopped save left
    // behind; *restored when the script is that text. False when nothing is to be opened.
    bool readForOpen(const QString &path, ScriptText *script, bool *restored);
    void applyOpened(const QString &path, const ScriptText &script, bool restored);
    // The question when ScriptFileName has become a symbolic link since we read or wrote it.
    QString linkChangeText(const FileStamp &now) const;
    void markSaved();
    // A one-byte file and a character it cannot hold: false unless the user has the file
    // converted to UTF-8. Asked before anything is written.
    bool confirmEncoding(const QString &content, const QString &path);
    void addRecent(const QString &path);
    // Before writing ScriptFileName: false when the user chose not to overwrite a changed file.
    bool confirmDiskWrite();

    WindowHost &m_window;
    ScriptEditor *m_editor;
    QString m_scriptFileName;
    QString m_openDialogFileName;
    ScriptText m_format;
    RecentFiles m_recent;
    bool m_unsavedText = false;           // text put in by a command, never saved
    FileStamp m_diskStamp;                // ScriptFileName as we last read or wrote it
    std::optional<FileStamp> m_toldStamp; // the change the user was last told about
    bool m_checkingDisk = false;
    bool m_fromEarlierCopy = false; // the text came from a stopped save's copy; saved, it goes
};
