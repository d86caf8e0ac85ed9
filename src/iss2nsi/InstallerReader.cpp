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
    QString v = version.trimmed().toLower();
    if (v.contains(QLatin1Char(',')))
        v = v.section(QLatin1Char(','), 1).trimmed();
    const qsizetype sp = v.indexOf(QLatin1String("sp"));
    if (sp >= 0)
        v = v.left(sp);
    const QStringList parts = v.split(QLatin1Char('.'));
    bool okMajor = false, okMinor = true;
    const int major = parts.value(0).toInt(&okMajor);
    const int minor = parts.size() > 1 ? parts[1].toInt(&okMinor) : 0;
    if (!okMajor || !okMinor || major == 0)
        return {};
    bool okBuild = false;
    const int build = parts.value(2).toInt(&okBuild);
    if (major >= 10 && okBuild && build > 0)
        return QStringLiteral("${AtLeastBuild} %1").arg(build);
    static const QHash<int, QString> names = {{500, QStringLiteral("2000")}, {501, QStringLiteral("XP")},
                                              {502, QStringLiteral("2003")}, {600, QStringLiteral("Vista")},
                                              {601, QStringLiteral("7")},    {602, QStringLiteral("8")},
                                              {603, QStringLiteral("8.1")},  {1000, QStringLiteral("10")}};
    const QString name = names.value(major * 100 + minor);
    if (name.isEmpty())
        return major < 5 ? QStringLiteral("1 = 1") : QString();
    return QStringLiteral("${AtLeastWin%1}").arg(name);
}

// How many folders deep a path is below its first part ($INSTDIR\a\b is 2).
int depthOf(const QString &dir)
{
    return int(dir.count(QLatin1Char('\\')));
}
} // namespace

QString InstallerReader::windowsAtLeastTest(const QString &innoVersion)
{
    return windowsAtLeast(innoVersion);
}

QString InstallerReader::selectionValue(const QString &name)
{
    if (name.startsWith(QLatin1String("p:")))
        return QStringLiteral("Check ") + name.mid(2);
    return (name.startsWith(QLatin1String("c:")) ? QStringLiteral("Component ") : QStringLiteral("Task "))
           + nsisEscape(name.mid(2).toLower());
}

InstallerReader::InstallerReader(ConversionReport &report, const PreprocessedIss &pre, const IssScript &script,
                                 const QString &baseDir, const QString &sourcePrefix, InstallerModel &model)
    : m_report(report)
    , m_pre(pre)
    , m_script(script)
    , m_baseDir(baseDir)
    , m_sourcePrefix(sourcePrefix)
    , m_model(model)
    , m_mapper(report, pre.defines)
{}

void InstallerReader::read()
{
    // The main section starts by setting the installation folder.
    m_outPath.insert(&m_model.install.main, QStringLiteral("$INSTDIR"));
    readCode();
    readSetup();
    readLanguages();
    readMessages();
    readTypes();
    readComponents();
    readTasks();
    // Inno Setup installs in this order whatever the order of the sections in the script.
    convertDeletes("installdelete", false);
    convertDirs();
    convertFiles();
    convertIcons();
    convertIni();
    convertRegistry();
    convertRun();
    convertDeletes("uninstalldelete", true);
    convertUninstallRun();
    finishSetup();
    m_outputFolder = resolveOutputFolder();

    for (const IssSection &s : m_script.sections) {
        if (!isInnoSection(s.key))
            m_report.notConverted(s.at,
                                  QStringLiteral("the unknown section [%1] (%2 %3)")
                                      .arg(s.name)
                                      .arg(s.lines.size())
                                      .arg(s.lines.size() == 1 ? QStringLiteral("line") : QStringLiteral("lines")));
        else if (s.key == QLatin1String("langoptions"))
            m_report.notConverted(s.at,
                                  QStringLiteral("[LangOptions]: the fonts and sizes of the wizard are NSIS's own"));
    }
    for (const IssSourceLine &l : m_script.outside)
        m_report.notConverted(l.at,
                              QStringLiteral("\"%1\" is outside any section").arg(ConversionReport::excerpt(l.text)));
    // Before the model is finished: the translation may still map constants and messages.
    finishCode();
    finishModel();
}

