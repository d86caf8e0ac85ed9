// [Code]: the translation's functions, called at the points of the installer its events stand
// for; the pages' pre and leave functions; what is not converted, as a comment.
#include "iss2nsi/NsisWriter.h"

#include <algorithm>

namespace {
// Pads each non-empty line by two spaces for a function body and leaves empty lines empty.
QStringList indentLines(const QStringList &lines)
{
    QStringList out;
    for (const QString &l : lines)
        out.append(l.isEmpty() ? l : QStringLiteral("  ") + l);
    return out;
}
} // namespace

// Returns the lines that run the translated [Code] events for one point of the installer: .onInit,
// the start and end of the install sections, un.onInit, and the start and end of the uninstall
// section. Only events the translation handles produce lines.
QStringList NsisWriter::codeCalls(CodePoint point) const
{
    const CodeTranslation &code = m_model.code.translation;
    QStringList out;
    switch (point) {
    case CodePoint::OnInit: {
        out << writeNsisCode(code.initializeSetup.call(-1, 0));
        out << writeNsisCode(m_model.code.offers);
        // Without [Code] values there is nothing to compute and no installation folder to redo.
        if (code.values.isEmpty())
            break;
        // An installation folder made by [Code] is set once the function can run, unless the
        // previous installation's folder was found.
        const bool codeDir = m_model.setup.installDir.contains(QLatin1String("$pas_value"));
        // $R0 gets what the folder text expands to before the values exist. If $INSTDIR still
        // equals it after the values are computed, nothing else has set it, so it is expanded
        // again now that the values are filled in.
        if (codeDir)
            out << QStringLiteral("StrCpy $R0 %1").arg(quoted(m_model.setup.installDir));
        out << writeNsisCode(code.values);
        if (codeDir)
            out << QStringLiteral("${If} $INSTDIR == $R0") << QStringLiteral("  StrCpy $INSTDIR %1").arg(quoted(m_model.setup.installDir))
                << QStringLiteral("${EndIf}");
        break;
    }
    case CodePoint::InstallStart:
        // The PreInstall step runs before the Install step, at the top of the install section.
        if (code.curStepChanged.handles(InnoStep::PreInstall))
            out << writeNsisCode(code.curStepChanged.call(InnoStep::PreInstall));
        if (code.curStepChanged.handles(InnoStep::Install))
            out << writeNsisCode(code.curStepChanged.call(InnoStep::Install));
        // The wizard's choices are known now: values that depend on them are taken again.
        out << writeNsisCode(code.values);
        break;
    case CodePoint::InstallEnd:
        // The uninstaller removes what went where the values said when installing.
        if (m_model.setup.uninstallable) {
            // Each value is stored under "Code " plus the variable's name without its first five
            // characters, e.g. $pas_dir is stored as "Code dir"; un.onInit reads it back under the
            // same name.
            for (const QString &var : code.valueVars)
                out << QStringLiteral("WriteRegStr ${UNINSTALL_ROOT} \"${UNINSTALL_KEY}\" \"Code %1\" \"%2\"")
                           .arg(var.mid(5), var);
        }
        if (code.curStepChanged.handles(InnoStep::PostInstall))
            out << writeNsisCode(code.curStepChanged.call(InnoStep::PostInstall));
        break;
    case CodePoint::UnOnInit:
        // The values are read back before InitializeUninstall runs, so the uninstall code sees
        // what was used when installing.
        for (const QString &var : code.valueVars)
            out << QStringLiteral("ReadRegStr %1 ${UNINSTALL_ROOT} \"${UNINSTALL_KEY}\" \"Code %2\"").arg(var, var.mid(5));
        out << writeNsisCode(code.initializeUninstall.call(-1, 0));
        // Uninstall steps 0, 1 and 2 run at un.onInit, the start of the uninstall section and its
        // end; step 3 runs in un.onUninstSuccess.
        if (code.curUninstallStepChanged.handles(0))
            out << writeNsisCode(code.curUninstallStepChanged.call(0));
        break;
    case CodePoint::UninstallStart:
        if (code.curUninstallStepChanged.handles(1))
            out << writeNsisCode(code.curUninstallStepChanged.call(1));
        break;
    case CodePoint::UninstallEnd:
        if (code.curUninstallStepChanged.handles(2))
            out << writeNsisCode(code.curUninstallStepChanged.call(2));
        break;
    }
    return out;
}

