#include "outline/OutlineDock.h"

#include <QMainWindow>

#include "editor/ScriptEditor.h"
#include "outline/EditorLink.h"
#include "outline/OutlinePanel.h"
#include "outline/ScriptNavigator.h"

OutlineDock::OutlineDock(QWidget *parent)
    : QDockWidget(QStringLiteral("Outline"), parent)
{
    setObjectName(QStringLiteral("OutlineDock"));
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
}

std::unique_ptr<ScriptNavigator> installOutline(QMainWindow *window, ScriptEditor &editor, WindowHost &host,
                                                Document &document, std::shared_ptr<const NsisKeywordTable> keywords)
{
    auto *dock = new OutlineDock(window);
    auto *panel = new OutlinePanel(dock);
    dock->setWidget(panel);
    window->addDockWidget(Qt::RightDockWidgetArea, dock);
    window->resizeDocks({dock}, {220}, Qt::Horizontal);
    auto *link = new EditorLink(editor.widget(), editor.margin(QLatin1String(ScriptEditor::FoldingMargin)), editor.indicator(QStringLiteral("matching")));
    auto navigator = std::make_unique<ScriptNavigator>(link, panel, host, document, std::move(keywords));
    link->setParent(navigator.get());
    navigator->setOutlineDock(dock);
    return navigator;
}
