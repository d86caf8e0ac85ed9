// [Code]: the translator reads the Pascal script; its translation, the Check: functions and the
// offers of components and tasks go into the model.
#include "iss2nsi/InstallerReader.h"

// Every [Code] section is joined in order into one script for the translator. With no lines, no
// translator is made, and codeCheck and finishCode then do nothing for code.
void InstallerReader::readCode()
{
    QList<IssSourceLine> lines;
    for (const IssSection *s : sections("code"))
        lines += s->lines;
    if (lines.isEmpty())
        return;
    CodeEnvironment env;
    // Maps an Inno constant to its NSIS text. The returned flag is true unless the mapped
    // constant's shell scope is Common or Both.
    env.expandConstant = [this](const QString &inno, const SourceRef &at, QString *content) {
        ShellScope scope = ShellScope::Any;
        *content = m_mapper.map(inno, at, &scope);
        return scope != ShellScope::Common && scope != ShellScope::Both;
    };
    env.defineRef = [this](const QString &name) { return m_mapper.define(name); };
    env.leafTest = [this](const QString &leaf, const SourceRef &at) {
        // The source position is recorded before the leaf test so that leafTest works against the
        // entry that asked for it.
        m_conditionAt = at;
        return leafTest(leaf);
    };
    m_codeTranslator = std::make_unique<CodeTranslator>(lines, env);
    // From here on the mapper resolves {code:...} values through the translator, so this must come
    // after the translator is made.
    m_mapper.setCodeValues(
        [this](const QString &body, const SourceRef &at) { return m_codeTranslator->value(body, at); });
}

// Each distinct trimmed Check: text is translated only once and cached in m_codeCheckNames. A
// failed translation is cached as an empty name, so it is not tried again and returns false.
// Successful ones are named in order of first success: for example, the third check that
// translates becomes p:3, whatever number of failures came before it.
bool InstallerReader::codeCheck(const QString &check, Condition *out)
{
    const QString text = check.trimmed();
    if (!m_codeTranslator || text.isEmpty())
        return false;
    auto it = m_codeCheckNames.constFind(text);
    if (it == m_codeCheckNames.cend()) {
        CodeCheck evaluated;
        QString name;
        if (m_codeTranslator->check(text, m_conditionAt, &evaluated.lines, &evaluated.var)) {
            name = QStringLiteral("p:%1").arg(m_codeChecks.size() + 1);
            m_codeChecks.insert(name, evaluated);
        }
        it = m_codeCheckNames.insert(text, name);
    }
    if (it->isEmpty())
        return false;
    *out = Condition::leaf(*it);
    return true;
}

// An unknown name yields code that only sets reg to 0. Otherwise the check's lines run first, and
// then their result variable is copied into reg.
NsisCode InstallerReader::codeCheckEvaluate(const QString &name, const QString &reg) const
{
    const auto it = m_codeChecks.constFind(name);
    if (it == m_codeChecks.cend())
        return {NsisLine("StrCpy").word(reg).word("0")};
    return NsisCode(it->lines) << NsisLine("StrCpy").word(reg).word(it->var);
}

bool InstallerReader::offeredWhen(const QString &check, const char *section)
{
    Condition c;
    return (qstrcmp(section, "Components") == 0 || qstrcmp(section, "Tasks") == 0)
           && (builtinCheck(check, &c) || codeCheck(check, &c));
}

// Records an offer only when the entry's literal Check: text is recognised as a builtin check or a
// code check. finishCode turns the offer into code.
void InstallerReader::offerWhen(const IssEntry &e, const QString &sectionId)
{
    const QString check = m_mapper.literal(e.value(QLatin1StringView("check"))).trimmed();
    Condition c;
    if (!check.isEmpty() && (builtinCheck(check, &c) || codeCheck(check, &c)))
        m_offers.append({sectionId, c, e.at});
}

void InstallerReader::finishCode()
{
    CodeModel &code = m_model.code;
    // Each offer opens an ${If} on the negated condition. Inside it, the section's text is emptied
    // and the section unselected, so the component or task disappears when its check is false.
    // Offers whose condition cannot be opened are skipped.
    for (const Offer &o : m_offers) {
        m_conditionAt = o.at;
        NsisCode open;
        if (!openCondition(Condition{Condition::Kind::Not, {}, {o.condition}}, installLeaves(), &open))
            continue;
        const QString section = QStringLiteral("${%1}").arg(o.sectionId);
        code.offers << open
                    << indented({NsisLine("SectionSetText").word(section).text(QString()),
                                 NsisLine("!insertmacro").word("UnselectSection").word(section)})
                    << NsisLine("${EndIf}");
    }
    if (!m_codeTranslator)
        return;
    code.present = true;
    code.translation = m_codeTranslator->finish(m_model.setup.uninstallable);
    // Partial notes are reported as partial, and every other kind of note as not converted.
    for (const ConversionReport::Note &n : code.translation.notes) {
        if (n.kind == ConversionReport::Kind::Partial)
            m_report.partial(n.at, n.text);
        else
            m_report.notConverted(n.at, n.text);
    }
}
