/*
 * Turns [Run] and [UninstallRun] entries of an Inno Setup script into NSIS code. convertRun and
 * convertUninstallRun each walk their section's entries, skip those without a Filename, read the
 * flags and pass each entry to runCode. runCode reports unhandled flags and builds the Exec,
 * ExecShell or nsExec line, together with the status text, working folder and skip conditions.
 * Install entries then go either to the finish page, as a FinishAction in m_finish, or into
 * m_model.install.run. Uninstall entries are guarded and go into m_model.uninstall.run.
 */
#include "iss2nsi/InstallerReader.h"

namespace {
// The parameter names a [Run] or [UninstallRun] entry may carry; checkParams gets this list for
// both sections.
const QStringList runParams = {QStringLiteral("filename"),  QStringLiteral("parameters"),  QStringLiteral("workingdir"),
                               QStringLiteral("statusmsg"), QStringLiteral("description"), QStringLiteral("runonceid"),
                               QStringLiteral("verb"),      QStringLiteral("flags")};

// Flags whose effect the converted installer has anyway.
const QStringList quietRunFlags = {QStringLiteral("waituntilterminated"),
                                   QStringLiteral("waituntilidle"),
                                   QStringLiteral("runascurrentuser"),
                                   QStringLiteral("32bit"),
                                   QStringLiteral("64bit"),
                                   QStringLiteral("logoutput"),
                                   QStringLiteral("dontlogparameters"),
                                   QStringLiteral("postinstall"),
                                   QStringLiteral("unchecked")};

// Puts body, indented, between the opening line and a closing ${EndIf}, so the opener must be an
// ${If}-style line that ${EndIf} closes.
NsisCode wrap(const NsisLine &open, const NsisCode &body)
{
    return NsisCode{open} + indented(body) + NsisCode{NsisLine("${EndIf}")};
}
} // namespace

// Builds one entry's code from its already split flags; section only names the section in flag
// reports. The result is body as withScope wraps it for the shell scope the mapped paths asked
// for.
NsisCode InstallerReader::runCode(const IssEntry &e, const QStringList &fl, const char *section)
{
    // Three kinds of flag are reported: hidewizard, runasoriginaluser outside a post-install
    // entry, and any flag that is neither in quietRunFlags nor handled further down in this
    // method. Flags that are handled below pass silently.
    for (const QString &f : fl) {
        if (f == QLatin1String("hidewizard"))
            reportFlag(e, f, section, QStringLiteral("the wizard stays visible"));
        else if (f == QLatin1String("runasoriginaluser") && !fl.contains(QLatin1String("postinstall")))
            reportFlag(e, f, section, QStringLiteral("the program runs as the installer does"));
        else if (!quietRunFlags.contains(f) && f != QLatin1String("runasoriginaluser") && f != QLatin1String("nowait")
                 && f != QLatin1String("runhidden") && f != QLatin1String("runminimized")
                 && f != QLatin1String("runmaximized") && f != QLatin1String("shellexec")
                 && f != QLatin1String("skipifdoesntexist") && f != QLatin1String("skipifsilent")
                 && f != QLatin1String("skipifnotsilent"))
            reportFlag(e, f, section);
    }
    // Each map call given &scope may change it, and the value left after the file, parameters and
    // working folder are mapped is what withScope receives.
    ShellScope scope = ShellScope::Any;
    const QString file = m_mapper.map(e.value(QLatin1StringView("filename")), e.at, &scope);
    const QString params = m_mapper.map(e.value(QLatin1StringView("parameters")), e.at, &scope);
    NsisCode body;
    const QString status = e.value(QLatin1StringView("statusmsg"));
    if (!status.isEmpty())
        body.append(NsisLine("DetailPrint").text(m_mapper.map(status, e.at)));
    const QString dir = e.value(QLatin1StringView("workingdir"));
    if (!dir.isEmpty()) {
        body.append(NsisLine("SetOutPath").text(m_mapper.map(dir, e.at, &scope)));
        // SetOutPath changes NSIS's current output folder, so the folder remembered in m_outPath
        // no longer holds and is cleared.
        m_outPath.clear();
    }
    // When several show flags are given, runhidden wins over runminimized, which wins over
    // runmaximized.
    QString show = QStringLiteral("SW_SHOWNORMAL");
    if (fl.contains(QLatin1String("runhidden")))
        show = QStringLiteral("SW_HIDE");
    else if (fl.contains(QLatin1String("runminimized")))
        show = QStringLiteral("SW_SHOWMINIMIZED");
    else if (fl.contains(QLatin1String("runmaximized")))
        show = QStringLiteral("SW_SHOWMAXIMIZED");
    const bool noWait = fl.contains(QLatin1String("nowait"));
    if (fl.contains(QLatin1String("shellexec"))) {
        // ExecShellWait waits only for programs, as Inno Setup does with shellexec.
        const QString verb = m_mapper.map(e.value(QLatin1StringView("verb")), e.at);
        const bool wait = !noWait;
        body.append(NsisLine(wait ? "ExecShellWait" : "ExecShell").text(verb).text(file).text(params).word(show));
    } else {
        // The quotes keep a path with spaces as one word: file $INSTDIR\app.exe with parameters
        // /silent gives "$INSTDIR\app.exe" /silent, and with no parameters only the quoted file
        // remains.
        const QString commandLine =
            QLatin1Char('"') + file + QLatin1Char('"') + (params.isEmpty() ? QString() : QLatin1Char(' ') + params);
        // Exec and ExecWait take no show state, so any state other than normal goes through
        // another command.
        if (show != QLatin1String("SW_SHOWNORMAL")) {
            // A hidden program that is waited for runs through nsExec::Exec, which runs it without
            // a window and waits for it.
            if (show == QLatin1String("SW_HIDE") && !noWait) {
                body.append(NsisLine("nsExec::Exec").text(commandLine));
                // nsExec::Exec leaves its result on the stack; popping it into $R0 keeps the stack
                // balanced.
                body.append(NsisLine("Pop").word("$R0"));
            } else {
                // Minimised, maximised, or hidden without waiting go through ExecShell with an
                // empty verb, which does accept a show state.
                body.append(NsisLine(noWait ? "ExecShell" : "ExecShellWait")
                                .text(QString())
                                .text(file)
                                .text(params)
                                .word(show));
            }
        } else {
            body.append(NsisLine(noWait ? "Exec" : "ExecWait").text(commandLine));
        }
    }
    // The wrappers nest from the inside out: the file test is innermost and skipifnotsilent is
    // outermost, so the silent-mode tests are made before the file is looked for.
    if (fl.contains(QLatin1String("skipifdoesntexist")))
        body = wrap(NsisLine("${If}").word("${FileExists}").text(file), body);
    // skipifsilent is ignored on a post-install entry.
    if (fl.contains(QLatin1String("skipifsilent")) && !fl.contains(QLatin1String("postinstall")))
        body = wrap(NsisLine("${IfNot}").word("${Silent}"), body);
    if (fl.contains(QLatin1String("skipifnotsilent")))
        body = wrap(NsisLine("${If}").word("${Silent}"), body);
    NsisCode wrapped;
    withScope(scope, e.at, &wrapped, body);
    return wrapped;
}

