// The run over a script and its directives: #define and its kin, the #if family, #sub, #expr, #for.
#include "iss2nsi/IssPreprocessor.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "iss2nsi/IssDirective.h"
#include "iss2nsi/NsisText.h"

namespace {
// Bounds the #for rounds of the whole run rather than of one loop: m_loopSteps is never reset, so
// once it passes this count every later #for stops at its first round.
constexpr qint64 maxLoopSteps = 10000;
// Bounds how deeply #sub calls nest through statement(). A #sub that calls itself runs 16 levels,
// and the 17th call is reported and refused.
constexpr int maxCallDepth = 16;

// Returns the run of letters, digits and underscores at the very start and sets *end to its
// length. No blanks are skipped: "Ver=1" gives "Ver" with end 3, and " Ver" gives "" with end 0.
QString leadingName(const QString &text, qsizetype *end)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i].isLetterOrNumber() || text[i] == QLatin1Char('_')))
        ++i;
    *end = i;
    return text.left(i);
}
} // namespace

// Skips leading blanks, then takes only letters and underscores as the word, lower-cased. The rest
// is trimmed. "IfDef  X" gives "ifdef" and "X", "include\"a.iss\"" gives "include" and
// "\"a.iss\"", and a body with no leading letter gives an empty word.
void IssDirective::split(const QString &body, QString *word, QString *rest)
{
    qsizetype i = 0;
    while (i < body.size() && body[i].isSpace())
        ++i;
    const qsizetype start = i;
    while (i < body.size() && (body[i].isLetter() || body[i] == QLatin1Char('_')))
        ++i;
    *word = body.mid(start, i - start).toLower();
    *rest = body.mid(i).trimmed();
}

// The evaluator works on m_out.defines itself, so a define added at any point of the run is
// visible to the next expression. Its second source, keyed by lower-case names, holds the [Setup]
// values that trackSetup gathers while lines are read.
IssPreprocessor::IssPreprocessor(ConversionReport &report, const QString &baseDir)
    : m_report(report)
    , m_baseDir(baseDir)
    , m_eval(m_out.defines, [this](const QString &key) { return m_setupValues.value(key.toLower()); })
{
    // The script's own folder, absolute: paths built on it do not move under SourceDir. The
    // writer names it by the NSIS script's folder.
    m_eval.setSourcePath(QDir(baseDir).absolutePath() + QLatin1Char('/'));
    // Values that can only be read when makensis runs become defines through addMadeDefine, which
    // gives equal values one shared name.
    m_eval.setDefineMaker([this](const QString &hint, const IssDefine &def) { return addMadeDefine(hint, def); });
    // The evaluator asks this when it meets a bare name it cannot resolve. The preprocessor's own
    // names and every name a #define of the script gives (known from the first run) are refused.
    m_eval.setCommandLineName([this](const QString &name) {
        if (IssDirective::isPreprocessorName(name) || m_namedInScript.contains(name.toLower()))
            return false;
        // The first run only counts definitions: the name stands for a value without a define.
        if (m_firstRun)
            return true;
        // From the second run on, the name becomes an external placeholder define. The report is
        // placed at the evaluator's current line, which processText sets for each line.
        IssDefine external;
        external.external = true;
        addDefine(name, external);
        m_report.partial(m_eval.at(), QStringLiteral("%1 is not defined in the script; it became ${%2}, empty "
                                                     "unless makensis /D%2=... sets it")
                                          .arg(name, ConstantMapper::defineName(name)));
        return true;
    });
}

// The five fields are joined with a NUL character, so that different splits of the same
// characters, such as "ab"+"" and "a"+"b", give different keys. Names are ISS_<HINT>, then
// ISS_<HINT>_2, _3 and so on until a lower-case key is free. For example, hint "date" gives
// ISS_DATE_2 when ISS_DATE is taken.
QString IssPreprocessor::addMadeDefine(const QString &hint, const IssDefine &made)
{
    // One define per distinct value: a date or a variable used twice is read once.
    const QString value =
        QStringList{made.nsisValue, made.dateFormat, made.changeIn, made.changeFind, made.changeWith}.join(QChar(0));
    const auto known = m_madeNames.constFind(value);
    if (known != m_madeNames.cend())
        return *known;
    QString name = QStringLiteral("ISS_") + hint.toUpper();
    for (int n = 2; m_out.defines.contains(name.toLower()); ++n)
        name = QStringLiteral("ISS_%1_%2").arg(hint.toUpper()).arg(n);
    addDefine(name, made);
    m_madeNames.insert(value, name);
    return name;
}