// Collects the !define lines for each page first and inserts them afterwards, so the indices found
// while scanning stay valid. The GUI-init define goes before the first page line at from.
void NsisWriter::attachPageFunctions(QStringList &out, qsizetype from, QStringList *functions) const
{
    const CodeTranslation &code = m_model.code.translation;
    const CodeEvent &next = code.nextButtonClick;
    const CodeEvent &skip = code.shouldSkipPage;
    const CodeEvent &show = code.curPageChanged;
    QList<QPair<qsizetype, QStringList>> inserts;
    if (code.initializeWizard.converted()) {
        inserts.append({from, {QStringLiteral("!define MUI_CUSTOMFUNCTION_GUIINIT PasGuiInit")}});
        *functions << QStringLiteral("Function PasGuiInit") << indentLines(writeNsisCode(code.initializeWizard.call()))
                            << QStringLiteral("FunctionEnd") << QString();
    }
    // The page lines are scanned only when some per-page event was converted.
    if (next.converted() || skip.converted() || show.converted()) {
        // Each Modern UI page as the wizard pages it stands for.
        struct Page {
            qsizetype line;
            QList<int> ids;
        };
        QList<Page> pages;
        // Becomes true at INSTFILES, so a license page after it counts as the info-after page.
        bool afterInstall = false;
        for (qsizetype i = from; i < out.size(); ++i) {
            const QString l = out[i].trimmed();
            if (!l.startsWith(QLatin1String("!insertmacro MUI_PAGE_")))
                continue;
            // mid(22) skips "!insertmacro MUI_PAGE_", and the first word left is the page kind,
            // e.g. "LICENSE".
            const QString kind = l.mid(22).section(QLatin1Char(' '), 0, 0);
            QList<int> ids;
            if (kind == QLatin1String("WELCOME")) {
                ids = {InnoPage::Welcome};
            } else if (kind == QLatin1String("LICENSE")) {
                // A license page preceded by a MUI_LICENSEPAGE_BUTTON define is an info page;
                // without it, it is the license page.
                const bool info = i > 0 && out[i - 1].startsWith(QLatin1String("!define MUI_LICENSEPAGE_BUTTON"));
                ids = {info ? (afterInstall ? InnoPage::InfoAfter : InnoPage::InfoBefore) : InnoPage::License};
            } else if (kind == QLatin1String("COMPONENTS")) {
                // One components page stands for both the components and the tasks pages, each
                // only when it has entries.
                if (!m_model.components.isEmpty())
                    ids << InnoPage::SelectComponents;
                if (!m_model.tasks.isEmpty())
                    ids << InnoPage::SelectTasks;
            } else if (kind == QLatin1String("DIRECTORY")) {
                ids = {InnoPage::SelectDir};
            } else if (kind == QLatin1String("STARTMENU")) {
                ids = {InnoPage::SelectProgramGroup};
            } else if (kind == QLatin1String("INSTFILES")) {
                afterInstall = true;
                // Next on the page before it starts the installation, as Next on the ready page does.
                if (!pages.isEmpty())
                    pages.last().ids << InnoPage::Ready;
                continue;
            } else if (kind == QLatin1String("FINISH")) {
                ids = {InnoPage::Finished};
            }
            pages.append({i, ids});
        }
        // Counts every page entry, including those that get no function, so a name like
        // PasPageShow3 refers to the third page line.
        int n = 0;
        for (const Page &p : pages) {
            ++n;
            QStringList defines;
            QStringList showLines;
            for (int id : p.ids) {
                // The ready page has no page of its own to show, so it gets no show call.
                if (id != InnoPage::Ready && show.handles(id))
                    showLines << writeNsisCode(show.call(id));
            }
            if (!showLines.isEmpty()) {
                const QString fn = QStringLiteral("PasPageShow%1").arg(n);
                defines << QStringLiteral("!define MUI_PAGE_CUSTOMFUNCTION_SHOW %1").arg(fn);
                *functions << QStringLiteral("Function %1").arg(fn) << indentLines(showLines) << QStringLiteral("FunctionEnd")
                           << QString();
            }
            QStringList leave;
            for (int id : p.ids) {
                if (next.handles(id))
                    leave << writeNsisCode(next.call(id, 0));
            }
            if (!leave.isEmpty()) {
                const QString fn = QStringLiteral("PasPageLeave%1").arg(n);
                defines << QStringLiteral("!define MUI_PAGE_CUSTOMFUNCTION_LEAVE %1").arg(fn);
                *functions << QStringLiteral("Function %1").arg(fn) << indentLines(leave)
                                    << QStringLiteral("FunctionEnd") << QString();
            }
            // A page stands for several wizard pages: it is skipped when each of them is.
            QList<int> shown = p.ids;
            shown.removeAll(InnoPage::Ready);
            // A page whose only id is the ready page is never skipped.
            const bool skippable = !shown.isEmpty() && std::all_of(shown.cbegin(), shown.cend(), [&](int id) {
                return skip.handles(id);
            });
            if (skippable) {
                QStringList pre;
                QStringList tail;
                QString pad;
                // Each ShouldSkipPage result is tested in an ${If} nested inside the previous one,
                // so Abort runs only when every id's call returns 1. The result variable of the
                // first handler is tested each time.
                for (int id : shown) {
                    for (const QString &l : writeNsisCode(skip.call(id)))
                        pre << pad + l;
                    pre << pad + QStringLiteral("${If} %1 = 1").arg(skip.handlers.first().result);
                    tail.prepend(pad + QStringLiteral("${EndIf}"));
                    pad += QStringLiteral("  ");
                }
                pre << pad + QStringLiteral("Abort") << tail;
                const QString fn = QStringLiteral("PasPagePre%1").arg(n);
                defines << QStringLiteral("!define MUI_PAGE_CUSTOMFUNCTION_PRE %1").arg(fn);
                *functions << QStringLiteral("Function %1").arg(fn) << indentLines(pre)
                                    << QStringLiteral("FunctionEnd") << QString();
            }
            // The defines go directly above the page's macro line, where Modern UI reads custom
            // page functions.
            if (!defines.isEmpty())
                inserts.append({p.line, defines});
        }
    }
    // Inserting from the last entry to the first keeps earlier positions valid, and inserting each
    // entry's lines from its last one keeps them in order.
    for (qsizetype i = inserts.size() - 1; i >= 0; --i) {
        for (qsizetype j = inserts[i].second.size() - 1; j >= 0; --j)
            out.insert(inserts[i].first, inserts[i].second[j]);
    }
}

