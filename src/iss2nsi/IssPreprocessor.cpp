#include "iss2nsi/IssPreprocessor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <filesystem>

#include "iss2nsi/IssText.h"
#include "iss2nsi/NsisText.h"

namespace {
constexpr int maxIncludeDepth = 16;
// Hostile scripts include themselves, devices or huge files: each bound ends the reading with a
// report line instead of a hang or an exhausted memory.
constexpr qint64 maxIncludeBytes = 8 * 1024 * 1024;
constexpr int maxIncludes = 256;
constexpr qint64 maxExpandedChars = 32 * 1024 * 1024;
constexpr qint64 maxLoopSteps = 10000;
constexpr int maxCallDepth = 16;

// The directive word and what follows it, from a line starting with '#'.
void splitDirective(const QString &body, QString *word, QString *rest)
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

QString leadingName(const QString &text, qsizetype *end)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i].isLetterOrNumber() || text[i] == QLatin1Char('_')))
        ++i;
    *end = i;
    return text.left(i);
}

// Names the preprocessor itself gives a value.
bool isPreprocessorName(const QString &name)
{
    static const QStringList names = {
        QStringLiteral("sourcepath"), QStringLiteral("sourcefilename"), QStringLiteral("compilerpath"),
        QStringLiteral("ver"), QStringLiteral("__line__"), QStringLiteral("__file__"), QStringLiteral("__filename__"),
        QStringLiteral("__path__"), QStringLiteral("__counter__"), QStringLiteral("__opt_"),
        QStringLiteral("isppversion"), QStringLiteral("true"), QStringLiteral("false"), QStringLiteral("yes"),
        QStringLiteral("no"),
        // directive words, as in the inline {#if ...} ... {#endif}
        QStringLiteral("if"), QStringLiteral("ifdef"), QStringLiteral("ifndef"), QStringLiteral("elif"),
        QStringLiteral("else"), QStringLiteral("endif"), QStringLiteral("define"), QStringLiteral("undef"),
        QStringLiteral("include"), QStringLiteral("emit"), QStringLiteral("expr"), QStringLiteral("sub"),
        QStringLiteral("endsub"), QStringLiteral("for")};
    return names.contains(name.toLower());
}

// A line the preprocessor joins to the next: one ending in whitespace and a backslash, so a
// path ending in a backslash is not joined.
bool continues(const QString &line)
{
    return line.size() >= 2 && line.endsWith(QLatin1Char('\\')) && line[line.size() - 2].isSpace();
}

// Lines of a text, whatever its line breaks.
QStringList splitLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            lines.append(text.mid(start, i - start));
            if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

// Index of the '}' closing the "{#" at open, skipping quoted text and nested braces; -1 if none.
qsizetype closingBrace(const QString &line, qsizetype open)
{
    int nesting = 0;
    QChar quote;
    for (qsizetype i = open + 2; i < line.size(); ++i) {
        const QChar c = line[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\''))
            quote = c;
        else if (c == QLatin1Char('{'))
            ++nesting;
        else if (c == QLatin1Char('}')) {
            if (nesting == 0)
                return i;
            --nesting;
        }
    }
    return -1;
}
} // namespace

IssPreprocessor::IssPreprocessor(ConversionReport &report, const QString &baseDir)
    : m_report(report)
    , m_baseDir(baseDir)
    , m_eval(m_out.defines, [this](const QString &key) { return m_setupValues.value(key.toLower()); })
{
    // The script's own folder, absolute: paths built on it do not move under SourceDir. The
    // writer names it by the NSIS script's folder.
    m_eval.setSourcePath(QDir(baseDir).absolutePath() + QLatin1Char('/'));
    m_eval.setDefineMaker([this](const QString &hint, const IssDefine &def) { return addMadeDefine(hint, def); });
    m_eval.setCommandLineName([this](const QString &name) {
        if (isPreprocessorName(name) || m_namedInScript.contains(name.toLower()))
            return false;
        // The first run only counts definitions: the name stands for a value without a define.
        if (m_firstRun)
            return true;
        IssDefine external;
        external.external = true;
        addDefine(name, external);
        m_report.partial(m_eval.at(), QStringLiteral("%1 is not defined in the script; it became ${%2}, empty "
                                                     "unless makensis /D%2=... sets it")
                                          .arg(name, ConstantMapper::defineName(name)));
        return true;
    });
}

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

