/*
 * Builds the NSIS script text from the converted model. write() has the section writers append
 * lines, in script order, to one QStringList, then rewrites the whole list. Paths under the
 * script's source folder become paths from ${__FILEDIR__}, and a literal "${" is protected with a
 * define inserted after "Unicode True". writeHeader, writePages and writeLanguages emit the marker
 * line, defines, includes, attributes, variables, MUI pages, languages and version resource.
 * messageContent and wizardText turn Inno Setup message text (accelerators, %1 arguments, {#Name})
 * into NSIS string content.
 */
#include "iss2nsi/NsisWriter.h"

#include <QDir>
#include <QRegularExpression>

namespace {
// defineValue escapes every quote and double-quotes the value, so define("A", "x\"y") gives
// !define A "x$\"y".
QString define(const QString &name, const QString &content)
{
    return QStringLiteral("!define %1 %2").arg(name, defineValue(content));
}

// A page that shows a text file with a Next button: Inno Setup's information pages.
void infoPage(QStringList &out, const QString &file, bool before)
{
    // The MUI license page stands in for the information page. Its header, top text and button
    // label are overridden, so it reads as a plain text page with the language's own Next label.
    // The bottom text is set to a blank. The defines come before the macro because each page macro
    // reads them when inserted.
    out << define(QStringLiteral("MUI_PAGE_HEADER_TEXT"), QStringLiteral("Information"))
        << define(QStringLiteral("MUI_PAGE_HEADER_SUBTEXT"),
                  before ? QStringLiteral("Please read the following important information before continuing.")
                         : QStringLiteral("Please read the following important information."))
        << define(QStringLiteral("MUI_LICENSEPAGE_TEXT_TOP"),
                  QStringLiteral("When you are ready to continue, click Next."))
        << define(QStringLiteral("MUI_LICENSEPAGE_TEXT_BOTTOM"), QStringLiteral(" "))
        << define(QStringLiteral("MUI_LICENSEPAGE_BUTTON"), QStringLiteral("$(^NextBtn)"))
        << QStringLiteral("!insertmacro MUI_PAGE_LICENSE %1").arg(quoted(file));
}

// The pointer to member lets one loop test any QString field of LanguageInfo. Returns true as soon
// as one language has a non-empty value, and false for an empty list.
bool anyLanguageHas(const QList<LanguageInfo> &languages, QString LanguageInfo::*field)
{
    for (const LanguageInfo &l : languages) {
        if (!(l.*field).isEmpty())
            return true;
    }
    return false;
}

} // namespace

// Works in two passes: accelerators are removed first, then the text is copied one character at a
// time, expanding {#Name}, %1–%9, %n and %%. Every other character goes through nsisEscape, so a
// '$' comes out doubled.
QString NsisWriter::messageContent(const QString &text, const QStringList &args) const
{
    QString plain = text;
    // "&&" is parked as \x01 so that removing the single '&' accelerators leaves it alone. "&Next
    // && Back" becomes "Next & Back".
    plain.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    plain.remove(QLatin1Char('&'));
    plain.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    QString out;
    for (qsizetype i = 0; i < plain.size(); ++i) {
        const QChar c = plain[i];
        // A message is plain text but for the preprocessor's {#Name}, kept as the define.
        if (c == QLatin1Char('{') && plain.mid(i, 2) == QLatin1String("{#")) {
            // With no closing brace, or a name defineRefs does not know, the '{' falls through and
            // is copied as an ordinary character.
            const qsizetype close = plain.indexOf(QLatin1Char('}'), i);
            const QString ref =
                close < 0 ? QString() : m_model.defineRefs.value(plain.mid(i + 2, close - i - 2).trimmed().toLower());
            if (!ref.isEmpty()) {
                out += ref;
                // Jumping to the '}' lets the loop's ++i step past it.
                i = close;
                continue;
            }
        }
        if (c == QLatin1Char('%') && i + 1 < plain.size()) {
            const QChar n = plain[i + 1];
            // Only one digit is read, so "%12" gives argument 1 followed by "2". "%0" is not an
            // argument and stays as text.
            if (n.isDigit() && n != QLatin1Char('0')) {
                // QStringList::value gives an empty string when the argument is missing, so "%3"
                // with two args vanishes.
                out += args.value(n.digitValue() - 1);
                ++i;
                continue;
            }
            if (n == QLatin1Char('n')) {
                out += QLatin1String("$\\r$\\n");
                ++i;
                continue;
            }
            if (n == QLatin1Char('%')) {
                out += QLatin1Char('%');
                ++i;
                continue;
            }
        }
        // Each character is escaped on its own, so a tab becomes $\t and a line break $\r or $\n.
        out += nsisEscape(QString(c));
    }
    return out;
}

