/*
 * Builds a starter NSIS installer script, one string per line, from the template dialog's choices.
 * generateTemplate refuses an empty product name with a nonzero message key and no lines.
 * Otherwise it writes the header defines, then either Modern UI page macros or classic directives,
 * then the main section with any extra empty sections, and last an uninstall section when asked.
 * The order matters because later lines refer to the PRODUCT_* defines the header writes. Field
 * texts pass through nsisStringText so they can sit inside quotes.
 */
#include "templates/TemplateGenerator.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// A field's text as a quoted NSIS string holds it: a quote, tab or line break gets its escape
// ($\" and so on). A '$' stays as typed: users write $INSTDIR or ${NAME} here on purpose.
QString nsisStringText(const QString &typed)
{
    // Escapes make the result longer than the input, so the reservation is only a starting size.
    QString out;
    out.reserve(typed.size());
    for (QChar ch : typed) {
        switch (ch.unicode()) {
        // Example: the typed text a"b becomes a$\"b, which NSIS reads back as a"b.
        case u'"': out += "$\\\""_L1; break;
        case u'\n': out += "$\\n"_L1; break;
        case u'\r': out += "$\\r"_L1; break;
        case u'\t': out += "$\\t"_L1; break;
        default: out += ch;
        }
    }
    return out;
}

QString define(const QString &name, const QString &value)
{
    // Example: name PRODUCT_NAME with value My "App" gives: !define PRODUCT_NAME "My $\"App$\"".
    return "!define "_L1 + name + " \""_L1 + nsisStringText(value) + u'"';
}

void writeHeader(const TemplateChoices &c, QStringList &out)
{
    out << u";This is just a template. You need some coding by yourself with it."_s;
    out << QString();
    // The product name is written unconditionally; version, publisher and web site only when their
    // fields are not empty.
    out << define(u"PRODUCT_NAME"_s, c.name);
    if (!c.version.isEmpty())
        out << define(u"PRODUCT_VERSION"_s, c.version);
    if (!c.author.isEmpty())
        out << define(u"PRODUCT_PUBLISHER"_s, c.author);
    if (!c.web.isEmpty())
        out << define(u"PRODUCT_WEB_SITE"_s, c.web);
    // The uninstall registry key is defined only when both the uninstaller and the registry are
    // chosen.
    if (c.uninstaller && c.registry) {
        out << uR"(!define PRODUCT_UNINST_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${PRODUCT_NAME}")"_s;
        out << uR"(!define PRODUCT_UNINST_ROOT_KEY "HKLM")"_s;
    }
    if (c.registry)
        out << uR"(!define PRODUCT_DIR_REGKEY "Software\Microsoft\Windows\CurrentVersion\App Paths\${PRODUCT_NAME}.exe")"_s;
    out << QString();
    // Index 0 means the default compressor and writes nothing; any other index, including -1 for a
    // typed name, writes the uppercased name, e.g. "lzma" gives SetCompressor LZMA.
    if (c.compressorIndex != 0) {
        out << "SetCompressor "_L1 + compressorUpper(c.compressor);
        out << QString();
    }
}