void InstallerReader::finishModel()
{
    m_model.sourceBase = nsisEscape(QDir(m_baseDir).absolutePath());
    m_model.sourcePrefix = m_sourcePrefix;
    readDefines();
    decideFinishBoxes();
    readLanguageTexts();

    // Tasks are in every install type unless they start unchecked, so choosing a type keeps them.
    int customTypes = 0;
    for (const auto &t : m_model.types)
        customTypes += t.second ? 1 : 0;
    QList<int> allTypes;
    for (int i = 1; i <= int(m_model.types.size()) - customTypes; ++i)
        allTypes.append(i);
    const std::function<void(QList<SectionNode> &)> typeTasks = [&](QList<SectionNode> &nodes) {
        for (SectionNode &n : nodes) {
            if (!n.optional)
                n.types = allTypes;
            typeTasks(n.children);
        }
    };
    typeTasks(m_model.tasks);

    QStringList remembered(m_remembered.cbegin(), m_remembered.cend());
    remembered.sort();
    for (const QString &name : remembered)
        m_model.uninstall.remembered.append({selectionValue(name), leafEvaluate(name, QStringLiteral("$R0"))});

    if (m_model.setup.has64BitMode) {
        m_conditionAt = m_directives.value(QStringLiteral("architecturesinstallin64bitmode")).at;
        NsisCode open;
        if (openCondition(m_model.setup.x64Mode, installLeaves(), &open))
            m_model.x64ModeOpen = open;
    }
    if (m_model.setup.hasArchitectures) {
        m_conditionAt = m_directives.value(QStringLiteral("architecturesallowed")).at;
        NsisCode open;
        const Condition notAllowed{Condition::Kind::Not, {}, {m_model.setup.architectures}};
        if (openCondition(notAllowed, installLeaves(), &open))
            m_model.architecturesBlock = open;
    }
    m_model.runtimeVars = m_mapper.runtimeVars();
    m_model.needs.startMenuFolder = m_mapper.usesGroup();
    m_model.needs.pluginsDir = m_mapper.usesPluginsDir();
}

void InstallerReader::readDefines()
{
    for (auto it = m_pre.defines.cbegin(); it != m_pre.defines.cend(); ++it) {
        const QString ref = m_mapper.define(it.key());
        if (!ref.isEmpty())
            m_model.defineRefs.insert(it.key().toLower(), ref);
    }
    for (const QString &name : m_pre.defineOrder) {
        const IssDefine &d = m_pre.defines[name];
        if (d.undefined)
            continue;
        DefineInfo info;
        info.name = ConstantMapper::defineName(d.name.isEmpty() ? name : d.name);
        if (d.external) {
            info.kind = DefineInfo::Kind::CommandLine;
        } else if (!d.nsisValue.isEmpty()) {
            info.kind = DefineInfo::Kind::Verbatim;
            info.value = d.nsisValue;
        } else if (!d.dateFormat.isEmpty()) {
            info.kind = DefineInfo::Kind::Date;
            info.value = d.dateFormat;
        } else if (!d.fileVersionOf.isEmpty()) {
            // The version is read from the file when makensis runs, as the preprocessor did.
            info.kind = DefineInfo::Kind::FileVersion;
            info.value = compileTimePath(d.fileVersionOf, {});
            info.productVersion = d.productVersion;
        } else if (!d.changeFind.isEmpty()) {
            info.kind = DefineInfo::Kind::Replace;
            info.value = m_mapper.map(d.changeIn, {});
            info.find = d.changeFind;
            info.replacement = d.changeWith;
        } else {
            info.value = m_mapper.map(d.text, {});
        }
        m_model.defines.append(info);
    }
}

void InstallerReader::decideFinishBoxes()
{
    FinishBoxes &boxes = m_model.finish;
    if (!m_model.setup.finishPage)
        return;
    const FinishAction *run = nullptr;
    const FinishAction *second = nullptr;
    for (const FinishAction &a : m_finish) {
        if (a.readme && !second)
            second = &a;
    }
    NsisCode extra;
    for (const FinishAction &a : m_finish) {
        if (&a == second)
            continue;
        if (!run) {
            run = &a;
        } else if (!second) {
            second = &a;
        } else {
            extra << a.code;
            m_report.partial(a.at, QStringLiteral("[Run] the finish page has two check boxes; this entry runs with the "
                                                  "second one, from line %1")
                                       .arg(second->at.line));
        }
    }
    if (run) {
        boxes.hasRun = true;
        boxes.run = *run;
    }
    if (second) {
        boxes.hasSecond = true;
        boxes.second = *second;
        boxes.second.code << extra;
    }
}

