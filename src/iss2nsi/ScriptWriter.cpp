/*
 * Turns the parsed Inno Setup data held by ScriptBuilder into the text of an NSIS script. write()
 * first sets the header's include flags, then runs each write* step in a fixed order, each
 * appending lines to one QStringList. It then rewrites absolute paths under the base folder so
 * they start from ${__FILEDIR__}, and adds a "$$" define when any line needed one. writeHeader
 * reads the m_needs* flags, so they must be set before it runs. The helpers in the anonymous
 * namespace build MUI define lines, information pages and message text shared by the pages and the
 * languages.
 */
#include <QDir>
#include <QRegularExpression>

#include "iss2nsi/ScriptBuilder.h"

namespace {
// Builds one "!define NAME value" line, with the value passed through defineValue.
QString define(const QString &name, const QString &content)
{
    return QStringLiteral("!define %1 %2").arg(name, defineValue(content));
}

// A page that shows a text file with a Next button: Inno Setup's information pages.
void infoPage(QStringList &out, const QString &file, bool before)
{
    // MUI defines apply to the next page macro, so these overrides come before the license page
    // they turn into an information page; the bottom text is a single space so that page shows no
    // bottom line.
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

// The member pointer lets one loop test licenseFile, infoBefore or infoAfter; an empty language
// list gives false.
bool anyLanguageHas(const QList<LanguageInfo> &languages, QString LanguageInfo::*field)
{
    for (const LanguageInfo &l : languages) {
        if (!(l.*field).isEmpty())
            return true;
    }
    return false;
}

// Message text with %1..%9 replaced by NSIS arguments and %n by a line break.
QString messageContent(const QString &text, const QStringList &args, const ConstantMapper &mapper)
{
    // "&&" is parked as \x01 so that removing the accelerator ampersands keeps literal ones: "Save
    // && &Exit" becomes "Save \x01 Exit", then "Save & Exit".
    QString plain = text;
    plain.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    plain.remove(QLatin1Char('&'));
    plain.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    QString out;
    for (qsizetype i = 0; i < plain.size(); ++i) {
        const QChar c = plain[i];
        // A message is plain text but for the preprocessor's {#Name}, kept as the define.
        if (c == QLatin1Char('{') && plain.mid(i, 2) == QLatin1String("{#")) {
            const qsizetype close = plain.indexOf(QLatin1Char('}'), i);
            const QString ref = close < 0 ? QString() : mapper.define(plain.mid(i + 2, close - i - 2).trimmed());
            if (!ref.isEmpty()) {
                out += ref;
                i = close;
                continue;
            }
        }
        // A "%" at the very end of the text has no next character and is escaped as ordinary text.
        if (c == QLatin1Char('%') && i + 1 < plain.size()) {
            const QChar n = plain[i + 1];
            // "%2" takes args[1]; args.value gives an empty string for an argument that was not
            // passed, and "%0" is not a placeholder, so it is copied as text.
            if (n.isDigit() && n != QLatin1Char('0')) {
                out += args.value(n.digitValue() - 1);
                ++i;
                continue;
            }
            if (n == QLatin1Char('n')) {
                // NSIS's escapes for a carriage return and a line feed.
                out += QLatin1String("$\\r$\\n");
                ++i;
                continue;
            }
            // "%%" stands for one literal percent sign.
            if (n == QLatin1Char('%')) {
                out += QLatin1Char('%');
                ++i;
                continue;
            }
        }
        out += nsisEscape(QString(c));
    }
    return out;
}
} // namespace

// The order of these calls is the order of the script: the header's defines and includes must come
// first, and MUI wants its page macros before its MUI_LANGUAGE lines.
QString ScriptBuilder::write()
{
    // The header's includes depend on what the sections will need.
    m_needsFileFunc = m_setup.uninstallable && m_setup.uninstallRegKey && m_setup.estimatedSizeKb < 0;
    m_needsWinMessages = m_setup.changesEnvironment;
    QStringList out;
    writeHeader(out);
    writePages(out);
    writeLanguages(out);
    writeSections(out);
    writeDescriptions(out);
    writeFunctions(out);
    writeUninstaller(out);
    writeCode(out);
    // Paths built on the script's folder (SourcePath) name it from the NSIS script's folder, so
    // the script compiles wherever it is.
    const QString base = nsisEscape(QDir(m_baseDir).absolutePath());
    const QString here = m_sourcePrefix.isEmpty() ? QStringLiteral("${__FILEDIR__}\\")
                                                  : QStringLiteral("${__FILEDIR__}\\%1\\").arg(m_sourcePrefix);
    // Comment lines are skipped. The longest form is replaced first: for a base of C:/proj,
    // "C:/proj/app.exe" becomes "${__FILEDIR__}\app.exe" and a bare "C:/proj" becomes
    // "${__FILEDIR__}". Replacing the bare base first would leave the "/" behind.
    for (QString &line : out) {
        if (!line.contains(base) || line.trimmed().startsWith(QLatin1Char(';')))
            continue;
        line.replace(base + QLatin1String("/\\"), here);
        line.replace(base + QLatin1Char('/'), here);
        line.replace(base, here.chopped(1));
    }
    // protectLiteralDefines may rewrite any non-comment line; if even one changes, the define it
    // relies on is needed once.
    bool literalDefines = false;
    for (QString &line : out) {
        if (!line.trimmed().startsWith(QLatin1Char(';')) && protectLiteralDefines(&line))
            literalDefines = true;
    }
    // writeHeader always emits "Unicode True", so the "$$" define lands right after it and before
    // any line that uses it.
    if (literalDefines)
        out.insert(out.indexOf(QStringLiteral("Unicode True")) + 1,
                   QStringLiteral("!define %1 \"$$\"").arg(QLatin1String(literalDollarDefine)));
    // The lines are joined with newlines, and the script ends with a final newline.
    return out.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

void ScriptBuilder::writeHeader(QStringList &out)
{
    // The first line wraps the origin between the converted markers.
    out << QStringLiteral("%1%2%3").arg(QLatin1String(convertedMarkerStart), nsisCommentText(m_origin),
                                        QLatin1String(convertedMarkerEnd))
        << QStringLiteral("; Compile it with makensis 3; the converter's report lists what it left out.") << QString()
        << QStringLiteral("Unicode True") << QString();

    QStringList defines;
    // Defines come out in defineOrder, and those marked undefined are dropped.
    for (const QString &name : m_pre.defineOrder) {
        const IssDefine &d = m_pre.defines[name];
        if (d.undefined)
            continue;
        // The define's own spelling in d.name is used when it is set; otherwise the hash key is
        // used.
        const QString nsisName = ConstantMapper::defineName(d.name.isEmpty() ? name : d.name);
        // The !ifndef guard lets a value given to makensis with /D win; without one, the define is
        // empty.
        if (d.external) {
            defines << QStringLiteral("!ifndef %1").arg(nsisName) << define(nsisName, QString())
                    << QStringLiteral("!endif");
        } else if (!d.nsisValue.isEmpty()) {
            defines << QStringLiteral("!define %1 \"%2\"").arg(nsisName, d.nsisValue);
        } else if (!d.dateFormat.isEmpty()) {
            // "!define /date" formats the build time when makensis runs.
            defines << QStringLiteral("!define /date %1 %2").arg(nsisName, quoted(nsisEscape(d.dateFormat)));
        } else if (!d.fileVersionOf.isEmpty()) {
            // The version is read from the file when makensis runs, as the preprocessor did.
            const QString path = compileTimePath(d.fileVersionOf, {});
            defines << QStringLiteral("!getdllversion %1 %2_").arg(quoted(path), nsisName)
                    << define(nsisName, QStringLiteral("${%1_1}.${%1_2}.${%1_3}.${%1_4}").arg(nsisName));
        } else {
            defines << define(nsisName, m_mapper.map(d.text, {}));
        }
    }
    if (!defines.isEmpty())
        out << defines << QString();

    // Admin installs register under HKLM, others under HKCU; later lines use ${UNINSTALL_ROOT} and
    // ${UNINSTALL_KEY}.
    out << define(QStringLiteral("UNINSTALL_ROOT"), m_setup.admin ? QStringLiteral("HKLM") : QStringLiteral("HKCU"))
        << define(QStringLiteral("UNINSTALL_KEY"),
                  QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\") + m_setup.appId)
        << QString();

    // These three includes are always present; the others follow the m_needs* flags.
    out << QStringLiteral("!include \"MUI2.nsh\"") << QStringLiteral("!include \"LogicLib.nsh\"")
        << QStringLiteral("!include \"Sections.nsh\"");
    if (m_needsX64)
        out << QStringLiteral("!include \"x64.nsh\"");
    if (m_needsFileFunc)
        out << QStringLiteral("!include \"FileFunc.nsh\"");
    if (m_needsWinMessages)
        out << QStringLiteral("!include \"WinMessages.nsh\"");
    if (m_needsWinVer)
        out << QStringLiteral("!include \"WinVer.nsh\"");
    out << QString();

    // Labels read "&" as an accelerator; Name's second form is for them.
    if (m_setup.appName.contains(QLatin1Char('&')))
        out << QStringLiteral("Name %1 %2")
                   .arg(quoted(m_setup.appName),
                        quoted(QString(m_setup.appName).replace(QLatin1String("&"), QLatin1String("&&"))));
    else
        out << QStringLiteral("Name %1").arg(quoted(m_setup.appName));
    // Trailing backslashes are stripped so exactly one joins folder and file: "Output\\" with
    // "setup" gives "Output\setup.exe"; with no folder, "setup.exe" alone.
    QString outDir = m_setup.outputDir;
    while (outDir.endsWith(QLatin1Char('\\')))
        outDir.chop(1);
    out << QStringLiteral("OutFile %1")
               .arg(quoted((outDir.isEmpty() ? QString() : outDir + QLatin1Char('\\')) + m_setup.outFile
                           + QStringLiteral(".exe")));
    out << QStringLiteral("InstallDir %1").arg(quoted(m_setup.installDir));
    // Reads back the InstallLocation stored in the uninstall key, which exists only for
    // uninstallable setups.
    if (m_setup.uninstallable && m_setup.usePreviousAppDir)
        out << QStringLiteral("InstallDirRegKey ${UNINSTALL_ROOT} \"${UNINSTALL_KEY}\" \"InstallLocation\"");
    out << QStringLiteral("RequestExecutionLevel %1")
               .arg(m_setup.admin ? QStringLiteral("admin") : QStringLiteral("user"));
    // The compressor setting is emitted as a whole line, as it stands.
    out << m_setup.compressor << QString();

    // Var lines and their blank line appear only when some variable is needed.
    QStringList vars;
    if (m_mapper.usesGroup())
        vars << QStringLiteral("Var StartMenuFolder");
    if (m_setup.has64BitMode)
        vars << QStringLiteral("Var Is64BitMode");
    if (m_needsAdminTest)
        vars << QStringLiteral("Var IsAdminLoggedOn");
    if (m_needsNoIconsTest)
        vars << QStringLiteral("Var NoIcons");
    for (const RuntimeVar &v : m_mapper.runtimeVars())
        vars << QStringLiteral("Var %1").arg(v.var);
    vars << m_code.vars;
    if (!vars.isEmpty())
        out << vars << QString();

    out << QStringLiteral("!define MUI_ABORTWARNING");
    if (!m_setup.icon.isEmpty())
        out << define(QStringLiteral("MUI_ICON"), m_setup.icon) << define(QStringLiteral("MUI_UNICON"), m_setup.icon);
    if (!m_setup.wizardImage.isEmpty())
        out << define(QStringLiteral("MUI_WELCOMEFINISHPAGE_BITMAP"), m_setup.wizardImage)
            << define(QStringLiteral("MUI_UNWELCOMEFINISHPAGE_BITMAP"), m_setup.wizardImage);
    if (!m_setup.wizardSmallImage.isEmpty())
        out << QStringLiteral("!define MUI_HEADERIMAGE") << QStringLiteral("!define MUI_HEADERIMAGE_RIGHT")
            << define(QStringLiteral("MUI_HEADERIMAGE_BITMAP"), m_setup.wizardSmallImage);
    // The chosen language is remembered in the uninstall key only with several languages, the
    // language dialog on and an uninstaller.
    if (m_languages.size() > 1 && m_setup.languageDialog && m_setup.uninstallable)
        out << QStringLiteral("!define MUI_LANGDLL_REGISTRY_ROOT \"${UNINSTALL_ROOT}\"")
            << QStringLiteral("!define MUI_LANGDLL_REGISTRY_KEY \"${UNINSTALL_KEY}\"")
            << QStringLiteral("!define MUI_LANGDLL_REGISTRY_VALUENAME \"Installer Language\"");
    out << QString();
}

// "[name]" becomes appName and "[name/ver]" becomes verName, else "appName appVersion", in any
// case of letters. With appName "Foo" and appVersion "2.0", "Welcome to [name/ver]" gives "Welcome
// to Foo 2.0". Only the text around them goes through messageContent. A missing message gives an
// empty result.
QString ScriptBuilder::wizardText(const QString &name) const
{
    const QString text = m_wizardTexts.value(name);
    const QString nameVer =
        !m_setup.verName.isEmpty() ? m_setup.verName : m_setup.appName + QLatin1Char(' ') + m_setup.appVersion;
    QString out;
    qsizetype pos = 0;
    static const QRegularExpression field(QStringLiteral("\\[name(/ver)?\\]"),
                                          QRegularExpression::CaseInsensitiveOption);
    for (auto it = field.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += messageContent(text.mid(pos, m.capturedStart() - pos), {}, m_mapper);
        out += m.captured(1).isEmpty() ? m_setup.appName : nameVer;
        pos = m.capturedEnd();
    }
    return out + messageContent(text.mid(pos), {}, m_mapper);
}

void ScriptBuilder::writePages(QStringList &out)
{
    // attachPageFunctions works only on the lines from here on, the page lines.
    const qsizetype pagesFrom = out.size();
    // Emits the MUI define only when the script has that message, so MUI keeps its own text
    // otherwise.
    const auto wizardDefine = [&](const char *message, const char *muiName) {
        if (m_wizardTexts.contains(QLatin1String(message)))
            out << define(QLatin1String(muiName), wizardText(QLatin1String(message)));
    };
    wizardDefine("exitsetupmessage", "MUI_ABORTWARNING_TEXT");
    if (m_wizardTexts.contains(QStringLiteral("beveledlabel")))
        out << QStringLiteral("BrandingText %1").arg(quoted(wizardText(QStringLiteral("beveledlabel"))));
    if (m_setup.welcomePage) {
        wizardDefine("welcomelabel1", "MUI_WELCOMEPAGE_TITLE");
        wizardDefine("welcomelabel2", "MUI_WELCOMEPAGE_TEXT");
        out << QStringLiteral("!insertmacro MUI_PAGE_WELCOME");
    }
    // A license from any language wins over the setup-wide one and goes through the $(LicenseFile)
    // string written by writeLanguages; information pages follow the same rule.
    const bool ownLicenses = anyLanguageHas(m_languages, &LanguageInfo::licenseFile);
    if (ownLicenses)
        out << QStringLiteral("!insertmacro MUI_PAGE_LICENSE \"$(LicenseFile)\"");
    else if (!m_setup.licenseFile.isEmpty())
        out << QStringLiteral("!insertmacro MUI_PAGE_LICENSE %1").arg(quoted(m_setup.licenseFile));
    if (anyLanguageHas(m_languages, &LanguageInfo::infoBefore))
        infoPage(out, QStringLiteral("$(InfoBeforeFile)"), true);
    else if (!m_setup.infoBefore.isEmpty())
        infoPage(out, m_setup.infoBefore, true);
    // The components page appears when there is any component or task.
    if (!m_components.isEmpty() || !m_tasks.isEmpty())
        out << QStringLiteral("!insertmacro MUI_PAGE_COMPONENTS");
    if (m_setup.dirPage)
        out << QStringLiteral("!insertmacro MUI_PAGE_DIRECTORY");
    // The Start menu page only appears when a group is used and the group page is on; its folder
    // is stored in the uninstall key only when there is an uninstaller.
    if (m_mapper.usesGroup() && m_setup.groupPage) {
        out << define(QStringLiteral("MUI_STARTMENUPAGE_DEFAULTFOLDER"), m_setup.groupName);
        if (m_setup.uninstallable)
            out << QStringLiteral("!define MUI_STARTMENUPAGE_REGISTRY_ROOT \"${UNINSTALL_ROOT}\"")
                << QStringLiteral("!define MUI_STARTMENUPAGE_REGISTRY_KEY \"${UNINSTALL_KEY}\"")
                << QStringLiteral("!define MUI_STARTMENUPAGE_REGISTRY_VALUENAME \"StartMenuFolder\"");
        // The box that skips the Start menu folder is offered when the script allows no icons.
        if (!m_setup.allowNoIcons)
            out << QStringLiteral("!define MUI_STARTMENUPAGE_NODISABLE");
        out << QStringLiteral("!insertmacro MUI_PAGE_STARTMENU Application $StartMenuFolder");
    }
    out << QStringLiteral("!insertmacro MUI_PAGE_INSTFILES");
    if (anyLanguageHas(m_languages, &LanguageInfo::infoAfter))
        infoPage(out, QStringLiteral("$(InfoAfterFile)"), false);
    else if (!m_setup.infoAfter.isEmpty())
        infoPage(out, m_setup.infoAfter, false);
    // The first readme entry claims the second box. The remaining entries fill "run", then the
    // second box if it is still free, and any others are reported. For [A program, B readme, C
    // program], B is second, A is run and C is reported. For [A, C], A is run and C is second.
    if (m_setup.finishPage) {
        // The finish page has two check boxes: the first program goes on "run", a readme or a
        // second program on "show readme"; any further entry runs with the second box.
        const FinishAction *run = nullptr;
        const FinishAction *second = nullptr;
        for (const FinishAction &a : m_finish) {
            if (a.readme && !second)
                second = &a;
        }
        for (const FinishAction &a : m_finish) {
            if (a.readme && &a == second)
                continue;
            if (!run)
                run = &a;
            else if (!second)
                second = &a;
            else
                m_report.partial(a.at,
                                 QStringLiteral("[Run] the finish page has two check boxes; this entry runs with the "
                                                "second one, from line %1")
                                     .arg(second->at.line));
        }
        if (run) {
            // The box calls the function FinishRun rather than running a path itself.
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
        // "finishedlabel" is preferred; if neither message exists, no define is written.
        wizardDefine(m_wizardTexts.contains(QStringLiteral("finishedlabel")) ? "finishedlabel" : "finishedlabelnoicons",
                     "MUI_FINISHPAGE_TEXT");
        out << QStringLiteral("!insertmacro MUI_PAGE_FINISH");
    }
    // Uninstaller pages are written only when the setup is uninstallable.
    if (m_setup.uninstallable)
        out << QStringLiteral("!insertmacro MUI_UNPAGE_CONFIRM") << QStringLiteral("!insertmacro MUI_UNPAGE_INSTFILES");
    attachPageFunctions(out, pagesFrom);
    out << QString();
}

void ScriptBuilder::writeLanguages(QStringList &out)
{
    for (const LanguageInfo &l : m_languages)
        out << QStringLiteral("!insertmacro MUI_LANGUAGE %1").arg(quoted(l.nsisName));
    if (m_languages.size() > 1 && m_setup.languageDialog)
        out << QStringLiteral("!insertmacro MUI_RESERVEFILE_LANGDLL");
    // One table drives the three per-language files. Kinds that no language has are skipped,
    // because writePages uses the setup-wide file directly for them.
    const struct {
        QString LanguageInfo::*field;
        const char *name;
        QString fallback;
    } perLanguage[] = {{&LanguageInfo::licenseFile, "LicenseFile", m_setup.licenseFile},
                       {&LanguageInfo::infoBefore, "InfoBeforeFile", m_setup.infoBefore},
                       {&LanguageInfo::infoAfter, "InfoAfterFile", m_setup.infoAfter}};
    for (const auto &kind : perLanguage) {
        if (!anyLanguageHas(m_languages, kind.field))
            continue;
        for (const LanguageInfo &l : m_languages) {
            // Each language uses its own file, else the setup-wide one, else the first language
            // that has one. That search always succeeds, since anyLanguageHas was true.
            QString file = (l.*kind.field).isEmpty() ? kind.fallback : l.*kind.field;
            if (file.isEmpty()) {
                m_report.partial(l.at, QStringLiteral("[Languages] %1 has no %2; the first language's is used")
                                           .arg(l.issName, QLatin1String(kind.name)));
                for (const LanguageInfo &o : m_languages) {
                    if (!(o.*kind.field).isEmpty()) {
                        file = o.*kind.field;
                        break;
                    }
                }
            }
            out << QStringLiteral("LicenseLangString %1 %2 %3").arg(QLatin1String(kind.name), l.langId(), quoted(file));
        }
    }
    // Inno Setup's language files translate the standard messages; NSIS has only the English
    // wording here, which is noted once per language.
    QHash<QString, QStringList> englishOnly; // language -> messages
    // Each message use gets one LangString per language, with messages as the outer loop. A
    // message with no text in a language uses its own name as the text, and a message found in no
    // language is reported.
    for (const MessageUse &use : m_mapper.messageUses()) {
        bool found = false;
        for (const LanguageInfo &l : m_languages) {
            bool fallback = false;
            const QString text = messageText(l.issName, use.name, &fallback);
            if (!text.isEmpty())
                found = true;
            // Each language collects, without duplicates, the messages that fell back to English
            // wording; English itself is never listed. They are reported once per language after
            // the loop.
            if (fallback && !text.isEmpty() && l.nsisName != QLatin1String("English")
                && !englishOnly[l.issName].contains(use.name))
                englishOnly[l.issName].append(use.name);
            out << QStringLiteral("LangString %1 %2 %3")
                       .arg(use.langString, l.langId(),
                            quoted(messageContent(text.isEmpty() ? use.name : text, use.args, m_mapper)));
        }
        if (!found)
            m_report.notConverted(use.at, QStringLiteral("{cm:%1}: no such message in [CustomMessages]").arg(use.name));
    }
    for (const LanguageInfo &l : m_languages) {
        if (!englishOnly.value(l.issName).isEmpty())
            m_report.partial(l.at, QStringLiteral("[Languages] %1: the standard messages %2 are in English")
                                       .arg(l.issName, englishOnly.value(l.issName).join(QStringLiteral(", "))));
    }
    if (!m_setup.productVersion.isEmpty()) {
        // The version keys are tagged with the first language's id.
        const QString lang = QStringLiteral("/LANG=%1").arg(m_languages.first().langId());
        out << QStringLiteral("VIProductVersion \"%1\"").arg(m_setup.productVersion)
            << QStringLiteral("VIFileVersion \"%1\"").arg(m_setup.productVersion);
        // The version strings prefer appVersion, but VIProductVersion and VIFileVersion always
        // take productVersion.
        QList<QPair<QString, QString>> keys = {
            {QStringLiteral("ProductName"), m_setup.appName},
            {QStringLiteral("FileDescription"), m_setup.appName + QStringLiteral(" Setup")},
            {QStringLiteral("FileVersion"), m_setup.appVersion.isEmpty() ? m_setup.productVersion : m_setup.appVersion},
            {QStringLiteral("ProductVersion"),
             m_setup.appVersion.isEmpty() ? m_setup.productVersion : m_setup.appVersion}};
        if (!m_setup.publisher.isEmpty())
            keys.append({QStringLiteral("CompanyName"), m_setup.publisher});
        // makensis warns when a version resource has no copyright.
        keys.append({QStringLiteral("LegalCopyright"), !m_setup.copyright.isEmpty()   ? m_setup.copyright
                                                       : !m_setup.publisher.isEmpty() ? m_setup.publisher
                                                                                      : m_setup.appName});
        // A key from the script replaces every entry with exactly that name; otherwise it is
        // appended. For example, ("CompanyName", "X") overrides the publisher, while ("Comments",
        // "Y") is added.
        for (const auto &k : m_setup.versionKeys) {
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
