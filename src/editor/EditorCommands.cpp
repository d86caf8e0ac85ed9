#include "editor/EditorCommands.h"

#include <QFontInfo>

#include "editor/ScriptEditor.h"
#include "lang/ResourceStrings.h"
#include "ui/Prompter.h"
#include "ui/WindowHost.h"

namespace {
bool sameLook(const QFont &a, const QFont &b)
{
    const QFontInfo x(a), y(b);
    return x.family() == y.family() && x.pointSizeF() == y.pointSizeF() && x.weight() == y.weight()
           && x.style() == y.style();
}
} // namespace

EditorCommands::EditorCommands(WindowHost &window, ScriptEditor &editor, QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_editor(editor)
{}

void EditorCommands::GotoLineActExecute()
{
    const int lines = m_editor.lineCount();
    NumberRequest request;
    request.caption = resourceString(ResGotoLineCaption);
    request.label = resourceString(ResGotoLineLabel).arg(lines);
    request.value = m_editor.caret().line + 1;
    request.minimum = 1;
    request.maximum = lines;
    request.owner = m_window.ownerWindow();
    if (const auto chosen = m_window.prompter().number(request))
        m_editor.goToLine(*chosen - 1, ScriptEditor::LineTarget::Caret);
}

void EditorCommands::FontActExecute()
{
    // The dialog knows only installed faces: it opens on the one the editor shows, which for a
    // face that is not installed is the substitute, not the name asked for.
    const QFont editorFont = m_editor.font();
    FontRequest request;
    request.initial = editorFont;
    request.initial.setFamily(QFontInfo(editorFont).family());
    request.scalableOnly = true;
    request.noEffects = true;
    request.owner = m_window.ownerWindow();
    const std::optional<QFont> chosen = m_window.prompter().font(request);
    // Unchanged, the editor keeps its font as it was named.
    if (chosen && !sameLook(*chosen, editorFont))
        m_editor.setFont(*chosen);
}
