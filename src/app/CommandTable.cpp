/*
 * Holds the fixed command table (id, caption, hint, shortcut text, icon name) and finds rows in it
 * by name. It also turns a row's icon name into a QIcon. prepareIconTheme is meant to run first,
 * so that the ":/icons" fallback path and a theme are in place. commandIcon then tries our own
 * resource, the theme icon, the theme's symbolic icon and finally a drawn letter, in that order.
 */
#include "app/CommandTable.h"

#include <QFile>
#include <QPainter>
#include <QPixmap>

namespace {
// clang-format off
// Close script has no key: Ctrl+L opens, and showing it beside Close would say otherwise.
const CommandEntry kCommands[] = {
    {Cmd::LoadAct,       "Open script",         "Load script from *.nsi file",                       "Ctrl+L",     "document-open"},
    {Cmd::SaveAct,       "Save script",         "Save script to *.nsi file",                         "Alt+S",      "document-save"},
    {Cmd::SaveAsAct,     "Save script As...",   "Save script to *.nsi file with another name",       "Ctrl+Alt+S", "document-save-as"},
    {Cmd::CloseAct,      "Close script",        "Close script",                                      nullptr,      "window-close"},
    {Cmd::PrintAct,      "Print",               "Print script ",                                     "Ctrl+P",     "document-print"},
    {Cmd::CompileAct,    "Compile script",      "Compile script with makensis.exe",                  "Ctrl+S",     "system-run"},
    {Cmd::ExitAct,       "Exit",                "Exit Vellumix (Alt+X)",                             "Alt+X",      "application-exit"},
    {Cmd::Action1,       "Undo",                "Undo last operation",                               "Ctrl+Z",     "edit-undo"},
    {Cmd::Action2,       "Redo",                "Redo last undo operation",                          "Ctrl+Y; Ctrl+Shift+Z", "edit-redo"},
    {Cmd::FindAct,       "Find / Replace",      "Find or replace text in script",                    "Ctrl+F",     "edit-find-replace"},
    {Cmd::CopyAct,       "Copy",                "Copy selected text to clipboard",                   "Ctrl+C",     "edit-copy"},
    {Cmd::Cut,           "Cut",                 "Cut selected text to clipboard",                    "Ctrl+X",     "edit-cut"},
    {Cmd::PasteAct,      "Paste",               "Paste selected text from clipboard",                "Ctrl+V",     "edit-paste"},
    {Cmd::SelectAct,     "Select all",          "Select all text ",                                  "Ctrl+A",     "edit-select-all"},
    {Cmd::HelpAct,       "Editor Help",         "Open Help",                                         "Ctrl+H",     "help-browser"},
    {Cmd::NsisHelpAct,   "Nsis Help",           "",                                                  "F1",         "help-contents"},
    {Cmd::TestAct,       "Test *.exe",          "Test compiled *.exe file",                          "Ctrl+T",     "media-playback-start"},
    {Cmd::LangAct,       "Language",            "Choose interface language",                         nullptr,      "preferences-desktop-locale"},
    {Cmd::BosAct,        "Bosnian",             "",                                                  nullptr,      ":/icons/lang-bs.svg"},
    {Cmd::EngAct,        "English",             "",                                                  nullptr,      ":/icons/lang-en.svg"},
    {Cmd::FraAct,        "French",              "",                                                  nullptr,      ":/icons/lang-fr.svg"},
    {Cmd::GerAct,        "German",              "",                                                  nullptr,      ":/icons/lang-de.svg"},
    {Cmd::RusAct,        "Russian",             "",                                                  nullptr,      ":/icons/lang-ru.svg"},
    {Cmd::SpaAct,        "Spain",               "",                                                  nullptr,      ":/icons/lang-es.svg"},
    {Cmd::PrintSetupAct, "Print Setup",         "Set printer options",                               "Ctrl+Alt+P", nullptr},
    {Cmd::WebAct,        "Thornwick web page",  "",                                                  nullptr,      "web-browser"},
    {Cmd::AboutAct,      "About",               "About Vellumix",                                    "Ctrl+U",     "help-about"},
    {Cmd::ColorAct,      "Insert color",        "Prompts for a color and insert it's code value",    "Shift+F5",   ":/icons/color.svg"},
    {Cmd::InsFileAct,    "Insert file name",    "Prompts for a file and insert it's name",           "Shift+F6",   ":/icons/filename.svg"},
    {Cmd::QuoteAct,      "Quote selection",     "Add quotes to the selection",                       "Ctrl+Q",     ":/icons/quote.svg"},
    {Cmd::TmpAct,        "Templates",           "Make script with template",                         "Ctrl+M",     "document-new"},
    {Cmd::iss2nsiAct,    "InnoSetup Converter", "Convert InnoSetup script to NSIS format",           nullptr,      ":/icons/convert.svg"},
    {Cmd::FontAct,       "Select &Font",        "Select editor area font ",                          nullptr,      nullptr},
    {Cmd::NextProblemAct,     "Next problem",       "Go to the next error or warning of the last compile",     "F4",       "go-down"},
    {Cmd::PrevProblemAct,     "Previous problem",   "Go to the previous error or warning of the last compile", "Shift+F4", "go-up"},
    {Cmd::GotoLineAct,        "Go to line...",      "Move the caret to a line of the script",                  "Ctrl+G",   "go-jump"},
    {Cmd::CompileOptionsAct,  "Compile options...", "Symbols, verbosity and other options for compiling this script", nullptr, "preferences-system"},
    {Cmd::FindNextAct,        "Find next",          "Find the next occurrence of the last search",              "F3",       "go-next"},
    {Cmd::FindPrevAct,        "Find previous",      "Find the previous occurrence of the last search",          "Shift+F3", "go-previous"},
    {Cmd::SaveReportAct,      "Save whole report...", "Save the whole output of the last compile, also what the pane leaves out", nullptr, "document-save-as"},
    {Cmd::GotoDefinitionAct,  "Go to definition",   "Go to where the name under the caret is defined, in the script or a header it includes", "F12", "go-jump-definition"},
    {Cmd::GoBackAct,          "Back",               "Go back to where the last jump to a definition started", "Alt+Left", "go-previous"},
    {Cmd::FoldAllAct,         "Fold all",           "Fold every section, function, macro and other block of the script", nullptr, "zoom-out"},
    {Cmd::UnfoldAllAct,       "Unfold all",         "Unfold every block of the script",                     nullptr,    "zoom-in"},
    {Cmd::OutlineAct,         "Outline",            "Show or hide the list of sections, functions, macros and other names of the script", nullptr, "view-list-tree"},
    {Cmd::ShowPreprocessedAct, "Show preprocessed script", "Show the script as makensis sees it: defines, includes and macros expanded", nullptr, "document-preview"},
    {Cmd::MainScriptAct,      "Main script...",     "Choose the script Compile compiles while this file is open, or have the file compiled alone", nullptr, "document-properties"},
};
// clang-format on

QIcon letterIcon(const QString &caption)
{
    // Takes the first letter of the caption and upper-cases it; a leading '&' mnemonic is skipped
    // because it is not a letter, so "&Open" gives "O". A caption with no letter leaves a plain
    // square.
    QString letter;
    for (QChar c : caption)
        if (c.isLetter()) {
            letter = c.toUpper();
            break;
        }
    // Transparent first, so the corners outside the rounded square stay see-through.
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0x3d, 0x6e, 0xa8));
    p.setPen(Qt::NoPen);
    // A 28×28 square inset 2 pixels on each side, with corners of radius 6.
    p.drawRoundedRect(QRectF(2, 2, 28, 28), 6, 6);
    QFont f;
    f.setBold(true);
    f.setPixelSize(20);
    p.setFont(f);
    p.setPen(Qt::white);
    // The letter is centred in the whole 32×32 pixmap, not in the inset square.
    p.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, letter);
    return QIcon(pm);
}
} // namespace

