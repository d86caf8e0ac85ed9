/*
 * Defines where each command appears: the menu bar, the tool bar and the editor's pop-up menu.
 * Each row gives its bar, the submenu holding it, its kind, its object name, the command it runs
 * and an optional caption of its own. Within a bar, rows are listed in display order, and in this
 * table every child row comes after the row of the submenu named as its parent. Captions use '&'
 * for Qt mnemonics, for example "&File" underlines F.
 */
#include "app/CommandTable.h"

namespace {
// Action rows name a command. Ten action rows have no caption of their own and take the action's:
// Color, InsFile, Quote, iss2nsi, Bos, Font, Help, NsisHelp, Web and Exit.
constexpr auto A = LayoutKind::Action;
// Submenu rows. LanguageMenu is the only one that also names a command (Cmd::LangAct). ReopenItem
// has no child rows here; its entries are added at run time from the recent-file list.
constexpr auto M = LayoutKind::Submenu;
// Separator rows carry neither a command nor a caption. Only the pop-up's "N3" separator has a
// name.
constexpr auto S = LayoutKind::Separator;
// The menu bar's top level holds five submenus, File, Edit, Tools, Options and Help, plus ExitItem
// as an action placed directly on the bar.
constexpr int Bar = MenuBarIndex;
// Every tool-bar row sits on the bar itself and has no caption of its own, so a button shows only
// its command's icon.
constexpr int Tool = ToolBarIndex;
// The pop-up has seven rows. Undo and Redo carry their own captions; Replace1 runs the Find /
// Replace command.
constexpr int Pop = PopupIndex;

// Separators need no name unless something refers to them.
// Items without a caption of their own show their action's and follow it when it changes.
// clang-format off
const LayoutEntry kLayout[] = {
    {Bar,  nullptr,        M, "FileMenu",        nullptr,         "&File"},
    {Bar,  "FileMenu",     A, "LoadItem",        Cmd::LoadAct,       "&Open script"},
    {Bar,  "FileMenu",     M, "ReopenItem",      nullptr,         "&Reopen..."},
    {Bar,  "FileMenu",     S, nullptr,           nullptr,         nullptr},
    {Bar,  "FileMenu",     A, "SaveItem",        Cmd::SaveAct,       "&Save script"},
    {Bar,  "FileMenu",     A, "SaveAsItem",      Cmd::SaveAsAct,     "S&ave script As..."},
    {Bar,  "FileMenu",     S, nullptr,           nullptr,         nullptr},
    {Bar,  "FileMenu",     A, "CloseItem",       Cmd::CloseAct,      "&Close script"},
    {Bar,  "FileMenu",     S, nullptr,           nullptr,         nullptr},
    {Bar,  "FileMenu",     A, "PrintItem",       Cmd::PrintAct,      "&Print"},
    {Bar,  "FileMenu",     A, "PrintSetupItem",  Cmd::PrintSetupAct, "Pr&int Setup"},
    {Bar,  nullptr,        M, "EditMenu",        nullptr,         "&Edit"},
    {Bar,  "EditMenu",     A, "UndoItem",        Cmd::Action1,       "&Undo"},
    {Bar,  "EditMenu",     A, "RedoItem",        Cmd::Action2,       "&Redo"},
    {Bar,  "EditMenu",     S, nullptr,           nullptr,         nullptr},
    {Bar,  "EditMenu",     A, "FindItem",        Cmd::FindAct,       "&Find / Replace"},
    {Bar,  "EditMenu",     A, "FindNextItem",    Cmd::FindNextAct,   "Find &next"},
    {Bar,  "EditMenu",     A, "FindPrevItem",    Cmd::FindPrevAct,   "Find pre&vious"},
    {Bar,  "EditMenu",     S, nullptr,           nullptr,         nullptr},
    {Bar,  "EditMenu",     A, "CopyItem",        Cmd::CopyAct,       "&Copy"},
    {Bar,  "EditMenu",     A, "CutItem",         Cmd::Cut,           "Cu&t"},
    {Bar,  "EditMenu",     A, "PasteItem",       Cmd::PasteAct,      "&Paste"},
    {Bar,  "EditMenu",     S, nullptr,           nullptr,         nullptr},
    {Bar,  "EditMenu",     A, "SelectItem",      Cmd::SelectAct,     "&Select all"},
    {Bar,  "EditMenu",     S, nullptr,           nullptr,         nullptr},
    {Bar,  "EditMenu",     A, "GotoDefinitionItem", Cmd::GotoDefinitionAct, "Go to &definition"},
    {Bar,  "EditMenu",     A, "GoBackItem",      Cmd::GoBackAct,     "&Back"},
    {Bar,  "EditMenu",     A, "FoldAllItem",     Cmd::FoldAllAct,    "F&old all"},
    {Bar,  "EditMenu",     A, "UnfoldAllItem",   Cmd::UnfoldAllAct,  "Unfold a&ll"},
    {Bar,  "EditMenu",     A, "OutlineItem",     Cmd::OutlineAct,    "Out&line"},
    {Bar,  nullptr,        M, "ToolsMenu",       nullptr,         "&Tools"},
    {Bar,  "ToolsMenu",    A, "CompileItem",     Cmd::CompileAct,    "&Compile script"},
    {Bar,  "ToolsMenu",    A, "TestItem",        Cmd::TestAct,       "&Test *.exe"},
    {Bar,  "ToolsMenu",    A, "CompileOptionsItem", Cmd::CompileOptionsAct, "Compile &options..."},
    {Bar,  "ToolsMenu",    A, "SaveReportItem",  Cmd::SaveReportAct, "Save &whole report..."},
    {Bar,  "ToolsMenu",    A, "ShowPreprocessedItem", Cmd::ShowPreprocessedAct, "Show p&reprocessed script"},
    {Bar,  "ToolsMenu",    S, nullptr,           nullptr,         nullptr},
    {Bar,  "ToolsMenu",    A, "NextProblemItem", Cmd::NextProblemAct, "&Next problem"},
    {Bar,  "ToolsMenu",    A, "PrevProblemItem", Cmd::PrevProblemAct, "&Previous problem"},
    {Bar,  "ToolsMenu",    A, "GotoLineItem",    Cmd::GotoLineAct,   "&Go to line..."},
    {Bar,  "ToolsMenu",    S, nullptr,           nullptr,         nullptr},
    {Bar,  "ToolsMenu",    A, "ColorItem",       Cmd::ColorAct,      nullptr},
    {Bar,  "ToolsMenu",    A, "InsFileItem",     Cmd::InsFileAct,    nullptr},
    {Bar,  "ToolsMenu",    A, "QuoteItem",       Cmd::QuoteAct,      nullptr},
    {Bar,  "ToolsMenu",    S, nullptr,           nullptr,         nullptr},
    {Bar,  "ToolsMenu",    A, "TmpItem",         Cmd::TmpAct,        "T&emplates"},
    {Bar,  "ToolsMenu",    S, nullptr,           nullptr,         nullptr},
    {Bar,  "ToolsMenu",    A, "iss2nsiItem",     Cmd::iss2nsiAct,    nullptr},
    {Bar,  nullptr,        M, "OptionsMenu",     nullptr,         "&Options"},
    {Bar,  "OptionsMenu",  M, "LanguageMenu",    Cmd::LangAct,       "&Language"},
    {Bar,  "LanguageMenu", A, "BosItem",         Cmd::BosAct,        nullptr},
    {Bar,  "LanguageMenu", A, "EngItem",         Cmd::EngAct,        "&English"},
    {Bar,  "LanguageMenu", A, "FraItem",         Cmd::FraAct,        "&French"},
    {Bar,  "LanguageMenu", A, "GerItem",         Cmd::GerAct,        "&German"},
    {Bar,  "LanguageMenu", A, "RusItem",         Cmd::RusAct,        "&Russian"},
    {Bar,  "LanguageMenu", A, "SpaItem",         Cmd::SpaAct,        "&Spain"},
    {Bar,  "OptionsMenu",  A, "FontItem",        Cmd::FontAct,       nullptr},
    {Bar,  nullptr,        M, "HelpMenu",        nullptr,         "&Help"},
    {Bar,  "HelpMenu",     A, "HelpItem",        Cmd::HelpAct,       nullptr},
    {Bar,  "HelpMenu",     A, "NsisHelpItem",    Cmd::NsisHelpAct,   nullptr},
    {Bar,  "HelpMenu",     S, nullptr,           nullptr,         nullptr},
    {Bar,  "HelpMenu",     A, "WebItem",         Cmd::WebAct,        nullptr},
    {Bar,  "HelpMenu",     A, "AboutItem",       Cmd::AboutAct,      "&About"},
    {Bar,  nullptr,        A, "ExitItem",        Cmd::ExitAct,       nullptr},

    {Tool, nullptr,        A, "LoadButton",      Cmd::LoadAct,  nullptr},
    {Tool, nullptr,        A, "CloseButton",     Cmd::CloseAct, nullptr},
    {Tool, nullptr,        A, "SaveButton",      Cmd::SaveAct,  nullptr},
    {Tool, nullptr,        S, nullptr,           nullptr,         nullptr},
    {Tool, nullptr,        A, "TmpButton",       Cmd::TmpAct,   nullptr},
    {Tool, nullptr,        S, nullptr,           nullptr,         nullptr},
    {Tool, nullptr,        A, "ColorButton",     Cmd::ColorAct, nullptr},
    {Tool, nullptr,        A, "InsFileButton",   Cmd::InsFileAct, nullptr},
    {Tool, nullptr,        A, "QuoteButton",     Cmd::QuoteAct, nullptr},
    {Tool, nullptr,        S, nullptr,           nullptr,         nullptr},
    {Tool, nullptr,        A, "CompileButton",   Cmd::CompileAct, nullptr},
    {Tool, nullptr,        A, "TestButton",      Cmd::TestAct,  nullptr},
    {Tool, nullptr,        S, nullptr,           nullptr,         nullptr},
    {Tool, nullptr,        A, "FindButton",      Cmd::FindAct,  nullptr},
    {Tool, nullptr,        S, nullptr,           nullptr,         nullptr},
    {Tool, nullptr,        A, "UndoButton",      Cmd::Action1,  nullptr},
    {Tool, nullptr,        A, "RedoButton",      Cmd::Action2,  nullptr},
    {Tool, nullptr,        S, nullptr,           nullptr,         nullptr},
    {Tool, nullptr,        A, "SelectButton",    Cmd::SelectAct, nullptr},
    {Tool, nullptr,        A, "CutButton",       Cmd::Cut,      nullptr},
    {Tool, nullptr,        A, "CopyButton",      Cmd::CopyAct,  nullptr},
    {Tool, nullptr,        A, "PasteButton",     Cmd::PasteAct, nullptr},
    {Tool, nullptr,        S, nullptr,           nullptr,         nullptr},
    {Tool, nullptr,        A, "PrintButton",     Cmd::PrintAct, nullptr},
    {Tool, nullptr,        S, nullptr,           nullptr,         nullptr},
    {Tool, nullptr,        A, "HelpButton",      Cmd::HelpAct,  nullptr},
    {Tool, nullptr,        A, "AboutButton",     Cmd::AboutAct, nullptr},
    {Tool, nullptr,        S, nullptr,           nullptr,         nullptr},
    {Tool, nullptr,        A, "ExitButton",      Cmd::ExitAct,  nullptr},

    {Pop,  nullptr,        A, "Undo1",           Cmd::Action1,  "&Undo"},
    {Pop,  nullptr,        A, "Repeatcommand1",  Cmd::Action2,  "&Redo"},
    {Pop,  nullptr,        S, "N3",              nullptr,         nullptr},
    {Pop,  nullptr,        A, "Cut1",            Cmd::Cut,      nullptr},
    {Pop,  nullptr,        A, "Copy1",           Cmd::CopyAct,  nullptr},
    {Pop,  nullptr,        A, "Paste1",          Cmd::PasteAct, nullptr},
    {Pop,  nullptr,        A, "Replace1",        Cmd::FindAct,  nullptr},
};
// clang-format on
} // namespace

std::span<const LayoutEntry> layoutTable()
{
    // The span covers the static array, so row order here is the order the caller receives.
    return kLayout;
}
