// [Code]: the translator's functions tied to the points where the installer calls them.
#include "iss2nsi/ScriptBuilder.h"

namespace {
// Puts two spaces before each non-empty line and leaves empty lines empty, so that function bodies
// are indented without leaving trailing blanks.
QStringList indentLines(const QStringList &lines)
{
    QStringList out;
    for (const QString &l : lines)
        out.append(l.isEmpty() ? l : QStringLiteral("  ") + l);
    return out;
}
} // namespace

// Merges the lines of every "code" section into one translator. With no such lines,
// m_codeTranslator stays null, and codeCheck and finishCode then do nothing for [Code].
void ScriptBuilder::readCode()
{
    QList<IssSourceLine> lines;
    for (const IssSection *s : sections("code"))
        lines += s->lines;
    if (lines.isEmpty())
        return;
    CodeEnvironment env;
    // The callback returns true unless the mapper reports the constant's scope as Common or Both.
    env.expandConstant = [this](const QString &inno, const SourceRef &at, QString *content) {
        ShellScope scope = ShellScope::Any;
        *content = m_mapper.map(inno, at, &scope);
        return scope != ShellScope::Common && scope != ShellScope::Both;
    };
    env.defineRef = [this](const QString &name) { return m_mapper.define(name); };
    env.leafTest = [this](const QString &leaf, const SourceRef &at) {
        // Records the location first, so that leafTest reports against the entry whose check is
        // being translated.
        m_conditionAt = at;
        return leafTest(leaf);
    };
    m_codeTranslator = std::make_unique<CodeTranslator>(lines, env);
    // Must follow the translator's creation: the mapper passes the bodies of code values to it,
    // through this pointer, when it is called.
    m_mapper.setCodeValues(
        [this](const QString &body, const SourceRef &at) { return m_codeTranslator->value(body, at); });
}

// Translates each distinct trimmed check only once and caches the result in m_codeCheckNames. A
// check that fails is cached with an empty name, so later calls return false at once and do not
// retry.
bool ScriptBuilder::codeCheck(const QString &check, Condition *out)
{
    const QString text = check.trimmed();
    if (!m_codeTranslator || text.isEmpty())
        return false;
    auto it = m_codeCheckNames.constFind(text);
    if (it == m_codeCheckNames.cend()) {
        QStringList lines;
        QString var;
        QString name;
        if (m_codeTranslator->check(text, m_conditionAt, &lines, &var)) {
            // Names are numbered by how many checks have been stored: the first check that
            // translates becomes "p:1" and the second "p:2".
            name = QStringLiteral("p:%1").arg(m_codeChecks.size() + 1);
            // Stores the translated lines with the result variable appended as the last element,
            // which codeCheckEvaluate takes off again.
            m_codeChecks.insert(name, lines << var);
        }
        it = m_codeCheckNames.insert(text, name);
    }
    if (it->isEmpty())
        return false;
    *out = Condition::leaf(*it);
    return true;
}

// With stored lines {"Call F", "$0"} and reg "$R1", the result is {"Call F", "StrCpy $R1 $0"}. An
// unknown or empty name gives only "StrCpy $R1 0".
QStringList ScriptBuilder::codeCheckEvaluate(const QString &name, const QString &reg) const
{
    QStringList lines = m_codeChecks.value(name);
    if (lines.isEmpty())
        return {QStringLiteral("StrCpy %1 0").arg(reg)};
    const QString var = lines.takeLast();
    return lines << QStringLiteral("StrCpy %1 %2").arg(reg, var);
}

// Only entries of the Components and Tasks sections are offered conditionally. Calling codeCheck
// here also fills its cache.
bool ScriptBuilder::offeredWhen(const QString &check, const char *section)
{
    Condition c;
    return (qstrcmp(section, "Components") == 0 || qstrcmp(section, "Tasks") == 0)
           && (builtinCheck(check, &c) || codeCheck(check, &c));
}

void ScriptBuilder::offerWhen(const IssEntry &e, const QString &sectionId)
{
    // The check is first turned into a literal by the mapper. An empty check records no offer.
    const QString check = m_mapper.literal(e.value(QLatin1StringView("check"))).trimmed();
    Condition c;
    if (!check.isEmpty() && (builtinCheck(check, &c) || codeCheck(check, &c)))
        m_offers.append({sectionId, c, e.at});
}

void ScriptBuilder::finishCode()
{
    // Taken before the script is written: the tests may need headers of their own.
    for (const Offer &o : m_offers) {
        m_conditionAt = o.at;
        QStringList open;
        // Opens the negated condition, so the code that follows runs when the check fails. Offers
        // whose condition cannot be opened are dropped silently.
        if (!openCondition(Condition{Condition::Kind::Not, {}, {o.condition}}, installLeaves(), &open))
            continue;
        // Hides the section by clearing its text and unselects it. The lines are kept for
        // codeCalls at OnInit.
        m_offerCode << open << QStringLiteral("  SectionSetText ${%1} \"\"").arg(o.sectionId)
                    << QStringLiteral("  !insertmacro UnselectSection ${%1}").arg(o.sectionId) << QStringLiteral("${EndIf}");
    }
    if (!m_codeTranslator)
        return;
    // Each translator note becomes a report entry: Partial notes as partial and all other kinds as
    // not converted.
    m_code = m_codeTranslator->finish(m_setup.uninstallable);
    for (const ConversionReport::Note &n : m_code.notes) {
        if (n.kind == ConversionReport::Kind::Partial)
            m_report.partial(n.at, n.text);
        else
            m_report.notConverted(n.at, n.text);
    }
}

