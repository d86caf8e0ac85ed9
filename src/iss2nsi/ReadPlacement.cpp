// Where an entry goes and when it runs: its conditions, its place among the sections, the
// uninstaller's guard, the shell-folder context.
#include "iss2nsi/InstallerReader.h"

#include <QDir>
#include <QRegularExpression>

#include <algorithm>
#include <functional>

namespace {
// Parameters every entry section accepts besides its own (conditions are handled by place()).
const QStringList commonParams = {QStringLiteral("components"),    QStringLiteral("tasks"),
                                  QStringLiteral("languages"),     QStringLiteral("check"),
                                  QStringLiteral("beforeinstall"), QStringLiteral("afterinstall"),
                                  QStringLiteral("minversion"),    QStringLiteral("onlybelowversion")};

// Check: functions of Inno Setup's own that the installer can test without Pascal script.
const QStringList builtinChecks = {QStringLiteral("iswin64"),
                                   QStringLiteral("isx64"),
                                   QStringLiteral("isx64os"),
                                   QStringLiteral("isx64compatible"),
                                   QStringLiteral("isarm64"),
                                   QStringLiteral("isx86"),
                                   QStringLiteral("isx86os"),
                                   QStringLiteral("isia64"),
                                   QStringLiteral("is64bitinstallmode"),
                                   QStringLiteral("isadmininstallmode"),
                                   QStringLiteral("isadminloggedon"),
                                   QStringLiteral("isadmin"),
                                   QStringLiteral("wizardnoicons")};

// The leaves of a condition retagged: "task:x" as t:x, "comp:x" as c:x, known functions as f:name.
bool tagCheck(Condition *c)
{
    if (c->kind == Condition::Kind::Name) {
        if (c->name.startsWith(QLatin1String("task:")))
            c->name = QStringLiteral("t:") + c->name.mid(5);
        else if (c->name.startsWith(QLatin1String("comp:")))
            c->name = QStringLiteral("c:") + c->name.mid(5);
        else if (builtinChecks.contains(c->name.toLower()))
            c->name = QStringLiteral("f:") + c->name.toLower();
        else
            return false;
        return true;
    }
    for (Condition &item : c->items) {
        if (!tagCheck(&item))
            return false;
    }
    return true;
}

// The WinVer.nsh test for "at least this Windows", from Inno Setup's "6.1", "6.1sp1", "10.0.22000"
// or the old "4.1,6.1" (the part after the comma is Windows NT's); empty when it has none.
QString windowsAtLeast(const QString &version)
{
    // The version is normalised before parsing. "4.1,6.1" keeps the NT part "6.1", and "6.1sp1"
    // drops everything from "sp" on, so both end up as major 6, minor 1.
    QString v = version.trimmed().toLower();
    if (v.contains(QLatin1Char(',')))
        v = v.section(QLatin1Char(','), 1).trimmed();
    const qsizetype sp = v.indexOf(QLatin1String("sp"));
    if (sp >= 0)
        v = v.left(sp);
    const QStringList parts = v.split(QLatin1Char('.'));
    bool okMajor = false, okMinor = true;
    const int major = parts.value(0).toInt(&okMajor);
    // okMinor starts true, so a missing minor part counts as 0: "10" reads as 10.0, while "6.x"
    // fails and gives an empty result.
    const int minor = parts.size() > 1 ? parts[1].toInt(&okMinor) : 0;
    if (!okMajor || !okMinor || major == 0)
        return {};
    bool okBuild = false;
    const int build = parts.value(2).toInt(&okBuild);
    // A build number is used only from Windows 10 on. "10.0.22000" gives "${AtLeastBuild} 22000",
    // while "10.0" with no build falls through to the table as 1000 and gives "${AtLeastWin10}".
    if (major >= 10 && okBuild && build > 0)
        return QStringLiteral("${AtLeastBuild} %1").arg(build);
    static const QHash<int, QString> names = {{500, QStringLiteral("2000")}, {501, QStringLiteral("XP")},
                                              {502, QStringLiteral("2003")}, {600, QStringLiteral("Vista")},
                                              {601, QStringLiteral("7")},    {602, QStringLiteral("8")},
                                              {603, QStringLiteral("8.1")},  {1000, QStringLiteral("10")}};
    // The table key is major*100+minor, so 6.1 looks up 601 and gives "${AtLeastWin7}".
    const QString name = names.value(major * 100 + minor);
    if (name.isEmpty())
        return major < 5 ? QStringLiteral("1 = 1") : QString();
    return QStringLiteral("${AtLeastWin%1}").arg(name);
}

// How many folders deep a path is below its first part ($INSTDIR\a\b is 2).
int depthOf(const QString &dir)
{
    // Only backslashes are counted, so a path without any ("$INSTDIR" or "C:") has depth 0.
    return int(dir.count(QLatin1Char('\\')));
}
} // namespace

