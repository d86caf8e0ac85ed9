#pragma once
#include <QDockWidget>

#include <memory>

#include "highlighter/NsisKeywords.h"

class Document;
class QMainWindow;
class ScriptEditor;
class ScriptNavigator;
class WindowHost;

// The outline's dock; its title is a text of the language files ([TForm1] OutlineDock.Caption).
class OutlineDock : public QDockWidget
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ windowTitle WRITE setWindowTitle)
public:
    explicit OutlineDock(QWidget *parent = nullptr);
};

// Puts the outline beside the editor of window (a dock on the right the user may hide) and
// connects the navigation to editor and document. The caller keeps the navigator and connects
// its commands.
std::unique_ptr<ScriptNavigator> installOutline(QMainWindow *window, ScriptEditor &editor, WindowHost &host,
                                                Document &document, std::shared_ptr<const NsisKeywordTable> keywords);
