/*
 * Builds the application: the main form first, then each subsystem over the form's script editor
 * and the shared ScriptDocument, then each command's action tied to its handler. The subsystems
 * are wired to each other through lambdas and signals. Order matters during construction: the
 * build commands must exist before the converter, preprocessor and main-script tracker that use
 * its runner or targets. The translator is filled and run before FormCreate, which may switch to
 * the saved language. Destruction goes the other way and releases every subsystem before the form
 * it points into.
 */
#include "app/AppRoot.h"

#include "app/ActionManager.h"
#include "app/AppSettings.h"
#include "app/LangCommands.h"
#include "app/MainUnit.h"
#include "app/ScriptDocument.h"
#include "build/BuildCommands.h"
#include "build/MainScripts.h"
#include "build/PreprocessCommand.h"
#include "build/ProblemMarks.h"
#include "build/ProblemNavigator.h"
#include "build/ReportLinks.h"
#include "convert/ConvertCommands.h"
#include "editor/EditorAssist.h"
#include "editor/EditorCommands.h"
#include "editor/ScriptEditor.h"
#include "help/AboutUnit.h"
#include "help/HelpCommands.h"
#include "lang/Translator.h"
#include "nsis/NsisKnowledge.h"
#include "nsis/NsisLanguage.h"
#include "outline/EditorLink.h"
#include "outline/OutlineDock.h"
#include "outline/ScriptNavigator.h"
#include "templates/TemplateCommands.h"
#include "templates/TmpUnit.h"
#include "tools/EditCommands.h"
#include "tools/PrintCommands.h"
#include "ui/Opener.h"

AppRoot::AppRoot(Prompter *prompter, Opener *opener)
    : m_form(std::make_unique<TForm1>(prompter))
{
    // Without a given opener the root makes a desktop one and owns it; m_ownOpener keeps it alive
    // for the subsystems that take it by reference.
    if (!opener) {
        m_ownOpener = std::make_unique<DesktopOpener>();
        opener = m_ownOpener.get();
    }
    ScriptEditor &editor = m_form->scriptEditor();
    m_document = std::make_unique<ScriptDocument>(*m_form, editor);
    m_build = std::make_unique<BuildCommands>(*m_form, *m_document, *opener);
    m_build->setOptionsFile(optionsPath());
    m_convert = std::make_unique<ConvertCommands>(*m_form, *m_document, *m_build);
    // Stopping a run is the runner's, whichever command started it.
    m_form->commandGate().setStopHandler([runner = &m_build->runner()] { runner->stop(); });
    m_problems = std::make_unique<ProblemNavigator>(*m_form, *m_document, editor);
    // The marks and the report's links take the editor's colours now and at each palette change.
    const auto followTheme = [build = m_build.get(), problems = m_problems.get()](const EditorTheme &theme) {
        problems->marks().applyTheme(theme);
        build->links().applyTheme(theme);
    };
    // Applied by hand once, because the connection below only reacts to later changes.
    followTheme(m_form->theme());
    // The build commands are the connection's context object, so the connection ends when they are
    // destroyed.
    QObject::connect(m_form.get(), &TForm1::themeChanged, m_build.get(), followTheme);
    m_help = std::make_unique<HelpCommands>(*m_form, *opener);
    // F1 reads the word under the caret through the one word rule of the NSIS knowledge.
    m_help->setWordAtCaret([e = &editor] { return nsisHelpWordAt(e->text(), e->caretPosition()); });
    HelpCommands *help = m_help.get();
    // The assist gets a getter for the help's word list rather than the list itself, so it reads
    // whatever list the help holds at the time of use.
    m_assist = std::make_unique<EditorAssist>(editor, m_form->language(), [help] { return &help->nsisWords(); });
    // The preprocessor shares the build's runner and reads the editor's text only when the lambda
    // is called.
    m_preprocess = std::make_unique<PreprocessCommand>(*m_form, *m_document, m_build->runner(),
                                                       [e = &editor] { return e->text(); });
    QObject::connect(m_preprocess.get(), &PreprocessCommand::preprocessed, m_form.get(), &TForm1::showPreprocessed);
    m_templates = std::make_unique<TemplateCommands>(*m_form, *m_document, m_form.get());
    m_edit = std::make_unique<EditCommands>(*m_form, editor);
    m_print = std::make_unique<PrintCommands>(*m_form, editor);
    m_editorCommands = std::make_unique<EditorCommands>(*m_form, editor);
    TForm1 *form = m_form.get();
    ScriptDocument *document = m_document.get();
    // The print commands ask the document for the script's name at print time, so a rename is
    // picked up.
    m_print->setScriptName([document] { return document->scriptFileName(); });
    // After a language switch the form is shown again to take on the new texts. m_mainScripts is
    // checked because it stays null until installMainScripts runs, later in this constructor.
    m_lang = std::make_unique<LangCommands>(m_form->languages(), *m_form, [this, form] {
        form->FormShow();
        if (m_mainScripts) // its status text is in the language too
            m_mainScripts->refresh();
    });
    m_form->setDocument(m_document.get());
    m_navigator = installOutline(editor, *m_form, *m_document, m_form->language()->keywordTable());
    // The outline's editor link follows the form's theme in the same way as the marks above:
    // applied now, then at each themeChanged.
    m_navigator->editor()->applyTheme(m_form->theme());
    QObject::connect(m_form.get(), &TForm1::themeChanged, m_navigator->editor(), &EditorLink::applyTheme);
    // Installed after the build commands and the preprocessor, whose target callbacks it sets, and
    // before connectCommands.
    installMainScripts();
    connectCommands();
    // The windows bound to the languages are translated with the start language, then with the
    // saved one when FormCreate switches to it.
    m_translator = std::make_unique<Translator>(m_form->languages());
    // Only windows added before translateAll are translated by it.
    m_translator->addWindow(m_form.get());
    m_translator->addWindow(m_help->aboutForm());
    m_translator->addWindow(m_templates->TmpForm());
    m_translator->translateAll();
    // Called last, when every handler is connected and every window is registered with the
    // translator, so the language switch it makes reaches all of them.
    m_form->FormCreate();
}