// Registers a define as defined exactly once, in both the first-run counts and this run's counts,
// so that references to it stay ${Name}. It does not look for an existing key: callers pick a free
// name, or first remove the key from defineOrder, as versionCall does.
void IssPreprocessor::addDefine(const QString &name, IssDefine def)
{
    const QString key = name.toLower();
    def.name = name;
    def.definitions = 1;
    def.order = int(m_out.defineOrder.size());
    m_out.defineOrder.append(key);
    m_out.defines.insert(key, def);
    m_definitionCount.insert(key, 1);
    m_executed.insert(key, 1);
}

// The preprocessor runs twice. A nested preprocessor with a scratch report and m_firstRun set
// reads the same text only to count definitions. Because that inner object has m_firstRun set, it
// does not start another first run. The result leaves by move, so run is for one call per object.
PreprocessedIss IssPreprocessor::run(const QString &text)
{
    // A first run tells which names end up defined once: only those may stay ${Name}.
    if (!m_firstRun) {
        ConversionReport scratch;
        IssPreprocessor first(scratch, m_baseDir);
        first.m_firstRun = true;
        first.run(text);
        // A name whose count is exactly 1 keeps {#Name} as a reference. #undef adds 2, so a name
        // that is defined and then undefined counts 3 and is inlined instead.
        m_definitionCount = first.m_executed;
        m_namedInScript = first.m_namedInScript;
    }
    // The top-level text has no file name, so each SourceRef carries the script's own line number,
    // at include depth 0.
    processText(text, QString(), SourceRef(), 0);
    // The lines of an unclosed #sub were only gathered in m_subLines and never stored, so no call
    // can run them.
    if (!m_subName.isEmpty())
        m_report.notConverted(m_subAt, QStringLiteral("#sub %1 without #endsub").arg(m_subName));
    for (const Frame &f : m_frames)
        m_report.notConverted(f.at, QStringLiteral("#if without #endif"));
    m_frames.clear();
    return std::move(m_out);
}