// For each [Run] entry, decides between a check box on the finish page and a plain step of the
// install sequence.
void InstallerReader::convertRun()
{
    for (const IssEntry &e : entries("run")) {
        checkParams(e, runParams, "Run");
        // An entry without a Filename has nothing to run, so it is reported and no code is made
        // for it.
        if (e.value(QLatin1StringView("filename")).isEmpty()) {
            m_report.notConverted(e.at, QStringLiteral("[Run] an entry without Filename"));
            continue;
        }
        const QStringList fl = flags(e);
        const NsisCode code = runCode(e, fl, "Run");
        // place works out where the entry's code goes and whether it sits inside a condition,
        // given by p.conditional with its opening line p.open.
        const Placement p = place(e, false, true);
        // A post-install entry becomes a finish-page action only when that page is enabled.
        if (fl.contains(QLatin1String("postinstall")) && m_model.setup.finishPage) {
            FinishAction a;
            a.text = m_mapper.map(e.value(QLatin1StringView("description")), e.at);
            a.unchecked = fl.contains(QLatin1String("unchecked"));
            a.at = e.at;
            // The condition is kept inside the action's code, so the check box is always shown and
            // the condition decides at run time whether the program starts.
            if (p.conditional) {
                a.code = p.open + indented(code) + NsisCode{NsisLine("${EndIf}")};
                m_report.partial(e.at, QStringLiteral("[Run] the finish page shows the check box whatever was chosen; "
                                                      "the program runs only when the entry's condition holds"));
            } else {
                a.code = code;
            }
            m_finish.append(a);
        } else {
            // Without a finish page there is no check box: an unchecked post-install entry is
            // reported and skipped, while a checked one runs unconditionally, with a partial note.
            if (fl.contains(QLatin1String("postinstall"))) {
                if (fl.contains(QLatin1String("unchecked"))) {
                    m_report.notConverted(
                        e.at, QStringLiteral("[Run] an unchecked post-install entry without the finish page"));
                    continue;
                }
                m_report.partial(e.at,
                                 QStringLiteral("[Run] without the finish page the post-install entry always runs"));
            }
            // Copies the placement and points its code target at the install run list before
            // emitInstall writes the code there.
            Placement run = p;
            run.code = &m_model.install.run;
            emitInstall(run, code);
        }
        m_report.countConverted();
    }
}

// Filters entries as convertRun does, but uninstall entries have no finish page, so each one is
// guarded by uninstallGuarded and appended to m_model.uninstall.run.
void InstallerReader::convertUninstallRun()
{
    for (const IssEntry &e : entries("uninstallrun")) {
        checkParams(e, runParams, "UninstallRun");
        if (e.value(QLatin1StringView("filename")).isEmpty()) {
            m_report.notConverted(e.at, QStringLiteral("[UninstallRun] an entry without Filename"));
            continue;
        }
        const QStringList fl = flags(e);
        const NsisCode code = runCode(e, fl, "UninstallRun");
        m_model.uninstall.run.append(uninstallGuarded(place(e, false, true), code));
        m_report.countConverted();
    }
}
