/*
 * Reads [Languages], [CustomMessages], [Messages], [Types], [Components] and [Tasks] into the
 * model, and reports each entry as converted, partial or not converted. A language is matched to
 * an NSIS language by its messages file's base name. Custom messages are kept in one table per
 * language plus a shared table under the empty key, and messageText searches them in that order
 * before falling back to built-in English texts. Types must be read before components, because a
 * component's Types list becomes numbers of non-custom types and its first check state depends on
 * the first type. Components and tasks become SectionNode trees with unique section ids, and are
 * then indexed by a prefixed, lower-case name so that findNode(prefixedName) can find them.
 */
#include <algorithm>

#include "iss2nsi/InstallerReader.h"

namespace {
// The NSIS language files (Contrib/Language files/*.nlf) of NSIS 3.
const QStringList &nsisLanguages()
{
    // nsisLanguageFor compares against these names case-insensitively. A language missing here
    // cannot be converted.
    static const QStringList names = {QStringLiteral("Afrikaans"),     QStringLiteral("Albanian"),
                                      QStringLiteral("Arabic"),        QStringLiteral("Armenian"),
                                      QStringLiteral("Asturian"),      QStringLiteral("Basque"),
                                      QStringLiteral("Belarusian"),    QStringLiteral("Bosnian"),
                                      QStringLiteral("Breton"),        QStringLiteral("Bulgarian"),
                                      QStringLiteral("Catalan"),       QStringLiteral("Corsican"),
                                      QStringLiteral("Croatian"),      QStringLiteral("Czech"),
                                      QStringLiteral("Danish"),        QStringLiteral("Dutch"),
                                      QStringLiteral("English"),       QStringLiteral("Esperanto"),
                                      QStringLiteral("Estonian"),      QStringLiteral("Farsi"),
                                      QStringLiteral("Finnish"),       QStringLiteral("French"),
                                      QStringLiteral("Galician"),      QStringLiteral("Georgian"),
                                      QStringLiteral("German"),        QStringLiteral("Greek"),
                                      QStringLiteral("Hebrew"),        QStringLiteral("Hindi"),
                                      QStringLiteral("Hungarian"),     QStringLiteral("Icelandic"),
                                      QStringLiteral("Indonesian"),    QStringLiteral("Irish"),
                                      QStringLiteral("Italian"),       QStringLiteral("Japanese"),
                                      QStringLiteral("Korean"),        QStringLiteral("Kurdish"),
                                      QStringLiteral("Latvian"),       QStringLiteral("Lithuanian"),
                                      QStringLiteral("Luxembourgish"), QStringLiteral("Macedonian"),
                                      QStringLiteral("Malay"),         QStringLiteral("Mongolian"),
                                      QStringLiteral("Norwegian"),     QStringLiteral("NorwegianNynorsk"),
                                      QStringLiteral("Pashto"),        QStringLiteral("Polish"),
                                      QStringLiteral("Portuguese"),    QStringLiteral("PortugueseBR"),
                                      QStringLiteral("Romanian"),      QStringLiteral("Russian"),
                                      QStringLiteral("ScotsGaelic"),   QStringLiteral("Serbian"),
                                      QStringLiteral("SerbianLatin"),  QStringLiteral("SimpChinese"),
                                      QStringLiteral("Slovak"),        QStringLiteral("Slovenian"),
                                      QStringLiteral("Spanish"),       QStringLiteral("SpanishInternational"),
                                      QStringLiteral("Swedish"),       QStringLiteral("Tatar"),
                                      QStringLiteral("Thai"),          QStringLiteral("TradChinese"),
                                      QStringLiteral("Turkish"),       QStringLiteral("Ukrainian"),
                                      QStringLiteral("Uzbek"),         QStringLiteral("Vietnamese"),
                                      QStringLiteral("Welsh")};
    return names;
}

// The NSIS language for an Inno Setup messages file, by the file's base name.
QString nsisLanguageFor(const QString &messagesFile)
{
    // Only the part before a comma counts. Everything up to the last slash or backslash is cut
    // away, and then everything up to the last colon. For example, "compiler:Default.isl" gives
    // "Default.isl", then "Default" after the extension is cut, and "default" is then renamed to
    // English.
    QString base = messagesFile.section(QLatin1Char(','), 0, 0).trimmed();
    base = base.mid(qMax(base.lastIndexOf(QLatin1Char('\\')), base.lastIndexOf(QLatin1Char('/'))) + 1);
    base = base.mid(base.lastIndexOf(QLatin1Char(':')) + 1);
    // Languages without a code page of their own come as Unicode-only .islu files.
    if (base.endsWith(QLatin1String(".isl"), Qt::CaseInsensitive))
        base.chop(4);
    else if (base.endsWith(QLatin1String(".islu"), Qt::CaseInsensitive))
        base.chop(5);
    // Inno base names whose NSIS name is spelled differently. The keys are lower case because the
    // lookup lowers the base name first.
    static const QHash<QString, QString> renamed = {
        {QStringLiteral("default"), QStringLiteral("English")},
        {QStringLiteral("englishbritish"), QStringLiteral("English")},
        {QStringLiteral("brazilianportuguese"), QStringLiteral("PortugueseBR")},
        {QStringLiteral("chinesesimplified"), QStringLiteral("SimpChinese")},
        {QStringLiteral("chinesetraditional"), QStringLiteral("TradChinese")},
        {QStringLiteral("scottishgaelic"), QStringLiteral("ScotsGaelic")},
        {QStringLiteral("serbiancyrillic"), QStringLiteral("Serbian")},
        {QStringLiteral("persian"), QStringLiteral("Farsi")},
    };
    const QString lower = base.toLower();
    if (renamed.contains(lower))
        return renamed.value(lower);
    // Otherwise the base name must equal an NSIS language name apart from case, and the NSIS
    // spelling is returned. An unknown name gives an empty string, which readLanguages reports as
    // not converted.
    for (const QString &n : nsisLanguages()) {
        if (n.compare(base, Qt::CaseInsensitive) == 0)
            return n;
    }
    return {};
}

// English texts of the custom messages every Inno Setup language file brings.
const QHash<QString, QString> &standardMessages()
{
    // The keys are lower case, as messageText lowers the name it looks up. The texts keep Inno's
    // %1, %2 and %n placeholders.
    static const QHash<QString, QString> texts = {
        {QStringLiteral("nameandversion"), QStringLiteral("%1 version %2")},
        {QStringLiteral("additionalicons"), QStringLiteral("Additional shortcuts:")},
        {QStringLiteral("createdesktopicon"), QStringLiteral("Create a &desktop shortcut")},
        {QStringLiteral("createquicklaunchicon"), QStringLiteral("Create a &Quick Launch shortcut")},
        {QStringLiteral("programontheweb"), QStringLiteral("%1 on the Web")},
        {QStringLiteral("uninstallprogram"), QStringLiteral("Uninstall %1")},
        {QStringLiteral("launchprogram"), QStringLiteral("Launch %1")},
        {QStringLiteral("assocfileextension"), QStringLiteral("&Associate %1 with the %2 file extension")},
        {QStringLiteral("associngfileextension"), QStringLiteral("Associating %1 with the %2 file extension...")},
        {QStringLiteral("autostartprogramgroupdescription"), QStringLiteral("Startup:")},
        {QStringLiteral("autostartprogram"), QStringLiteral("Automatically start %1")},
        {QStringLiteral("addonhostprogramnotfound"),
         QStringLiteral("%1 could not be located in the folder you selected.%n%nDo you want to continue anyway?")},
    };
    return texts;
}

// Section names show no keyboard accelerators, and "-" or "!" in front would hide or embolden.
QString sectionTitle(QString title)
{
    // "&&" stands for a literal ampersand. It is parked as \x01 while the single accelerator
    // ampersands are removed, and then restored: "&Save && Exit" becomes "Save & Exit".
    title.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    title.remove(QLatin1Char('&'));
    title.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    if (title.startsWith(QLatin1Char('-')) || title.startsWith(QLatin1Char('!')))
        title.prepend(QLatin1Char(' '));
    return title;
}
} // namespace

