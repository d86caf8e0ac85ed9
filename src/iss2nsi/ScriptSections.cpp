/*
 * Writes the install types, the component and task sections, the hidden install and finish
 * sections, the component descriptions, .onInit and un.onInit, the finish-page functions, the
 * Uninstall section and the [Code] output of the NSIS script. It only reads what the read and
 * convert steps left in the builder (m_types, m_components, m_tasks, m_mainCode, m_postCode,
 * m_uninstallBlocks, m_finish and the rest), so it must run after them. writeSections also changes
 * state: it overwrites the types of tasks, and it sets m_needsFileFunc and m_needsWinMessages.
 * Those flags are complete only after it has run.
 */
#include <algorithm>

#include "iss2nsi/ScriptBuilder.h"

namespace {
// Pads each non-empty line with two spaces per depth level and leaves empty lines bare, so blank
// lines get no trailing spaces; depth 2 gives four spaces.
QStringList indent(const QStringList &lines, int depth = 1)
{
    const QString pad(depth * 2, QLatin1Char(' '));
    QStringList out;
    out.reserve(lines.size());
    for (const QString &l : lines)
        out.append(l.isEmpty() ? l : pad + l);
    return out;
}

// Joins the 1-based type numbers and RO, so types {1, 3} with readOnly give "SectionIn 1 3 RO";
// with neither it returns an empty string and callers then write no line.
QString sectionIn(const SectionNode &node)
{
    QStringList parts;
    for (int t : node.types)
        parts.append(QString::number(t));
    if (node.readOnly)
        parts.append(QStringLiteral("RO"));
    return parts.isEmpty() ? QString() : QStringLiteral("SectionIn ") + parts.join(QLatin1Char(' '));
}
} // namespace