void NsisWriter::writeCode(QStringList &out, const QStringList &pageFunctions) const
{
    // Without a [Code] section nothing is written, not even the summary comment.
    if (!m_model.code.present)
        return;
    const CodeTranslation &code = m_model.code.translation;
    out << QStringLiteral("; [Code] of the Inno Setup script: %1 of %2 lines of Pascal script converted.")
               .arg(code.convertedLines)
               .arg(code.codeLines);
    if (!code.functions.isEmpty())
        out << QString() << writeNsisCode(code.functions);
    // The rest stays as comments, in the script's order.
    if (!code.kept.isEmpty())
        out << QStringLiteral("; The Pascal script not converted:");
    out << writeNsisCode(code.kept);
    out << QString() << pageFunctions;
    // The wizard closes: installed, failed or cancelled.
    if (code.deinitializeSetup.converted())
        out << QStringLiteral("Function .onGUIEnd") << indentLines(writeNsisCode(code.deinitializeSetup.call()))
            << QStringLiteral("FunctionEnd") << QString();
    // The Done step runs in .onInstSuccess, so only after an installation that succeeded.
    if (code.curStepChanged.handles(InnoStep::Done))
        out << QStringLiteral("Function .onInstSuccess") << indentLines(writeNsisCode(code.curStepChanged.call(InnoStep::Done)))
            << QStringLiteral("FunctionEnd") << QString();
    if (m_model.setup.uninstallable && code.deinitializeUninstall.converted())
        out << QStringLiteral("Function un.onGUIEnd") << indentLines(writeNsisCode(code.deinitializeUninstall.call()))
            << QStringLiteral("FunctionEnd") << QString();
    if (m_model.setup.uninstallable && code.curUninstallStepChanged.handles(3))
        out << QStringLiteral("Function un.onUninstSuccess") << indentLines(writeNsisCode(code.curUninstallStepChanged.call(3)))
            << QStringLiteral("FunctionEnd") << QString();
}