// An entry is skipped when its name is empty, when its messages file has no NSIS language, or when
// an earlier entry already took the same NSIS language.
void InstallerReader::readLanguages()
{
    for (const IssEntry &e : entries("languages")) {
        checkParams(e,
                    {QStringLiteral("name"), QStringLiteral("messagesfile"), QStringLiteral("licensefile"),
                     QStringLiteral("infobeforefile"), QStringLiteral("infoafterfile")},
                    "Languages");
        LanguageInfo l;
        l.issName = m_mapper.literal(e.value(QLatin1StringView("name"))).trimmed();
        l.at = e.at;
        const QString file = m_mapper.literal(e.value(QLatin1StringView("messagesfile")));
        l.nsisName = nsisLanguageFor(file);
        if (l.issName.isEmpty() || l.nsisName.isEmpty()) {
            m_report.notConverted(
                e.at, QStringLiteral("[Languages] %1: NSIS has no language for \"%2\"").arg(l.issName, file));
            continue;
        }
        // The first entry mapped to an NSIS language keeps it. A later one, for example a second
        // file whose base name is also English, is reported as partial and dropped.
        const bool duplicate = std::any_of(m_model.languages.cbegin(), m_model.languages.cend(),
                                           [&](const LanguageInfo &o) { return o.nsisName == l.nsisName; });
        if (duplicate) {
            m_report.partial(e.at, QStringLiteral("[Languages] %1: NSIS's %2 is already used by another entry")
                                       .arg(l.issName, l.nsisName));
            continue;
        }
        l.licenseFile = compileTimePath(e.value(QLatin1StringView("licensefile")), e.at);
        l.infoBefore = compileTimePath(e.value(QLatin1StringView("infobeforefile")), e.at);
        l.infoAfter = compileTimePath(e.value(QLatin1StringView("infoafterfile")), e.at);
        m_model.languages.append(l);
        m_report.countConverted();
    }
    // When no entry survives, English under the Inno name "english" is added, so the model always
    // holds at least one language.
    if (m_model.languages.isEmpty())
        m_model.languages.append({QStringLiteral("english"), QStringLiteral("English"), {}, {}, {}, {}});
}