void writeModern(const TemplateChoices &c, QStringList &out)
{
    // The Modern UI header comes first because every MUI_ define and macro below comes from it.
    out << uR"(!include "MUI.nsh")"_s;
    out << uR"(Name "${PRODUCT_NAME} ${PRODUCT_VERSION}")"_s;
    out << uR"(OutFile "${PRODUCT_NAME}_Setup.exe")"_s;
    out << uR"(InstallDir "$PROGRAMFILES\${PRODUCT_NAME}")"_s;
    if (c.registry)
        out << uR"(InstallDirRegKey HKLM "${PRODUCT_DIR_REGKEY}" "")"_s;
    out << QString();
    out << u"!define MUI_ABORTWARNING"_s;
    if (c.icons) {
        out << uR"(!define MUI_ICON "${NSISDIR}\Contrib\Graphics\Icons\modern-install.ico")"_s;
        if (c.uninstaller)
            out << uR"(!define MUI_UNICON "${NSISDIR}\Contrib\Graphics\Icons\modern-uninstall.ico")"_s;
    }
    if (c.welcome)
        out << u"!insertmacro MUI_PAGE_WELCOME"_s;
    if (c.license) {
        // The define picks the license page's kind and goes before the page macro it configures.
        switch (c.licenseChoice) {
        case LicenseChoice::Standard: out << u"!define MUI_LICENSEPAGE"_s; break;
        case LicenseChoice::RadioButtons: out << u"!define MUI_LICENSEPAGE_RADIOBUTTONS"_s; break;
        case LicenseChoice::CheckBox: out << u"!define MUI_LICENSEPAGE_CHECKBOX"_s; break;
        }
        out << uR"(!insertmacro MUI_PAGE_LICENSE " " ;write here path to license file)"_s;
    }
    if (c.components)
        out << u"!insertmacro MUI_PAGE_COMPONENTS"_s;
    if (c.directory)
        out << u"!insertmacro MUI_PAGE_DIRECTORY"_s;
    if (c.startMenu) {
        // Exactly one of these two defines is written, depending on noDisable.
        if (c.noDisable)
            out << u"!define MUI_STARTMENUPAGE_NODISABLE"_s;
        else
            out << uR"(!define MUI_STARTMENUPAGE_DEFAULTFOLDER "${PRODUCT_NAME}")"_s;
        out << uR"(!define MUI_STARTMENUPAGE_REGISTRY_ROOT "${PRODUCT_UNINST_ROOT_KEY}")"_s;
        out << uR"(!define MUI_STARTMENUPAGE_REGISTRY_KEY "${PRODUCT_UNINST_KEY}")"_s;
        out << uR"(!define MUI_STARTMENUPAGE_REGISTRY_VALUENAME "${PRODUCT_NAME}")"_s;
        // The page macro wants a page id and the variable that receives the folder.
        out << u"Var StartMenuFolder"_s;
        out << u"!insertmacro MUI_PAGE_STARTMENU Application $StartMenuFolder"_s;
    }
    // Without the install-files page the installer would run no section at all.
    out << u"!insertmacro MUI_PAGE_INSTFILES"_s;
    // Each finish-page option is written only under its parent choice, so a checked runProgram
    // without finish adds nothing.
    if (c.finish) {
        if (c.runProgram) {
            if (c.runNotChecked)
                out << uR"(!define MUI_FINISHPAGE_RUN_NOTCHECKED "$INSTDIR\${PRODUCT_NAME}.exe")"_s;
            else
                out << uR"(!define MUI_FINISHPAGE_RUN "$INSTDIR\${PRODUCT_NAME}.exe")"_s;
        }
        if (c.readme) {
            if (c.readmeNotChecked)
                out << uR"(!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED "$INSTDIR\Readme.txt")"_s;
            else
                out << uR"(!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\Readme.txt")"_s;
        }
        // The link refers to PRODUCT_WEB_SITE, which the header defines only for a non-empty web
        // field, so both follow the same condition.
        if (!c.web.isEmpty()) {
            out << uR"(!define MUI_FINISHPAGE_LINK "Developer sait")"_s;
            out << uR"(!define MUI_FINISHPAGE_LINK_LOCATION "${PRODUCT_WEB_SITE}")"_s;
        }
        out << u"!insertmacro MUI_PAGE_FINISH"_s;
    }
    if (c.uninstaller) {
        out << u"!define MUI_UNABORTWARNING"_s;
        out << u"!insertmacro MUI_UNPAGE_WELCOME"_s;
        out << u"!insertmacro MUI_UNPAGE_INSTFILES"_s;
    }
    // The language macro comes after all page macros, with the chosen name written verbatim.
    out << "!insertmacro MUI_LANGUAGE \""_L1 + c.language + u'"';
}

void writeClassic(const TemplateChoices &c, QStringList &out)
{
    out << uR"(Name "${PRODUCT_NAME} ${PRODUCT_VERSION}")"_s;
    out << uR"(OutFile "${PRODUCT_NAME}_Setup.exe")"_s;
    // Example: language German gives LoadLanguageFile "${NSISDIR}\Contrib\Language
    // files\German.nlf".
    out << uR"(LoadLanguageFile "${NSISDIR}\Contrib\Language files\)"_s + c.language + ".nlf\""_L1;
    out << uR"(InstallDir "$PROGRAMFILES\${PRODUCT_NAME}")"_s;
    if (c.registry)
        out << uR"(InstallDirRegKey HKLM "${PRODUCT_DIR_REGKEY}" "")"_s;
    out << QString();
    if (c.icons) {
        out << uR"(Icon "${NSISDIR}\Contrib\Graphics\Icons\modern-install.ico")"_s;
        if (c.uninstaller)
            out << uR"(UninstallIcon "${NSISDIR}\Contrib\Graphics\Icons\modern-uninstall.ico")"_s;
    }
}