ScriptEditor &AppRoot::editor() const
{
    return m_form->scriptEditor();
}

// The resets are written out so that the order is fixed here, whatever the order of the member
// declarations. After the body only the owned opener and then the form are left to destroy.
AppRoot::~AppRoot()
{
    // Subsystems go before the window whose widgets they use.
    m_mainScripts.reset();
    // The translator goes before the help and template subsystems whose windows were given to it.
    m_translator.reset();
    m_navigator.reset();
    m_assist.reset();
    m_preprocess.reset();
    m_lang.reset();
    m_editorCommands.reset();
    m_print.reset();
    m_edit.reset();
    m_templates.reset();
    m_help.reset();
    m_problems.reset();
    m_convert.reset();
    m_build.reset();
    // The document goes after every subsystem above that holds a reference to it.
    m_document.reset();
}

void AppRoot::installMainScripts()
{
    ScriptEditor &editor = m_form->scriptEditor();
    // The tracker reads the editor's text only when the lambda is called.
    m_mainScripts = std::make_unique<MainScripts>(*m_form, *m_document, [e = &editor] { return e->text(); });
    MainScripts *mainScripts = m_mainScripts.get();
    mainScripts->setSettingsFile(optionsPath());
    // The build asks the tracker which script to compile for the open one, and the same
    // compiled-script rule serves both the build and the preprocessor below.
    m_build->setCompileTarget([mainScripts](const QString &open) { return mainScripts->compileTarget(open); });
    // Compile options and the preprocessed view follow the script that is compiled.
    const auto compiled = [mainScripts](const QString &open) { return mainScripts->compiledScript(open); };
    m_build->setKnownTarget(compiled);
    m_preprocess->setCompiledScript(compiled);
    // The tracker follows the document: it hears of each opened and saved-as script and refreshes
    // when the file name changes.
    QObject::connect(m_document.get(), &ScriptDocument::opened, mainScripts, &MainScripts::scriptOpened);
    QObject::connect(m_document.get(), &ScriptDocument::savedAs, mainScripts, &MainScripts::scriptSavedAs);
    QObject::connect(m_document.get(), &ScriptDocument::scriptFileNameChanged, mainScripts, &MainScripts::refresh);
    QObject::connect(mainScripts, &MainScripts::statusChanged, m_form.get(), &TForm1::showMainScript);
    m_form->actionManager().connectHandler(Cmd::MainScriptAct, mainScripts, &MainScripts::MainScriptActExecute);
}

