#include "app/CommandTable.h"

#include <QFile>
#include <QPainter>
#include <QPixmap>

#include "app/MainUnit.h"

namespace {
// clang-format off
const CommandEntry kCommands[] = {
    {"LoadAct",       "File",     0, "&Open script",       false, "Open script",         "Load script from *.nsi file",                     "Ctrl+L",     0,  false, "document-open",      &TForm1::LoadActExecute},
    {"SaveAct",       "File",     2, "&Save script",       false, "Save script",         "Save script to *.nsi file",                       "Alt+S",      2,  false, "document-save",      &TForm1::SaveActExecute},
    {"SaveAsAct",     "File",     3, "S&ave script As...", true,  "Save script As...",   "Save script to *.nsi file with another name",     "Ctrl+Alt+S", -1, false, "document-save-as",   &TForm1::SaveAsActExecute},
    {"CloseAct",      "File",     4, "&Close script",      true,  "Close script",        "Close script",                                    "Ctrl+L",     1,  false, "window-close",       &TForm1::CloseActExecute},
    {"PrintAct",      "File",     5, "&Print",             false, "Print",               "Print script ",                                   "Ctrl+P",     16, true,  "document-print",     &TForm1::PrintActExecute},
    {"CompileAct",    "Tools",    0, "&Compile script",    false, "Compile script",      "Compile script with makensis.exe",                "Ctrl+S",     7,  true,  "system-run",         &TForm1::CompileActExecute},
    {"ExitAct",       "Bar",      0, nullptr,              false, "Exit",                "Exit Vellumix (Alt+X)",                           "Alt+X",      19, true,  "application-exit",   &TForm1::ExitActExecute},
    {"Action1",       "Edit",     0, "&Undo",              false, "Undo",                "Undo last operation",                             "Ctrl+Z",     10, true,  "edit-undo",          &TForm1::Undo1Click},
    {"Action2",       "Edit",     1, "&Redo",              true,  "Redo",                "Redo last undo operation",                        "Ctrl+Y",     11, false, "edit-redo",          &TForm1::Repeatcommand1Click},
    {"FindAct",       "Edit",     2, "&Find / Replace",    true,  "Find / Replace",      "Find or replace text in script",                  "Ctrl+F",     9,  true,  "edit-find-replace",  &TForm1::FindActExecute},
    {"CopyAct",       "Edit",     3, "&Copy",              false, "Copy",                "Copy selected text to clipboard",                 "Ctrl+C",     14, false, "edit-copy",          &TForm1::CopyActExecute},
    {"Cut",           "Edit",     4, "Cu&t",               false, "Cut",                 "Cut selected text to clipboard",                  "Ctrl+X",     13, false, "edit-cut",           &TForm1::CutExecute},
    {"PasteAct",      "Edit",     5, "&Paste",             true,  "Paste",               "Paste selected text from clipboard",              "Ctrl+V",     15, false, "edit-paste",         &TForm1::PasteActExecute},
    {"SelectAct",     "Edit",     6, "&Select all",        false, "Select all",          "Select all text ",                                "Ctrl+A",     12, true,  "edit-select-all",    &TForm1::SelectActExecute},
    {"HelpAct",       "Help",     0, nullptr,              false, "Editor Help",         "Open Help",                                       "Ctrl+H",     17, true,  "help-browser",       &TForm1::HelpActExecute},
    {"NsisHelpAct",   "Help",     1, nullptr,              true,  "Nsis Help",           "",                                                "F1",         -1, false, "help-contents",      &TForm1::NsisHelpActExecute},
    {"TestAct",       "Tools",    1, "&Test *.exe",        true,  "Test *.exe",          "Test compiled *.exe file",                        "Ctrl+T",     8,  false, "media-playback-start", &TForm1::TestActExecute},
    {"LangAct",       "Options",  0, "&Language",          false, "Language",            "Choose interface language",                       nullptr,      -1, false, "preferences-desktop-locale", nullptr},
    {"BosAct",        "Language", 0, nullptr,              false, "Bosnian",             "",                                                nullptr,      -1, false, ":/icons/lang-bs.svg", &TForm1::BosActExecute},
    {"EngAct",        "Language", 1, "&English",           false, "English",             "",                                                nullptr,      -1, false, ":/icons/lang-en.svg", &TForm1::EngActExecute},
    {"FraAct",        "Language", 2, "&French",            false, "French",              "",                                                nullptr,      -1, false, ":/icons/lang-fr.svg", &TForm1::FraActExecute},
    {"GerAct",        "Language", 3, "&German",            false, "German",              "",                                                nullptr,      -1, false, ":/icons/lang-de.svg", &TForm1::GerActExecute},
    {"RusAct",        "Language", 4, "&Russian",           false, "Russian",             "",                                                nullptr,      -1, false, ":/icons/lang-ru.svg", &TForm1::RusActExecute},
    {"SpaAct",        "Language", 5, "&Spain",             false, "Spain",               "",                                                nullptr,      -1, false, ":/icons/lang-es.svg", &TForm1::SpaActExecute},
    {"PrintSetupAct", "File",     6, "Pr&int Setup",       false, "Print Setup",         "Set printer options",                             "Ctrl+Alt+P", -1, false, nullptr,              &TForm1::PrintSetupActExecute},
    {"WebAct",        "Help",     2, nullptr,              false, "Thornwick web page",  "",                                                nullptr,      -1, false, "web-browser",        &TForm1::WebActExecute},
    {"AboutAct",      "Help",     3, "&About",             false, "About",               "About Vellumix",                                  "Ctrl+U",     18, false, "help-about",         &TForm1::AboutActExecute},
    {"ColorAct",      "Tools",    2, nullptr,              false, "Insert color",        "Prompts for a color and insert it's code value",  "Shift+F5",   4,  true,  ":/icons/color.svg",  &TForm1::ColorActExecute},
    {"InsFileAct",    "Tools",    3, nullptr,              false, "Insert file name",    "Prompts for a file and insert it's name",         "Shift+F6",   5,  false, ":/icons/filename.svg", &TForm1::InsFileActExecute},
    {"QuoteAct",      "Tools",    4, nullptr,              true,  "Quote selection",     "Add quotes to the selection",                     "Ctrl+Q",     6,  false, ":/icons/quote.svg",  &TForm1::QuoteActExecute},
    {"TmpAct",        "Tools",    5, "T&emplates",         true,  "Templates",           "Make script with template",                       "Ctrl+M",     3,  true,  "document-new",       &TForm1::TmpActExecute},
    {"iss2nsiAct",    "Tools",    6, nullptr,              false, "InnoSetup Converter", "Convert InnoSetup script to NSIS format",         nullptr,      -1, false, ":/icons/convert.svg", &TForm1::iss2nsiActExecute},
    {"FontAct",       "Options",  1, nullptr,              false, "Select &Font",        "Select editor area font ",                        nullptr,      -1, false, nullptr,              &TForm1::FontActExecute},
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

std::span<const CommandEntry> Commands()
{
    return kCommands;
}

const CommandEntry *FindCommand(const QString &name)
{
    for (const CommandEntry &c : kCommands)
        if (name == QLatin1String(c.name))
            return &c;
    return nullptr;
}

void PrepareIconTheme()
{
    if (!QIcon::fallbackSearchPaths().contains(QStringLiteral(":/icons")))
        QIcon::setFallbackSearchPaths(QIcon::fallbackSearchPaths() << QStringLiteral(":/icons"));
    const bool themed = QIcon::hasThemeIcon(QStringLiteral("document-open"))
        || QIcon::hasThemeIcon(QStringLiteral("document-open-symbolic"));
    if (!themed)
        QIcon::setThemeName(QStringLiteral("Adwaita"));
}

QIcon CommandIcon(const CommandEntry &cmd)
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
