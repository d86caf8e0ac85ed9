#pragma once
#include <QString>

#include <memory>

#include "highlighter/NsisKeywords.h"

class Document;
class ScriptEditor;
class ScriptNavigator;
class WindowHost;

// The outline's panel: the name of its dock, kept with the window, and its title's key in the
// language files ([TForm1] OutlineDock.Caption; its View entry's OutlineDockView.Caption, .Hint).
inline const QString OutlinePanelId = QStringLiteral("OutlineDock");

// Puts the outline beside the editor as a panel of the window, shown until the window's kept
// state says otherwise, and connects the navigation to editor and document. The caller keeps
// the navigator and connects its commands.
std::unique_ptr<ScriptNavigator> installOutline(ScriptEditor &editor, WindowHost &host, Document &document,
                                                std::shared_ptr<const NsisKeywordTable> keywords);