void ScriptBuilder::writeSections(QStringList &out)
{
    // Only the first custom type is written, as /CUSTOMSTRING= naming the custom choice; later
    // custom types are counted but write nothing. Non-custom types get InstType lines in list
    // order.
    int customTypes = 0;
    for (const auto &t : m_types) {
        if (t.second) {
            ++customTypes;
            if (customTypes == 1)
                out << QStringLiteral("InstType %1").arg(quoted(QStringLiteral("/CUSTOMSTRING=") + t.first));
        } else {
            out << QStringLiteral("InstType %1").arg(quoted(t.first));
        }
    }
    // With no types at all nothing is written; with types but none custom, /NOCUSTOM removes the
    // custom choice.
    if (!m_types.isEmpty()) {
        if (customTypes == 0)
            out << QStringLiteral("InstType /NOCUSTOM");
        out << QString();
    }
    // Tasks are in every install type unless they start unchecked, so choosing a type keeps them.
    QList<int> allTypes;
    // Non-custom types take the numbers 1 to count minus custom ones; for Full, Compact and one
    // custom type, allTypes is {1, 2}.
    for (int i = 1; i <= int(m_types.size()) - customTypes; ++i)
        allTypes.append(i);
    // A std::function lets the lambda recurse into task groups; each task not marked optional gets
    // all type numbers, replacing its own list, while optional tasks keep theirs.
    const std::function<void(QList<SectionNode> &)> typeTasks = [&](QList<SectionNode> &nodes) {
        for (SectionNode &n : nodes) {
            if (!n.optional)
                n.types = allTypes;
            typeTasks(n.children);
        }
    };
    typeTasks(m_tasks);

    // The hidden "-Install" section is read-only and written before every component and task
    // section, so its set-up lines run first.
    QStringList main;
    // $Is64BitMode is set by .onInit's common set-up; redirection is turned off only when it is 1.
    if (m_setup.has64BitMode)
        main << QStringLiteral("${If} $Is64BitMode == 1") << QStringLiteral("  ${DisableX64FSRedirection}")
             << QStringLiteral("${EndIf}");
    main << QStringLiteral("SetOutPath \"$INSTDIR\"");
    // $NoIcons starts at 0 and becomes 1 only when the Start Menu page is shown and the chosen
    // folder begins with ">".
    if (m_needsNoIconsTest) {
        main << QStringLiteral("StrCpy $NoIcons 0");
        if (m_mapper.usesGroup() && m_setup.groupPage)
            main << QStringLiteral("StrCpy $0 $StartMenuFolder 1") << QStringLiteral("${If} $0 == \">\"")
                 << QStringLiteral("  StrCpy $NoIcons 1") << QStringLiteral("${EndIf}");
    }
    // AddSize is written only for a positive extra size; zero or negative adds nothing.
    if (m_setup.extraDiskKb > 0)
        main << QStringLiteral("AddSize %1").arg(m_setup.extraDiskKb);
    // [Code]'s install-start calls run before any converted entry's code.
    main << codeCalls(CodePoint::InstallStart);
    main << m_mainCode;
    out << QStringLiteral("Section \"-Install\"") << QStringLiteral("  SectionIn RO") << indent(main)
        << QStringLiteral("SectionEnd") << QString();

    for (const SectionNode &n : m_components)
        writeSectionNode(out, n, 0);
    for (const SectionNode &n : m_tasks)
        writeSectionNode(out, n, 0);

    // Written after all component and task sections, so this code runs once every chosen section
    // has installed.
    QStringList post = m_postCode;
    // Sorted because QSet order is unspecified; this keeps the written script the same from run to
    // run.
    QStringList remembered(m_remembered.cbegin(), m_remembered.cend());
    remembered.sort();
    // Each remembered component or task is evaluated into $R0 as 1 or 0 and kept as a DWORD under
    // selectionValue(name), for the uninstaller to test later.
    for (const QString &name : remembered) {
        // The uninstaller undoes an entry that depended on a choice only if it was made.
        post << leafEvaluate(name, QStringLiteral("$R0"))
             << QStringLiteral("WriteRegDWORD ${UNINSTALL_ROOT} \"${UNINSTALL_KEY}\" \"%1\" $R0")
                    .arg(selectionValue(name));
    }
    // The uninstaller's folder is created first because it need not be $INSTDIR.
    if (m_setup.uninstallable) {
        const QString exe = m_setup.uninstallDir + QStringLiteral("\\Uninstall.exe");
        post << QStringLiteral("CreateDirectory %1").arg(quoted(m_setup.uninstallDir))
             << QStringLiteral("WriteUninstaller %1").arg(quoted(exe));
        const QString key = QStringLiteral("${UNINSTALL_ROOT} \"${UNINSTALL_KEY}\"");
        const auto value = [&](const QString &name, const QString &content) {
            post << QStringLiteral("WriteRegStr %1 %2 %3").arg(key, quoted(name), quoted(content));
        };
        // User-given values are written as they are; defaults are added only for names they lack.
        // DisplayName comes from verName, else the name plus version: "App" and "1.2" give "App
        // 1.2".
        if (m_setup.uninstallRegKey) {
            QList<QPair<QString, QString>> values = m_setup.uninstallValues;
            const auto has = [&](const char *name) {
                return std::any_of(values.cbegin(), values.cend(),
                                   [&](const auto &v) { return v.first == QLatin1String(name); });
            };
            if (!has("DisplayName")) {
                QString shown = m_setup.verName;
                if (shown.isEmpty())
                    shown = m_setup.appVersion.isEmpty() ? m_setup.appName
                                                         : m_setup.appName + QLatin1Char(' ') + m_setup.appVersion;
                values.prepend({QStringLiteral("DisplayName"), shown});
            }
            if (!has("DisplayIcon"))
                values.append({QStringLiteral("DisplayIcon"), exe});
            for (const auto &v : values)
                value(v.first, v.second);
            // Both uninstall strings hold the quoted uninstaller path; the quiet one adds /S for a
            // silent run.
            value(QStringLiteral("UninstallString"), QLatin1Char('"') + exe + QLatin1Char('"'));
            value(QStringLiteral("QuietUninstallString"), QLatin1Char('"') + exe + QStringLiteral("\" /S"));
            post << QStringLiteral("WriteRegDWORD %1 \"NoModify\" 1").arg(key)
                 << QStringLiteral("WriteRegDWORD %1 \"NoRepair\" 1").arg(key);
            // A known size is written directly; otherwise GetSize measures $INSTDIR at install
            // time in kilobytes, which needs the FileFunc header flag set here.
            if (m_setup.estimatedSizeKb >= 0) {
                post << QStringLiteral("WriteRegDWORD %1 \"EstimatedSize\" %2").arg(key).arg(m_setup.estimatedSizeKb);
            } else {
                m_needsFileFunc = true;
                post << QStringLiteral("${GetSize} \"$INSTDIR\" \"/S=0K\" $R0 $R1 $R2")
                     << QStringLiteral("WriteRegDWORD %1 \"EstimatedSize\" $R0").arg(key);
            }
        }
        // Written even without the full uninstall key, since un.onInit reads InstallLocation back
        // and the Uninstall section reads StartMenuFolder.
        value(QStringLiteral("InstallLocation"), QStringLiteral("$INSTDIR"));
        if (m_mapper.usesGroup())
            value(QStringLiteral("StartMenuFolder"), QStringLiteral("$StartMenuFolder"));
    }
    // Post-install runs and cleanup come after the uninstall key is written, then the
    // notifications, then [Code]'s install-end calls.
    post << m_runCode << m_cleanupCode;
    if (m_setup.changesAssociations)
        post << QStringLiteral("System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'");
    // The broadcast lets running programs reload the environment; the 5-second timeout keeps a
    // window that does not answer from stalling setup. It needs the WinMessages header, flagged
    // here.
    if (m_setup.changesEnvironment) {
        m_needsWinMessages = true;
        post << QStringLiteral("SendMessage ${HWND_BROADCAST} ${WM_WININICHANGE} 0 \"STR:Environment\" /TIMEOUT=5000");
    }
    if (m_setup.alwaysRestart)
        post << QStringLiteral("SetRebootFlag true");
    post << codeCalls(CodePoint::InstallEnd);
    out << QStringLiteral("Section \"-Finish\"") << QStringLiteral("  SectionIn RO") << indent(post)
        << QStringLiteral("SectionEnd") << QString();
}