QString InstallerReader::windowsAtLeastTest(const QString &innoVersion)
{
    // The file-local parser is exposed to other members unchanged.
    return windowsAtLeast(innoVersion);
}

bool InstallerReader::builtinCheck(const QString &text, Condition *out)
{
    // IsTaskSelected('a') and IsComponentSelected('b') become names of their own; an empty
    // argument list is dropped, so the rest reads as a Components: condition does.
    static const QRegularExpression selected(
        QStringLiteral("\\b(IsTaskSelected|IsComponentSelected)\\s*\\(\\s*'([^'()\\s]+)'\\s*\\)"),
        QRegularExpression::CaseInsensitiveOption);
    // noArgs strips empty parentheses only; it runs after the first rewrite, whose calls carry an
    // argument and so would not match it.
    static const QRegularExpression noArgs(QStringLiteral("\\b([A-Za-z_][A-Za-z0-9_]*)\\s*\\(\\s*\\)"));
    QString rewritten = text;
    QRegularExpressionMatch m;
    qsizetype from = 0;
    // Each match is replaced in place. For example, "IsTaskSelected('desk') and not IsWin64()"
    // becomes " task:desk  and not IsWin64". The padding spaces keep the new name a separate token
    // for parseCondition.
    while ((m = selected.match(rewritten, from)).hasMatch()) {
        const QString name = (m.captured(1).compare(QLatin1String("IsTaskSelected"), Qt::CaseInsensitive) == 0
                                  ? QStringLiteral(" task:")
                                  : QStringLiteral(" comp:"))
                             + m.captured(2) + QLatin1Char(' ');
        rewritten.replace(m.capturedStart(), m.capturedLength(), name);
        // The search resumes after the inserted text, so the replacement itself is never scanned
        // again.
        from = m.capturedStart() + name.size();
    }
    rewritten.replace(noArgs, QStringLiteral("\\1"));
    Condition c;
    QString error;
    // tagCheck then turns task:desk into t:desk and IsWin64 into f:iswin64. If any leaf is
    // unknown, *out is left untouched and false is returned, so the caller can still try
    // codeCheck.
    if (!parseCondition(rewritten, &c, &error) || !tagCheck(&c))
        return false;
    *out = c;
    return true;
}