PreprocessedIss IssPreprocessor::run(const QString &text)
{
    // A first run tells which names end up defined once: only those may stay ${Name}.
    if (!m_firstRun) {
        ConversionReport scratch;
        IssPreprocessor first(scratch, m_baseDir);
        first.m_firstRun = true;
        first.run(text);
        m_definitionCount = first.m_executed;
        m_namedInScript = first.m_namedInScript;
    }
    processText(text, QString(), SourceRef(), 0);
    if (!m_subName.isEmpty())
        m_report.notConverted(m_subAt, QStringLiteral("#sub %1 without #endsub").arg(m_subName));
    for (const Frame &f : m_frames)
        m_report.notConverted(f.at, QStringLiteral("#if without #endif"));
    m_frames.clear();
    return std::move(m_out);
}

void IssPreprocessor::processText(const QString &text, const QString &fileName, const SourceRef &includedAt, int depth,
                                  const SourceRef *callAt, const QString &callDir)
{
    const QString dir = callAt ? callDir : fileName.isEmpty() ? m_baseDir : QFileInfo(fileName).absolutePath();
    const QStringList lines = splitLines(text);
    const qsizetype framesAtStart = m_frames.size();
    for (qsizetype i = 0; i < lines.size() && !m_stopped; ++i) {
        SourceRef at;
        if (callAt) {
            at = *callAt;
        } else if (fileName.isEmpty()) {
            at.line = int(i + 1);
        } else {
            at = includedAt;
            at.includedFile = QFileInfo(fileName).fileName();
            at.includedLine = int(i + 1);
        }
        m_eval.setAt(at);
        QString line = lines[i];
        // Any line goes on over the next when it ends in a blank and a backslash.
        // Pascal lines are left alone: there a trailing backslash ends a comment.
        while (i + 1 < lines.size() && !m_inCode && continues(line) && !line.trimmed().startsWith(QLatin1Char('#'))) {
            line.chop(1);
            line += lines[++i].trimmed();
        }
        const QString trimmed = line.trimmed();
        // A #sub's lines are kept as they are until #endsub, and run where it is called.
        if (!m_subName.isEmpty()) {
            QString word, rest;
            splitDirective(trimmed.mid(1), &word, &rest);
            if (trimmed.startsWith(QLatin1Char('#')) && word == QLatin1String("endsub")) {
                m_subs.insert(m_subName, m_subLines);
                m_subName.clear();
                m_subLines.clear();
            } else {
                m_subLines.append(line);
            }
            continue;
        }
        if (trimmed.startsWith(QLatin1Char('#'))) {
            QString body = trimmed.mid(1);
            // A directive goes on over lines ending in a backslash.
            while (body.endsWith(QLatin1Char('\\')) && i + 1 < lines.size()) {
                body.chop(1);
                body += QLatin1Char(' ') + lines[++i].trimmed();
            }
            directive(body, at, dir, depth);
            continue;
        }
        if (!active())
            continue;
        const QString expanded = line.contains(QLatin1String("{#")) ? expandInline(line, at) : line;
        trackSetup(expanded);
        m_expandedChars += expanded.size() + 1;
        if (m_expandedChars > maxExpandedChars) {
            m_report.notConverted(at, QStringLiteral("the preprocessed script passed %1 MB; the rest was not read")
                                          .arg(maxExpandedChars / (1024 * 1024)));
            m_stopped = true;
            break;
        }
        m_out.lines.append({at, expanded});
    }
    // An included file cannot leave an #if open in the file that included it.
    while (m_frames.size() > framesAtStart) {
        m_report.notConverted(m_frames.last().at, QStringLiteral("#if without #endif"));
        m_frames.removeLast();
    }
}

void IssPreprocessor::trackSetup(const QString &line)
{
    const QString t = line.trimmed();
    if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'))) {
        m_inSetup = t.compare(QLatin1String("[Setup]"), Qt::CaseInsensitive) == 0;
        m_inCode = t.compare(QLatin1String("[Code]"), Qt::CaseInsensitive) == 0;
        return;
    }
    if (!m_inSetup || t.startsWith(QLatin1Char(';')))
        return;
    const qsizetype eq = t.indexOf(QLatin1Char('='));
    if (eq <= 0)
        return;
    QString value = t.mid(eq + 1).trimmed();
    if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
        value = value.mid(1, value.size() - 2);
    m_setupValues.insert(t.left(eq).trimmed().toLower(), value);
}