void AppRoot::connectCommands()
{
    // Each connectHandler aborts when its command is missing from the command table, so every name
    // below must be in it.
    ActionManager &m = m_form->actionManager();
    TForm1 *form = m_form.get();
    ScriptDocument *document = m_document.get();
    BuildCommands *build = m_build.get();
    HelpCommands *help = m_help.get();

    m.connectHandler(Cmd::LoadAct, document, &ScriptDocument::LoadActExecute);
    m.connectHandler(Cmd::SaveAct, document, &ScriptDocument::SaveActExecute);
    m.connectHandler(Cmd::SaveAsAct, document, &ScriptDocument::SaveAsActExecute);
    m.connectHandler(Cmd::CloseAct, document, &ScriptDocument::CloseActExecute);
    m.connectHandler(Cmd::ExitAct, form, &TForm1::ExitActExecute);

    m.connectHandler(Cmd::CompileAct, build, &BuildCommands::CompileActExecute);
    m.connectHandler(Cmd::TestAct, build, &BuildCommands::TestActExecute);
    m.connectHandler(Cmd::iss2nsiAct, m_convert.get(), &ConvertCommands::iss2nsiActExecute);
    m.connectHandler(Cmd::CompileOptionsAct, build, &BuildCommands::CompileOptionsActExecute);
    m.connectHandler(Cmd::SaveReportAct, build, &BuildCommands::SaveReportActExecute);

    ProblemNavigator *problems = m_problems.get();
    m.connectHandler(Cmd::NextProblemAct, problems, &ProblemNavigator::NextProblemActExecute);
    m.connectHandler(Cmd::PrevProblemAct, problems, &ProblemNavigator::PrevProblemActExecute);
    // The report's problems reach the script: links, marks, and the marks of a file opened later.
    QObject::connect(build, &BuildCommands::compileStarting, problems, &ProblemNavigator::clear);
    QObject::connect(build, &BuildCommands::reportRead, problems, &ProblemNavigator::setReading);
    QObject::connect(build, &BuildCommands::problemActivated, problems, &ProblemNavigator::jumpTo);
    QObject::connect(document, &ScriptDocument::loaded, problems, &ProblemNavigator::scriptLoaded);

    ScriptNavigator *navigator = m_navigator.get();
    m.connectHandler(Cmd::GotoDefinitionAct, navigator, &ScriptNavigator::GotoDefinitionActExecute);
    m.connectHandler(Cmd::GoBackAct, navigator, &ScriptNavigator::GoBackActExecute);
    m.connectHandler(Cmd::FoldAllAct, navigator, &ScriptNavigator::FoldAllActExecute);
    m.connectHandler(Cmd::UnfoldAllAct, navigator, &ScriptNavigator::UnfoldAllActExecute);
    m.connectHandler(Cmd::OutlineAct, navigator, &ScriptNavigator::OutlineActExecute);
    // The connectHandler just above has already aborted if OutlineAct were missing, so action()
    // cannot give nullptr here.
    navigator->setOutlineDock(navigator->dock(), m.action(Cmd::OutlineAct));

    m.connectHandler(Cmd::ShowPreprocessedAct, m_preprocess.get(), &PreprocessCommand::ShowPreprocessedActExecute);
    m.connectHandler(Cmd::HelpAct, help, &HelpCommands::HelpActExecute);
    m.connectHandler(Cmd::NsisHelpAct, help, &HelpCommands::NsisHelpActExecute);
    m.connectHandler(Cmd::WebAct, help, &HelpCommands::WebActExecute);
    m.connectHandler(Cmd::AboutAct, help, &HelpCommands::AboutActExecute);

    m.connectHandler(Cmd::TmpAct, m_templates.get(), &TemplateCommands::TmpActExecute);

    EditCommands *edit = m_edit.get();
    m.connectHandler(Cmd::FindAct, edit, &EditCommands::FindActExecute);
    m.connectHandler(Cmd::FindNextAct, edit, &EditCommands::FindNextActExecute);
    m.connectHandler(Cmd::FindPrevAct, edit, &EditCommands::FindPrevActExecute);
    m.connectHandler(Cmd::ColorAct, edit, &EditCommands::ColorActExecute);
    m.connectHandler(Cmd::InsFileAct, edit, &EditCommands::InsFileActExecute);
    m.connectHandler(Cmd::QuoteAct, edit, &EditCommands::QuoteActExecute);
    m.connectHandler(Cmd::Action1, edit, &EditCommands::Undo1Click);
    m.connectHandler(Cmd::Action2, edit, &EditCommands::Repeatcommand1Click);
    m.connectHandler(Cmd::CopyAct, edit, &EditCommands::CopyActExecute);
    m.connectHandler(Cmd::Cut, edit, &EditCommands::CutExecute);
    m.connectHandler(Cmd::PasteAct, edit, &EditCommands::PasteActExecute);
    m.connectHandler(Cmd::SelectAct, edit, &EditCommands::SelectActExecute);

    PrintCommands *print = m_print.get();
    m.connectHandler(Cmd::PrintAct, print, &PrintCommands::PrintActExecute);
    m.connectHandler(Cmd::PrintSetupAct, print, &PrintCommands::PrintSetupActExecute);

    EditorCommands *editorCommands = m_editorCommands.get();
    m.connectHandler(Cmd::GotoLineAct, editorCommands, &EditorCommands::GotoLineActExecute);
    m.connectHandler(Cmd::FontAct, editorCommands, &EditorCommands::FontActExecute);

    LangCommands *lang = m_lang.get();
    // One command per interface language, each with its own handler.
    m.connectHandler(Cmd::BosAct, lang, &LangCommands::BosActExecute);
    m.connectHandler(Cmd::EngAct, lang, &LangCommands::EngActExecute);
    m.connectHandler(Cmd::FraAct, lang, &LangCommands::FraActExecute);
    m.connectHandler(Cmd::GerAct, lang, &LangCommands::GerActExecute);
    m.connectHandler(Cmd::RusAct, lang, &LangCommands::RusActExecute);
    m.connectHandler(Cmd::SpaAct, lang, &LangCommands::SpaActExecute);
}