// A node with children becomes an expanded SectionGroup; since the group line itself holds no
// commands, the group's own code or read-only flag goes into a nested section with id + "_files".
// Leaves become plain sections, with /o when optional.
void ScriptBuilder::writeSectionNode(QStringList &out, const SectionNode &node, int depth)
{
    const QString pad(depth * 2, QLatin1Char(' '));
    const auto body = [&](const SectionNode &n) {
        QStringList lines;
        const QString in = sectionIn(n);
        if (!in.isEmpty())
            lines << in;
        if (n.addSizeKb > 0)
            lines << QStringLiteral("AddSize %1").arg(n.addSizeKb);
        lines << n.code;
        // Bodies are indented one level deeper than the node's own line; in a group the _files
        // body gets one more level.
        return indent(lines, depth + 1);
    };
    if (node.children.isEmpty()) {
        out << pad
                   + QStringLiteral("Section %1%2 %3")
                         .arg(node.optional ? QStringLiteral("/o ") : QString(), quoted(node.title), node.id)
            << body(node) << pad + QStringLiteral("SectionEnd");
    } else {
        out << pad + QStringLiteral("SectionGroup /e %1 %2").arg(quoted(node.title), node.id);
        if (!node.code.isEmpty() || node.readOnly) {
            out << pad
                       + QStringLiteral("  Section %1%2 %3_files")
                             .arg(node.optional ? QStringLiteral("/o ") : QString(), quoted(node.title), node.id)
                << indent(body(node)) << pad + QStringLiteral("  SectionEnd");
        }
        for (const SectionNode &child : node.children)
            writeSectionNode(out, child, depth + 1);
        out << pad + QStringLiteral("SectionGroupEnd");
    }
    // A blank line follows each top-level node only, not nested ones.
    if (depth == 0)
        out << QString();
}

