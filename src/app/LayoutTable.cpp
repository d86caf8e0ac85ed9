#include "app/CommandTable.h"

namespace {
constexpr auto A = LayoutKind::Action;
constexpr auto M = LayoutKind::Submenu;
constexpr auto S = LayoutKind::Separator;
constexpr int Bar = MenuBarIndex;
constexpr int Tool = ToolBarIndex;
constexpr int Pop = PopupIndex;

// Separators need no name unless something refers to them.
// Items without a caption of their own show their action's and follow it when it changes.
// clang-format off
const LayoutEntry kLayout[] = {
    {Bar,  nullptr,        M, "FileMenu",        nullptr,         "File"},
    {Bar,  "FileMenu",     A, "LoadItem",        "LoadAct",       "&Open script"},
    {Bar,  "FileMenu",     M, "ReopenItem",      nullptr,         "&Reopen..."},
    {Bar,  "FileMenu",     S, nullptr,           nullptr,         nullptr},
    {Bar,  "FileMenu",     A, "SaveItem",        "SaveAct",       "&Save script"},
    {Bar,  "FileMenu",     A, "SaveAsItem",      "SaveAsAct",     "S&ave script As..."},
    {Bar,  "FileMenu",     S, nullptr,           nullptr,         nullptr},
    {Bar,  "FileMenu",     A, "CloseItem",       "CloseAct",      "&Close script"},
    {Bar,  "FileMenu",     S, nullptr,           nullptr,         nullptr},
    {Bar,  "FileMenu",     A, "PrintItem",       "PrintAct",      "&Print"},
    {Bar,  "FileMenu",     A, "PrintSetupItem",  "PrintSetupAct", "Pr&int Setup"},
    {Bar,  nullptr,        M, "EditMenu",        nullptr,         "Edit"},
    {Bar,  "EditMenu",     A, "UndoItem",        "Action1",       "&Undo"},
    {Bar,  "EditMenu",     A, "RedoItem",        "Action2",       "&Redo"},
    {Bar,  "EditMenu",     S, nullptr,           nullptr,         nullptr},
    {Bar,  "EditMenu",     A, "FindItem",        "FindAct",       "&Find / Replace"},
    {Bar,  "EditMenu",     S, nullptr,           nullptr,         nullptr},
    {Bar,  "EditMenu",     A, "CopyItem",        "CopyAct",       "&Copy"},
    {Bar,  "EditMenu",     A, "CutItem",         "Cut",           "Cu&t"},
    {Bar,  "EditMenu",     A, "PasteItem",       "PasteAct",      "&Paste"},
    {Bar,  "EditMenu",     S, nullptr,           nullptr,         nullptr},
    {Bar,  "EditMenu",     A, "SelectItem",      "SelectAct",     "&Select all"},
    {Bar,  nullptr,        M, "ToolsMenu",       nullptr,         "Tools"},
    {Bar,  "ToolsMenu",    A, "CompileItem",     "CompileAct",    "&Compile script"},
    {Bar,  "ToolsMenu",    A, "TestItem",        "TestAct",       "&Test *.exe"},
    {Bar,  "ToolsMenu",    A, "CompileOptionsItem", "CompileOptionsAct", "Compile &options..."},
    {Bar,  "ToolsMenu",    A, "SaveReportItem",  "SaveReportAct", "Save &whole report..."},
    {Bar,  "ToolsMenu",    S, nullptr,           nullptr,         nullptr},
    {Bar,  "ToolsMenu",    A, "NextProblemItem", "NextProblemAct", "&Next problem"},
    {Bar,  "ToolsMenu",    A, "PrevProblemItem", "PrevProblemAct", "&Previous problem"},
    {Bar,  "ToolsMenu",    A, "GotoLineItem",    "GotoLineAct",   "&Go to line..."},
    {Bar,  "ToolsMenu",    S, nullptr,           nullptr,         nullptr},
    {Bar,  "ToolsMenu",    A, "ColorItem",       "ColorAct",      nullptr},
    {Bar,  "ToolsMenu",    A, "InsFileItem",     "InsFileAct",    nullptr},
    {Bar,  "ToolsMenu",    A, "QuoteItem",       "QuoteAct",      nullptr},
    {Bar,  "ToolsMenu",    S, nullptr,           nullptr,         nullptr},
    {Bar,  "ToolsMenu",    A, "TmpItem",         "TmpAct",        "T&emplates"},
    {Bar,  "ToolsMenu",    S, nullptr,           nullptr,         nullptr},
    {Bar,  "ToolsMenu",    A, "iss2nsiItem",     "iss2nsiAct",    nullptr},
    {Bar,  nullptr,        M, "OptionsMenu",     nullptr,         "Options"},
    {Bar,  "OptionsMenu",  M, "LanguageMenu",    "LangAct",       "&Language"},
    {Bar,  "LanguageMenu", A, "BosItem",         "BosAct",        nullptr},
    {Bar,  "LanguageMenu", A, "EngItem",         "EngAct",        "&English"},
    {Bar,  "LanguageMenu", A, "FraItem",         "FraAct",        "&French"},
    {Bar,  "LanguageMenu", A, "GerItem",         "GerAct",        "&German"},
    {Bar,  "LanguageMenu", A, "RusItem",         "RusAct",        "&Russian"},
    {Bar,  "LanguageMenu", A, "SpaItem",         "SpaAct",        "&Spain"},
    {Bar,  "OptionsMenu",  A, "FontItem",        "FontAct",       nullptr},
    {Bar,  nullptr,        M, "HelpMenu",        nullptr,         "Help"},
    {Bar,  "HelpMenu",     A, "HelpItem",        "HelpAct",       nullptr},
    {Bar,  "HelpMenu",     A, "NsisHelpItem",    "NsisHelpAct",   nullptr},
    {Bar,  "HelpMenu",     S, nullptr,           nullptr,         nullptr},
    {Bar,  "HelpMenu",     A, "WebItem",         "WebAct",        nullptr},
    {Bar,  "HelpMenu",     A, "AboutItem",       "AboutAct",      "&About"},
    {Bar,  nullptr,        A, "ExitItem",        "ExitAct",       nullptr},

    {Tool, nullptr,        A, "LoadButton",      "LoadAct",       nullptr},
    {Tool, nullptr,        A, "CloseButton",     "CloseAct",      nullptr},
    {Tool, nullptr,        A, "SaveButton",      "SaveAct",       nullptr},
    {Tool, nullptr,        S, nullptr,           nullptr,         nullptr},
    {Tool, nullptr,        A, "TmpButton",       "TmpAct",        nullptr},
    {Tool, nullptr,        S, nullptr,           nullptr,         nullptr},
    {Tool, nullptr,        A, "ColorButton",     "ColorAct",      nullptr},
    {Tool, nullptr,        A, "InsFileButton",   "InsFileAct",    nullptr},
    {Tool, nullptr,        A, "QuoteButton",     "QuoteAct",      nullptr},
    {Tool, nullptr,        S, nullptr,           nullptr,         nullptr},
    {Tool, nullptr,        A, "CompileButton",   "CompileAct",    nullptr},
    {Tool, nullptr,        A, "TestButton",      "TestAct",       nullptr},
    {Tool, nullptr,        S, nullptr,           nullptr,         nullptr},
    {Tool, nullptr,        A, "FindButton",      "FindAct",       nullptr},
    {Tool, nullptr,        S, nullptr,           nullptr,         nullptr},
    {Tool, nullptr,        A, "UndoButton",      "Action1",       nullptr},
    {Tool, nullptr,        A, "RedoButton",      "Action2",       nullptr},
    {Tool, nullptr,        S, nullptr,           nullptr,         nullptr},
    {Tool, nullptr,        A, "SelectButton",    "SelectAct",     nullptr},
    {Tool, nullptr,        A, "CutButton",       "Cut",           nullptr},
    {Tool, nullptr,        A, "CopyButton",      "CopyAct",       nullptr},
    {Tool, nullptr,        A, "PasteButton",     "PasteAct",      nullptr},
    {Tool, nullptr,        S, nullptr,           nullptr,         nullptr},
    {Tool, nullptr,        A, "PrintButton",     "PrintAct",      nullptr},
    {Tool, nullptr,        S, nullptr,           nullptr,         nullptr},
    {Tool, nullptr,        A, "HelpButton",      "HelpAct",       nullptr},
    {Tool, nullptr,        A, "AboutButton",     "AboutAct",      nullptr},
    {Tool, nullptr,        S, nullptr,           nullptr,         nullptr},
    {Tool, nullptr,        A, "ExitButton",      "ExitAct",       nullptr},

    {Pop,  nullptr,        A, "Undo1",           "Action1",       "&Undo"},
    {Pop,  nullptr,        A, "Repeatcommand1",  "Action2",       "&Redo"},
    {Pop,  nullptr,        S, "N3",              nullptr,         nullptr},
    {Pop,  nullptr,        A, "Cut1",            "Cut",           nullptr},
    {Pop,  nullptr,        A, "Copy1",           "CopyAct",       nullptr},
    {Pop,  nullptr,        A, "Paste1",          "PasteAct",      nullptr},
    {Pop,  nullptr,        A, "Replace1",        "FindAct",       nullptr},
};
// clang-format on
} // namespace

std::span<const LayoutEntry> layoutTable()
{
    return kLayout;
}