// The #if family is handled even in inactive regions, so nesting stays balanced. Every other
// directive runs only when the enclosing region is active.
void IssPreprocessor::directive(const QString &body, const SourceRef &at, const QString &dir, int depth)
{
    QString word, rest;
    IssDirective::split(body, &word, &rest);
    const bool parentActive = active();

    if (word == QLatin1String("if") || word == QLatin1String("ifdef") || word == QLatin1String("ifndef")
        || word == QLatin1String("ifexist") || word == QLatin1String("ifnexist")) {
        // Inside an inactive parent, the frame starts inactive with taken true, so none of its
        // #elif or #else branches can become active. For example, a nested "#if 1 … #else" under a
        // false #if converts neither branch.
        Frame f{parentActive, false, true, false, at};
        if (parentActive) {
            bool value = true;
            if (word == QLatin1String("ifdef") || word == QLatin1String("ifndef")) {
                // A name counts as defined only if it exists, is not #undef'd, and is not an
                // external placeholder. So "#ifdef X" after "#define X" and "#undef X" is false.
                const auto it = findDefine(m_out.defines, rest.trimmed());
                value =
                    (it != m_out.defines.cend() && !it->undefined && !it->external) == (word == QLatin1String("ifdef"));
            } else if (word == QLatin1String("ifexist") || word == QLatin1String("ifnexist")) {
                // The path is evaluated, expanded to plain text, turned to forward slashes and
                // resolved against dir, the folder of the file holding the directive. If the name
                // is unknown, value stays true and the first branch is kept.
                const IsppValue v = m_eval.evaluate(rest);
                QString path;
                if (v.type == IsppValue::Type::Text && m_eval.expand(v.text, &path)) {
                    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
                    value = QFileInfo::exists(QDir(dir).filePath(path)) == (word == QLatin1String("ifexist"));
                } else {
                    m_report.partial(
                        at, QStringLiteral("#%1 %2: the file name is not known; the first branch was converted")
                                .arg(word, rest));
                }
            } else {
                bool known = false;
                QString why;
                value = m_eval.truth(rest, &known, &why);
                if (!known) {
                    m_report.partial(at, QStringLiteral("#if %1: %2; the first branch was converted")
                                             .arg(ConversionReport::excerpt(rest), why));
                    value = true;
                }
            }
            // taken records that a branch of this #if has been chosen, so every later #elif and
            // #else in the frame stays inactive.
            f.active = value;
            f.taken = value;
        }
        m_frames.append(f);
        return;
    }
    if (word == QLatin1String("elif") || word == QLatin1String("else") || word == QLatin1String("endif")) {
        if (m_frames.isEmpty()) {
            m_report.notConverted(at, QStringLiteral("#%1 without #if").arg(word));
            return;
        }
        // #endif pops the innermost frame, whichever file opened it.
        Frame &f = m_frames.last();
        if (word == QLatin1String("endif")) {
            m_frames.removeLast();
            return;
        }
        // After #else, a further #elif or #else is reported, and the rest of the frame up to
        // #endif is dropped.
        if (f.seenElse) {
            m_report.notConverted(at, QStringLiteral("#%1 after #else").arg(word));
            f.active = false;
            return;
        }
        if (word == QLatin1String("else")) {
            f.seenElse = true;
            // #else is active only when its parent is active and no earlier branch ran. Setting
            // taken also keeps a later stray #elif inactive.
            f.active = f.parentActive && !f.taken;
            f.taken = true;
            return;
        }
        // For "#if 1 … #elif 1", the #elif finds taken set and stays inactive, without evaluating
        // its expression.
        if (!f.parentActive || f.taken) {
            f.active = false;
            return;
        }
        bool known = false;
        QString why;
        bool value = m_eval.truth(rest, &known, &why);
        if (!known) {
            m_report.partial(
                at,
                QStringLiteral("#elif %1: %2; this branch was converted").arg(ConversionReport::excerpt(rest), why));
            value = true;
        }
        f.active = value;
        f.taken = value;
        return;
    }
    if (!parentActive)
        return;

    if (word == QLatin1String("define")) {
        define(rest, at);
    } else if (word == QLatin1String("undef")) {
        // #undef marks the define instead of erasing it, so its order slot and spelling survive a
        // later redefinition. The +2 is counted even for a name never defined, so such a name is
        // never treated as single-valued.
        auto it = m_out.defines.find(rest.trimmed().toLower());
        if (it != m_out.defines.end())
            it->undefined = true;
        m_executed[rest.trimmed().toLower()] += 2;
    } else if (word == QLatin1String("include")) {
        include(rest, at, dir, depth);
    } else if (word == QLatin1String("sub")) {
        const QString name = rest.trimmed();
        if (!IsppEvaluator::isName(name)) {
            m_report.notConverted(at, QStringLiteral("#sub %1: not a name").arg(ConversionReport::excerpt(rest)));
            return;
        }
        // From here on, processText stores lines raw in m_subLines until #endsub, then files them
        // under this lower-case name.
        m_subName = name.toLower();
        m_subAt = at;
    } else if (word == QLatin1String("endsub")) {
        // An #endsub that is part of an open #sub is consumed in processText, so reaching this
        // line means none was open.
        m_report.notConverted(at, QStringLiteral("#endsub without #sub"));
    } else if (word == QLatin1String("expr")) {
        statement(rest, at, dir, depth);
    } else if (word == QLatin1String("for")) {
        forLoop(rest, at, dir, depth);
    } else if (word == QLatin1String("pragma") || word == QLatin1String("preproc")) {
        // Options of the preprocessor itself: nothing in the installer depends on them.
    } else if (word == QLatin1String("error")) {
        m_report.notConverted(at, QStringLiteral("#error %1").arg(rest));
    } else {
        // When the body starts with no letter, for example "#123", the word is empty, so the whole
        // body is shown instead.
        m_report.notConverted(at, QStringLiteral("the preprocessor directive #%1").arg(word.isEmpty() ? body : word));
    }
}