// The title is the description; the _files line is written under the same test as in
// writeSectionNode, so each description matches a section id that exists.
void ScriptBuilder::writeDescription(QStringList &out, const SectionNode &node)
{
    out << QStringLiteral("  !insertmacro MUI_DESCRIPTION_TEXT ${%1} %2").arg(node.id, defineValue(node.title));
    if (!node.children.isEmpty() && (!node.code.isEmpty() || node.readOnly))
        out << QStringLiteral("  !insertmacro MUI_DESCRIPTION_TEXT ${%1_files} %2")
                   .arg(node.id, defineValue(node.title));
    for (const SectionNode &child : node.children)
        writeDescription(out, child);
}

void ScriptBuilder::writeDescriptions(QStringList &out)
{
    // With no components or tasks there are no sections to describe, so no description block is
    // written.
    if (m_components.isEmpty() && m_tasks.isEmpty())
        return;
    out << QStringLiteral("!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN");
    for (const SectionNode &n : m_components)
        writeDescription(out, n);
    for (const SectionNode &n : m_tasks)
        writeDescription(out, n);
    out << QStringLiteral("!insertmacro MUI_FUNCTION_DESCRIPTION_END") << QString();
}

// common fills lines that .onInit and un.onInit share, so installer and uninstaller see the same
// registry view and run-time values.
void ScriptBuilder::writeFunctions(QStringList &out)
{
    // Set-up both the installer and the uninstaller do first: registry view, run-time values.
    const auto common = [&](QStringList &lines) {
        if (m_setup.has64BitMode) {
            // m_conditionAt points at the directive so anything reported while turning the
            // condition into code refers to its line.
            m_conditionAt = m_directives.value(QStringLiteral("architecturesinstallin64bitmode")).at;
            QStringList open;
            if (openCondition(m_setup.x64Mode, installLeaves(), &open))
                lines << open << QStringLiteral("  StrCpy $Is64BitMode 1") << QStringLiteral("  SetRegView 64")
                      << QStringLiteral("${Else}") << QStringLiteral("  StrCpy $Is64BitMode 0")
                      << QStringLiteral("${EndIf}");
        }
        // A variable with no environment name takes the first two characters of $WINDIR:
        // "C:\Windows" gives "C:". Others read the environment and use the fallback when the
        // result is empty.
        for (const RuntimeVar &v : m_mapper.runtimeVars()) {
            if (v.environmentName.isEmpty()) {
                lines << QStringLiteral("StrCpy $%1 $WINDIR 2").arg(v.var);
                continue;
            }
            lines << QStringLiteral("ReadEnvStr $%1 %2").arg(v.var, quoted(nsisEscape(v.environmentName)));
            if (!v.fallback.isEmpty())
                lines << QStringLiteral("${If} $%1 == \"\"").arg(v.var)
                      << QStringLiteral("  StrCpy $%1 %2").arg(v.var, quoted(v.fallback)) << QStringLiteral("${EndIf}");
        }
        if (m_mapper.usesPluginsDir())
            lines << QStringLiteral("InitPluginsDir");
        // GetAccountType pushes the account type, popped straight into $IsAdminLoggedOn.
        if (m_needsAdminTest)
            lines << QStringLiteral("UserInfo::GetAccountType") << QStringLiteral("Pop $IsAdminLoggedOn");
    };
    QStringList init;
    // The architecture and Windows version checks come before common, so an unsupported system
    // aborts first; /SD IDOK keeps silent installs from waiting on the message.
    if (m_setup.hasArchitectures) {
        m_conditionAt = m_directives.value(QStringLiteral("architecturesallowed")).at;
        QStringList open;
        Condition notAllowed{Condition::Kind::Not, {}, {m_setup.architectures}};
        if (openCondition(notAllowed, installLeaves(), &open))
            init << open
                 << QStringLiteral(
                        "  MessageBox MB_OK|MB_ICONSTOP \"This program can only be installed on: %1\" /SD IDOK")
                        .arg(m_setup.architecturesText)
                 << QStringLiteral("  Abort") << QStringLiteral("${EndIf}");
    }
    // MinVersion aborts unless Windows is at least that version; OnlyBelowVersion aborts when it
    // is.
    if (!m_setup.minVersion.isEmpty())
        init << QStringLiteral("${IfNot} %1").arg(windowsAtLeastTest(m_setup.minVersion))
             << QStringLiteral("  MessageBox MB_OK|MB_ICONSTOP \"This program requires Windows %1 or later.\" /SD IDOK")
                    .arg(nsisEscape(m_setup.minVersion))
             << QStringLiteral("  Abort") << QStringLiteral("${EndIf}");
    if (!m_setup.onlyBelowVersion.isEmpty())
        init << QStringLiteral("${If} %1").arg(windowsAtLeastTest(m_setup.onlyBelowVersion))
             << QStringLiteral("  MessageBox MB_OK|MB_ICONSTOP \"This program cannot be installed on Windows %1 or "
                               "later.\" /SD IDOK")
                    .arg(nsisEscape(m_setup.onlyBelowVersion))
             << QStringLiteral("  Abort") << QStringLiteral("${EndIf}");
    common(init);
    // The language dialog is shown only when there is more than one language to choose.
    if (m_languages.size() > 1 && m_setup.languageDialog)
        init << QStringLiteral("!insertmacro MUI_LANGDLL_DISPLAY");
    // Without a Start Menu page, the folder is fixed to the group name here.
    if (m_mapper.usesGroup() && !m_setup.groupPage)
        init << QStringLiteral("StrCpy $StartMenuFolder %1").arg(quoted(m_setup.groupName));
    init << codeCalls(CodePoint::OnInit);
    // The function is written only when it has lines.
    if (!init.isEmpty())
        out << QStringLiteral("Function .onInit") << indent(init) << QStringLiteral("FunctionEnd") << QString();

    // The first readme becomes FinishSecond; the first remaining action becomes FinishRun. For A,
    // readme B, C, D: FinishRun runs A and FinishSecond runs B, then C and D. Without a readme, A,
    // B, C gives FinishRun A and FinishSecond B then C.
    if (m_setup.finishPage) {
        const FinishAction *run = nullptr;
        const FinishAction *second = nullptr;
        QStringList extra;
        for (const FinishAction &a : m_finish) {
            if (a.readme && !second)
                second = &a;
        }
        for (const FinishAction &a : m_finish) {
            if (&a == second)
                continue;
            if (!run)
                run = &a;
            else if (!second)
                second = &a;
            else
                extra << a.code;
        }
        if (run)
            out << QStringLiteral("Function FinishRun") << indent(run->code) << QStringLiteral("FunctionEnd")
                << QString();
        if (second)
            out << QStringLiteral("Function FinishSecond") << indent(second->code + extra)
                << QStringLiteral("FunctionEnd") << QString();
    }

    if (m_setup.uninstallable) {
        QStringList unInit;
        common(unInit);
        // The uninstaller lives in its own folder; the installation folder comes from the registry.
        if (m_setup.uninstallDir != QLatin1String("$INSTDIR"))
            unInit << QStringLiteral("ReadRegStr $INSTDIR ${UNINSTALL_ROOT} \"${UNINSTALL_KEY}\" \"InstallLocation\"");
        // MUI_UNGETLANGUAGE brings back the language chosen at install, in place of asking again.
        if (m_languages.size() > 1 && m_setup.languageDialog)
            unInit << QStringLiteral("!insertmacro MUI_UNGETLANGUAGE");
        unInit << codeCalls(CodePoint::UnOnInit);
        if (!unInit.isEmpty())
            out << QStringLiteral("Function un.onInit") << indent(unInit) << QStringLiteral("FunctionEnd") << QString();
    }
}