// Returns the lines to insert at one point of the generated installer or uninstaller. Callers
// place them in the matching function or section.
QStringList ScriptBuilder::codeCalls(CodePoint point) const
{
    QStringList out;
    switch (point) {
    case CodePoint::OnInit: {
        out << m_code.initializeSetup.call(-1, 0);
        out << m_offerCode;
        if (m_code.values.isEmpty())
            break;
        // An installation folder made by [Code] is set once the function can run, unless the
        // previous installation's folder was found.
        const bool codeDir = m_setup.installDir.contains(QLatin1String("$pas_value"));
        // $R0 holds the folder as it evaluates before the values are computed. After the values
        // run, INSTDIR is replaced only if it still equals that, so a folder that was found
        // earlier survives.
        if (codeDir)
            out << QStringLiteral("StrCpy $R0 %1").arg(quoted(m_setup.installDir));
        out << m_code.values;
        if (codeDir)
            out << QStringLiteral("${If} $INSTDIR == $R0") << QStringLiteral("  StrCpy $INSTDIR %1").arg(quoted(m_setup.installDir))
                << QStringLiteral("${EndIf}");
        break;
    }
    case CodePoint::InstallStart:
        if (m_code.curStepChanged.handles(InnoStep::PreInstall))
            out << m_code.curStepChanged.call(InnoStep::PreInstall);
        if (m_code.curStepChanged.handles(InnoStep::Install))
            out << m_code.curStepChanged.call(InnoStep::Install);
        // The wizard's choices are known now: values that depend on them are taken again.
        out << m_code.values;
        break;
    case CodePoint::InstallEnd:
        // The uninstaller removes what went where the values said when installing.
        if (m_setup.uninstallable) {
            // Each value is stored under "Code " plus the variable from its sixth character on;
            // "$pas_x" would give "Code x". UnOnInit reads the values back under the same names.
            for (const QString &var : m_code.valueVars)
                out << QStringLiteral("WriteRegStr ${UNINSTALL_ROOT} \"${UNINSTALL_KEY}\" \"Code %1\" \"%2\"")
                           .arg(var.mid(5), var);
        }
        if (m_code.curStepChanged.handles(InnoStep::PostInstall))
            out << m_code.curStepChanged.call(InnoStep::PostInstall);
        break;
    case CodePoint::UnOnInit:
        for (const QString &var : m_code.valueVars)
            out << QStringLiteral("ReadRegStr %1 ${UNINSTALL_ROOT} \"${UNINSTALL_KEY}\" \"Code %2\"").arg(var, var.mid(5));
        // The values are restored before the uninstall initializer runs, so it sees what was
        // installed.
        out << m_code.initializeUninstall.call(-1, 0);
        if (m_code.curUninstallStepChanged.handles(0))
            out << m_code.curUninstallStepChanged.call(0);
        break;
    case CodePoint::UninstallStart:
        if (m_code.curUninstallStepChanged.handles(1))
            out << m_code.curUninstallStepChanged.call(1);
        break;
    case CodePoint::UninstallEnd:
        if (m_code.curUninstallStepChanged.handles(2))
            out << m_code.curUninstallStepChanged.call(2);
        break;
    }
    return out;
}