void InstallerReader::readLanguageTexts()
{
    const auto anyLanguageHas = [this](QString LanguageInfo::*field) {
        return std::any_of(m_model.languages.cbegin(), m_model.languages.cend(),
                           [&](const LanguageInfo &l) { return !(l.*field).isEmpty(); });
    };
    const struct {
        QString LanguageInfo::*field;
        const char *name;
        QString fallback;
    } perLanguage[] = {{&LanguageInfo::licenseFile, "LicenseFile", m_model.setup.licenseFile},
                       {&LanguageInfo::infoBefore, "InfoBeforeFile", m_model.setup.infoBefore},
                       {&LanguageInfo::infoAfter, "InfoAfterFile", m_model.setup.infoAfter}};
    for (const auto &kind : perLanguage) {
        if (!anyLanguageHas(kind.field))
            continue;
        for (const LanguageInfo &l : m_model.languages) {
            QString file = (l.*kind.field).isEmpty() ? kind.fallback : l.*kind.field;
            if (file.isEmpty()) {
                m_report.partial(l.at, QStringLiteral("[Languages] %1 has no %2; the first language's is used")
                                           .arg(l.issName, QLatin1String(kind.name)));
                for (const LanguageInfo &o : m_model.languages) {
                    if (!(o.*kind.field).isEmpty()) {
                        file = o.*kind.field;
                        break;
                    }
                }
            }
            LanguageText t;
            t.name = QLatin1String(kind.name);
            t.langId = l.langId();
            t.file = file;
            m_model.licenseTexts.append(t);
        }
    }
    // Inno Setup's language files translate the standard messages; NSIS has only the English
    // wording here, which is noted once per language.
    QHash<QString, QStringList> englishOnly; // language -> messages
    for (const MessageUse &use : m_mapper.messageUses()) {
        bool found = false;
        for (const LanguageInfo &l : m_model.languages) {
            bool fallback = false;
            const QString text = messageText(l.issName, use.name, &fallback);
            if (!text.isEmpty())
                found = true;
            if (fallback && !text.isEmpty() && l.nsisName != QLatin1String("English")
                && !englishOnly[l.issName].contains(use.name))
                englishOnly[l.issName].append(use.name);
            LanguageText t;
            t.name = use.langString;
            t.langId = l.langId();
            t.message = text.isEmpty() ? use.name : text;
            t.args = use.args;
            m_model.messages.append(t);
        }
        if (!found)
            m_report.notConverted(use.at, QStringLiteral("{cm:%1}: no such message in [CustomMessages]").arg(use.name));
    }
    for (const LanguageInfo &l : m_model.languages) {
        if (!englishOnly.value(l.issName).isEmpty())
            m_report.partial(l.at, QStringLiteral("[Languages] %1: the standard messages %2 are in English")
                                       .arg(l.issName, englishOnly.value(l.issName).join(QStringLiteral(", "))));
    }
}

QList<const IssSection *> InstallerReader::sections(const char *key) const
{
    QList<const IssSection *> out;
    for (const IssSection &s : m_script.sections) {
        if (s.key == QLatin1String(key))
            out.append(&s);
    }
    return out;
}

QList<IssEntry> InstallerReader::entries(const char *key)
{
    QList<IssEntry> out;
    for (const IssSection *s : sections(key)) {
        for (const IssSourceLine &line : s->lines) {
            IssEntry e;
            QString error;
            if (parseEntry(line, &e, &error))
                out.append(e);
            else
                m_report.notConverted(line.at, QStringLiteral("[%1] entry: %2").arg(s->name, error));
        }
    }
    return out;
}