void InstallerReader::readMessages()
{
    for (const IssSection *s : sections("custommessages")) {
        for (const IssSourceLine &line : s->lines) {
            IssDirective d;
            QString error;
            if (!parseDirective(line, &d, &error)) {
                m_report.notConverted(line.at, QStringLiteral("[CustomMessages] \"%1\": %2").arg(line.text, error));
                continue;
            }
            // A key such as "de.Hello" goes to table "de" under "hello". A key without a dot goes
            // to the shared empty-named table, because dot is -1 and mid(0) keeps the whole key. A
            // later duplicate key replaces the earlier value.
            const qsizetype dot = d.key.indexOf(QLatin1Char('.'));
            const QString language = dot < 0 ? QString() : d.key.left(dot).toLower();
            m_messages[language].insert(d.key.mid(dot + 1).toLower(), d.value);
            m_report.countConverted();
        }
    }
    // Texts that Modern UI lets a script set; the rest of the wizard's texts are NSIS's own.
    static const QStringList wizardTexts = {QStringLiteral("welcomelabel1"),        QStringLiteral("welcomelabel2"),
                                            QStringLiteral("finishedheadinglabel"), QStringLiteral("finishedlabel"),
                                            QStringLiteral("finishedlabelnoicons"), QStringLiteral("exitsetupmessage"),
                                            QStringLiteral("beveledlabel")};
    for (const IssSection *s : sections("messages")) {
        for (const IssSourceLine &line : s->lines) {
            IssDirective d;
            QString error;
            // A line that does not parse gets an empty key. That key is not in wizardTexts, so the
            // line is reported as not converted.
            const QString key = parseDirective(line, &d, &error) ? d.key.toLower() : QString();
            if (wizardTexts.contains(key)) {
                m_model.wizardTexts.insert(key, d.value);
                m_report.countConverted();
                continue;
            }
            m_report.notConverted(line.at, QStringLiteral("[Messages] %1: the wizard's texts are NSIS's own")
                                               .arg(line.text.section(QLatin1Char('='), 0, 0).trimmed()));
        }
    }
}

