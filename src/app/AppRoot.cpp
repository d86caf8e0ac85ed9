#include "app/AppRoot.h"

#include <Qsci/qsciscintilla.h>

#include "app/ActionManager.h"
#include "app/MainUnit.h"
#include "app/ScriptDocument.h"
#include "build/BuildCommands.h"
#include "help/HelpCommands.h"
#include "templates/TemplateCommands.h"
#include "templates/TmpUnit.h"
#include "ui/Opener.h"
#include "ui/ScintillaBuffer.h"

AppRoot::AppRoot(Prompter *prompter, Opener *opener)
    : m_form(std::make_unique<TForm1>(prompter))
{
    if (!opener) {
        m_ownOpener = std::make_unique<DesktopOpener>();
        opener = m_ownOpener.get();
    }
    m_document = std::make_unique<ScriptDocument>(*m_form, m_form->editor());
    m_buffer = std::make_unique<ScintillaBuffer>(m_form->editor());
    m_build = std::make_unique<BuildCommands>(*m_form, *m_document, *opener);
    m_help = std::make_unique<HelpCommands>(*m_form, *opener);
    m_templates = std::make_unique<TemplateCommands>(*m_form, *m_document, m_form.get());
    m_form->setDocument(m_document.get());
    connectCommands();
    m_help->aboutForm();
    m_form->FormCreate();
}

AppRoot::~AppRoot()
{
    // Subsystems go before the window whose widgets they use.
    m_templates.reset();
    m_help.reset();
    m_build.reset();
    m_buffer.reset();
    m_document.reset();
}

void AppRoot::connectCommands()
{
    ActionManager &m = m_form->actionManager();
    TForm1 *form = m_form.get();
    ScriptDocument *document = m_document.get();
    BuildCommands *build = m_build.get();
    HelpCommands *help = m_help.get();
    QsciScintilla *editor = m_form->editor();

    m.connectHandler("LoadAct", document, &ScriptDocument::LoadActExecute);
    m.connectHandler("SaveAct", document, &ScriptDocument::SaveActExecute);
    m.connectHandler("SaveAsAct", document, &ScriptDocument::SaveAsActExecute);
    m.connectHandler("CloseAct", document, &ScriptDocument::CloseActExecute);
    m.connectHandler("ExitAct", form, &TForm1::ExitActExecute);

    m.connectHandler("CompileAct", build, &BuildCommands::CompileActExecute);
    m.connectHandler("TestAct", build, &BuildCommands::TestActExecute);
    m.connectHandler("iss2nsiAct", build, &BuildCommands::iss2nsiActExecute);

    m.connectHandler("HelpAct", help, &HelpCommands::HelpActExecute);
    m.connectHandler("NsisHelpAct", help, &HelpCommands::NsisHelpActExecute);
    m.connectHandler("WebAct", help, &HelpCommands::WebActExecute);
    m.connectHandler("AboutAct", help, &HelpCommands::AboutActExecute);

    m.connectHandler("TmpAct", m_templates.get(), &TemplateCommands::TmpActExecute);

    m.connectHandler("Action1", editor, [editor] { editor->undo(); });
    m.connectHandler("Action2", editor, [editor] { editor->redo(); });
    m.connectHandler("SelectAct", editor, [editor] { editor->selectAll(true); });
    m.connectHandler("CopyAct", editor, [editor] { if (editor->hasFocus()) editor->copy(); });
    m.connectHandler("Cut", editor, [editor] { if (editor->hasFocus()) editor->cut(); });
    m.connectHandler("PasteAct", editor, [editor] { if (editor->hasFocus()) editor->paste(); });
}