QString IssPreprocessor::versionCall(const QString &expression, const SourceRef &at, bool *matched)
{
    // The whole trimmed expression must be the call. The greedy file argument ends only where four
    // comma-separated identifiers and ')' remain, so commas inside the file expression are kept.
    // "GetVersionComponents(AppExe, Ma, Mi, Re, Bu)" captures "AppExe", then Ma, Mi, Re and Bu.
    static const QRegularExpression call(
        QStringLiteral("^(GetVersionComponents|ParseVersion)\\s*\\((.+),\\s*([A-Za-z_]\\w*)\\s*,\\s*([A-Za-z_]\\w*)"
                       "\\s*,\\s*([A-Za-z_]\\w*)\\s*,\\s*([A-Za-z_]\\w*)\\s*\\)$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = call.match(expression.trimmed());
    *matched = m.hasMatch();
    if (!m.hasMatch())
        return {};
    // *matched is already true here, so when the file is not text, callers stop after this report
    // instead of evaluating the call some other way.
    const IsppValue file = m_eval.evaluate(m.captured(2));
    if (file.type != IsppValue::Type::Text) {
        m_report.notConverted(at, QStringLiteral("%1: %2").arg(ConversionReport::excerpt(expression), file.why));
        return {};
    }
    IssDefine version;
    version.fileVersionOf = stableTemplate(IsppValue{IsppValue::Type::Text, file.text, {}, false, false});
    // !getdllversion defines <name>_1 to _4, so no name here ends in "_<digit>".
    QString name = QStringLiteral("ISS_FILEVERSION");
    // The names tried are ISS_FILEVERSION, ISS_FILEVERSION2, ISS_FILEVERSION3 and so on.
    for (int n = 2; m_out.defines.contains(name.toLower()); ++n)
        name = QStringLiteral("ISS_FILEVERSION%1").arg(n);
    addDefine(name, version);
    for (int part = 1; part <= 4; ++part) {
        // Each part is defined again after the version it is read from.
        const QString component = m.captured(2 + part);
        const QString key = component.toLower();
        m_out.defineOrder.removeAll(key);
        // Marking each part name as the script's own keeps it from being taken for a command-line
        // name. Its value refers to the version define's parts, for example ${ISS_FILEVERSION2_3}
        // for the third part.
        m_namedInScript.insert(key);
        IssDefine def;
        def.nsisValue = QStringLiteral("${%1_%2}").arg(name).arg(part);
        addDefine(component, def);
    }
    return name;
}

// Forms are tried in a fixed order: a #sub call, an assignment or increment, a bare version call,
// and finally plain evaluation. A trailing "()" is dropped, so "Init()" and "Init" call the same
// #sub.
bool IssPreprocessor::statement(const QString &text, const SourceRef &at, const QString &dir, int depth)
{
    QString t = text.trimmed();
    if (t.endsWith(QLatin1String("()")))
        t.chop(2);
    const auto sub = m_subs.constFind(t.toLower());
    if (sub != m_subs.cend()) {
        if (m_callDepth >= maxCallDepth) {
            m_report.notConverted(
                at, QStringLiteral("#sub %1 calls itself more than %2 deep; not run further").arg(t).arg(maxCallDepth));
            return false;
        }
        ++m_callDepth;
        const QStringList lines = *sub; // a body may define another #sub
        // The body runs with callAt set to this line, so every line of it is reported at the call
        // and resolves files from the caller's folder. depth passes on, so an #include inside the
        // body counts toward the nesting bound.
        processText(lines.join(QLatin1Char('\n')), QString(), SourceRef(), depth, &at, dir);
        --m_callDepth;
        return true;
    }
    // "=(?!=)" keeps a comparison such as "X == 1" from being taken as an assignment. "X++" and
    // "X--" match with an empty value.
    static const QRegularExpression assign(
        QStringLiteral("^([A-Za-z_][A-Za-z0-9_]*)\\s*(\\+\\+|--|\\+=|-=|=(?!=))\\s*(.*)$"));
    static const QRegularExpression preIncrement(QStringLiteral("^(\\+\\+|--)\\s*([A-Za-z_][A-Za-z0-9_]*)$"));
    QRegularExpressionMatch m = assign.match(t);
    QString name, op, value;
    if (m.hasMatch()) {
        name = m.captured(1);
        op = m.captured(2);
        value = m.captured(3).trimmed();
    } else if ((m = preIncrement.match(t)).hasMatch()) {
        name = m.captured(2);
        op = m.captured(1);
    }
    bool versionMatched = false;
    // Only a bare call matches here, because the pattern begins with the function name. "V =
    // ParseVersion(...)" instead goes through define, whose own versionCall matches the right-hand
    // side.
    versionCall(t, at, &versionMatched);
    if (versionMatched)
        return true;
    // Statements with no assignment, or forms like "X++ 1", are only evaluated. An Unknown result
    // returns false, which also ends a #for.
    if (name.isEmpty() || ((op == QLatin1String("++") || op == QLatin1String("--")) && !value.isEmpty())) {
        const IsppValue v = m_eval.evaluate(t);
        if (v.type == IsppValue::Type::Unknown)
            m_report.notConverted(at, QStringLiteral("#expr %1: %2").arg(ConversionReport::excerpt(t), v.why));
        return v.type != IsppValue::Type::Unknown;
    }
    if (op == QLatin1String("=")) {
        // Assignment goes through define, so it adds one to the name's count. A name assigned in
        // #expr or #for is therefore inlined rather than kept as ${Name}.
        define(name + QLatin1Char(' ') + value, at);
        return true;
    }
    // Counting: the define's value and the step are numbers.
    const auto number = [this](const QString &expression, qint64 *out) {
        const IsppValue v = m_eval.evaluate(expression);
        QString expanded;
        bool ok = v.type == IsppValue::Type::Text && m_eval.expand(v.text, &expanded);
        *out = ok ? expanded.trimmed().toLongLong(&ok) : 0;
        return ok;
    };
    qint64 n = 0;
    qint64 step = 1;
    bool ok = number(name, &n);
    if (ok && (op == QLatin1String("+=") || op == QLatin1String("-=")))
        ok = number(value, &step);
    if (!ok) {
        m_report.notConverted(
            at, QStringLiteral("#expr %1: not a number the converter knows").arg(ConversionReport::excerpt(t)));
        return false;
    }
    const bool down = op == QLatin1String("--") || op == QLatin1String("-=");
    define(name + QLatin1Char(' ') + QString::number(down ? n - step : n + step), at);
    return true;
}

void IssPreprocessor::forLoop(const QString &rest, const SourceRef &at, const QString &dir, int depth)
{
    // #for {init; condition; step} statement
    const QString t = rest.trimmed();
    // The header ends at the first '}', and close must be past the opening brace. "{I = 0; I < 3;
    // I++} Emit" gives the three parts "I = 0", " I < 3" and " I++", with the body "Emit".
    const qsizetype close = t.indexOf(QLatin1Char('}'));
    const QStringList parts = close > 0 ? t.mid(1, close - 1).split(QLatin1Char(';')) : QStringList();
    if (!t.startsWith(QLatin1Char('{')) || parts.size() != 3) {
        m_report.notConverted(at, QStringLiteral("#for %1: expected {init; condition; step} and a statement")
                                      .arg(ConversionReport::excerpt(rest)));
        return;
    }
    const QString body = t.mid(close + 1).trimmed();
    if (!parts[0].trimmed().isEmpty() && !statement(parts[0], at, dir, depth))
        return;
    // m_stopped is set by processText when the expanded text grows too large, and it also ends the
    // loop.
    while (!m_stopped) {
        bool known = false;
        QString why;
        // An empty condition counts as true, so such a loop runs until a statement fails or the
        // round limit is reached.
        const bool go = parts[1].trimmed().isEmpty() || m_eval.truth(parts[1], &known, &why);
        if (!parts[1].trimmed().isEmpty() && !known) {
            m_report.notConverted(
                at, QStringLiteral("#for: %1: %2; the loop was not run").arg(ConversionReport::excerpt(parts[1]), why));
            return;
        }
        if (!go)
            return;
        // The counter is incremented before the check, so the first round past the shared limit
        // stops the loop. The limit is reported only once per run.
        if (++m_loopSteps > maxLoopSteps) {
            if (!m_loopLimitReported)
                m_report.notConverted(at, QStringLiteral("#for ran %1 rounds; the rest was not run").arg(maxLoopSteps));
            m_loopLimitReported = true;
            return;
        }
        // A step that fails would repeat the round forever.
        if (!body.isEmpty() && !statement(body, at, dir, depth))
            return;
        // The step runs after the body in every round, and a failing step ends the loop.
        if (!parts[2].trimmed().isEmpty() && !statement(parts[2], at, dir, depth))
            return;
    }
}

void IssPreprocessor::define(const QString &text, const SourceRef &at)
{
    QString rest = text;
    // Each scope word is stripped at most once, in the order listed, with the blanks after it.
    for (const char *scope : {"public ", "private ", "protected "}) {
        if (rest.startsWith(QLatin1String(scope), Qt::CaseInsensitive))
            rest = rest.mid(qsizetype(strlen(scope))).trimmed();
    }
    qsizetype end = 0;
    const QString name = leadingName(rest, &end);
    if (!IsppEvaluator::isName(name)) {
        m_report.notConverted(at, QStringLiteral("#define %1: not a name").arg(rest));
        return;
    }
    // A name directly followed by '(' is a macro with parameters, and none is defined for it.
    if (end < rest.size() && rest[end] == QLatin1Char('(')) {
        m_report.notConverted(at, QStringLiteral("#define %1: a preprocessor macro with parameters").arg(name));
        return;
    }
    // The name is recorded before its value is checked, so even a failed #define keeps the name
    // from being taken for a command-line name.
    m_namedInScript.insert(name.toLower());
    QString expression = rest.mid(end).trimmed();
    if (expression.startsWith(QLatin1Char('=')))
        expression = expression.mid(1).trimmed();

    IssDefine def;
    bool versionMatched = false;
    const QString version = versionCall(expression, at, &versionMatched);
    if (versionMatched) {
        // ParseVersion's value is the whole version; GetVersionComponents' the same, near enough.
        if (version.isEmpty())
            return;
        def.nsisValue = QStringLiteral("${%1}").arg(version);
    } else if (!expression.isEmpty()) {
        const IsppValue v = m_eval.evaluate(expression, true);
        if (v.type == IsppValue::Type::FileVersion) {
            def.fileVersionOf = stableTemplate(IsppValue{IsppValue::Type::Text, v.text, {}, false, false});
            def.productVersion = v.productVersion;
            if (!v.note.isEmpty())
                m_report.partial(at, QStringLiteral("#define %1: %2").arg(name, v.note));
        } else if (v.type == IsppValue::Type::Text) {
            def.text = stableTemplate(v);
        } else if (!expression.contains(QLatin1Char('"')) && !expression.contains(QLatin1Char('('))) {
            def.text = expression;
            m_report.partial(at, QStringLiteral("#define %1 %2: %3; the value was taken as plain text")
                                     .arg(name, ConversionReport::excerpt(expression), v.why));
        } else {
            // A value the converter cannot work out is one the command line gives, as makensis /D.
            def.external = true;
            m_report.partial(at, QStringLiteral("#define %1 became ${%2}, empty unless makensis /D%2=... sets it: %3")
                                     .arg(name, ConstantMapper::defineName(name), v.why));
        }
    }
    // makensis expands a define's references when it defines it: values that double themselves
    // would exhaust its memory, so the length they would reach is bounded here.
    const qint64 length = expandedLength(def.text);
    if (length > maxIsppTextLength) {
        m_report.notConverted(at, QStringLiteral("#define %1: a value longer than %2 characters; not defined")
                                      .arg(name)
                                      .arg(maxIsppTextLength));
        return;
    }
    const QString key = name.toLower();
    m_lengths.insert(key, length);
    m_executed[key] += 1;
    // A redefinition keeps the first order slot and adds one to the earlier count. It keeps the
    // first spelling of the name too, unless the earlier entry was an external placeholder made
    // from a use, in which case this spelling replaces it.
    auto it = m_out.defines.find(key);
    def.name = name;
    if (it == m_out.defines.end()) {
        def.order = int(m_out.defineOrder.size());
        m_out.defineOrder.append(key);
    } else {
        def.order = it->order;
        def.definitions = it->definitions;
        if (!it->external)
            def.name = it->name;
    }
    def.definitions += 1;
    m_out.defines.insert(key, def);
    m_report.countConverted();
}