void IssPreprocessor::directive(const QString &body, const SourceRef &at, const QString &dir, int depth)
{
    QString word, rest;
    splitDirective(body, &word, &rest);
    const bool parentActive = active();

    if (word == QLatin1String("if") || word == QLatin1String("ifdef") || word == QLatin1String("ifndef")
        || word == QLatin1String("ifexist") || word == QLatin1String("ifnexist")) {
        Frame f{parentActive, false, true, false, at};
        if (parentActive) {
            bool value = true;
            if (word == QLatin1String("ifdef") || word == QLatin1String("ifndef")) {
                const auto it = findDefine(m_out.defines, rest.trimmed());
                value =
                    (it != m_out.defines.cend() && !it->undefined && !it->external) == (word == QLatin1String("ifdef"));
            } else if (word == QLatin1String("ifexist") || word == QLatin1String("ifnexist")) {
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
        Frame &f = m_frames.last();
        if (word == QLatin1String("endif")) {
            m_frames.removeLast();
            return;
        }
        if (f.seenElse) {
            m_report.notConverted(at, QStringLiteral("#%1 after #else").arg(word));
            f.active = false;
            return;
        }
        if (word == QLatin1String("else")) {
            f.seenElse = true;
            f.active = f.parentActive && !f.taken;
            f.taken = true;
            return;
        }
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
        m_subName = name.toLower();
        m_subAt = at;
    } else if (word == QLatin1String("endsub")) {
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
        m_report.notConverted(at, QStringLiteral("the preprocessor directive #%1").arg(word.isEmpty() ? body : word));
    }
}

QString IssPreprocessor::versionCall(const QString &expression, const SourceRef &at, bool *matched)
{
    static const QRegularExpression call(
        QStringLiteral("^(GetVersionComponents|ParseVersion)\\s*\\((.+),\\s*([A-Za-z_]\\w*)\\s*,\\s*([A-Za-z_]\\w*)"
                       "\\s*,\\s*([A-Za-z_]\\w*)\\s*,\\s*([A-Za-z_]\\w*)\\s*\\)$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = call.match(expression.trimmed());
    *matched = m.hasMatch();
    if (!m.hasMatch())
        return {};
    const IsppValue file = m_eval.evaluate(m.captured(2));
    if (file.type != IsppValue::Type::Text) {
        m_report.notConverted(at, QStringLiteral("%1: %2").arg(ConversionReport::excerpt(expression), file.why));
        return {};
    }
    IssDefine version;
    version.fileVersionOf = stableTemplate(IsppValue{IsppValue::Type::Text, file.text, {}, false, false});
    // !getdllversion defines <name>_1 to _4, so no name here ends in "_<digit>".
    QString name = QStringLiteral("ISS_FILEVERSION");
    for (int n = 2; m_out.defines.contains(name.toLower()); ++n)
        name = QStringLiteral("ISS_FILEVERSION%1").arg(n);
    addDefine(name, version);
    for (int part = 1; part <= 4; ++part) {
        // Each part is defined again after the version it is read from.
        const QString component = m.captured(2 + part);
        const QString key = component.toLower();
        m_out.defineOrder.removeAll(key);
        m_namedInScript.insert(key);
        IssDefine def;
        def.nsisValue = QStringLiteral("${%1_%2}").arg(name).arg(part);
        addDefine(component, def);
    }
    return name;
}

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
        processText(lines.join(QLatin1Char('\n')), QString(), SourceRef(), depth, &at, dir);
        --m_callDepth;
        return true;
    }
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
    versionCall(t, at, &versionMatched);
    if (versionMatched)
        return true;
    if (name.isEmpty() || ((op == QLatin1String("++") || op == QLatin1String("--")) && !value.isEmpty())) {
        const IsppValue v = m_eval.evaluate(t);
        if (v.type == IsppValue::Type::Unknown)
            m_report.notConverted(at, QStringLiteral("#expr %1: %2").arg(ConversionReport::excerpt(t), v.why));
        return v.type != IsppValue::Type::Unknown;
    }
    if (op == QLatin1String("=")) {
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
    while (!m_stopped) {
        bool known = false;
        QString why;
        const bool go = parts[1].trimmed().isEmpty() || m_eval.truth(parts[1], &known, &why);
        if (!parts[1].trimmed().isEmpty() && !known) {
            m_report.notConverted(
                at, QStringLiteral("#for: %1: %2; the loop was not run").arg(ConversionReport::excerpt(parts[1]), why));
            return;
        }
        if (!go)
            return;
        if (++m_loopSteps > maxLoopSteps) {
            if (!m_loopLimitReported)
                m_report.notConverted(at, QStringLiteral("#for ran %1 rounds; the rest was not run").arg(maxLoopSteps));
            m_loopLimitReported = true;
            return;
        }
        // A step that fails would repeat the round forever.
        if (!body.isEmpty() && !statement(body, at, dir, depth))
            return;
        if (!parts[2].trimmed().isEmpty() && !statement(parts[2], at, dir, depth))
            return;
    }
}

void IssPreprocessor::define(const QString &text, const SourceRef &at)
{
    QString rest = text;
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
    if (end < rest.size() && rest[end] == QLatin1Char('(')) {
        m_report.notConverted(at, QStringLiteral("#define %1: a preprocessor macro with parameters").arg(name));
        return;
    }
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

void IssPreprocessor::include(const QString &rest, const SourceRef &at, const QString &dir, int depth)
{
    const IsppValue v = m_eval.evaluate(rest);
    QString name;
    if (v.type != IsppValue::Type::Text || !m_eval.expand(v.text, &name)) {
        m_report.notConverted(at, QStringLiteral("#include %1: the file name is not known").arg(rest));
        return;
    }
    if (name.startsWith(QLatin1String("compiler:"), Qt::CaseInsensitive)) {
        m_report.notConverted(at, QStringLiteral("#include \"%1\": a file of the Inno Setup installation").arg(name));
        return;
    }
    if (depth >= maxIncludeDepth) {
        m_report.notConverted(at, QStringLiteral("#include \"%1\": includes nested too deeply").arg(name));
        return;
    }
    if (m_includes >= maxIncludes) {
        if (!m_includeLimitReported)
            m_report.notConverted(at, QStringLiteral("#include \"%1\": more than %2 files included; this one and "
                                                     "those after it were not read")
                                          .arg(name)
                                          .arg(maxIncludes));
        m_includeLimitReported = true;
        return;
    }
    ++m_includes;
    QString path = name;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QFileInfo info(QDir(dir).filePath(path));
    QFile file(info.absoluteFilePath());
    std::error_code ec;
    const auto status = std::filesystem::status(QFile::encodeName(info.absoluteFilePath()).toStdString(), ec);
    QString problem;
    if (!info.exists())
        problem = QStringLiteral("the file does not exist");
    else if (info.isDir())
        problem = QStringLiteral("it is a folder");
    else if (ec || status.type() != std::filesystem::file_type::regular)
        problem = QStringLiteral("not a regular file");
    else if (info.size() > maxIncludeBytes)
        problem = QStringLiteral("the file is larger than %1 MB").arg(maxIncludeBytes / (1024 * 1024));
    else if (!file.open(QIODevice::ReadOnly))
        problem = file.errorString();
    QByteArray bytes;
    if (problem.isEmpty()) {
        // The size may change between the look and the read.
        bytes = file.read(maxIncludeBytes + 1);
        if (bytes.size() > maxIncludeBytes)
            problem = QStringLiteral("the file is larger than %1 MB").arg(maxIncludeBytes / (1024 * 1024));
    }
    if (!problem.isEmpty()) {
        m_report.notConverted(at, QStringLiteral("#include \"%1\": %2").arg(name, problem));
        return;
    }
    if (looksBinary(bytes)) {
        m_report.notConverted(at, QStringLiteral("#include \"%1\": a binary file").arg(name));
        return;
    }
    const QString canonical = info.canonicalFilePath();
    if (m_includeStack.contains(canonical)) {
        m_report.notConverted(at, QStringLiteral("#include \"%1\": the file includes itself").arg(name));
        return;
    }
    m_includeStack.append(canonical);
    processText(decodeIss(bytes).text, info.absoluteFilePath(), at, depth + 1);
    m_includeStack.removeLast();
}

qint64 IssPreprocessor::expandedLength(const QString &text) const
{
    qint64 length = 0;
    qsizetype pos = 0;
    for (qsizetype at = text.indexOf(QLatin1String("{#")); at >= 0; at = text.indexOf(QLatin1String("{#"), pos)) {
        const qsizetype close = text.indexOf(QLatin1Char('}'), at);
        if (close < 0)
            break;
        length += at - pos + m_lengths.value(text.mid(at + 2, close - at - 2).trimmed().toLower());
        pos = close + 1;
    }
    return length + text.size() - pos;
}

QString IssPreprocessor::stableTemplate(const IsppValue &value) const
{
    if (value.literal)
        return value.text;
    // A reference to a name defined more than once is replaced by the value it has now.
    bool allStable = true;
    for (qsizetype at = value.text.indexOf(QLatin1String("{#")); at >= 0;
         at = value.text.indexOf(QLatin1String("{#"), at + 2)) {
        const qsizetype close = value.text.indexOf(QLatin1Char('}'), at);
        if (close < 0)
            break;
        const QString name = value.text.mid(at + 2, close - at - 2).toLower();
        if (m_definitionCount.value(name) != 1)
            allStable = false;
    }
    QString literal;
    if (allStable)
        return value.text;
    if (m_eval.expand(value.text, &literal))
        return literal;
    // Some references stay for makensis (a command-line name): the others still get their value now.
    QString out;
    qsizetype pos = 0;
    for (qsizetype at = value.text.indexOf(QLatin1String("{#")); at >= 0;
         at = value.text.indexOf(QLatin1String("{#"), pos)) {
        const qsizetype close = value.text.indexOf(QLatin1Char('}'), at);
        if (close < 0)
            break;
        const QString name = value.text.mid(at + 2, close - at - 2).trimmed();
        const auto it = findDefine(m_out.defines, name);
        out += QStringView(value.text).mid(pos, at - pos);
        if (m_definitionCount.value(name.toLower()) != 1 && it != m_out.defines.cend() && !it->undefined
            && !it->external && it->fileVersionOf.isEmpty() && it->nsisValue.isEmpty() && it->dateFormat.isEmpty()
            && it->changeFind.isEmpty())
            out += it->text;
        else
            out += QStringView(value.text).mid(at, close + 1 - at);
        pos = close + 1;
    }
    out += QStringView(value.text).mid(pos);
    return out;
}

QString IssPreprocessor::expandInline(const QString &line, const SourceRef &at)
{
    QString out;
    qsizetype pos = 0;
    for (qsizetype open = line.indexOf(QLatin1String("{#")); open >= 0; open = line.indexOf(QLatin1String("{#"), pos)) {
        const qsizetype close = closingBrace(line, open);
        if (close < 0) {
            m_report.notConverted(at, QStringLiteral("\"{#\" without its closing \"}\""));
            break;
        }
        out += QStringView(line).mid(pos, open - pos);
        pos = close + 1;
        QString expression = line.mid(open + 2, close - open - 2).trimmed();
        // {#=X} and {#emit X} are {#X}; {#file X} is a preprocessed copy of X, which has no
        // preprocessor lines once converted: X itself.
        if (expression.startsWith(QLatin1Char('=')))
            expression = expression.mid(1).trimmed();
        else if (expression.startsWith(QLatin1String("emit "), Qt::CaseInsensitive))
            expression = expression.mid(5).trimmed();
        else if (expression.startsWith(QLatin1String("file "), Qt::CaseInsensitive))
            expression = expression.mid(5).trimmed();
        const auto it = findDefine(m_out.defines, expression);
        if (it != m_out.defines.cend() && !it->undefined && m_definitionCount.value(expression.toLower()) == 1) {
            out += QStringLiteral("{#%1}").arg(it->name);
            continue;
        }
        if (IsppEvaluator::isName(expression) && it == m_out.defines.cend() && !m_firstRun
            && !m_namedInScript.contains(expression.toLower()) && !isPreprocessorName(expression)) {
            // Only the compiler's command line defines it: makensis /DName=... does the same.
            IssDefine external;
            external.external = true;
            addDefine(expression, external);
            m_report.partial(at, QStringLiteral("{#%1} is not defined in the script; it became ${%2}, empty "
                                                "unless makensis /D%2=... sets it")
                                     .arg(expression, ConstantMapper::defineName(expression)));
            out += QStringLiteral("{#%1}").arg(expression);
            continue;
        }
        const IsppValue v = m_eval.evaluate(expression, true);
        if (v.type == IsppValue::Type::Text) {
            out += stableTemplate(v);
        } else if (v.type == IsppValue::Type::FileVersion) {
            // A version read in place becomes a define of its own, read by makensis.
            const QString name = QStringLiteral("ISS_FILE_VERSION_%1").arg(m_out.defineOrder.size() + 1);
            IssDefine def;
            def.fileVersionOf = stableTemplate(IsppValue{IsppValue::Type::Text, v.text, {}, false, false});
            def.productVersion = v.productVersion;
            if (!v.note.isEmpty())
                m_report.partial(at, QStringLiteral("{#%1}: %2").arg(ConversionReport::excerpt(expression), v.note));
            addDefine(name, def);
            out += QStringLiteral("{#%1}").arg(name);
        } else {
            // What makensis cannot compute is left to its command line, so the script still compiles.
            QString name = QStringLiteral("ISS_EXPR");
            for (int n = 2; m_out.defines.contains(name.toLower()); ++n)
                name = QStringLiteral("ISS_EXPR%1").arg(n);
            IssDefine external;
            external.external = true;
            addDefine(name, external);
            m_report.notConverted(at, QStringLiteral("{#%1} became ${%2}, empty unless makensis /D%2=... sets it: %3")
                                          .arg(ConversionReport::excerpt(expression), name, v.why));
            out += QStringLiteral("{#%1}").arg(name);
        }
    }
    out += QStringView(line).mid(pos);
    return out;
}
