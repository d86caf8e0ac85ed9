/*
 * Writes the installer's sections, the section descriptions, the .onInit, finish-page and
 * un.onInit functions, and the uninstall section, each as lines appended to the caller's list. The
 * hidden "-Install" section comes first, then the component and task sections, then the hidden
 * "-Finish" section, which writes the uninstaller, the registry values and the code that runs
 * after installing. codeCalls puts the translated [Code] events into these sections and init
 * functions at the matching points. Section ids written by writeSectionNode, including the
 * "_files" section of a group, are the ones writeDescription refers to, so both test the same
 * condition. The uninstall section undoes entries in reverse order and removes folders deepest
 * first.
 */
#include <algorithm>

#include "iss2nsi/NsisWriter.h"

namespace {
// Pads each non-empty line by two spaces per depth level; empty lines stay empty so the output has
// no lines of blanks.
QStringList indent(const QStringList &lines, int depth = 1)
{
    const QString pad(depth * 2, QLatin1Char(' '));
    QStringList out;
    out.reserve(lines.size());
    for (const QString &l : lines)
        out.append(l.isEmpty() ? l : pad + l);
    return out;
}

// Builds the SectionIn line from the install type numbers plus RO for read-only, e.g. types {1, 3}
// and read-only give "SectionIn 1 3 RO"; with neither it returns an empty string and the caller
// writes no line.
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

void NsisWriter::writeSections(QStringList &out) const
{
    // Each type is a pair of name and custom flag. Only the first custom type becomes the
    // /CUSTOMSTRING entry and later custom types are dropped, e.g. ("Full", false), ("Custom",
    // true) give InstType "Full" and InstType "/CUSTOMSTRING=Custom".
    int customTypes = 0;
    for (const auto &t : m_model.types) {
        if (t.second) {
            ++customTypes;
            if (customTypes == 1)
                out << QStringLiteral("InstType %1").arg(quoted(QStringLiteral("/CUSTOMSTRING=") + t.first));
        } else {
            out << QStringLiteral("InstType %1").arg(quoted(t.first));
        }
    }
    if (!m_model.types.isEmpty()) {
        // With types but no custom one, the custom choice is turned off; with no types at all no
        // InstType line is written.
        if (customTypes == 0)
            out << QStringLiteral("InstType /NOCUSTOM");
        out << QString();
    }
    QStringList main;
    // $Is64BitMode is set in .onInit, so file system redirection is turned off only when the
    // installer runs in 64-bit mode.
    if (m_model.setup.has64BitMode)
        main << QStringLiteral("${If} $Is64BitMode == 1") << QStringLiteral("  ${DisableX64FSRedirection}")
             << QStringLiteral("${EndIf}");
    main << QStringLiteral("SetOutPath \"$INSTDIR\"");
    // $NoIcons starts at 0 and becomes 1 when the chosen Start Menu folder begins with ">"; StrCpy
    // with length 1 takes that first character.
    if (m_model.needs.noIconsTest) {
        main << QStringLiteral("StrCpy $NoIcons 0");
        if (m_model.needs.startMenuFolder && m_model.setup.groupPage)
            main << QStringLiteral("StrCpy $0 $StartMenuFolder 1") << QStringLiteral("${If} $0 == \">\"")
                 << QStringLiteral("  StrCpy $NoIcons 1") << QStringLiteral("${EndIf}");
    }
    if (m_model.setup.extraDiskKb > 0)
        main << QStringLiteral("AddSize %1").arg(m_model.setup.extraDiskKb);
    // The InstallStart calls come before the main install lines, so the values they recompute are
    // set before any file line uses them.
    main << codeCalls(CodePoint::InstallStart);
    main << writeNsisCode(m_model.install.main);
    // The leading "-" hides the section, and SectionIn RO keeps it from being deselected.
    out << QStringLiteral("Section \"-Install\"") << QStringLiteral("  SectionIn RO") << indent(main)
        << QStringLiteral("SectionEnd") << QString();

    for (const SectionNode &n : m_model.components)
        writeSectionNode(out, n, 0);
    for (const SectionNode &n : m_model.tasks)
        writeSectionNode(out, n, 0);

    // For each remembered choice its lines are written first, then whatever they leave in $R0 is
    // stored as a DWORD named after the choice in the uninstall key.
    QStringList post = writeNsisCode(m_model.install.post);
    for (const auto &choice : m_model.uninstall.remembered) {
        // The uninstaller undoes an entry that depended on a choice only if it was made.
        post << writeNsisCode(choice.second)
             << writeNsisLine(NsisLine("WriteRegDWORD")
                                  .word("${UNINSTALL_ROOT}")
                                  .text(QStringLiteral("${UNINSTALL_KEY}"))
                                  .text(choice.first)
                                  .word("$R0"));
    }
    if (m_model.setup.uninstallable) {
        const QString exe = m_model.setup.uninstallDir + QStringLiteral("\\Uninstall.exe");
        // CreateDirectory runs before WriteUninstaller so the uninstaller's folder exists even
        // when it is not $INSTDIR.
        post << QStringLiteral("CreateDirectory %1").arg(quoted(m_model.setup.uninstallDir))
             << QStringLiteral("WriteUninstaller %1").arg(quoted(exe));
        const QString key = QStringLiteral("${UNINSTALL_ROOT} \"${UNINSTALL_KEY}\"");
        const auto value = [&](const QString &name, const QString &content) {
            post << QStringLiteral("WriteRegStr %1 %2 %3").arg(key, quoted(name), quoted(content));
        };
        // The Add/Remove Programs values are written only with uninstallRegKey; InstallLocation
        // and StartMenuFolder below are written in either case, since the uninstaller reads them
        // back.
        if (m_model.setup.uninstallRegKey) {
            QList<QPair<QString, QString>> values = m_model.setup.uninstallValues;
            const auto has = [&](const char *name) {
                return std::any_of(values.cbegin(), values.cend(),
                                   [&](const auto &v) { return v.first == QLatin1String(name); });
            };
            // A DisplayName not given by the script falls back to verName, else to the name with
            // the version, e.g. "Foo" and "1.2" give "Foo 1.2", else to the name alone; prepending
            // puts it first.
            if (!has("DisplayName")) {
                QString shown = m_model.setup.verName;
                if (shown.isEmpty())
                    shown = m_model.setup.appVersion.isEmpty()
                                ? m_model.setup.appName
                                : m_model.setup.appName + QLatin1Char(' ') + m_model.setup.appVersion;
                values.prepend({QStringLiteral("DisplayName"), shown});
            }
            if (!has("DisplayIcon"))
                values.append({QStringLiteral("DisplayIcon"), exe});
            for (const auto &v : values)
                value(v.first, v.second);
            value(QStringLiteral("UninstallString"), QLatin1Char('"') + exe + QLatin1Char('"'));
            value(QStringLiteral("QuietUninstallString"), QLatin1Char('"') + exe + QStringLiteral("\" /S"));
            post << QStringLiteral("WriteRegDWORD %1 \"NoModify\" 1").arg(key)
                 << QStringLiteral("WriteRegDWORD %1 \"NoRepair\" 1").arg(key);
            // A size of 0 or more is written as given; a negative size means the folder is
            // measured at install time, GetSize with /S=0K putting the size in kilobytes into $R0.
            if (m_model.setup.estimatedSizeKb >= 0) {
                post << QStringLiteral("WriteRegDWORD %1 \"EstimatedSize\" %2")
                            .arg(key)
                            .arg(m_model.setup.estimatedSizeKb);
            } else {
                post << QStringLiteral("${GetSize} \"$INSTDIR\" \"/S=0K\" $R0 $R1 $R2")
                     << QStringLiteral("WriteRegDWORD %1 \"EstimatedSize\" $R0").arg(key);
            }
        }
        // un.onInit reads InstallLocation back into $INSTDIR when the uninstaller lives outside
        // the installation folder.
        value(QStringLiteral("InstallLocation"), QStringLiteral("$INSTDIR"));
        if (m_model.needs.startMenuFolder)
            value(QStringLiteral("StartMenuFolder"), QStringLiteral("$StartMenuFolder"));
    }
    // Programs run and cleanup come after the registry values, then the shell and environment
    // change notifications.
    post << writeNsisCode(m_model.install.run) << writeNsisCode(m_model.install.cleanup);
    if (m_model.setup.changesAssociations)
        post << QStringLiteral("System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'");
    if (m_model.setup.changesEnvironment)
        post << QStringLiteral("SendMessage ${HWND_BROADCAST} ${WM_WININICHANGE} 0 \"STR:Environment\" /TIMEOUT=5000");
    if (m_model.setup.alwaysRestart)
        post << QStringLiteral("SetRebootFlag true");
    // InstallEnd is last, so the [Code] values are stored before the post-install event runs.
    post << codeCalls(CodePoint::InstallEnd);
    out << QStringLiteral("Section \"-Finish\"") << QStringLiteral("  SectionIn RO") << indent(post)
        << QStringLiteral("SectionEnd") << QString();
}

// A leaf node becomes a Section, with /o when optional. A node with children becomes an expanded
// SectionGroup holding its children one level deeper, and a blank line follows each top-level
// node.
void NsisWriter::writeSectionNode(QStringList &out, const SectionNode &node, int depth) const
{
    const QString pad(depth * 2, QLatin1Char(' '));
    // The body is indented one level past the node's own line; inside a group it is indented once
    // more to sit under the inner Section.
    const auto body = [&](const SectionNode &n) {
        QStringList lines;
        const QString in = sectionIn(n);
        if (!in.isEmpty())
            lines << in;
        if (n.addSizeKb > 0)
            lines << QStringLiteral("AddSize %1").arg(n.addSizeKb);
        lines << writeNsisCode(n.code);
        return indent(lines, depth + 1);
    };
    if (node.children.isEmpty()) {
        out << pad
                   + QStringLiteral("Section %1%2 %3")
                         .arg(node.optional ? QStringLiteral("/o ") : QString(), quoted(node.title), node.id)
            << body(node) << pad + QStringLiteral("SectionEnd");
    } else {
        out << pad + QStringLiteral("SectionGroup /e %1 %2").arg(quoted(node.title), node.id);
        // A group gets its own "<id>_files" section only when it has code or is read-only, since
        // SectionIn RO needs a section to carry it.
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
    if (depth == 0)
        out << QString();
}

void NsisWriter::writeDescription(QStringList &out, const SectionNode &node) const
{
    out << QStringLiteral("  !insertmacro MUI_DESCRIPTION_TEXT ${%1} %2").arg(node.id, defineValue(node.title));
    // Tests the same condition as writeSectionNode, so a description is written only for a
    // "_files" section that exists; the title serves as the description text.
    if (!node.children.isEmpty() && (!node.code.isEmpty() || node.readOnly))
        out << QStringLiteral("  !insertmacro MUI_DESCRIPTION_TEXT ${%1_files} %2")
                   .arg(node.id, defineValue(node.title));
    for (const SectionNode &child : node.children)
        writeDescription(out, child);
}

void NsisWriter::writeDescriptions(QStringList &out) const
{
    // With no components and no tasks there are no sections to describe, so no description block
    // is written.
    if (m_model.components.isEmpty() && m_model.tasks.isEmpty())
        return;
    out << QStringLiteral("!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN");
    for (const SectionNode &n : m_model.components)
        writeDescription(out, n);
    for (const SectionNode &n : m_model.tasks)
        writeDescription(out, n);
    out << QStringLiteral("!insertmacro MUI_FUNCTION_DESCRIPTION_END") << QString();
}

void NsisWriter::writeFunctions(QStringList &out) const
{
    // Set-up both the installer and the uninstaller do first: registry view, run-time values.
    const auto common = [&](QStringList &lines) {
        // x64ModeOpen opens the condition and the lines after it supply both branches, so
        // $Is64BitMode is always set and only the 64-bit branch switches to the 64-bit registry
        // view.
        if (!m_model.x64ModeOpen.isEmpty()) {
            lines << writeNsisCode(m_model.x64ModeOpen) << QStringLiteral("  StrCpy $Is64BitMode 1")
                  << QStringLiteral("  SetRegView 64") << QStringLiteral("${Else}")
                  << QStringLiteral("  StrCpy $Is64BitMode 0") << QStringLiteral("${EndIf}");
        }
        for (const RuntimeVar &v : m_model.runtimeVars) {
            // A variable with no environment name gets the first two characters of $WINDIR, e.g.
            // "C:\Windows" gives "C:".
            if (v.environmentName.isEmpty()) {
                lines << QStringLiteral("StrCpy $%1 $WINDIR 2").arg(v.var);
                continue;
            }
            lines << QStringLiteral("ReadEnvStr $%1 %2").arg(v.var, quoted(nsisEscape(v.environmentName)));
            // The fallback is taken when the environment variable is empty or not set.
            if (!v.fallback.isEmpty())
                lines << QStringLiteral("${If} $%1 == \"\"").arg(v.var)
                      << QStringLiteral("  StrCpy $%1 %2").arg(v.var, quoted(v.fallback)) << QStringLiteral("${EndIf}");
        }
        if (m_model.needs.pluginsDir)
            lines << QStringLiteral("InitPluginsDir");
        if (m_model.needs.adminTest)
            lines << QStringLiteral("UserInfo::GetAccountType") << QStringLiteral("Pop $IsAdminLoggedOn");
    };
    QStringList init;
    if (m_model.setup.multiUser)
        init << QStringLiteral("!insertmacro MULTIUSER_INIT");
    // The architecture block opens a condition that the message box, Abort and ${EndIf} written
    // here close; the message box is written one level deeper to sit inside it.
    if (!m_model.architecturesBlock.isEmpty()) {
        init << writeNsisCode(m_model.architecturesBlock)
             << writeNsisLine(NsisLine("MessageBox")
                                  .word("MB_OK|MB_ICONSTOP")
                                  .text(QStringLiteral("This program can only be installed on: ")
                                        + m_model.setup.architecturesText)
                                  .word("/SD")
                                  .word("IDOK"),
                              1)
             << QStringLiteral("  Abort") << QStringLiteral("${EndIf}");
    }
    if (!m_model.setup.minVersion.isEmpty())
        init << QStringLiteral("${IfNot} %1").arg(m_model.setup.minVersionTest)
             << QStringLiteral("  MessageBox MB_OK|MB_ICONSTOP \"This program requires Windows %1 or later.\" /SD IDOK")
                    .arg(nsisEscape(m_model.setup.minVersion))
             << QStringLiteral("  Abort") << QStringLiteral("${EndIf}");
    if (!m_model.setup.onlyBelowVersion.isEmpty())
        init << QStringLiteral("${If} %1").arg(m_model.setup.onlyBelowVersionTest)
             << QStringLiteral("  MessageBox MB_OK|MB_ICONSTOP \"This program cannot be installed on Windows %1 or "
                               "later.\" /SD IDOK")
                    .arg(nsisEscape(m_model.setup.onlyBelowVersion))
             << QStringLiteral("  Abort") << QStringLiteral("${EndIf}");
    // The common set-up runs only after the architecture and version checks, which abort first
    // when they fail.
    common(init);
    if (m_model.languages.size() > 1 && m_model.setup.languageDialog)
        init << QStringLiteral("!insertmacro MUI_LANGDLL_DISPLAY");
    // Without a group page the Start Menu folder cannot be chosen, so it is fixed to the script's
    // group name.
    if (m_model.needs.startMenuFolder && !m_model.setup.groupPage)
        init << QStringLiteral("StrCpy $StartMenuFolder %1").arg(quoted(m_model.setup.groupName));
    // The [Code] calls come last, after the registry view, run-time values and language are set.
    init << codeCalls(CodePoint::OnInit);
    if (!init.isEmpty())
        out << QStringLiteral("Function .onInit") << indent(init) << QStringLiteral("FunctionEnd") << QString();

    if (m_model.setup.finishPage) {
        if (m_model.finish.hasRun)
            out << QStringLiteral("Function FinishRun") << indent(writeNsisCode(m_model.finish.run.code))
                << QStringLiteral("FunctionEnd") << QString();
        if (m_model.finish.hasSecond)
            out << QStringLiteral("Function FinishSecond") << indent(writeNsisCode(m_model.finish.second.code))
                << QStringLiteral("FunctionEnd") << QString();
    }

    if (m_model.setup.uninstallable) {
        QStringList unInit;
        if (m_model.setup.multiUser)
            unInit << QStringLiteral("!insertmacro MULTIUSER_UNINIT");
        common(unInit);
        // The uninstaller lives in its own folder; the installation folder comes from the registry.
        if (m_model.setup.uninstallDir != QLatin1String("$INSTDIR"))
            unInit << QStringLiteral("ReadRegStr $INSTDIR ${UNINSTALL_ROOT} \"${UNINSTALL_KEY}\" \"InstallLocation\"");
        if (m_model.languages.size() > 1 && m_model.setup.languageDialog)
            unInit << QStringLiteral("!insertmacro MUI_UNGETLANGUAGE");
        unInit << codeCalls(CodePoint::UnOnInit);
        if (!unInit.isEmpty())
            out << QStringLiteral("Function un.onInit") << indent(unInit) << QStringLiteral("FunctionEnd") << QString();
    }
}

void NsisWriter::writeUninstaller(QStringList &out) const
{
    if (!m_model.setup.uninstallable)
        return;
    QStringList body;
    if (m_model.setup.has64BitMode)
        body << QStringLiteral("${If} $Is64BitMode == 1") << QStringLiteral("  ${DisableX64FSRedirection}")
             << QStringLiteral("${EndIf}");
    if (m_model.needs.startMenuFolder)
        body << QStringLiteral(
            "ReadRegStr $StartMenuFolder ${UNINSTALL_ROOT} \"${UNINSTALL_KEY}\" \"StartMenuFolder\"");
    body << codeCalls(CodePoint::UninstallStart);
    body << writeNsisCode(m_model.uninstall.run);
    // Entries are undone from the last to the first, reversing the order in which they were made.
    for (qsizetype i = m_model.uninstall.undo.size() - 1; i >= 0; --i)
        body << writeNsisCode(m_model.uninstall.undo[i]);
    body << writeNsisCode(m_model.uninstall.deletes);
    QStringList dirs = m_model.uninstall.dirs;
    // Folders with more backslashes come first, e.g. "$INSTDIR\a\b" before "$INSTDIR\a", so a
    // parent is removed only after its children; the stable sort keeps the given order for equal
    // depths.
    std::stable_sort(dirs.begin(), dirs.end(), [](const QString &a, const QString &b) {
        return a.count(QLatin1Char('\\')) > b.count(QLatin1Char('\\'));
    });
    for (const QString &d : dirs)
        body << QStringLiteral("RMDir %1").arg(quoted(d));
    // The uninstaller itself and then its folder are removed after everything it installed.
    body << QStringLiteral("Delete %1").arg(quoted(m_model.setup.uninstallDir + QStringLiteral("\\Uninstall.exe")));
    if (m_model.setup.uninstallDir != QLatin1String("$INSTDIR"))
        body << QStringLiteral("RMDir %1").arg(quoted(m_model.setup.uninstallDir));
    // The uninstall key is deleted only after the section has read StartMenuFolder and un.onInit
    // has read the [Code] values from it.
    body << QStringLiteral("RMDir \"$INSTDIR\"")
         << QStringLiteral("DeleteRegKey ${UNINSTALL_ROOT} \"${UNINSTALL_KEY}\"");
    if (m_model.setup.changesAssociations)
        body << QStringLiteral("System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'");
    if (m_model.setup.changesEnvironment)
        body << QStringLiteral("SendMessage ${HWND_BROADCAST} ${WM_WININICHANGE} 0 \"STR:Environment\" /TIMEOUT=5000");
    // UninstallEnd runs last, after the key and the files are gone.
    body << codeCalls(CodePoint::UninstallEnd);
    out << QStringLiteral("Section \"Uninstall\"") << indent(body) << QStringLiteral("SectionEnd") << QString();
}