bool InstallerReader::checkParams(const IssEntry &e, const QStringList &known, const char *section)
{
    // Only entries of these sections have Check:, MinVersion and OnlyBelowVersion accepted without
    // a report, since place() turns those into conditions for them.
    static const QStringList placed = {
        QStringLiteral("Files"),        QStringLiteral("Dirs"),          QStringLiteral("Icons"),
        QStringLiteral("INI"),          QStringLiteral("Registry"),      QStringLiteral("Run"),
        QStringLiteral("UninstallRun"), QStringLiteral("InstallDelete"), QStringLiteral("UninstallDelete")};
    for (const IssEntry::Param &p : e.params) {
        if (known.contains(p.name))
            continue;
        Condition builtin;
        // builtinCheck is tried before codeCheck. Either one succeeding means the check becomes
        // part of the entry's condition and needs no report.
        if (p.name == QLatin1String("check") && placed.contains(QLatin1String(section))
            && (builtinCheck(m_mapper.literal(p.value), &builtin) || codeCheck(m_mapper.literal(p.value), &builtin)))
            continue;
        // A check that offeredWhen accepts for this section is not reported either, in any
        // section.
        if (p.name == QLatin1String("check") && offeredWhen(m_mapper.literal(p.value), section))
            continue;
        // A version is accepted only when windowsAtLeast can parse it; place() uses the same test
        // to decide whether it adds a w: leaf.
        if ((p.name == QLatin1String("minversion") || p.name == QLatin1String("onlybelowversion"))
            && placed.contains(QLatin1String(section)) && !windowsAtLeast(m_mapper.literal(p.value)).isEmpty())
            continue;
        // From here on, each parameter that was not accepted gets one report explaining what the
        // converted installer will do without it.
        if (p.name == QLatin1String("check")) {
            m_report.partial(e.at, QStringLiteral("[%1] Check: %2 is Pascal script; the entry is always carried out")
                                       .arg(QLatin1String(section), p.value));
        } else if (p.name == QLatin1String("beforeinstall") || p.name == QLatin1String("afterinstall")) {
            m_report.partial(e.at, QStringLiteral("[%1] %2: %3 is Pascal script and is not called")
                                       .arg(QLatin1String(section),
                                            p.name == QLatin1String("beforeinstall") ? QStringLiteral("BeforeInstall")
                                                                                     : QStringLiteral("AfterInstall"),
                                            p.value));
        } else if (p.name == QLatin1String("minversion") || p.name == QLatin1String("onlybelowversion")) {
            m_report.partial(e.at, QStringLiteral("[%1] %2: %3: the Windows version is not checked")
                                       .arg(QLatin1String(section),
                                            p.name == QLatin1String("minversion") ? QStringLiteral("MinVersion")
                                                                                  : QStringLiteral("OnlyBelowVersion"),
                                            p.value));
        } else if (!commonParams.contains(p.name)) {
            // Remaining common parameters, such as Components or Tasks, are passed silently. Only
            // names outside both lists are reported as unknown.
            m_report.notConverted(e.at,
                                  QStringLiteral("[%1] the unknown parameter %2").arg(QLatin1String(section), p.name));
        }
    }
    // The result is always true: problems go to the report and never cause the entry to be dropped
    // here.
    return true;
}

