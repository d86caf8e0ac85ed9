/*
 * Wraps a command name so that only the Cmd constants, or nullptr for no command, create one.
 * Comparison walks the two strings character by character, so ids with equal text are equal even
 * when their pointers differ. The implicit conversion to const char* lets an id go wherever the
 * action's name is wanted. Every member is constexpr, so tables of ids can be compile-time
 * constants.
 */
#pragma once
#include <cstddef>

// The name of one of the window's commands (its action's objectName). Only the constants below
// make one, so a mistyped command name fails to build instead of failing at run time.
class CommandId
{
public:
    // Implicit, so nullptr can stand in a list of ids; m_name stays null.
    constexpr CommandId(std::nullptr_t) {} // no command: a layout's submenu or separator
    // Explicit, so a bare string literal cannot silently become a command id.
    constexpr explicit CommandId(const char *name)
        : m_name(name)
    {}
    constexpr const char *name() const { return m_name; }
    constexpr operator const char *() const { return m_name; }
    friend constexpr bool operator==(CommandId a, CommandId b)
    {
        const char *x = a.m_name, *y = b.m_name;
        // A null name equals only another null name, and the check returns without reading either
        // string.
        if (!x || !y)
            return x == y;
        // Stops at the first difference or at the end of x, and the two current characters decide
        // the result. For example, "Cut" against "CutAct" compares the terminator with 'A' and
        // gives false.
        while (*x && *x == *y)
            ++x, ++y;
        return *x == *y;
    }

private:
    const char *m_name = nullptr;
};

// Every command of the command table, in its order.
namespace Cmd {
// Each constant's text is its own identifier, and the action's objectName must hold that same
// text.
inline constexpr CommandId LoadAct{"LoadAct"};
inline constexpr CommandId SaveAct{"SaveAct"};
inline constexpr CommandId SaveAsAct{"SaveAsAct"};
inline constexpr CommandId CloseAct{"CloseAct"};
inline constexpr CommandId PrintAct{"PrintAct"};
inline constexpr CommandId CompileAct{"CompileAct"};
inline constexpr CommandId ExitAct{"ExitAct"};
inline constexpr CommandId Action1{"Action1"};
inline constexpr CommandId Action2{"Action2"};
inline constexpr CommandId FindAct{"FindAct"};
inline constexpr CommandId CopyAct{"CopyAct"};
inline constexpr CommandId Cut{"Cut"};
inline constexpr CommandId PasteAct{"PasteAct"};
inline constexpr CommandId SelectAct{"SelectAct"};
inline constexpr CommandId HelpAct{"HelpAct"};
inline constexpr CommandId NsisHelpAct{"NsisHelpAct"};
inline constexpr CommandId TestAct{"TestAct"};
inline constexpr CommandId LangAct{"LangAct"};
inline constexpr CommandId BosAct{"BosAct"};
inline constexpr CommandId EngAct{"EngAct"};
inline constexpr CommandId FraAct{"FraAct"};
inline constexpr CommandId GerAct{"GerAct"};
inline constexpr CommandId RusAct{"RusAct"};
inline constexpr CommandId SpaAct{"SpaAct"};
inline constexpr CommandId PrintSetupAct{"PrintSetupAct"};
inline constexpr CommandId WebAct{"WebAct"};
inline constexpr CommandId AboutAct{"AboutAct"};
inline constexpr CommandId ColorAct{"ColorAct"};
inline constexpr CommandId InsFileAct{"InsFileAct"};
inline constexpr CommandId QuoteAct{"QuoteAct"};
inline constexpr CommandId TmpAct{"TmpAct"};
inline constexpr CommandId iss2nsiAct{"iss2nsiAct"};
inline constexpr CommandId FontAct{"FontAct"};
inline constexpr CommandId NextProblemAct{"NextProblemAct"};
inline constexpr CommandId PrevProblemAct{"PrevProblemAct"};
inline constexpr CommandId GotoLineAct{"GotoLineAct"};
inline constexpr CommandId CompileOptionsAct{"CompileOptionsAct"};
inline constexpr CommandId FindNextAct{"FindNextAct"};
inline constexpr CommandId FindPrevAct{"FindPrevAct"};
inline constexpr CommandId SaveReportAct{"SaveReportAct"};
inline constexpr CommandId ShowPreprocessedAct{"ShowPreprocessedAct"};
inline constexpr CommandId GotoDefinitionAct{"GotoDefinitionAct"};
inline constexpr CommandId GoBackAct{"GoBackAct"};
inline constexpr CommandId FoldAllAct{"FoldAllAct"};
inline constexpr CommandId UnfoldAllAct{"UnfoldAllAct"};
inline constexpr CommandId OutlineAct{"OutlineAct"};
inline constexpr CommandId MainScriptAct{"MainScriptAct"};
} // namespace Cmd
