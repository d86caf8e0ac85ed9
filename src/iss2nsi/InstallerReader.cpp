/*
 * Drives the reading of a preprocessed .iss into the installer model. read() calls the section
 * readers in a fixed order, then reports unknown sections, [LangOptions] and lines outside any
 * section. finishModel settles what needs every entry read first: defines, the finish page's check
 * boxes, per-language texts, the install types of tasks, the choices the uninstaller reads, and
 * the 64-bit and architecture blocks. The sections and entries helpers collect a section key's
 * lines from every section with that key, and report entries that fail to parse. Report lines go
 * to the shared ConversionReport as they are found.
 */
#include "iss2nsi/InstallerReader.h"

#include <QDir>
#include <QRegularExpression>

#include <algorithm>
#include <functional>

QString InstallerReader::selectionValue(const QString &name)
{
    // "p:" names become "Check " plus the rest. "c:" names become "Component " and any other
    // prefix "Task ", each followed by the lower-cased, escaped rest, so "t:DesktopIcon" becomes
    // "Task " plus the escaped "desktopicon".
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
    // [Code] and [Setup] are read before the entry sections, whose readers come after them in this
    // sequence.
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
    // Resolved after finishSetup, once the [Setup] directives are known.
    m_outputFolder = resolveOutputFolder();

    for (const IssSection &s : m_script.sections) {
        // Each unknown section is reported once, with its line count and "line" or "lines" to
        // match it.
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
    // Runs after finishCode so the mapper's runtime variables and {group} or {tmp} uses include
    // those from the translation.
    finishModel();
}

void InstallerReader::finishModel()
{
    // The folder is made absolute and escaped for NSIS.
    m_model.sourceBase = nsisEscape(QDir(m_baseDir).absolutePath());
    m_model.sourcePrefix = m_sourcePrefix;
    readDefines();
    // m_finish holds the finish-page actions collected while the [Run] entries were read.
    decideFinishBoxes();
    readLanguageTexts();

    // Tasks are in every install type unless they start unchecked, so choosing a type keeps them.
    int customTypes = 0;
    for (const auto &t : m_model.types)
        customTypes += t.second ? 1 : 0;
    QList<int> allTypes;
    // Types are numbered 1 to N minus the custom count, which assumes custom types come last. For
    // example, with Full, Compact and a custom type, allTypes is {1, 2}.
    for (int i = 1; i <= int(m_model.types.size()) - customTypes; ++i)
        allTypes.append(i);
    // std::function lets the lambda call itself for child nodes. Optional tasks keep the types
    // they already had.
    const std::function<void(QList<SectionNode> &)> typeTasks = [&](QList<SectionNode> &nodes) {
        for (SectionNode &n : nodes) {
            if (!n.optional)
                n.types = allTypes;
            typeTasks(n.children);
        }
    };
    typeTasks(m_model.tasks);

    QStringList remembered(m_remembered.cbegin(), m_remembered.cend());
    // The QSet's order is unspecified; sorting keeps the uninstall lines the same from run to run.
    remembered.sort();
    for (const QString &name : remembered)
        m_model.uninstall.remembered.append({selectionValue(name), leafEvaluate(name, QStringLiteral("$R0"))});

    if (m_model.setup.has64BitMode) {
        // m_conditionAt points reports from openCondition at the directive's line; a failed
        // openCondition leaves x64ModeOpen empty.
        m_conditionAt = m_directives.value(QStringLiteral("architecturesinstallin64bitmode")).at;
        NsisCode open;
        if (openCondition(m_model.setup.x64Mode, installLeaves(), &open))
            m_model.x64ModeOpen = open;
    }
    if (m_model.setup.hasArchitectures) {
        m_conditionAt = m_directives.value(QStringLiteral("architecturesallowed")).at;
        NsisCode open;
        // The allowed-architectures condition is negated, so the block's lines run when the
        // architecture is not allowed.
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
    // Every define is mapped, including undefined ones, keyed in lower case; defines that map to
    // no reference are left out.
    for (auto it = m_pre.defines.cbegin(); it != m_pre.defines.cend(); ++it) {
        const QString ref = m_mapper.define(it.key());
        if (!ref.isEmpty())
            m_model.defineRefs.insert(it.key().toLower(), ref);
    }
    // defineOrder keeps the .iss order; undefined defines are skipped here.
    for (const QString &name : m_pre.defineOrder) {
        const IssDefine &d = m_pre.defines[name];
        if (d.undefined)
            continue;
        DefineInfo info;
        info.name = ConstantMapper::defineName(d.name.isEmpty() ? name : d.name);
        // The first matching kind wins: command line, verbatim NSIS text, date, file version,
        // replace, and otherwise a plain value.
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
    // Without a finish page the boxes stay unset, and the collected actions go nowhere.
    if (!m_model.setup.finishPage)
        return;
    const FinishAction *run = nullptr;
    const FinishAction *second = nullptr;
    // The first readme takes the second box wherever it stands. For [program A, readme R, program
    // B], R is second, A is run, and B runs with R's box, with a report line naming R's line.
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
        // The further entries' code is appended, so it runs when the second box is checked.
        boxes.second.code << extra;
    }
}

void InstallerReader::readLanguageTexts()
{
    // Pointers to members let one loop serve the licence, info-before and info-after files.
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
        // When no language has its own file of a kind, no per-language texts are made for it.
        if (!anyLanguageHas(kind.field))
            continue;
        for (const LanguageInfo &l : m_model.languages) {
            // A language without its own file takes the [Setup] one. Failing that, it takes the
            // file of the first language that has one, and since some language must, the file is
            // never empty afterwards.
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
    // Every {cm:} use gets one LanguageText per language; where a language has no text, the
    // message name itself stands in.
    for (const MessageUse &use : m_mapper.messageUses()) {
        bool found = false;
        for (const LanguageInfo &l : m_model.languages) {
            bool fallback = false;
            const QString text = messageText(l.issName, use.name, &fallback);
            if (!text.isEmpty())
                found = true;
            // Only non-English languages that fell back to English get a note, and each message is
            // listed once per language.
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
        // Reported only when no language has the message at all.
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
    // The pointers reach into m_script, which must outlive the list; sections repeating a key are
    // all collected in script order.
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
            // Lines that fail to parse are reported and left out, so callers see only parsed
            // entries.
            if (parseEntry(line, &e, &error))
                out.append(e);
            else
                m_report.notConverted(line.at, QStringLiteral("[%1] entry: %2").arg(s->name, error));
        }
    }
    return out;
}