QStringList InstallerReader::flags(const IssEntry &e)
{
    // Flags are matched lowercase, and runs of spaces are skipped, so "IgnoreVersion
    // RestartReplace" gives ["ignoreversion", "restartreplace"].
    return m_mapper.literal(e.value(QLatin1StringView("flags"))).toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

void InstallerReader::reportFlag(const IssEntry &e, const QString &flag, const char *section, const QString &why)
{
    // An empty reason means the flag was not recognised at all. A given reason means it was
    // understood but only partly carried out.
    if (why.isEmpty())
        m_report.notConverted(e.at, QStringLiteral("[%1] the unknown flag %2").arg(QLatin1String(section), flag));
    else
        m_report.partial(e.at, QStringLiteral("[%1] flag %2: %3").arg(QLatin1String(section), flag, why));
}

InstallerReader::Placement InstallerReader::place(const IssEntry &e, bool intoSections, bool post)
{
    Placement p;
    QList<Condition> parts;
    // Reads one condition parameter. An empty value adds nothing, and a parse error is reported
    // and drops only that parameter, not the entry.
    const auto add = [&](const char *param, const char *prefix, const char *shown) {
        const QString text = m_mapper.literal(e.value(QLatin1StringView(param))).trimmed();
        if (text.isEmpty())
            return;
        Condition c;
        QString error;
        if (!parseCondition(text, &c, &error)) {
            m_report.notConverted(e.at, QStringLiteral("%1: %2: %3; the entry does not depend on it")
                                            .arg(QLatin1String(shown), ConversionReport::excerpt(text), error));
            return;
        }
        // Each parameter's condition is passed through tagged with its own prefix, keeping a
        // component, a task and a language of the same name apart.
        parts.append(tagged(c, QLatin1String(prefix)));
    };
    add("components", "c:", "Components");
    add("tasks", "t:", "Tasks");
    add("languages", "l:", "Languages");
    // MinVersion adds the leaf w:<version> and OnlyBelowVersion adds its negation. For example,
    // OnlyBelowVersion 6.1 gives not w:6.1. Unparsable versions add nothing here and are reported
    // by checkParams.
    for (const char *param : {"minversion", "onlybelowversion"}) {
        const QString version = m_mapper.literal(e.value(QLatin1StringView(param))).trimmed();
        if (windowsAtLeast(version).isEmpty())
            continue;
        const Condition atLeast = Condition::leaf(QStringLiteral("w:") + version);
        parts.append(qstrcmp(param, "minversion") == 0 ? atLeast : Condition{Condition::Kind::Not, {}, {atLeast}});
    }
    Condition check;
    const QString checkText = m_mapper.literal(e.value(QLatin1StringView("check"))).trimmed();
    // A Check: that neither reader understands adds no part, so it does not restrict the entry.
    if (builtinCheck(checkText, &check) || codeCheck(checkText, &check))
        parts.append(check);
    if (parts.isEmpty()) {
        // With no condition, the entry goes straight into the main or post-install code, depending
        // on post.
        p.code = post ? &m_model.install.post : &m_model.install.main;
        return p;
    }
    p.condition = Condition::all(parts);
    p.hasCondition = true;
    // When the whole condition is one plain name, such as Components: main alone, the entry can go
    // directly into that section's own code, and no runtime test is needed. Languages have no
    // section, so they are excluded.
    if (intoSections && p.condition.kind == Condition::Kind::Name
        && !p.condition.name.startsWith(QLatin1String("l:"))) {
        if (SectionNode *node = findNode(p.condition.name)) {
            p.code = &node->code;
            return p;
        }
    }
    // Entries with a condition wait until every component's and task's section has run.
    p.code = &m_model.install.post;
    // leafTest reports unknown names against this position, so it must be set before openCondition
    // evaluates the leaves.
    m_conditionAt = e.at;
    // openCondition fills p.open with the ${If} lines. On failure, the entry stays unconditional,
    // but still in the post-install code.
    if (openCondition(p.condition, installLeaves(), &p.open)) {
        p.conditional = true;
    } else {
        m_report.partial(e.at, QStringLiteral("the condition is nested too deeply; the entry is always carried out"));
    }
    return p;
}

void InstallerReader::setOutPath(NsisCode &lines, const Placement &p, const QString &dir)
{
    // Consecutive files to one folder need one SetOutPath; a conditional block may not run,
    // so what it sets is forgotten.
    if (!p.conditional && m_outPath.value(p.code) == dir)
        return;
    lines.append(NsisLine("SetOutPath").text(dir));
    // After a conditional SetOutPath, the folder in force is unknown, so the cache entry is
    // dropped and the next unconditional entry writes SetOutPath again.
    if (p.conditional)
        m_outPath.remove(p.code);
    else
        m_outPath.insert(p.code, dir);
}

void InstallerReader::emitInstall(const Placement &p, const NsisCode &lines)
{
    // Unconditional lines go in as they are. Conditional ones are wrapped between p.open and
    // ${EndIf}, indented one level.
    if (!p.conditional) {
        p.code->append(lines);
        return;
    }
    p.code->append(p.open);
    p.code->append(indented(lines));
    p.code->append(NsisLine("${EndIf}"));
}

void InstallerReader::emitUninstall(const Placement &p, const NsisCode &lines, bool guarded)
{
    // Nothing is appended for an empty body, so no empty guard block appears.
    if (lines.isEmpty())
        return;
    m_model.uninstall.undo.append(guarded ? uninstallGuarded(p, lines) : lines);
}

NsisCode InstallerReader::uninstallGuarded(const Placement &p, const NsisCode &lines)
{
    NsisCode block;
    // The lines stay unguarded when the entry had no condition, when the setup creates no
    // uninstaller, or when openCondition cannot build the test.
    if (!p.hasCondition || !m_model.setup.uninstallable || !openCondition(p.condition, uninstallLeaves(), &block))
        return lines;
    // Every non-language name the guard tests is added to m_remembered. Languages are not added;
    // uninstallLeaves evaluates them through leafEvaluate, like any name other than c:, t: or p:.
    for (const QString &name : p.condition.names()) {
        if (!name.startsWith(QLatin1String("l:")))
            m_remembered.insert(name);
    }
    block.append(indented(lines));
    block.append(NsisLine("${EndIf}"));
    return block;
}

LeafTest InstallerReader::installLeaves()
{
    // The first callback supplies an inline ${If} test and the second fills a register instead;
    // leafEvaluate falls back on the register form when the inline test is empty.
    return {[this](const QString &name) { return leafArgs(name); },
            [this](const QString &name, const QString &reg) { return leafEvaluate(name, reg); }};
}

LeafTest InstallerReader::uninstallLeaves()
{
    // The empty argument list given for every name makes each leaf go through the evaluating
    // callback instead of an inline test.
    return {[](const QString &) { return QList<NsisArg>(); },
            [this](const QString &name, const QString &reg) {
                // [Code]'s checks too are read as the installer answered them.
                if (name.startsWith(QLatin1String("c:")) || name.startsWith(QLatin1String("t:"))
                    || name.startsWith(QLatin1String("p:"))) {
                    // The installer's answer is read from the uninstall key under
                    // selectionValue(name). Only bit 0 is kept, so a stored 3 gives 1 and a
                    // missing value leaves the register as ReadRegDWORD sets it.
                    return NsisCode{NsisLine("ReadRegDWORD")
                                        .word(reg)
                                        .word("${UNINSTALL_ROOT}")
                                        .text(QStringLiteral("${UNINSTALL_KEY}"))
                                        .text(selectionValue(name)),
                                    NsisLine("IntOp").word(reg).word(reg).word("&").word("1")};
                }
                // Languages, Windows versions and architectures are tested live on the
                // uninstalling system, as the installer tested them.
                return leafEvaluate(name, reg);
            }};
}

QString InstallerReader::leafTest(const QString &name)
{
    // Every leaf name starts with a two-character prefix such as "c:", and bare is what follows
    // it.
    const QString kind = name.left(2);
    const QString bare = name.mid(2);
    if (kind == QLatin1String("p:"))
        return {}; // evaluated by codeCheckEvaluate
    if (kind == QLatin1String("c:") || kind == QLatin1String("t:")) {
        const SectionNode *node = findNode(name);
        // An unknown component or task is reported once per name, through m_reportedLeaves, and
        // becomes "0 = 1", a test that is never true.
        if (!node) {
            if (!m_reportedLeaves.contains(name)) {
                m_reportedLeaves.insert(name);
                m_report.notConverted(
                    m_conditionAt,
                    QStringLiteral("the %1 \"%2\" named in a condition does not exist; taken as "
                                   "not selected")
                        .arg(kind == QLatin1String("c:") ? QStringLiteral("component") : QStringLiteral("task"), bare));
            }
            return QStringLiteral("0 = 1");
        }
        // A parent counts as chosen when any of its children is: its flags need a look of their own.
        return node->children.isEmpty() ? QStringLiteral("${SectionIsSelected} ${%1}").arg(node->id) : QString();
    }
    if (kind == QLatin1String("l:")) {
        for (const LanguageInfo &l : m_model.languages) {
            // The language is matched without regard to case against the [Languages] names, and is
            // tested through its language id.
            if (l.issName.compare(bare, Qt::CaseInsensitive) == 0)
                return QStringLiteral("$LANGUAGE = %1").arg(l.langId());
        }
        if (!m_reportedLeaves.contains(name)) {
            m_reportedLeaves.insert(name);
            m_report.notConverted(
                m_conditionAt,
                QStringLiteral("the language \"%1\" named in Languages: is not in [Languages]").arg(bare));
        }
        return QStringLiteral("0 = 1");
    }
    if (kind == QLatin1String("w:")) {
        // needs flags record which helpers the generated script must include for the tests just
        // returned.
        m_model.needs.winVer = true;
        return windowsAtLeast(bare);
    }
    if (kind == QLatin1String("f:")) {
        if (bare == QLatin1String("is64bitinstallmode"))
            return m_model.setup.has64BitMode ? QStringLiteral("$Is64BitMode = 1") : QStringLiteral("0 = 1");
        if (bare == QLatin1String("isadmininstallmode"))
            return m_model.setup.admin ? QStringLiteral("1 = 1") : QStringLiteral("0 = 1");
        if (bare == QLatin1String("isadminloggedon") || bare == QLatin1String("isadmin")) {
            m_model.needs.adminTest = true;
            return QStringLiteral("$IsAdminLoggedOn == \"Admin\"");
        }
        if (bare == QLatin1String("wizardnoicons")) {
            // The start menu page marks "do not create shortcuts" with a '>' before the folder.
            m_model.needs.noIconsTest = true;
            return QStringLiteral("$NoIcons = 1");
        }
    }
    // Architectures of ArchitecturesAllowed and ArchitecturesInstallIn64BitMode; IsWin64 and
    // the like of Check:.
    QString arch = bare.toLower();
    if (kind == QLatin1String("f:")) {
        static const QHash<QString, QString> functions = {
            {QStringLiteral("iswin64"), QStringLiteral("x64compatible")},
            {QStringLiteral("isx64"), QStringLiteral("x64")},
            {QStringLiteral("isx64os"), QStringLiteral("x64")},
            {QStringLiteral("isx64compatible"), QStringLiteral("x64compatible")},
            {QStringLiteral("isarm64"), QStringLiteral("arm64")},
            {QStringLiteral("isx86"), QStringLiteral("x86")},
            {QStringLiteral("isx86os"), QStringLiteral("x86")},
            {QStringLiteral("isia64"), QStringLiteral("ia64")}};
        // Functions map to architecture names, such as iswin64 to x64compatible and then to
        // "${RunningX64}". A name not in the table is kept as it is.
        arch = functions.value(arch, arch);
    }
    // This is set for every leaf that reaches here, including x86compatible and unknown names.
    m_model.needs.x64 = true;
    if (arch == QLatin1String("x64") || arch == QLatin1String("x64os"))
        return QStringLiteral("${IsNativeAMD64}");
    if (arch == QLatin1String("x64compatible") || arch == QLatin1String("win64"))
        return QStringLiteral("${RunningX64}");
    if (arch == QLatin1String("arm64"))
        return QStringLiteral("${IsNativeARM64}");
    if (arch == QLatin1String("x86") || arch == QLatin1String("x86os"))
        return QStringLiteral("${IsNativeIA32}");
    // x86compatible is always true, as the installer always runs x86 code.
    if (arch == QLatin1String("x86compatible"))
        return QStringLiteral("1 = 1");
    if (!m_reportedLeaves.contains(name)) {
        m_reportedLeaves.insert(name);
        m_report.notConverted(
            m_conditionAt, QStringLiteral("the architecture \"%1\" is not known to NSIS; taken as absent").arg(bare));
    }
    return QStringLiteral("0 = 1");
}

QList<NsisArg> InstallerReader::leafArgs(const QString &name)
{
    // The test is made of the converter's own tokens; a quoted one ("Admin") is a string.
    QList<NsisArg> args;
    // Tokens are split at spaces. In "$IsAdminLoggedOn == "Admin"", $IsAdminLoggedOn and == become
    // words and Admin becomes a quoted string.
    for (const QString &t : leafTest(name).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (t.size() >= 2 && t.startsWith(QLatin1Char('"')) && t.endsWith(QLatin1Char('"')))
            args.append({NsisArg::Kind::Text, t.mid(1, t.size() - 2)});
        else
            args.append({NsisArg::Kind::Word, t});
    }
    return args;
}

NsisCode InstallerReader::leafEvaluate(const QString &name, const QString &reg)
{
    // p: names from [Code] checks are evaluated by codeCheckEvaluate, never by an inline test.
    if (name.startsWith(QLatin1String("p:")))
        return codeCheckEvaluate(name, reg);
    const QList<NsisArg> test = leafArgs(name);
    // An empty test comes from a parent component or task. Its flags are masked with 33 (selected
    // or partly selected), and the two logical nots turn that into 0 or 1. For example, flags 33
    // give 33, then 0, then 1; flags 0 give 0, then 1, then 0.
    if (test.isEmpty()) {
        const SectionNode *node = findNode(name);
        return {NsisLine("SectionGetFlags").word(QStringLiteral("${%1}").arg(node->id)).word(reg),
                NsisLine("IntOp").word(reg).word(reg).word("&").word("33"), // selected or partly selected
                NsisLine("IntOp").word(reg).word(reg).word("!"), NsisLine("IntOp").word(reg).word(reg).word("!")};
    }
    // Otherwise the register is cleared, then set to 1 inside ${If} <test>, so it holds 1 exactly
    // when the test passes.
    NsisCode out{NsisLine("StrCpy").word(reg).word("0"), NsisLine("${If}").add(test)};
    out += indented({NsisLine("StrCpy").word(reg).word("1")});
    out += NsisLine("${EndIf}");
    return out;
}

void InstallerReader::noteDir(const QString &dir)
{
    // Folders the installer may have created are removed when empty, deepest first; the
    // roots ($INSTDIR, $SYSDIR, ...) are left alone.
    QString d = dir;
    // Trailing backslashes are removed first, so "$INSTDIR\bin\" and "$INSTDIR\bin" give the same
    // key.
    while (d.endsWith(QLatin1Char('\\')))
        d.chop(1);
    // The loop walks up one folder at a time. "$INSTDIR\bin\plugins" adds itself and
    // "$INSTDIR\bin", then stops at $INSTDIR. "C:\Tools\x" adds "C:\Tools\x" and "C:\Tools", then
    // stops at "C:", which has depth 0.
    while (depthOf(d) >= 1 && !d.endsWith(QLatin1Char(':'))) {
        if (d.compare(m_model.setup.uninstallDir, Qt::CaseInsensitive) == 0
            || d.compare(QLatin1String("$INSTDIR")) == 0)
            break;
        const QString key = d.toLower();
        // Keys are lowercase, so a folder named again in another case is listed once. The first
        // mention of each folder decides its place in the list.
        if (!m_uninstallDirSet.contains(key)) {
            m_uninstallDirSet.insert(key);
            m_model.uninstall.dirs.append(d);
        }
        d = d.left(d.lastIndexOf(QLatin1Char('\\')));
    }
}

bool InstallerReader::knownPath(const QString &mapped, const IssEntry &e, const char *section)
{
    // A path that maps to nothing, or still begins with a backslash, has no root the converter can
    // name, so the entry is reported and left out.
    if (!mapped.isEmpty() && !mapped.startsWith(QLatin1Char('\\')))
        return true;
    m_report.notConverted(e.at,
                          QStringLiteral("[%1] the entry's path is not known when converting; the entry is left out")
                              .arg(QLatin1String(section)));
    return false;
}

void InstallerReader::withScope(ShellScope scope, const SourceRef &at, NsisCode *lines, const NsisCode &body)
{
    // For Both, only the report is written: scope then matches neither Common nor User below, so
    // the body runs under whatever context is in force.
    if (scope == ShellScope::Both)
        m_report.partial(at, QStringLiteral("the entry names a folder of the current user and one of all users; "
                                            "both are the current user's"));
    // The multi-user steps switch the context for this entry only, then restore the one chosen
    // from $MultiUser.InstallMode.
    if (m_model.setup.multiUser) {
        // The context is the one the user picked; a folder of the other kind is reached by
        // switching for this entry only.
        if (scope == ShellScope::Common)
            lines->append(NsisLine("SetShellVarContext").word("all"));
        else if (scope == ShellScope::User)
            lines->append(NsisLine("SetShellVarContext").word("current"));
        lines->append(body);
        // After a Common body the context is first set back to current, and then back to all if
        // the user chose AllUsers. After a User body only the second step applies.
        if (scope == ShellScope::Common)
            lines->append(NsisLine("SetShellVarContext").word("current"));
        if (scope == ShellScope::Common || scope == ShellScope::User)
            lines->append(NsisLine("${IfThen}")
                              .word("$MultiUser.InstallMode")
                              .word("==")
                              .text(QStringLiteral("AllUsers"))
                              .word("${|}")
                              .word("SetShellVarContext")
                              .word("all")
                              .word("${|}"));
        return;
    }
    // Without multi-user support, current is the context in force, so only all-users folders need
    // a switch, which is undone after the body.
    if (scope == ShellScope::Common)
        lines->append(NsisLine("SetShellVarContext").word("all"));
    lines->append(body);
    if (scope == ShellScope::Common)
        lines->append(NsisLine("SetShellVarContext").word("current"));
}