// Searches, ignoring case, the language's own table first and then the shared table. Only when
// neither has the name is *fallback set and the built-in English text returned; that text is empty
// for names outside standardMessages.
QString InstallerReader::messageText(const QString &language, const QString &name, bool *fallback) const
{
    const QString key = name.toLower();
    *fallback = false;
    const auto own = m_messages.constFind(language.toLower());
    if (own != m_messages.cend() && own->contains(key))
        return own->value(key);
    const auto shared = m_messages.constFind(QString());
    if (shared != m_messages.cend() && shared->contains(key))
        return shared->value(key);
    *fallback = true;
    return standardMessages().value(key);
}

// m_typeNames and m_model.types are appended in step, so index i in one matches index i in the
// other, and readComponents relies on this. Of the flags, only iscustom is understood.
void InstallerReader::readTypes()
{
    for (const IssEntry &e : entries("types")) {
        checkParams(e, {QStringLiteral("name"), QStringLiteral("description"), QStringLiteral("flags")}, "Types");
        bool custom = false;
        for (const QString &f : flags(e)) {
            if (f == QLatin1String("iscustom"))
                custom = true;
            else
                reportFlag(e, f, "Types");
        }
        m_typeNames.append(m_mapper.literal(e.value(QLatin1StringView("name"))).trimmed().toLower());
        m_model.types.append({sectionTitle(m_mapper.map(e.value(QLatin1StringView("description")), e.at)), custom});
        m_report.countConverted();
    }
}

// Every character that is not an ASCII letter or digit becomes "_". A clash with an id already
// used, compared ignoring case, gets _2, _3 and so on appended. For example, SEC_ with "My App"
// gives SEC_My_App, and a later "My-App" gives SEC_My_App_2.
QString InstallerReader::sectionId(const QString &prefix, const QString &name)
{
    QString id = prefix;
    for (const QChar c : name)
        id += (c.isLetterOrNumber() && c.unicode() < 128) ? c : QLatin1Char('_');
    QString unique = id;
    for (int n = 2; m_usedIds.contains(unique.toLower()); ++n)
        unique = id + QStringLiteral("_%1").arg(n);
    m_usedIds.insert(unique.toLower());
    return unique;
}

// Searches depth-first by Inno name, ignoring case. Nodes with an empty name, such as task group
// headings, never match.
SectionNode *InstallerReader::findNode(QList<SectionNode> &nodes, const QString &name)
{
    for (SectionNode &n : nodes) {
        if (!n.issName.isEmpty() && n.issName.compare(name, Qt::CaseInsensitive) == 0)
            return &n;
        if (SectionNode *inner = findNode(n.children, name))
            return inner;
    }
    return nullptr;
}

SectionNode *InstallerReader::findNode(const QString &prefixedName) const
{
    // Keeps the two-character prefix ("c:" or "t:") as it is and lowers the rest: "c:Main\Help"
    // looks up "c:main\help". Gives null for unknown names, or before indexNodes has run.
    return m_nodeIndex.value(prefixedName.left(2) + prefixedName.mid(2).toLower());
}

// Stores pointers to nodes inside the lists. readComponents and readTasks therefore call this only
// after their last append.
void InstallerReader::indexNodes(QList<SectionNode> &nodes, const QString &prefix)
{
    for (SectionNode &n : nodes) {
        if (!n.issName.isEmpty())
            m_nodeIndex.insert(prefix + n.issName.toLower(), &n);
        indexNodes(n.children, prefix);
    }
}