bool InstallerReader::builtinCheck(const QString &text, Condition *out)
{
    // IsTaskSelected('a') and IsComponentSelected('b') become names of their own; an empty
    // argument list is dropped, so the rest reads as a Components: condition does.
    static const QRegularExpression selected(
        QStringLiteral("\\b(IsTaskSelected|IsComponentSelected)\\s*\\(\\s*'([^'()\\s]+)'\\s*\\)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression noArgs(QStringLiteral("\\b([A-Za-z_][A-Za-z0-9_]*)\\s*\\(\\s*\\)"));
    QString rewritten = text;
    QRegularExpressionMatch m;
    qsizetype from = 0;
    while ((m = selected.match(rewritten, from)).hasMatch()) {
        const QString name = (m.captured(1).compare(QLatin1String("IsTaskSelected"), Qt::CaseInsensitive) == 0
                                  ? QStringLiteral(" task:")
                                  : QStringLiteral(" comp:"))
                             + m.captured(2) + QLatin1Char(' ');
        rewritten.replace(m.capturedStart(), m.capturedLength(), name);
        from = m.capturedStart() + name.size();
    }
    rewritten.replace(noArgs, QStringLiteral("\\1"));
    Condition c;
    QString error;
    if (!parseCondition(rewritten, &c, &error) || !tagCheck(&c))
        return false;
    *out = c;
    return true;
}

bool InstallerReader::checkParams(const IssEntry &e, const QStringList &known, const char *section)
{
    static const QStringList placed = {
        QStringLiteral("Files"),        QStringLiteral("Dirs"),          QStringLiteral("Icons"),
        QStringLiteral("INI"),          QStringLiteral("Registry"),      QStringLiteral("Run"),
        QStringLiteral("UninstallRun"), QStringLiteral("InstallDelete"), QStringLiteral("UninstallDelete")};
    for (const IssEntry::Param &p : e.params) {
        if (known.contains(p.name))
            continue;
        Condition builtin;
        if (p.name == QLatin1String("check") && placed.contains(QLatin1String(section))
            && (builtinCheck(m_mapper.literal(p.value), &builtin) || codeCheck(m_mapper.literal(p.value), &builtin)))
            continue;
        if (p.name == QLatin1String("check") && offeredWhen(m_mapper.literal(p.value), section))
            continue;
        if ((p.name == QLatin1String("minversion") || p.name == QLatin1String("onlybelowversion"))
            && placed.contains(QLatin1String(section)) && !windowsAtLeast(m_mapper.literal(p.value)).isEmpty())
            continue;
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
            m_report.notConverted(e.at,
                                  QStringLiteral("[%1] the unknown parameter %2").arg(QLatin1String(section), p.name));
        }
    }
    return true;
}

QStringList InstallerReader::flags(const IssEntry &e)
{
    return m_mapper.literal(e.value(QLatin1StringView("flags"))).toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

void InstallerReader::reportFlag(const IssEntry &e, const QString &flag, const char *section, const QString &why)
{
    if (why.isEmpty())
        m_report.notConverted(e.at, QStringLiteral("[%1] the unknown flag %2").arg(QLatin1String(section), flag));
    else
        m_report.partial(e.at, QStringLiteral("[%1] flag %2: %3").arg(QLatin1String(section), flag, why));
}

InstallerReader::Placement InstallerReader::place(const IssEntry &e, bool intoSections, bool post)
{
    Placement p;
    QList<Condition> parts;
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
        parts.append(tagged(c, QLatin1String(prefix)));
    };
    add("components", "c:", "Components");
    add("tasks", "t:", "Tasks");
    add("languages", "l:", "Languages");
    for (const char *param : {"minversion", "onlybelowversion"}) {
        const QString version = m_mapper.literal(e.value(QLatin1StringView(param))).trimmed();
        if (windowsAtLeast(version).isEmpty())
            continue;
        const Condition atLeast = Condition::leaf(QStringLiteral("w:") + version);
        parts.append(qstrcmp(param, "minversion") == 0 ? atLeast : Condition{Condition::Kind::Not, {}, {atLeast}});
    }
    Condition check;
    const QString checkText = m_mapper.literal(e.value(QLatin1StringView("check"))).trimmed();
    if (builtinCheck(checkText, &check) || codeCheck(checkText, &check))
        parts.append(check);
    if (parts.isEmpty()) {
        p.code = post ? &m_model.install.post : &m_model.install.main;
        return p;
    }
    p.condition = Condition::all(parts);
    p.hasCondition = true;
    if (intoSections && p.condition.kind == Condition::Kind::Name
        && !p.condition.name.startsWith(QLatin1String("l:"))) {
        if (SectionNode *node = findNode(p.condition.name)) {
            p.code = &node->code;
            return p;
        }
    }
    // Entries with a condition wait until every component's and task's section has run.
    p.code = &m_model.install.post;
    m_conditionAt = e.at;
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
    if (p.conditional)
        m_outPath.remove(p.code);
    else
        m_outPath.insert(p.code, dir);
}

void InstallerReader::emitInstall(const Placement &p, const NsisCode &lines)
{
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
    if (lines.isEmpty())
        return;
    m_model.uninstall.undo.append(guarded ? uninstallGuarded(p, lines) : lines);
}

NsisCode InstallerReader::uninstallGuarded(const Placement &p, const NsisCode &lines)
{
    NsisCode block;
    if (!p.hasCondition || !m_model.setup.uninstallable || !openCondition(p.condition, uninstallLeaves(), &block))
        return lines;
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
    return {[this](const QString &name) { return leafArgs(name); },
            [this](const QString &name, const QString &reg) { return leafEvaluate(name, reg); }};
}

LeafTest InstallerReader::uninstallLeaves()
{
    return {[](const QString &) { return QList<NsisArg>(); },
            [this](const QString &name, const QString &reg) {
                // [Code]'s checks too are read as the installer answered them.
                if (name.startsWith(QLatin1String("c:")) || name.startsWith(QLatin1String("t:"))
                    || name.startsWith(QLatin1String("p:"))) {
                    return NsisCode{NsisLine("ReadRegDWORD")
                                        .word(reg)
                                        .word("${UNINSTALL_ROOT}")
                                        .text(QStringLiteral("${UNINSTALL_KEY}"))
                                        .text(selectionValue(name)),
                                    NsisLine("IntOp").word(reg).word(reg).word("&").word("1")};
                }
                return leafEvaluate(name, reg);
            }};
}

QString InstallerReader::leafTest(const QString &name)
{
    const QString kind = name.left(2);
    const QString bare = name.mid(2);
    if (kind == QLatin1String("p:"))
        return {}; // evaluated by codeCheckEvaluate
    if (kind == QLatin1String("c:") || kind == QLatin1String("t:")) {
        const SectionNode *node = findNode(name);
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
        arch = functions.value(arch, arch);
    }
    m_model.needs.x64 = true;
    if (arch == QLatin1String("x64") || arch == QLatin1String("x64os"))
        return QStringLiteral("${IsNativeAMD64}");
    if (arch == QLatin1String("x64compatible") || arch == QLatin1String("win64"))
        return QStringLiteral("${RunningX64}");
    if (arch == QLatin1String("arm64"))
        return QStringLiteral("${IsNativeARM64}");
    if (arch == QLatin1String("x86") || arch == QLatin1String("x86os"))
        return QStringLiteral("${IsNativeIA32}");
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
    if (name.startsWith(QLatin1String("p:")))
        return codeCheckEvaluate(name, reg);
    const QList<NsisArg> test = leafArgs(name);
    if (test.isEmpty()) {
        const SectionNode *node = findNode(name);
        return {NsisLine("SectionGetFlags").word(QStringLiteral("${%1}").arg(node->id)).word(reg),
                NsisLine("IntOp").word(reg).word(reg).word("&").word("33"), // selected or partly selected
                NsisLine("IntOp").word(reg).word(reg).word("!"), NsisLine("IntOp").word(reg).word(reg).word("!")};
    }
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
    while (d.endsWith(QLatin1Char('\\')))
        d.chop(1);
    while (depthOf(d) >= 1 && !d.endsWith(QLatin1Char(':'))) {
        if (d.compare(m_model.setup.uninstallDir, Qt::CaseInsensitive) == 0
            || d.compare(QLatin1String("$INSTDIR")) == 0)
            break;
        const QString key = d.toLower();
        if (!m_uninstallDirSet.contains(key)) {
            m_uninstallDirSet.insert(key);
            m_model.uninstall.dirs.append(d);
        }
        d = d.left(d.lastIndexOf(QLatin1Char('\\')));
    }
}

bool InstallerReader::knownPath(const QString &mapped, const IssEntry &e, const char *section)
{
    if (!mapped.isEmpty() && !mapped.startsWith(QLatin1Char('\\')))
        return true;
    m_report.notConverted(e.at,
                          QStringLiteral("[%1] the entry's path is not known when converting; the entry is left out")
                              .arg(QLatin1String(section)));
    return false;
}

void InstallerReader::withScope(ShellScope scope, const SourceRef &at, NsisCode *lines, const NsisCode &body)
{
    if (scope == ShellScope::Both)
        m_report.partial(at, QStringLiteral("the entry names a folder of the current user and one of all users; "
                                            "both are the current user's"));
    if (m_model.setup.multiUser) {
        // The context is the one the user picked; a folder of the other kind is reached by
        // switching for this entry only.
        if (scope == ShellScope::Common)
            lines->append(NsisLine("SetShellVarContext").word("all"));
        else if (scope == ShellScope::User)
            lines->append(NsisLine("SetShellVarContext").word("current"));
        lines->append(body);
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
    if (scope == ShellScope::Common)
        lines->append(NsisLine("SetShellVarContext").word("all"));
    lines->append(body);
    if (scope == ShellScope::Common)
        lines->append(NsisLine("SetShellVarContext").word("current"));
}