void writeMainSection(const TemplateChoices &c, QStringList &out)
{
    // The Standard choice writes no LicenseForceSelection line, only the text and data lines
    // below.
    if (c.license) {
        if (c.licenseChoice == LicenseChoice::RadioButtons)
            out << u"LicenseForceSelection radiobuttons"_s;
        else if (c.licenseChoice == LicenseChoice::CheckBox)
            out << u"LicenseForceSelection checkbox"_s;
        out << uR"(LicenseText " ")"_s;
        out << uR"(LicenseData "${NSISDIR}\License.txt")"_s;
    }
    if (c.directory)
        out << uR"(DirText " ")"_s;
    out << u"ShowInstDetails show"_s;
    out << u"ShowUnInstDetails show"_s;
    out << uR"(Section "Main")"_s;
    out << uR"(SetOutPath "$INSTDIR")"_s;
    out << uR"(File "${PRODUCT_NAME}.exe" ;write here path to your program file)"_s;
    if (c.shortcuts) {
        out << uR"(CreateDirectory "$SMPROGRAMS\${PRODUCT_NAME}")"_s;
        out << uR"(CreateShortCut "$SMPROGRAMS\${PRODUCT_NAME}\${PRODUCT_NAME}.lnk" "$INSTDIR\${PRODUCT_NAME}.exe")"_s;
        out << uR"(;CreateShortCut "$DESKTOP\${PRODUCT_NAME}.lnk" "$INSTDIR\${PRODUCT_NAME}.exe")"_s;
        if (c.uninstaller)
            out << uR"(CreateShortCut "$SMPROGRAMS\${PRODUCT_NAME}\Uninstall.lnk" "$INSTDIR\${PRODUCT_NAME}_Uninst.exe")"_s;
    }
    out << uR"(;File "";write here path to your program other files)"_s;
    out << QString();
    if (c.uninstaller)
        out << uR"(WriteUninstaller "$INSTDIR\${PRODUCT_NAME}_Uninst.exe")"_s;
    if (c.registry) {
        out << uR"(WriteRegStr HKLM "${PRODUCT_DIR_REGKEY}" "" "$INSTDIR\${PRODUCT_NAME}.exe")"_s;
        if (c.uninstaller) {
            const QString key = uR"(WriteRegStr ${PRODUCT_UNINST_ROOT_KEY} "${PRODUCT_UNINST_KEY}" )"_s;
            // The delimiter x is needed because the text holds )" which would end a plain raw
            // string early.
            out << key + uR"x("DisplayName" "$(^Name)")x"_s;
            out << key + uR"("UninstallString" "$INSTDIR\${PRODUCT_NAME}_Uninst.exe")"_s;
            out << key + uR"("DisplayIcon" "$INSTDIR\${PRODUCT_NAME}.exe")"_s;
            out << key + uR"("DisplayVersion" "${PRODUCT_VERSION}")"_s;
            out << key + uR"("URLInfoAbout" "${PRODUCT_WEB_SITE}")"_s;
            out << key + uR"("Publisher" "${PRODUCT_PUBLISHER}")"_s;
        }
    }
    out << u"SectionEnd"_s;
    if (c.components) {
        // Empty sections for the components page to offer, named by their place: "2", "3", ...
        const int extra = qBound(1, c.sectionCount, 100);
        for (int i = 0; i < extra; ++i) {
            out << "Section \""_L1 + QString::number(i + 2) + u'"';
            out << u"SectionEnd"_s;
        }
    }
}

void writeUninstaller(const TemplateChoices &c, QStringList &out)
{
    // "Uninstall" is the name that makes it the uninstaller's section.
    out << uR"(Section "Uninstall")"_s;
    out << uR"(Delete "$INSTDIR\${PRODUCT_NAME}_Uninst.exe")"_s;
    out << uR"(;Delete "$INSTDIR\License.txt" ; write same for your other files)"_s;
    out << uR"(Delete "$INSTDIR\${PRODUCT_NAME}.exe")"_s;
    if (c.shortcuts) {
        out << uR"(Delete "$SMPROGRAMS\${PRODUCT_NAME}\Uninstall.lnk")"_s;
        out << uR"(;Delete "$DESKTOP\${PRODUCT_NAME}.lnk")"_s;
        out << uR"(Delete "$SMPROGRAMS\${PRODUCT_NAME}\${PRODUCT_NAME}.lnk")"_s;
        out << uR"(RMDir "$SMPROGRAMS\${PRODUCT_NAME}")"_s;
    }
    out << uR"(RMDir "$INSTDIR")"_s;
    if (c.registry) {
        out << uR"(DeleteRegKey ${PRODUCT_UNINST_ROOT_KEY} "${PRODUCT_UNINST_KEY}")"_s;
        out << uR"(DeleteRegKey HKLM "${PRODUCT_DIR_REGKEY}")"_s;
    }
    out << u"SetAutoClose true"_s;
    out << u"SectionEnd"_s;
}

} // namespace

// Only ASCII a to z change, so "bzip2" gives "BZIP2" and any other character, letters outside that
// range included, stays as typed.
QString compressorUpper(const QString &name)
{
    QString upper = name;
    for (QChar &ch : upper) {
        if (ch >= u'a' && ch <= u'z')
            ch = QChar(ch.unicode() - u'a' + u'A');
    }
    return upper;
}

GeneratedTemplate generateTemplate(const TemplateChoices &choices)
{
    GeneratedTemplate result;
    // Only a completely empty name is refused; a name of spaces passes.
    if (choices.name.isEmpty()) {
        result.messageKey = 7;
        return result;
    }
    QStringList &out = result.lines;
    writeHeader(choices, out);
    // The modern and classic writers each emit the Name, OutFile and InstallDir lines themselves,
    // so exactly one of the two runs.
    if (choices.modern)
        writeModern(choices, out);
    else
        writeClassic(choices, out);
    writeMainSection(choices, out);
    if (choices.uninstaller)
        writeUninstaller(choices, out);
    return result;
}
