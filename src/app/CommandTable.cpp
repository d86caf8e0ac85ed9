#include "app/CommandTable.h"

#include <QFile>
#include <QPainter>
#include <QPixmap>

namespace {
// clang-format off
// Close script has no key: Ctrl+L opens, and showing it beside Close would say otherwise.
const CommandEntry kCommands[] = {
    {"LoadAct",       "Open script",         "Load script from *.nsi file",                       "Ctrl+L",     "document-open"},
    {"SaveAct",       "Save script",         "Save script to *.nsi file",                         "Alt+S",      "document-save"},
    {"SaveAsAct",     "Save script As...",   "Save script to *.nsi file with another name",       "Ctrl+Alt+S", "document-save-as"},
    {"CloseAct",      "Close script",        "Close script",                                      nullptr,      "window-close"},
    {"PrintAct",      "Print",               "Print script ",                                     "Ctrl+P",     "document-print"},
    {"CompileAct",    "Compile script",      "Compile script with makensis.exe",                  "Ctrl+S",     "system-run"},
    {"ExitAct",       "Exit",                "Exit Vellumix (Alt+X)",                             "Alt+X",      "application-exit"},
    {"Action1",       "Undo",                "Undo last operation",                               "Ctrl+Z",     "edit-undo"},
    {"Action2",       "Redo",                "Redo last undo operation",                          "Ctrl+Y",     "edit-redo"},
    {"FindAct",       "Find / Replace",      "Find or replace text in script",                    "Ctrl+F",     "edit-find-replace"},
    {"CopyAct",       "Copy",                "Copy selected text to clipboard",                   "Ctrl+C",     "edit-copy"},
    {"Cut",           "Cut",                 "Cut selected text to clipboard",                    "Ctrl+X",     "edit-cut"},
    {"PasteAct",      "Paste",               "Paste selected text from clipboard",                "Ctrl+V",     "edit-paste"},
    {"SelectAct",     "Select all",          "Select all text ",                                  "Ctrl+A",     "edit-select-all"},
    {"HelpAct",       "Editor Help",         "Open Help",                                         "Ctrl+H",     "help-browser"},
    {"NsisHelpAct",   "Nsis Help",           "",                                                  "F1",         "help-contents"},
    {"TestAct",       "Test *.exe",          "Test compiled *.exe file",                          "Ctrl+T",     "media-playback-start"},
    {"LangAct",       "Language",            "Choose interface language",                         nullptr,      "preferences-desktop-locale"},
    {"BosAct",        "Bosnian",             "",                                                  nullptr,      ":/icons/lang-bs.svg"},
    {"EngAct",        "English",             "",                                                  nullptr,      ":/icons/lang-en.svg"},
    {"FraAct",        "French",              "",                                                  nullptr,      ":/icons/lang-fr.svg"},
    {"GerAct",        "German",              "",                                                  nullptr,      ":/icons/lang-de.svg"},
    {"RusAct",        "Russian",             "",                                                  nullptr,      ":/icons/lang-ru.svg"},
    {"SpaAct",        "Spain",               "",                                                  nullptr,      ":/icons/lang-es.svg"},
    {"PrintSetupAct", "Print Setup",         "Set printer options",                               "Ctrl+Alt+P", nullptr},
    {"WebAct",        "Thornwick web page",  "",                                                  nullptr,      "web-browser"},
    {"AboutAct",      "About",               "About Vellumix",                                    "Ctrl+U",     "help-about"},
    {"ColorAct",      "Insert color",        "Prompts for a color and insert it's code value",    "Shift+F5",   ":/icons/color.svg"},
    {"InsFileAct",    "Insert file name",    "Prompts for a file and insert it's name",           "Shift+F6",   ":/icons/filename.svg"},
    {"QuoteAct",      "Quote selection",     "Add quotes to the selection",                       "Ctrl+Q",     ":/icons/quote.svg"},
    {"TmpAct",        "Templates",           "Make script with template",                         "Ctrl+M",     "document-new"},
    {"iss2nsiAct",    "InnoSetup Converter", "Convert InnoSetup script to NSIS format",           nullptr,      ":/icons/convert.svg"},
    {"FontAct",       "Select &Font",        "Select editor area font ",                          nullptr,      nullptr},
    {"NextProblemAct",     "Next problem",       "Go to the next error or warning of the last compile",     "F4",       "go-down"},
    {"PrevProblemAct",     "Previous problem",   "Go to the previous error or warning of the last compile", "Shift+F4", "go-up"},
    {"GotoLineAct",        "Go to line...",      "Move the caret to a line of the script",                  "Ctrl+G",   "go-jump"},
    {"CompileOptionsAct",  "Compile options...", "Symbols, verbosity and other options for compiling this script", nullptr, "preferences-system"},
    {"SaveReportAct",      "Save whole report...", "Save the whole output of the last compile, also what the pane leaves out", nullptr, "document-save-as"},
};
// clang-format on

QIcon letterIcon(const QString &caption)
{
    QString letter;
    for (QChar c : caption)
        if (c.isLetter()) {
            letter = c.toUpper();
            break;
        }
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0x3d, 0x6e, 0xa8));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(2, 2, 28, 28), 6, 6);
    QFont f;
    f.setBold(true);
    f.setPixelSize(20);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, letter);
    return QIcon(pm);
}
} // namespace

std::span<const CommandEntry> commandTable()
{
    return kCommands;
}

const CommandEntry *findCommand(const QString &name)
{
    for (const CommandEntry &c : kCommands)
        if (name == QLatin1String(c.name))
            return &c;
    return nullptr;
}

void prepareIconTheme()
{
    if (!QIcon::fallbackSearchPaths().contains(QStringLiteral(":/icons")))
        QIcon::setFallbackSearchPaths(QIcon::fallbackSearchPaths() << QStringLiteral(":/icons"));
    const bool themed = QIcon::hasThemeIcon(QStringLiteral("document-open"))
                        || QIcon::hasThemeIcon(QStringLiteral("document-open-symbolic"));
    if (!themed)
        QIcon::setThemeName(QStringLiteral("Adwaita"));
}

QIcon commandIcon(const CommandEntry &cmd)
{
    if (!cmd.icon)
        return QIcon();
    const QString name = QString::fromLatin1(cmd.icon);
    if (name.startsWith(QLatin1Char(':'))) {
        if (QFile::exists(name))
            return QIcon(name);
    } else {
        if (QIcon::hasThemeIcon(name))
            return QIcon::fromTheme(name);
        const QString symbolic = name + QStringLiteral("-symbolic");
        if (QIcon::hasThemeIcon(symbolic))
            return QIcon::fromTheme(symbolic);
    }
    return letterIcon(QString::fromUtf8(cmd.caption));
}