void InstallerReader::readComponents()
{
    // Without [Types], Inno Setup offers these three, the wizard starting with the first.
    const auto hasComponents = [this] {
        const QList<const IssSection *> found = sections("components");
        return std::any_of(found.cbegin(), found.cend(), [](const IssSection *s) { return !s->lines.isEmpty(); });
    };
    // Inno's default types apply only when [Types] gave nothing and some [Components] section has
    // lines.
    if (m_model.types.isEmpty() && hasComponents()) {
        m_typeNames = {QStringLiteral("full"), QStringLiteral("compact"), QStringLiteral("custom")};
        m_model.types = {{QStringLiteral("Full installation"), false},
                         {QStringLiteral("Compact installation"), false},
                         {QStringLiteral("Custom installation"), true}};
    }
    // With no types at all, firstType is empty and node.optional below stays false, so every
    // component starts checked.
    const QString firstType = m_typeNames.value(0);
    for (const IssEntry &e : entries("components")) {
        checkParams(e,
                    {QStringLiteral("name"), QStringLiteral("description"), QStringLiteral("types"),
                     QStringLiteral("flags"), QStringLiteral("extradiskspacerequired")},
                    "Components");
        if (e.has(QLatin1StringView("languages")))
            m_report.partial(e.at,
                             QStringLiteral("[Components] Languages: the component is offered in every language"));
        SectionNode node;
        node.issName = m_mapper.literal(e.value(QLatin1StringView("name"))).trimmed();
        if (node.issName.isEmpty()) {
            m_report.notConverted(e.at, QStringLiteral("[Components] an entry without a Name"));
            continue;
        }
        node.at = e.at;
        node.id = sectionId(QStringLiteral("SEC_"), node.issName);
        offerWhen(e, node.id);
        node.title = sectionTitle(m_mapper.map(e.value(QLatin1StringView("description")), e.at));
        const QStringList types =
            m_mapper.literal(e.value(QLatin1StringView("types"))).toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Checked at first when it belongs to the first type, the one the wizard starts with.
        node.optional = !m_typeNames.isEmpty() && !types.contains(firstType);
        // node.types holds 1-based numbers that count only non-custom types. Take types full,
        // compact, custom with Types "full custom": number becomes 1 at full, which is added, and
        // custom is skipped, so node.types is [1].
        int number = 0;
        for (qsizetype i = 0; i < m_typeNames.size(); ++i) {
            if (!m_model.types[i].second)
                ++number;
            if (types.contains(m_typeNames[i]) && !m_model.types[i].second)
                node.types.append(number);
        }
        for (const QString &t : types) {
            if (!m_typeNames.contains(t))
                m_report.notConverted(e.at,
                                      QStringLiteral("[Components] Types: the type \"%1\" is not in [Types]").arg(t));
        }
        bool ok = false;
        // The extra space is rounded up to whole kilobytes: 1 gives 1, 1024 gives 1 and 1025 gives
        // 2. A value that is not a number is ignored.
        const qint64 extra = m_mapper.literal(e.value(QLatin1StringView("extradiskspacerequired"))).toLongLong(&ok);
        if (ok)
            node.addSizeKb = (extra + 1023) / 1024;
        for (const QString &f : flags(e)) {
            if (f == QLatin1String("fixed"))
                node.readOnly = true;
            else if (f == QLatin1String("restart"))
                node.code.append(NsisLine("SetRebootFlag").word("true"));
            else if (f == QLatin1String("exclusive"))
                reportFlag(e, f, "Components",
                           QStringLiteral("the components are independent check boxes, not a choice of one"));
            else if (f == QLatin1String("dontinheritcheck") || f == QLatin1String("checkablealone"))
                reportFlag(e, f, "Components", QStringLiteral("a parent and its children are checked as NSIS does it"));
            else if (f == QLatin1String("disablenouninstallwarning"))
                reportFlag(e, f, "Components", QStringLiteral("NSIS gives no such warning"));
            else
                reportFlag(e, f, "Components");
        }
        // A name "a\b" is placed under the already read component "a". A parent that is missing or
        // comes later leaves the node at the top level, with a not-converted report.
        const qsizetype cut = node.issName.lastIndexOf(QLatin1Char('\\'));
        SectionNode *parent = cut < 0 ? nullptr : findNode(m_model.components, node.issName.left(cut));
        if (cut >= 0 && !parent)
            m_report.notConverted(
                e.at, QStringLiteral("[Components] %1: its parent is not defined before it").arg(node.issName));
        (parent ? parent->children : m_model.components).append(node);
        m_report.countConverted();
    }
    indexNodes(m_model.components, QStringLiteral("c:"));
}