// Looks through out from index from for Modern UI page macros and builds leave and pre functions
// for them. The defines are then inserted above each page.
void ScriptBuilder::attachPageFunctions(QStringList &out, qsizetype from)
{
    const CodeEvent &next = m_code.nextButtonClick;
    const CodeEvent &skip = m_code.shouldSkipPage;
    QList<QPair<qsizetype, QStringList>> inserts;
    if (m_code.initializeWizard.converted()) {
        // Inserted at from, which comes before any page macro.
        inserts.append({from, {QStringLiteral("!define MUI_CUSTOMFUNCTION_GUIINIT PasGuiInit")}});
        m_codePageFunctions << QStringLiteral("Function PasGuiInit") << indentLines(m_code.initializeWizard.call())
                            << QStringLiteral("FunctionEnd") << QString();
    }
    if (next.converted() || skip.converted()) {
        // Each Modern UI page as the wizard pages it stands for.
        struct Page {
            qsizetype line;
            QList<int> ids;
        };
        QList<Page> pages;
        bool afterInstall = false;
        for (qsizetype i = from; i < out.size(); ++i) {
            const QString l = out[i].trimmed();
            if (!l.startsWith(QLatin1String("!insertmacro MUI_PAGE_")))
                continue;
            // 22 is the length of "!insertmacro MUI_PAGE_", so kind is the first word after that
            // prefix, such as "LICENSE".
            const QString kind = l.mid(22).section(QLatin1Char(' '), 0, 0);
            QList<int> ids;
            if (kind == QLatin1String("WELCOME")) {
                ids = {InnoPage::Welcome};
            } else if (kind == QLatin1String("LICENSE")) {
                // A license macro preceded by a button define is an info page: InfoAfter once
                // INSTFILES has been passed, InfoBefore otherwise.
                const bool info = i > 0 && out[i - 1].startsWith(QLatin1String("!define MUI_LICENSEPAGE_BUTTON"));
                ids = {info ? (afterInstall ? InnoPage::InfoAfter : InnoPage::InfoBefore) : InnoPage::License};
            } else if (kind == QLatin1String("COMPONENTS")) {
                if (!m_components.isEmpty())
                    ids << InnoPage::SelectComponents;
                if (!m_tasks.isEmpty())
                    ids << InnoPage::SelectTasks;
            } else if (kind == QLatin1String("DIRECTORY")) {
                ids = {InnoPage::SelectDir};
            } else if (kind == QLatin1String("STARTMENU")) {
                ids = {InnoPage::SelectProgramGroup};
            } else if (kind == QLatin1String("INSTFILES")) {
                // INSTFILES gets no page entry of its own; it only marks later pages as after the
                // installation.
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
        // n follows the position in pages, so PasPageLeave3 and PasPagePre3 belong to the same
        // page even when earlier pages got no function.
        int n = 0;
        for (const Page &p : pages) {
            ++n;
            QStringList defines;
            QStringList leave;
            for (int id : p.ids) {
                if (next.handles(id))
                    leave << next.call(id, 0);
            }
            if (!leave.isEmpty()) {
                const QString fn = QStringLiteral("PasPageLeave%1").arg(n);
                defines << QStringLiteral("!define MUI_PAGE_CUSTOMFUNCTION_LEAVE %1").arg(fn);
                m_codePageFunctions << QStringLiteral("Function %1").arg(fn) << indentLines(leave)
                                    << QStringLiteral("FunctionEnd") << QString();
            }
            // A page stands for several wizard pages: it is skipped when each of them is.
            QList<int> shown = p.ids;
            shown.removeAll(InnoPage::Ready);
            // A page with no wizard ids, such as COMPONENTS without components or tasks, or an
            // unknown kind, is never skipped.
            const bool skippable = !shown.isEmpty() && std::all_of(shown.cbegin(), shown.cend(), [&](int id) {
                return skip.handles(id);
            });
            if (skippable) {
                QStringList pre;
                QStringList tail;
                QString pad;
                // Nests one If per id, so Abort runs only when every handler returns 1; for two
                // ids there are two Ifs and two EndIfs. Each test reads the first handler's result
                // variable.
                for (int id : shown) {
                    for (const QString &l : skip.call(id))
                        pre << pad + l;
                    pre << pad + QStringLiteral("${If} %1 = 1").arg(skip.handlers.first().result);
                    tail.prepend(pad + QStringLiteral("${EndIf}"));
                    pad += QStringLiteral("  ");
                }
                pre << pad + QStringLiteral("Abort") << tail;
                const QString fn = QStringLiteral("PasPagePre%1").arg(n);
                defines << QStringLiteral("!define MUI_PAGE_CUSTOMFUNCTION_PRE %1").arg(fn);
                m_codePageFunctions << QStringLiteral("Function %1").arg(fn) << indentLines(pre)
                                    << QStringLiteral("FunctionEnd") << QString();
            }
            if (!defines.isEmpty())
                inserts.append({p.line, defines});
        }
    }
    // Works from the last insert back to the first, so the indices of the earlier inserts stay
    // valid. Each group is also inserted in reverse, so its lines keep their order.
    for (qsizetype i = inserts.size() - 1; i >= 0; --i) {
        for (qsizetype j = inserts[i].second.size() - 1; j >= 0; --j)
            out.insert(inserts[i].first, inserts[i].second[j]);
    }
}

void ScriptBuilder::writeCodeFunctions(QStringList &out)
{
    // The translator's functions come first, then the page functions built by attachPageFunctions,
    // which must therefore have run before this.
    out << m_code.text << QString() << m_codePageFunctions;
    if (m_code.curStepChanged.handles(InnoStep::Done))
        out << QStringLiteral("Function .onInstSuccess") << indentLines(m_code.curStepChanged.call(InnoStep::Done))
            << QStringLiteral("FunctionEnd") << QString();
    // un.onUninstSuccess is written only for an uninstallable setup, because uninstall step 3 has
    // no other place to run.
    if (m_setup.uninstallable && m_code.curUninstallStepChanged.handles(3))
        out << QStringLiteral("Function un.onUninstSuccess") << indentLines(m_code.curUninstallStepChanged.call(3))
            << QStringLiteral("FunctionEnd") << QString();
}