// The Uninstall section runs [Code]'s start calls, then [UninstallRun], then the undo blocks,
// deletions and folders. The uninstaller, its folder, $INSTDIR and the uninstall key go last.
void ScriptBuilder::writeUninstaller(QStringList &out)
{
    if (!m_setup.uninstallable)
        return;
    QStringList body;
    if (m_setup.has64BitMode)
        body << QStringLiteral("${If} $Is64BitMode == 1") << QStringLiteral("  ${DisableX64FSRedirection}")
             << QStringLiteral("${EndIf}");
    if (m_mapper.usesGroup())
        body << QStringLiteral(
            "ReadRegStr $StartMenuFolder ${UNINSTALL_ROOT} \"${UNINSTALL_KEY}\" \"StartMenuFolder\"");
    body << codeCalls(CodePoint::UninstallStart);
    body << m_uninstallRun;
    // Blocks are taken newest first, so later entries are undone before the ones they may build
    // on.
    for (qsizetype i = m_uninstallBlocks.size() - 1; i >= 0; --i)
        body << m_uninstallBlocks[i];
    body << m_uninstallDelete;
    QStringList dirs = m_uninstallDirs;
    // Deepest folders first, by backslash count: "$INSTDIR\a\b" (2) before "$INSTDIR\a" (1). The
    // stable sort keeps recorded order among equal depths, and plain RMDir removes only empty
    // folders.
    std::stable_sort(dirs.begin(), dirs.end(), [](const QString &a, const QString &b) {
        return a.count(QLatin1Char('\\')) > b.count(QLatin1Char('\\'));
    });
    for (const QString &d : dirs)
        body << QStringLiteral("RMDir %1").arg(quoted(d));
    body << QStringLiteral("Delete %1").arg(quoted(m_setup.uninstallDir + QStringLiteral("\\Uninstall.exe")));
    if (m_setup.uninstallDir != QLatin1String("$INSTDIR"))
        body << QStringLiteral("RMDir %1").arg(quoted(m_setup.uninstallDir));
    body << QStringLiteral("RMDir \"$INSTDIR\"")
         << QStringLiteral("DeleteRegKey ${UNINSTALL_ROOT} \"${UNINSTALL_KEY}\"");
    if (m_setup.changesAssociations)
        body << QStringLiteral("System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'");
    if (m_setup.changesEnvironment)
        body << QStringLiteral("SendMessage ${HWND_BROADCAST} ${WM_WININICHANGE} 0 \"STR:Environment\" /TIMEOUT=5000");
    body << codeCalls(CodePoint::UninstallEnd);
    out << QStringLiteral("Section \"Uninstall\"") << indent(body) << QStringLiteral("SectionEnd") << QString();
}

// With a translator the translated [Code] functions are written; otherwise each [Code] section is
// reported and kept as comment lines under a note giving its start line.
void ScriptBuilder::writeCode(QStringList &out)
{
    if (m_codeTranslator) {
        writeCodeFunctions(out);
        return;
    }
    for (const IssSection *s : sections("code")) {
        m_report.notConverted(s->at,
                              QStringLiteral("[Code]: %1 lines of Pascal script, kept as a comment at the end of "
                                             "the NSIS script")
                                  .arg(s->lines.size()));
        out << QStringLiteral("; [Code] of the Inno Setup script, line %1: Pascal script is not converted.")
                   .arg(s->at.line);
        for (const IssSourceLine &l : s->lines) {
            QString text = l.text;
            // A backslash at the end would join the next line to this comment.
            if (text.endsWith(QLatin1Char('\\')))
                text += QLatin1Char(' ');
            // An empty source line becomes a bare ";" so no trailing space is written.
            out << (text.isEmpty() ? QStringLiteral(";") : QStringLiteral("; ") + text);
        }
        out << QString();
    }
}