void InstallerReader::readTasks()
{
    QString lastGroup;
    for (const IssEntry &e : entries("tasks")) {
        checkParams(e,
                    {QStringLiteral("name"), QStringLiteral("description"), QStringLiteral("groupdescription"),
                     QStringLiteral("flags")},
                    "Tasks");
        if (e.has(QLatin1StringView("components")))
            m_report.partial(e.at,
                             QStringLiteral("[Tasks] Components: the task is offered whatever components are chosen"));
        if (e.has(QLatin1StringView("languages")))
            m_report.partial(e.at, QStringLiteral("[Tasks] Languages: the task is offered in every language"));
        SectionNode node;
        // Task nodes are marked so that they are told apart from components in the model.
        node.task = true;
        node.issName = m_mapper.literal(e.value(QLatin1StringView("name"))).trimmed();
        if (node.issName.isEmpty()) {
            m_report.notConverted(e.at, QStringLiteral("[Tasks] an entry without a Name"));
            continue;
        }
        node.at = e.at;
        node.id = sectionId(QStringLiteral("TASK_"), node.issName);
        offerWhen(e, node.id);
        node.title = sectionTitle(m_mapper.map(e.value(QLatin1StringView("description")), e.at));
        for (const QString &f : flags(e)) {
            if (f == QLatin1String("unchecked"))
                node.optional = true;
            else if (f == QLatin1String("restart"))
                node.code.append(NsisLine("SetRebootFlag").word("true"));
            else if (f == QLatin1String("exclusive"))
                reportFlag(e, f, "Tasks", QStringLiteral("the tasks are independent check boxes, not a choice of one"));
            else if (f == QLatin1String("checkedonce"))
                reportFlag(e, f, "Tasks",
                           QStringLiteral("the task is checked as its other flags say on every install"));
            else if (f == QLatin1String("dontinheritcheck") || f == QLatin1String("checkablealone"))
                reportFlag(e, f, "Tasks", QStringLiteral("a parent and its children are checked as NSIS does it"));
            else
                reportFlag(e, f, "Tasks");
        }
        // A child task goes under its parent and takes no part in the group handling below. A
        // parent that is not found sends the task on to the top-level and group rules.
        const qsizetype cut = node.issName.lastIndexOf(QLatin1Char('\\'));
        if (cut >= 0) {
            SectionNode *parent = findNode(m_model.tasks, node.issName.left(cut));
            if (parent) {
                parent->children.append(node);
                m_report.countConverted();
                continue;
            }
            m_report.notConverted(e.at,
                                  QStringLiteral("[Tasks] %1: its parent is not defined before it").arg(node.issName));
        }
        // Tasks under one group description are shown together, as the wizard does.
        const QString group = m_mapper.map(e.value(QLatin1StringView("groupdescription")), e.at);
        if (!group.isEmpty()) {
            // A new heading is made when the group text changes, when there are no tasks yet, or
            // when the last top-level node is a real task rather than a heading, since headings
            // have an empty issName. Tasks A and B in group "Icons" share one heading, but an
            // ungrouped task between them gives B a second heading.
            if (group != lastGroup || m_model.tasks.isEmpty() || !m_model.tasks.last().issName.isEmpty()) {
                SectionNode heading;
                heading.task = true;
                // A heading id is numbered by the count of top-level tasks at that moment, and
                // sectionId makes it unique.
                heading.id = sectionId(QStringLiteral("TASKGROUP_"), QString::number(m_model.tasks.size() + 1));
                heading.title = sectionTitle(group);
                heading.at = e.at;
                m_model.tasks.append(heading);
            }
            m_model.tasks.last().children.append(node);
        } else {
            m_model.tasks.append(node);
        }
        // Ungrouped top-level tasks reset lastGroup to empty. Child tasks do not change it,
        // because they continue before this line.
        lastGroup = group;
        m_report.countConverted();
    }
    indexNodes(m_model.tasks, QStringLiteral("t:"));
}