// The header includes FileFunc.nsh exactly when this holds. That requires an uninstaller writing
// its uninstall key and no estimated size given (a negative estimatedSizeKb).
bool NsisWriter::needsFileFunc() const
{
    return m_model.setup.uninstallable && m_model.setup.uninstallRegKey && m_model.setup.estimatedSizeKb < 0;
}

QString NsisWriter::write() const
{
    // The header's includes depend on what the sections will need.
    QStringList out;
    writeHeader(out);
    // writePages fills this list and writeCode reads it, so the pages must be written before the
    // code.
    QStringList pageFunctions;
    writePages(out, &pageFunctions);
    writeLanguages(out);
    writeSections(out);
    writeDescriptions(out);
    writeFunctions(out);
    writeUninstaller(out);
    writeCode(out, pageFunctions);
    // Paths built on the script's folder (SourcePath) name it from the NSIS script's folder, so
    // the script compiles wherever it is.
    const QString &base = m_model.sourceBase;
    // With sourcePrefix "src" the base becomes "${__FILEDIR__}\src\"; with no prefix it becomes
    // "${__FILEDIR__}\".
    const QString here = m_model.sourcePrefix.isEmpty()
                             ? QStringLiteral("${__FILEDIR__}\\")
                             : QStringLiteral("${__FILEDIR__}\\%1\\").arg(m_model.sourcePrefix);
    for (QString &line : out) {
        // Comment lines keep the original path, so the converter's notes still show where the file
        // came from.
        if (!line.contains(base) || line.trimmed().startsWith(QLatin1Char(';')))
            continue;
        // The longer forms go first. If the bare base were replaced first, "C:/p/a.exe" would
        // become "${__FILEDIR__}/a.exe". Instead, with no prefix it becomes
        // "${__FILEDIR__}\a.exe", and a bare "C:/p" becomes "${__FILEDIR__}" without the trailing
        // backslash.
        line.replace(base + QLatin1String("/\\"), here);
        line.replace(base + QLatin1Char('/'), here);
        line.replace(base, here.chopped(1));
    }
    bool literalDefines = false;
    for (QString &line : out) {
        // Comments are skipped, since makensis does not expand defines there.
        if (!line.trimmed().startsWith(QLatin1Char(';')) && protectLiteralDefines(&line))
            literalDefines = true;
    }
    // writeHeader always emits "Unicode True" before anything that could use the define, so
    // placing it right after that line defines ISS_DOLLAR before its first use.
    if (literalDefines)
        out.insert(out.indexOf(QStringLiteral("Unicode True")) + 1,
                   QStringLiteral("!define %1 \"$$\"").arg(QLatin1String(literalDollarDefine)));
    // The script ends with a line break after its last line.
    return out.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

void NsisWriter::writeHeader(QStringList &out) const
{
    // The first line is built from the same start and end strings hasConvertedMarker looks for.
    // nsisCommentText keeps the origin on that one line.
    out << QStringLiteral("%1%2%3").arg(QLatin1String(convertedMarkerStart), nsisCommentText(m_model.origin),
                                        QLatin1String(convertedMarkerEnd))
        << QStringLiteral("; Compile it with makensis 3; the converter's report lists what it left out.") << QString()
        << QStringLiteral("Unicode True") << QString();

    QStringList defines;
    for (const DefineInfo &d : m_model.defines) {
        switch (d.kind) {
        case DefineInfo::Kind::CommandLine:
            // !ifndef lets a /D given on the makensis command line win; otherwise the name is
            // defined empty.
            defines << QStringLiteral("!ifndef %1").arg(d.name) << define(d.name, QString())
                    << QStringLiteral("!endif");
            break;
        // Verbatim values go between double quotes as they are, with no escaping.
        case DefineInfo::Kind::Verbatim: defines << QStringLiteral("!define %1 \"%2\"").arg(d.name, d.value); break;
        case DefineInfo::Kind::Date:
            // nsisEscape doubles '$' in the value before it is quoted for !define /date.
            defines << QStringLiteral("!define /date %1 %2").arg(d.name, quoted(nsisEscape(d.value)));
            break;
        case DefineInfo::Kind::FileVersion:
            // !getdllversion with prefix "V_" defines V_1 to V_4, and the next define joins them,
            // so V becomes "${V_1}.${V_2}.${V_3}.${V_4}".
            defines << QStringLiteral("!getdllversion %1%2 %3_")
                           .arg(d.productVersion ? QStringLiteral("/productversion ") : QString(), quoted(d.value),
                                d.name)
                    << define(d.name, QStringLiteral("${%1_1}.${%1_2}.${%1_3}.${%1_4}").arg(d.name));
            break;
        case DefineInfo::Kind::Value: defines << define(d.name, d.value); break;
        case DefineInfo::Kind::Replace:
            // The name becomes the value with every case-insensitive match of find replaced.
            defines << QStringLiteral("!searchreplace /ignorecase %1 %2 %3 %4")
                           .arg(d.name, quoted(d.value), quoted(nsisEscape(d.find)), quoted(nsisEscape(d.replacement)));
            break;
        }
    }
    if (!defines.isEmpty())
        out << defines << QString();

    // With the install mode picked at run time, SHCTX follows it.
    out << define(QStringLiteral("UNINSTALL_ROOT"), m_model.setup.multiUser ? QStringLiteral("SHCTX")
                                                    : m_model.setup.admin   ? QStringLiteral("HKLM")
                                                                            : QStringLiteral("HKCU"))
        << define(QStringLiteral("UNINSTALL_KEY"),
                  QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\") + m_model.setup.appId)
        << QString();

    out << QStringLiteral("!include \"MUI2.nsh\"") << QStringLiteral("!include \"LogicLib.nsh\"")
        << QStringLiteral("!include \"Sections.nsh\"");
    // The MULTIUSER_ defines must come before the !include, which reads them when it is included.
    if (m_model.setup.multiUser) {
        out << QStringLiteral("!define MULTIUSER_EXECUTIONLEVEL Highest") << QStringLiteral("!define MULTIUSER_MUI")
            << QStringLiteral("!define MULTIUSER_INSTALLMODE_COMMANDLINE");
        if (!m_model.setup.admin)
            out << QStringLiteral("!define MULTIUSER_INSTALLMODE_DEFAULT_CURRENTUSER");
        if (!m_model.setup.multiUserInstDir.isEmpty()) {
            out << define(QStringLiteral("MULTIUSER_INSTALLMODE_INSTDIR"), m_model.setup.multiUserInstDir);
            if (m_model.setup.has64BitMode)
                out << QStringLiteral("!define MULTIUSER_USE_PROGRAMFILES64");
        }
        if (m_model.setup.uninstallable) {
            // An installation found in either place sets the mode and the folder it was made with.
            out << QStringLiteral("!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_KEY \"${UNINSTALL_KEY}\"")
                << QStringLiteral("!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_VALUENAME \"InstallLocation\"");
            if (m_model.setup.usePreviousAppDir)
                out << QStringLiteral("!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY \"${UNINSTALL_KEY}\"")
                    << QStringLiteral("!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME \"InstallLocation\"");
        }
        out << QStringLiteral("!include \"MultiUser.nsh\"");
    }
    if (m_model.needs.x64)
        out << QStringLiteral("!include \"x64.nsh\"");
    if (needsFileFunc())
        out << QStringLiteral("!include \"FileFunc.nsh\"");
    if (needsWinMessages())
        out << QStringLiteral("!include \"WinMessages.nsh\"");
    if (m_model.needs.winVer)
        out << QStringLiteral("!include \"WinVer.nsh\"");
    out << QString();

    // Labels read "&" as an accelerator; Name's second form is for them.
    if (m_model.setup.appName.contains(QLatin1Char('&')))
        out << QStringLiteral("Name %1 %2")
                   .arg(quoted(m_model.setup.appName),
                        quoted(QString(m_model.setup.appName).replace(QLatin1String("&"), QLatin1String("&&"))));
    else
        out << QStringLiteral("Name %1").arg(quoted(m_model.setup.appName));
    // Trailing backslashes are dropped so the joined path has one separator: "Output\\" and
    // "setup" give "Output\setup.exe", and an empty folder gives "setup.exe".
    QString outDir = m_model.setup.outputDir;
    while (outDir.endsWith(QLatin1Char('\\')))
        outDir.chop(1);
    out << QStringLiteral("OutFile %1")
               .arg(quoted((outDir.isEmpty() ? QString() : outDir + QLatin1Char('\\')) + m_model.setup.outFile
                           + QStringLiteral(".exe")));
    out << QStringLiteral("InstallDir %1").arg(quoted(m_model.setup.installDir));
    // MultiUser.nsh asks for its own execution level and reads the previous folder by mode.
    if (m_model.setup.uninstallable && m_model.setup.usePreviousAppDir && !m_model.setup.multiUser)
        out << QStringLiteral("InstallDirRegKey ${UNINSTALL_ROOT} \"${UNINSTALL_KEY}\" \"InstallLocation\"");
    // Without MultiUser.nsh the level follows the admin setting.
    if (!m_model.setup.multiUser)
        out << QStringLiteral("RequestExecutionLevel %1")
                   .arg(m_model.setup.admin ? QStringLiteral("admin") : QStringLiteral("user"));
    out << writeNsisCode(m_model.setup.compressor) << QString();

    // Variables are declared in the header, before any section or function uses them. Runtime
    // variables and those of the translated code are added after the fixed ones.
    QStringList vars;
    if (m_model.needs.startMenuFolder)
        vars << QStringLiteral("Var StartMenuFolder");
    if (m_model.setup.has64BitMode)
        vars << QStringLiteral("Var Is64BitMode");
    if (m_model.needs.adminTest)
        vars << QStringLiteral("Var IsAdminLoggedOn");
    if (m_model.needs.noIconsTest)
        vars << QStringLiteral("Var NoIcons");
    for (const RuntimeVar &v : m_model.runtimeVars)
        vars << QStringLiteral("Var %1").arg(v.var);
    vars << m_model.code.translation.vars;
    if (!vars.isEmpty())
        out << vars << QString();

    out << QStringLiteral("!define MUI_ABORTWARNING");
    if (!m_model.setup.icon.isEmpty())
        out << define(QStringLiteral("MUI_ICON"), m_model.setup.icon)
            << define(QStringLiteral("MUI_UNICON"), m_model.setup.icon);
    if (!m_model.setup.wizardImage.isEmpty())
        out << define(QStringLiteral("MUI_WELCOMEFINISHPAGE_BITMAP"), m_model.setup.wizardImage)
            << define(QStringLiteral("MUI_UNWELCOMEFINISHPAGE_BITMAP"), m_model.setup.wizardImage);
    if (!m_model.setup.wizardSmallImage.isEmpty())
        out << QStringLiteral("!define MUI_HEADERIMAGE") << QStringLiteral("!define MUI_HEADERIMAGE_RIGHT")
            << define(QStringLiteral("MUI_HEADERIMAGE_BITMAP"), m_model.setup.wizardSmallImage);
    // The chosen language is remembered under the uninstall key only when that key is written and
    // a language dialog appears, which needs more than one language.
    if (m_model.languages.size() > 1 && m_model.setup.languageDialog && m_model.setup.uninstallable)
        out << QStringLiteral("!define MUI_LANGDLL_REGISTRY_ROOT \"${UNINSTALL_ROOT}\"")
            << QStringLiteral("!define MUI_LANGDLL_REGISTRY_KEY \"${UNINSTALL_KEY}\"")
            << QStringLiteral("!define MUI_LANGDLL_REGISTRY_VALUENAME \"Installer Language\"");
    out << QString();
}

// Replaces [name] with appName, and [name/ver] with verName or else "appName appVersion". The text
// around each match goes through messageContent with no arguments. "Welcome to [name/ver]" with
// "Foo" and "1.2" gives "Welcome to Foo 1.2". A name with no text gives an empty result.
QString NsisWriter::wizardText(const QString &name) const
{
    const QString text = m_model.wizardTexts.value(name);
    const QString nameVer = !m_model.setup.verName.isEmpty()
                                ? m_model.setup.verName
                                : m_model.setup.appName + QLatin1Char(' ') + m_model.setup.appVersion;
    QString out;
    qsizetype pos = 0;
    static const QRegularExpression field(QStringLiteral("\\[name(/ver)?\\]"),
                                          QRegularExpression::CaseInsensitiveOption);
    for (auto it = field.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += messageContent(text.mid(pos, m.capturedStart() - pos), {});
        out += m.captured(1).isEmpty() ? m_model.setup.appName : nameVer;
        pos = m.capturedEnd();
    }
    return out + messageContent(text.mid(pos), {});
}

void NsisWriter::writePages(QStringList &out, QStringList *pageFunctions) const
{
    // attachPageFunctions is handed the lines from here on, so only page lines are searched.
    const qsizetype pagesFrom = out.size();
    // A define is written only when the script sets that text, so MUI keeps its own default
    // otherwise.
    const auto wizardDefine = [&](const char *message, const char *muiName) {
        if (m_model.wizardTexts.contains(QLatin1String(message)))
            out << define(QLatin1String(muiName), wizardText(QLatin1String(message)));
    };
    wizardDefine("exitsetupmessage", "MUI_ABORTWARNING_TEXT");
    if (m_model.wizardTexts.contains(QStringLiteral("beveledlabel")))
        out << QStringLiteral("BrandingText %1").arg(quoted(wizardText(QStringLiteral("beveledlabel"))));
    if (m_model.setup.welcomePage) {
        wizardDefine("welcomelabel1", "MUI_WELCOMEPAGE_TITLE");
        wizardDefine("welcomelabel2", "MUI_WELCOMEPAGE_TEXT");
        out << QStringLiteral("!insertmacro MUI_PAGE_WELCOME");
    }
    if (m_model.setup.multiUserPage)
        out << QStringLiteral("!insertmacro MULTIUSER_PAGE_INSTALLMODE");
    // When any language has its own license, the page uses the $(LicenseFile) license string that
    // writeLanguages emits, and the single setup license is not used.
    const bool ownLicenses = anyLanguageHas(m_model.languages, &LanguageInfo::licenseFile);
    if (ownLicenses)
        out << QStringLiteral("!insertmacro MUI_PAGE_LICENSE \"$(LicenseFile)\"");
    else if (!m_model.setup.licenseFile.isEmpty())
        out << QStringLiteral("!insertmacro MUI_PAGE_LICENSE %1").arg(quoted(m_model.setup.licenseFile));
    if (anyLanguageHas(m_model.languages, &LanguageInfo::infoBefore))
        infoPage(out, QStringLiteral("$(InfoBeforeFile)"), true);
    else if (!m_model.setup.infoBefore.isEmpty())
        infoPage(out, m_model.setup.infoBefore, true);
    // Components and tasks both appear on the components page.
    if (!m_model.components.isEmpty() || !m_model.tasks.isEmpty())
        out << QStringLiteral("!insertmacro MUI_PAGE_COMPONENTS");
    if (m_model.setup.dirPage)
        out << QStringLiteral("!insertmacro MUI_PAGE_DIRECTORY");
    if (m_model.needs.startMenuFolder && m_model.setup.groupPage) {
        out << define(QStringLiteral("MUI_STARTMENUPAGE_DEFAULTFOLDER"), m_model.setup.groupName);
        if (m_model.setup.uninstallable)
            out << QStringLiteral("!define MUI_STARTMENUPAGE_REGISTRY_ROOT \"${UNINSTALL_ROOT}\"")
                << QStringLiteral("!define MUI_STARTMENUPAGE_REGISTRY_KEY \"${UNINSTALL_KEY}\"")
                << QStringLiteral("!define MUI_STARTMENUPAGE_REGISTRY_VALUENAME \"StartMenuFolder\"");
        // The box that skips the Start menu folder is offered when the script allows no icons.
        if (!m_model.setup.allowNoIcons)
            out << QStringLiteral("!define MUI_STARTMENUPAGE_NODISABLE");
        out << QStringLiteral("!insertmacro MUI_PAGE_STARTMENU Application $StartMenuFolder");
    }
    out << QStringLiteral("!insertmacro MUI_PAGE_INSTFILES");
    if (anyLanguageHas(m_model.languages, &LanguageInfo::infoAfter))
        infoPage(out, QStringLiteral("$(InfoAfterFile)"), false);
    else if (!m_model.setup.infoAfter.isEmpty())
        infoPage(out, m_model.setup.infoAfter, false);
    if (m_model.setup.finishPage) {
        // The run entry maps to MUI's run checkbox and the second entry to its readme checkbox.
        // Each calls the function named in its define (FinishRun, FinishSecond) when ticked.
        const FinishAction *run = m_model.finish.hasRun ? &m_model.finish.run : nullptr;
        const FinishAction *second = m_model.finish.hasSecond ? &m_model.finish.second : nullptr;
        if (run) {
            out << QStringLiteral("!define MUI_FINISHPAGE_RUN")
                << QStringLiteral("!define MUI_FINISHPAGE_RUN_FUNCTION FinishRun");
            if (!run->text.isEmpty())
                out << define(QStringLiteral("MUI_FINISHPAGE_RUN_TEXT"), run->text);
            if (run->unchecked)
                out << QStringLiteral("!define MUI_FINISHPAGE_RUN_NOTCHECKED");
        }
        if (second) {
            out << QStringLiteral("!define MUI_FINISHPAGE_SHOWREADME")
                << QStringLiteral("!define MUI_FINISHPAGE_SHOWREADME_FUNCTION FinishSecond");
            if (!second->text.isEmpty())
                out << define(QStringLiteral("MUI_FINISHPAGE_SHOWREADME_TEXT"), second->text);
            if (second->unchecked)
                out << QStringLiteral("!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED");
        }
        wizardDefine("finishedheadinglabel", "MUI_FINISHPAGE_TITLE");
        // "finishedlabel" wins when both texts exist; otherwise the no-icons text is used if
        // present.
        wizardDefine(m_model.wizardTexts.contains(QStringLiteral("finishedlabel")) ? "finishedlabel"
                                                                                   : "finishedlabelnoicons",
                     "MUI_FINISHPAGE_TEXT");
        out << QStringLiteral("!insertmacro MUI_PAGE_FINISH");
    }
    // The uninstaller gets only a confirm page and a progress page.
    if (m_model.setup.uninstallable)
        out << QStringLiteral("!insertmacro MUI_UNPAGE_CONFIRM") << QStringLiteral("!insertmacro MUI_UNPAGE_INSTFILES");
    attachPageFunctions(out, pagesFrom, pageFunctions);
    out << QString();
}

void NsisWriter::writeLanguages(QStringList &out) const
{
    // The languages are inserted after all pages, as MUI requires. The first one inserted is the
    // default.
    for (const LanguageInfo &l : m_model.languages)
        out << QStringLiteral("!insertmacro MUI_LANGUAGE %1").arg(quoted(l.nsisName));
    if (m_model.languages.size() > 1 && m_model.setup.languageDialog)
        out << QStringLiteral("!insertmacro MUI_RESERVEFILE_LANGDLL");
    for (const LanguageText &t : m_model.licenseTexts)
        out << QStringLiteral("LicenseLangString %1 %2 %3").arg(t.name, t.langId, quoted(t.file));
    // Message arguments are substituted here, so each LangString holds ready NSIS content.
    for (const LanguageText &t : m_model.messages)
        out << QStringLiteral("LangString %1 %2 %3").arg(t.name, t.langId, quoted(messageContent(t.message, t.args)));
    if (!m_model.setup.productVersion.isEmpty()) {
        // Every version key is tagged with the first language's id, so this needs at least one
        // language.
        const QString lang = QStringLiteral("/LANG=%1").arg(m_model.languages.first().langId());
        out << QStringLiteral("VIProductVersion \"%1\"").arg(m_model.setup.productVersion)
            << QStringLiteral("VIFileVersion \"%1\"").arg(m_model.setup.productVersion);
        // FileVersion and ProductVersion show appVersion, falling back to productVersion when it
        // is empty.
        QList<QPair<QString, QString>> keys = {
            {QStringLiteral("ProductName"), m_model.setup.appName},
            {QStringLiteral("FileDescription"), m_model.setup.appName + QStringLiteral(" Setup")},
            {QStringLiteral("FileVersion"),
             m_model.setup.appVersion.isEmpty() ? m_model.setup.productVersion : m_model.setup.appVersion},
            {QStringLiteral("ProductVersion"),
             m_model.setup.appVersion.isEmpty() ? m_model.setup.productVersion : m_model.setup.appVersion}};
        if (!m_model.setup.publisher.isEmpty())
            keys.append({QStringLiteral("CompanyName"), m_model.setup.publisher});
        // makensis warns when a version resource has no copyright.
        keys.append({QStringLiteral("LegalCopyright"), !m_model.setup.copyright.isEmpty()   ? m_model.setup.copyright
                                                       : !m_model.setup.publisher.isEmpty() ? m_model.setup.publisher
                                                                                            : m_model.setup.appName});
        // A script key replaces a default with the same case-sensitive name, or is appended. A
        // repeated script key overwrites the earlier one, so the last value wins.
        for (const auto &k : m_model.setup.versionKeys) {
            bool replaced = false;
            for (auto &existing : keys) {
                if (existing.first == k.first) {
                    existing.second = k.second;
                    replaced = true;
                }
            }
            if (!replaced)
                keys.append(k);
        }
        for (const auto &k : keys)
            out << QStringLiteral("VIAddVersionKey %1 %2 %3").arg(lang, quoted(k.first), quoted(k.second));
    }
    out << QString();
}
