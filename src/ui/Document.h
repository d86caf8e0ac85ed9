#pragma once
#include <QString>

class WindowHost;

// Why a script is opened. Each reason has its own rule for the save question, the recent list,
// the report pane and what happens while a child program runs (ScriptDocument's open table).
enum class OpenReason {
    User,          // the Open command: its dialog, then the file
    Recent,        // an entry of the Reopen menu
    Drop,          // a file dropped on the window: the Open dialog with its name
    Jump,          // a report link or a problem in another file
    Reload,        // the file changed on disk and the user chose its text
    CommandLine,   // a file named when the program started
    OtherInstance, // a file a later start handed over
};

// The script the editor holds, as commands other than the document's own see it.
class Document
{
public:
    virtual ~Document() = default;
    virtual QString scriptFileName() const = 0;
    virtual bool isEmpty() const = 0; // no text, or a single empty line
    virtual bool isModified() const = 0;
    // The editor's text to ScriptFileName as Save writes it, after asking when another program
    // changed the file; the text then counts as saved. False with a message in *error, or with
    // an empty *error when the user chose not to write.
    virtual bool write(QString *error) = 0;
    // As write, but a file that already holds exactly those bytes is left untouched (it may be
    // one we cannot write).
    virtual bool writeIfChanged(QString *error) { return write(error); }
    // The Save script As... command; false when cancelled or failed (a failure is reported).
    virtual bool saveAs() = 0;
    // Reads as Open does: ScriptFileName becomes path, the status bar shows it; no recent entry,
    // the output pane is left alone.
    virtual bool load(const QString &path, QString *error) = 0;
    // Opens path for reason, by that reason's rule. True when the file's text is in the editor;
    // false when the user kept the text, the file could not be read (reported), or a running
    // child holds the request off (refused with a word in the status bar, or done once it ends).
    virtual bool open(const QString &path, OpenReason reason) = 0;
    // Text nobody has saved: replaces the editor's text with an empty undo history and the caret
    // at the start, its line breaks made the editor's; it counts as modified and has no file
    // name yet (ScriptFileName becomes empty).
    virtual void putUnsavedText(const QString &text) = 0;
};

// Before a command replaces the editor's text: when it holds text, the "Save script?" question;
// Yes runs Save As. False when the user said Yes but the save did not happen, so the text is
// kept and the command must stop.
bool offerSaveBeforeReplacing(WindowHost &window, Document &document);
