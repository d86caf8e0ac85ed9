#pragma once
#include <memory>

class BuildCommands;
class ConvertCommands;
class EditCommands;
class EditorAssist;
class EditorCommands;
class PreprocessCommand;
class PrintCommands;
class ProblemNavigator;
class HelpCommands;
class LangCommands;
class MainScripts;
class Opener;
class Prompter;
class ScriptNavigator;
class ScriptDocument;
class ScriptEditor;
class TForm1;
class TemplateCommands;
class Translator;

// Makes the main window and every subsystem once, and connects each command to the handler of
// the subsystem that owns it.
class AppRoot
{
public:
    // nullptr: the real boxes and dialogs, the desktop's opener. Throws what the highlighter
    // throws when its keyword file is bad.
    explicit AppRoot(Prompter *prompter = nullptr, Opener *opener = nullptr);
    ~AppRoot();

    TForm1 &form() const { return *m_form; }
    ScriptDocument &document() const { return *m_document; }
    ScriptEditor &editor() const;
    BuildCommands &build() const { return *m_build; }
    ConvertCommands &convert() const { return *m_convert; }
    HelpCommands &help() const { return *m_help; }
    TemplateCommands &templates() const { return *m_templates; }
    EditCommands &edit() const { return *m_edit; }
    PrintCommands &print() const { return *m_print; }
    EditorCommands &editorCommands() const { return *m_editorCommands; }
    Translator &translator() const { return *m_translator; }
    LangCommands &lang() const { return *m_lang; }
    ProblemNavigator &problems() const { return *m_problems; }
    ScriptNavigator &navigator() const { return *m_navigator; }
    MainScripts &mainScripts() const { return *m_mainScripts; }

private:
    void connectCommands();
    void installMainScripts();

    // Declared first, destroyed last: the subsystems hold on to its widgets.
    std::unique_ptr<TForm1> m_form;
    std::unique_ptr<Opener> m_ownOpener;
    std::unique_ptr<ScriptDocument> m_document;
    std::unique_ptr<BuildCommands> m_build;
    std::unique_ptr<ConvertCommands> m_convert;
    std::unique_ptr<ProblemNavigator> m_problems;
    std::unique_ptr<HelpCommands> m_help;
    std::unique_ptr<EditorAssist> m_assist;
    std::unique_ptr<PreprocessCommand> m_preprocess;
    std::unique_ptr<TemplateCommands> m_templates;
    std::unique_ptr<EditCommands> m_edit;
    std::unique_ptr<PrintCommands> m_print;
    std::unique_ptr<EditorCommands> m_editorCommands;
    std::unique_ptr<Translator> m_translator;
    std::unique_ptr<LangCommands> m_lang;
    std::unique_ptr<ScriptNavigator> m_navigator;
    std::unique_ptr<MainScripts> m_mainScripts;
};