std::span<const CommandEntry> commandTable()
{
    // A view of the static array, valid for the life of the program, with rows in table order.
    return kCommands;
}

// Linear scan that returns the first row whose name equals the given one. The pointer points into
// the static table and is never freed. An unknown name gives nullptr.
const CommandEntry *findCommand(const QString &name)
{
    for (const CommandEntry &c : kCommands)
        if (name == QLatin1String(c.name))
            return &c;
    return nullptr;
}

void prepareIconTheme()
{
    // Appended only when absent, so calling this again does not add the same path twice.
    if (!QIcon::fallbackSearchPaths().contains(QStringLiteral(":/icons")))
        QIcon::setFallbackSearchPaths(QIcon::fallbackSearchPaths() << QStringLiteral(":/icons"));
    // "document-open" serves as a probe. When neither it nor its symbolic form resolves in the
    // current theme, the theme name is switched to Adwaita.
    const bool themed = QIcon::hasThemeIcon(QStringLiteral("document-open"))
                        || QIcon::hasThemeIcon(QStringLiteral("document-open-symbolic"));
    if (!themed)
        QIcon::setThemeName(QStringLiteral("Adwaita"));
}

QIcon commandIcon(const CommandEntry &cmd)
{
    // Rows without an icon name, such as Print Setup and Select Font, get an empty icon rather
    // than a letter.
    if (!cmd.icon)
        return QIcon();
    const QString name = QString::fromLatin1(cmd.icon);
    // A leading ':' marks a Qt resource path. When that resource is missing, the code falls
    // through to the drawn letter.
    if (name.startsWith(QLatin1Char(':'))) {
        if (QFile::exists(name))
            return QIcon(name);
    } else {
        if (QIcon::hasThemeIcon(name))
            return QIcon::fromTheme(name);
        // For example, when "edit-undo" is absent the theme is asked for "edit-undo-symbolic".
        const QString symbolic = name + QStringLiteral("-symbolic");
        if (QIcon::hasThemeIcon(symbolic))
            return QIcon::fromTheme(symbolic);
    }
    // Reached when no named icon was found; "Insert color" gives a square with "I".
    return letterIcon(QString::fromUtf8(cmd.caption));
}
