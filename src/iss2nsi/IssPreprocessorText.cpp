// Reading the script's text: lines, #include files and {#...} inside other lines, each bounded
// against hostile input.
#include "iss2nsi/IssPreprocessor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>

#include "iss2nsi/IssDirective.h"
#include "iss2nsi/IssText.h"
#include "iss2nsi/NsisText.h"

namespace {
// This is compared with the depth of the file holding the #include. The script itself is depth 0,
// so at most 16 levels of included files are read.
constexpr int maxIncludeDepth = 16;
// Hostile scripts include themselves, devices or huge files: each bound ends the reading with a
// report line instead of a hang or an exhausted memory.
constexpr qint64 maxIncludeBytes = 8 * 1024 * 1024;
// Counts every #include that gets past the name and depth checks, including files that are then
// refused, across the whole run.
constexpr int maxIncludes = 256;
// Characters of kept lines, plus one for each line break, summed over the whole run.
constexpr qint64 maxExpandedChars = 32 * 1024 * 1024;

// A line the preprocessor joins to the next: one ending in whitespace and a backslash, so a
// path ending in a backslash is not joined.
bool continues(const QString &line)
{
    // "Source: a \" joins the next line, while "C:\Dir\" is kept as a path because no blank comes
    // before its backslash.
    return line.size() >= 2 && line.endsWith(QLatin1Char('\\')) && line[line.size() - 2].isSpace();
}

// Lines of a text, whatever its line breaks.
QStringList splitLines(const QString &text)
{
    // \n, \r and \r\n each end a line, and a final break adds no empty line. "a\r\nb\n" gives "a"
    // and "b", and an empty text gives no lines.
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
    // Scanning starts after "{#". A ' or " opens quoted text that runs to the same character, and
    // each '{' must be matched before a '}' can close. In {#Func("}")} the quoted brace is skipped
    // and the last one is returned.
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

bool IssDirective::isPreprocessorName(const QString &name)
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
    // The match is exact apart from letter case: "__opt_" matches only that spelling, not longer
    // names.
    return names.contains(name.toLower());
}

void IssPreprocessor::processText(const QString &text, const QString &fileName, const SourceRef &includedAt, int depth,
                                  const SourceRef *callAt, const QString &callDir)
{
    // A #sub body resolves files from its caller's folder, the script from the base folder, and an
    // included file from its own folder.
    const QString dir = callAt ? callDir : fileName.isEmpty() ? m_baseDir : QFileInfo(fileName).absolutePath();
    const QStringList lines = splitLines(text);
    const qsizetype framesAtStart = m_frames.size();
    for (qsizetype i = 0; i < lines.size() && !m_stopped; ++i) {
        SourceRef at;
        // Lines of a #sub body all report the call's line. An included file keeps the including
        // line and adds its own file name and line. i counts physical lines, so joined lines do
        // not shift the numbers.
        if (callAt) {
            at = *callAt;
        } else if (fileName.isEmpty()) {
            at.line = int(i + 1);
        } else {
            at = includedAt;
            at.includedFile = QFileInfo(fileName).fileName();
            at.includedLine = int(i + 1);
        }
        // The evaluator's reports, including the command-line name callback, use this line.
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
            IssDirective::split(trimmed.mid(1), &word, &rest);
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
        // Inactive lines are dropped only after the directive check above, so #if nesting inside
        // them is still followed.
        if (!active())
            continue;
        const QString expanded = line.contains(QLatin1String("{#")) ? expandInline(line, at) : line;
        // trackSetup sees the expanded line, so [Setup] values built with {#...} are recorded with
        // their expansion.
        trackSetup(expanded);
        m_expandedChars += expanded.size() + 1;
        if (m_expandedChars > maxExpandedChars) {
            m_report.notConverted(at, QStringLiteral("the preprocessed script passed %1 MB; the rest was not read")
                                          .arg(maxExpandedChars / (1024 * 1024)));
            // m_stopped also ends every enclosing processText call and every running #for.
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

// A section header sets the flags for [Setup] and [Code] and clears them for any other section.
// Inside [Setup], Key=Value is stored under the lower-case key, with surrounding quotes removed,
// and a later line replaces an earlier one. AppName="My App" stores appname as My App. Lines
// starting with ';' and lines with no '=' after the first character are skipped.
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

void IssPreprocessor::include(const QString &rest, const SourceRef &at, const QString &dir, int depth)
{
    // The name must evaluate and expand to plain text. A "compiler:" name refers to the installed
    // Inno Setup files and is not read.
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
    // Counted before the file checks, so a missing or refused file also uses up one of the
    // maxIncludes slots.
    ++m_includes;
    QString path = name;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QFileInfo info(QDir(dir).filePath(path));
    QFile file(info.absoluteFilePath());
    std::error_code ec;
    // Devices and pipes exist as far as QFileInfo is concerned, so the file type from
    // std::filesystem::status refuses them before any open or read.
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
    // The canonical path resolves links and "..", so a file reached again by another path is still
    // caught. Only the chain being read is checked, so the same file included twice in a row is
    // read both times.
    const QString canonical = info.canonicalFilePath();
    if (m_includeStack.contains(canonical)) {
        m_report.notConverted(at, QStringLiteral("#include \"%1\": the file includes itself").arg(name));
        return;
    }
    m_includeStack.append(canonical);
    // The absolute path makes this file's folder the base for its own includes and its line
    // references.
    processText(decodeIss(bytes).text, info.absoluteFilePath(), at, depth + 1);
    m_includeStack.removeLast();
}

// Each "{#Name}" counts as Name's recorded length, 0 when there is none, and everything else
// counts as written. "ab{#X}c" with X at 5 gives 2 + 5 + 1 = 8. From an unclosed "{#" on, the rest
// counts literally.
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

// Literal values are returned unchanged. If every referenced name was defined once in the first
// run, the references stay. Otherwise the whole text is expanded now if the evaluator can do so.
// Failing that, only references to multiply-defined plain-text defines are replaced: "{#A}-{#B}"
// with A redefined as "1" and B external gives "1-{#B}".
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
        // Only a define whose plain text is already known is put in. File versions, makensis
        // values, dates, changes and external names stay as references.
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

// Each {#...} becomes either a reference that makensis resolves, the value known now, or a new
// define added for it. Text outside the braces is copied as it is.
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
        // A define that exists, is not #undef'd and was defined once in the first run stays a
        // reference, spelled as it was first defined.
        if (it != m_out.defines.cend() && !it->undefined && m_definitionCount.value(expression.toLower()) == 1) {
            out += QStringLiteral("{#%1}").arg(it->name);
            continue;
        }
        // This case applies only to a bare name that no #define of the script gives and that is
        // not one of the preprocessor's own names. The placeholder is added in the second run
        // only.
        if (IsppEvaluator::isName(expression) && it == m_out.defines.cend() && !m_firstRun
            && !m_namedInScript.contains(expression.toLower()) && !IssDirective::isPreprocessorName(expression)) {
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
            // The names tried are ISS_EXPR, ISS_EXPR2, ISS_EXPR3 and so on, skipping any
            // lower-case key already in use.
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
    // When a "{#" has no closing brace, the loop stops and everything from pos on, including that
    // "{#", is kept as written.
    out += QStringView(line).mid(pos);
    return out;
}
