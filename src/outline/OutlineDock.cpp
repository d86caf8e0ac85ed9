/*
 * Builds the outline: registers and shows the panel in the host window, makes an EditorLink and a
 * ScriptNavigator over it, and hands the navigator to the caller.
 */
#include "outline/OutlineDock.h"

#include <QDockWidget>

#include "outline/EditorLink.h"
#include "outline/OutlinePanel.h"
#include "outline/ScriptNavigator.h"
#include "ui/WindowHost.h"

std::unique_ptr<ScriptNavigator> installOutline(ScriptEditor &editor, WindowHost &host, Document &document,
                                                std::shared_ptr<const NsisKeywordTable> keywords)
{
    auto *panel = new OutlinePanel;
    host.addPanel(OutlinePanelId, QStringLiteral("Outline"), panel, Qt::RightDockWidgetArea);
    host.setPanelEntry(
        OutlinePanelId, QStringLiteral("Out&line"),
        QStringLiteral("Show or hide the list of sections, functions, macros and other names of the script"));
    host.showPanel(OutlinePanelId);
    auto *link = new EditorLink(editor);
    auto navigator = std::make_unique<ScriptNavigator>(link, panel, host, document, std::move(keywords));
    // The link is made without a parent; parenting it to the navigator makes it die with the
    // navigator.
    link->setParent(navigator.get());
    // The window made the dock around the panel.
    navigator->setOutlineDock(qobject_cast<QDockWidget *>(panel->parentWidget()));
    return navigator;
}
