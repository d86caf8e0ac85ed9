/*
 * Evaluates preprocessor expressions from .iss scripts to one of three results: a literal value,
 * text that keeps {#Name} references for makensis to resolve, or an unknown value with a reason. A
 * Lexer produces tokens on demand, and a recursive-descent Parser keeps one token of lookahead
 * while it descends through ||, &&, comparisons, + and -, unary operators and primaries. At the
 * primary level, names become define references and calls are applied. IsppEvaluator::evaluate
 * builds a fresh Parser for each expression over the evaluator's shared define table, setup lookup
 * and callbacks. truth turns a result into an #if answer, expand resolves references by repeated
 * substitution, and values only makensis can supply become new defines through the DefineMaker
 * callback.
 */
#include "iss2nsi/IsppExpression.h"

#include <QList>

namespace {
// Bound on nested unary operators and parentheses; each "(" passes through unary again, so
// "((((1))))" uses five levels of this budget.
constexpr int maxDepth = 64;

// A token's text is its content for Text, Number, Name and Op, but for Bad it is the finished
// error phrase that describe() returns as it is.
struct Token {
    enum Kind { End, Text, Number, Name, Op, Bad } kind = End;
    QString text;
};

// Produces one token per next() call from a string it only references, so the string must outlive
// the lexer; past the end it keeps returning End.
class Lexer
{
public:
    explicit Lexer(const QString &s)
        : m_s(s)
    {}

    Token next()
    {
        while (m_pos < m_s.size() && m_s[m_pos].isSpace())
            ++m_pos;
        if (m_pos >= m_s.size())
            return {};
        const QChar c = m_s[m_pos];
        // Both quote kinds open a string, and only the same kind closes it, so "it's" needs no
        // doubling while 'it''s' gives it's.
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            // A doubled quote stands for one; backslashes are plain (paths are written with them).
            QString text;
            ++m_pos;
            while (m_pos < m_s.size()) {
                if (m_s[m_pos] == c) {
                    if (m_pos + 1 < m_s.size() && m_s[m_pos + 1] == c) {
                        text += c;
                        m_pos += 2;
                        continue;
                    }
                    ++m_pos;
                    return {Token::Text, text};
                }
                text += m_s[m_pos++];
            }
            return {Token::Bad, QStringLiteral("a string without its closing quote")};
        }
        // A number swallows any following letters and digits, so 0x1F arrives as one token for
        // toNumber, and 12ab arrives whole and is rejected there.
        if (c.isDigit()) {
            const qsizetype start = m_pos;
            while (m_pos < m_s.size() && (m_s[m_pos].isLetterOrNumber()))
                ++m_pos;
            return {Token::Number, m_s.mid(start, m_pos - start)};
        }
        if (c.isLetter() || c == QLatin1Char('_')) {
            const qsizetype start = m_pos;
            while (m_pos < m_s.size() && (m_s[m_pos].isLetterOrNumber() || m_s[m_pos] == QLatin1Char('_')))
                ++m_pos;
            return {Token::Name, m_s.mid(start, m_pos - start)};
        }
        // Two-character operators are tried before single ones so "<=" is not split into "<" and
        // "=".
        static const QStringList twoChar = {QStringLiteral("&&"), QStringLiteral("||"), QStringLiteral("=="),
                                            QStringLiteral("!="), QStringLiteral("<="), QStringLiteral(">=")};
        const QString two = m_s.mid(m_pos, 2);
        if (twoChar.contains(two)) {
            m_pos += 2;
            return {Token::Op, two};
        }
        // A lone "=" is an operator too; compare() treats it like "==".
        if (QStringLiteral("+-()!<>,=").contains(c)) {
            ++m_pos;
            return {Token::Op, QString(c)};
        }
        return {Token::Bad, QStringLiteral("the character '%1'").arg(c)};
    }

private:
    const QString &m_s;
    qsizetype m_pos = 0;
};

// Parses decimal, or hexadecimal after a 0x or 0X prefix, after trimming spaces: " 0x10 " gives
// 16, "abc" or "0x" gives false.
bool toNumber(const QString &text, qint64 *n)
{
    bool ok = false;
    const QString t = text.trimmed();
    if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        *n = t.mid(2).toLongLong(&ok, 16);
    else
        *n = t.toLongLong(&ok, 10);
    return ok;
}

// A date format of the preprocessor (yyyy, mm, dd, hh, nn, ss; '/' and ':' stand for the
// separators given) as makensis's strftime wants it.
QString strftimeFormat(const QString &format, const QString &dateSeparator, const QString &timeSeparator)
{
    // Longer words come before their shorter forms because the first case-insensitive match wins:
    // "yyyy" must hit %Y before "yy" could take its first half. For example, "yyyy/mm/dd hh:nn"
    // with separators "-" and ":" becomes "%Y-%m-%d %H:%M".
    static const QList<QPair<QString, QString>> parts = {
        {QStringLiteral("yyyy"), QStringLiteral("%Y")}, {QStringLiteral("yy"), QStringLiteral("%y")},
        {QStringLiteral("mmmm"), QStringLiteral("%B")}, {QStringLiteral("mmm"), QStringLiteral("%b")},
        {QStringLiteral("mm"), QStringLiteral("%m")},   {QStringLiteral("m"), QStringLiteral("%m")},
        {QStringLiteral("dddd"), QStringLiteral("%A")}, {QStringLiteral("ddd"), QStringLiteral("%a")},
        {QStringLiteral("dd"), QStringLiteral("%d")},   {QStringLiteral("d"), QStringLiteral("%d")},
        {QStringLiteral("hh"), QStringLiteral("%H")},   {QStringLiteral("h"), QStringLiteral("%H")},
        {QStringLiteral("nn"), QStringLiteral("%M")},   {QStringLiteral("n"), QStringLiteral("%M")},
        {QStringLiteral("ss"), QStringLiteral("%S")},   {QStringLiteral("s"), QStringLiteral("%S")}};
    QString out;
    qsizetype i = 0;
    while (i < format.size()) {
        const QChar c = format[i];
        // Quoted text is copied verbatim with % doubled so strftime prints it; an unclosed quote
        // takes the rest of the format.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const qsizetype end = format.indexOf(c, i + 1);
            out += format.mid(i + 1, (end < 0 ? format.size() : end) - i - 1)
                       .replace(QLatin1Char('%'), QLatin1String("%%"));
            i = end < 0 ? format.size() : end + 1;
            continue;
        }
        if (c == QLatin1Char('/')) {
            out += dateSeparator;
            ++i;
            continue;
        }
        if (c == QLatin1Char(':')) {
            out += timeSeparator;
            ++i;
            continue;
        }
        bool matched = false;
        for (const auto &[word, code] : parts) {
            if (format.mid(i, word.size()).compare(word, Qt::CaseInsensitive) == 0) {
                out += code;
                i += word.size();
                matched = true;
                break;
            }
        }
        // Any other character is copied, with a bare % doubled so strftime does not read it as a
        // directive.
        if (!matched) {
            out += c == QLatin1Char('%') ? QStringLiteral("%%") : QString(c);
            ++i;
        }
    }
    return out;
}

// Text values are literal by default; callers pass false when the text may hold {#Name}
// references.
IsppValue textValue(const QString &text, bool literal = true)
{
    return {IsppValue::Type::Text, text, {}, literal};
}

// The number flag is what lets sum() add instead of concatenate, so only values built here
// (numbers, booleans, Len) take part in arithmetic.
IsppValue numberValue(qint64 n)
{
    IsppValue v = textValue(QString::number(n));
    v.number = true;
    return v;
}

// Precedence from loosest to tightest: ||, &&, comparisons, + and -, unary ! and -, primaries.
// m_tok always holds the next unconsumed token, and an Unknown result stops every loop so its
// first reason is kept.
class Parser
{
public:
    Parser(const QString &s, const IsppEvaluator &eval, const QHash<QString, IssDefine> &defines,
           const IsppEvaluator::SetupLookup &setup, bool commandLineNames)
        : m_lex(s)
        , m_eval(eval)
        , m_defines(defines)
        , m_setup(setup)
        , m_commandLineNames(commandLineNames)
    {
        // Primes the lookahead so every rule can inspect m_tok before consuming it.
        m_tok = m_lex.next();
    }

    IsppValue parseAll()
    {
        IsppValue v = orExpr();
        // Tokens left after a complete expression, such as "1 2", make the whole result unknown;
        // an already unknown value keeps its own reason.
        if (v.type != IsppValue::Type::Unknown && m_tok.kind != Token::End)
            return IsppValue::unknown(describe(m_tok));
        return v;
    }

private:
    static QString describe(const Token &t)
    {
        if (t.kind == Token::Bad)
            return t.text;
        return QStringLiteral("unexpected \"%1\"").arg(t.text);
    }
    bool isOp(const char *op) const { return m_tok.kind == Token::Op && m_tok.text == QLatin1String(op); }
    void advance() { m_tok = m_lex.next(); }

    // Literal text of a value, with references expanded; false when it has none.
    bool literalOf(const IsppValue &v, QString *out) const
    {
        // FileVersion and Unknown values have no text to read; non-literal text is resolved
        // through the evaluator's define table and fails when a referenced define is known only to
        // makensis.
        if (v.type != IsppValue::Type::Text)
            return false;
        if (v.literal) {
            *out = v.text;
            return true;
        }
        return m_eval.expand(v.text, out);
    }
    // A number is true when non-zero, any other text when non-empty: "0x0" and "" are false, "00"
    // is false, "abc" is true.
    bool truthOf(const IsppValue &v, bool *out) const
    {
        QString text;
        if (!literalOf(v, &text))
            return false;
        qint64 n = 0;
        *out = toNumber(text, &n) ? n != 0 : !text.isEmpty();
        return true;
    }
    static IsppValue boolean(bool b) { return numberValue(b ? 1 : 0); }

    // Both operands are always parsed, so an unknown right side makes the result unknown even when
    // the left side is already true.
    IsppValue orExpr()
    {
        IsppValue left = andExpr();
        while (left.type != IsppValue::Type::Unknown && isOp("||")) {
            advance();
            IsppValue right = andExpr();
            bool a = false, b = false;
            if (right.type == IsppValue::Type::Unknown)
                return right;
            if (!truthOf(left, &a) || !truthOf(right, &b))
                return IsppValue::unknown(QStringLiteral("a condition on a value known only to makensis"));
            left = boolean(a || b);
        }
        return left;
    }
    IsppValue andExpr()
    {
        IsppValue left = compare();
        while (left.type != IsppValue::Type::Unknown && isOp("&&")) {
            advance();
            IsppValue right = compare();
            bool a = false, b = false;
            if (right.type == IsppValue::Type::Unknown)
                return right;
            if (!truthOf(left, &a) || !truthOf(right, &b))
                return IsppValue::unknown(QStringLiteral("a condition on a value known only to makensis"));
            left = boolean(a && b);
        }
        return left;
    }
    // Compares numerically when both sides parse as numbers, else by QString::compare, which is
    // case-sensitive: "10" > "9" is true, but "a10" < "a9" is also true. Chains run left to right
    // on the 0 or 1 result, so 1 < 2 < 3 is (1) < 3, giving 1.
    IsppValue compare()
    {
        IsppValue left = sum();
        static const QStringList ops = {QStringLiteral("=="), QStringLiteral("!="), QStringLiteral("<"),
                                        QStringLiteral(">"),  QStringLiteral("<="), QStringLiteral(">="),
                                        QStringLiteral("=")};
        while (left.type != IsppValue::Type::Unknown && m_tok.kind == Token::Op && ops.contains(m_tok.text)) {
            const QString op = m_tok.text;
            advance();
            IsppValue right = sum();
            if (right.type == IsppValue::Type::Unknown)
                return right;
            QString a, b;
            if (!literalOf(left, &a) || !literalOf(right, &b))
                return IsppValue::unknown(QStringLiteral("a comparison with a value known only to makensis"));
            qint64 na = 0, nb = 0;
            int order;
            if (toNumber(a, &na) && toNumber(b, &nb))
                order = na < nb ? -1 : (na > nb ? 1 : 0);
            else
                order = a.compare(b);
            bool r = false;
            if (op == QLatin1String("==") || op == QLatin1String("="))
                r = order == 0;
            else if (op == QLatin1String("!="))
                r = order != 0;
            else if (op == QLatin1String("<"))
                r = order < 0;
            else if (op == QLatin1String(">"))
                r = order > 0;
            else if (op == QLatin1String("<="))
                r = order <= 0;
            else
                r = order >= 0;
            left = boolean(r);
        }
        return left;
    }
    IsppValue sum()
    {
        IsppValue left = unary();
        while (left.type != IsppValue::Type::Unknown && (isOp("+") || isOp("-"))) {
            const bool plus = isOp("+");
            advance();
            IsppValue right = unary();
            if (right.type == IsppValue::Type::Unknown)
                return right;
            qint64 na = 0, nb = 0;
            // Adds only when both sides carry the number flag: 2 + 3 gives 5, but "5" + 3
            // concatenates to "53" because a quoted string is text.
            if (left.number && right.number && toNumber(left.text, &na) && toNumber(right.text, &nb)) {
                left = numberValue(plus ? na + nb : na - nb);
                continue;
            }
            // Anything other than text joined by "+" is unknown, which covers subtracting text and
            // using a file version in a sum.
            if (!plus || left.type != IsppValue::Type::Text || right.type != IsppValue::Type::Text)
                return IsppValue::unknown(QStringLiteral("arithmetic the converter does not evaluate"));
            if (left.text.size() + right.text.size() > maxIsppTextLength)
                return IsppValue::unknown(QStringLiteral("a value longer than %1 characters").arg(maxIsppTextLength));
            // The result stays literal only if both halves are; "a" + Name gives "a{#Name}",
            // marked as holding a reference.
            left = textValue(left.text + right.text, left.literal && right.literal);
        }
        return left;
    }
    IsppValue unary()
    {
        // Every nesting level counts, including each parenthesis, which reaches here through
        // primary and orExpr.
        if (++m_depth > maxDepth)
            return IsppValue::unknown(QStringLiteral("an expression nested too deeply"));
        IsppValue v;
        if (isOp("!")) {
            advance();
            IsppValue inner = unary();
            bool b = false;
            if (inner.type == IsppValue::Type::Unknown)
                v = inner;
            else if (!truthOf(inner, &b))
                v = IsppValue::unknown(QStringLiteral("a condition on a value known only to makensis"));
            else
                v = boolean(!b);
        } else if (isOp("-")) {
            advance();
            IsppValue inner = unary();
            QString t;
            qint64 n = 0;
            // Negation needs a literal or expandable number: -5 gives -5, and -X gives -3 when X
            // is defined as 3; anything else is unknown.
            v = (literalOf(inner, &t) && toNumber(t, &n)) ? numberValue(-n)
                                                          : IsppValue::unknown(QStringLiteral("a negative non-number"));
        } else {
            v = primary();
        }
        --m_depth;
        return v;
    }
    IsppValue primary()
    {
        // The token is copied before advance() overwrites m_tok, since its text is still needed
        // afterwards.
        const Token t = m_tok;
        switch (t.kind) {
        case Token::Text: advance(); return textValue(t.text);
        case Token::Number: {
            advance();
            qint64 n = 0;
            if (!toNumber(t.text, &n))
                return IsppValue::unknown(QStringLiteral("the number \"%1\"").arg(t.text));
            return numberValue(n);
        }
        case Token::Op:
            if (t.text == QLatin1String("(")) {
                advance();
                IsppValue v = orExpr();
                if (v.type == IsppValue::Type::Unknown)
                    return v;
                // After a parenthesised expression the next token must be ")", otherwise the value
                // is discarded as unknown.
                if (!isOp(")"))
                    return IsppValue::unknown(QStringLiteral("a missing \")\""));
                advance();
                return v;
            }
            return IsppValue::unknown(describe(t));
        case Token::Name: advance(); return name(t.text);
        case Token::End: return IsppValue::unknown(QStringLiteral("an expression that ends too early"));
        case Token::Bad: break;
        }
        return IsppValue::unknown(describe(t));
    }

    // Resolves a name in a fixed order: defined, then a call, then the script's defines, then
    // SourcePath and __LINE__, then command-line names. A define therefore shadows SourcePath and
    // __LINE__ of any case.
    IsppValue name(const QString &id)
    {
        const QString lower = id.toLower();
        // Accepts both "defined X" and "defined(X)", case-insensitively. Defines that were
        // undefined or exist only for the command line count as not defined.
        if (lower == QLatin1String("defined")) {
            const bool paren = isOp("(");
            if (paren)
                advance();
            if (m_tok.kind != Token::Name)
                return IsppValue::unknown(QStringLiteral("defined() without a name"));
            const auto it = findDefine(m_defines, m_tok.text);
            const bool known = it != m_defines.cend() && !it->undefined && !it->external;
            advance();
            if (paren) {
                if (!isOp(")"))
                    return IsppValue::unknown(QStringLiteral("a missing \")\""));
                advance();
            }
            return boolean(known);
        }
        if (isOp("("))
            return call(id);
        const auto it = findDefine(m_defines, id);
        // A defined name evaluates to a reference, not its value, so the output can keep ${Name};
        // literalOf expands it only when a comparison or function needs the text.
        if (it != m_defines.cend() && !it->undefined)
            return textValue(QStringLiteral("{#%1}").arg(id), false);
        if (lower == QLatin1String("sourcepath"))
            return textValue(m_eval.sourcePath());
        // Inside an included file the line within that file is used; a line of 0 or less means no
        // position is known, so the name stays unknown.
        if (lower == QLatin1String("__line__") && m_eval.at().line > 0) {
            const SourceRef &at = m_eval.at();
            return numberValue(at.includedFile.isEmpty() ? at.line : at.includedLine);
        }
        // Treated as a command-line name only when the caller asked for it and the callback
        // accepts the name.
        if (m_commandLineNames && m_eval.commandLineName() && m_eval.commandLineName()(id))
            return textValue(QStringLiteral("{#%1}").arg(id), false);
        return IsppValue::unknown(QStringLiteral("the undefined name %1").arg(id));
    }

    IsppValue call(const QString &function)
    {
        // Consumes the "(" that name() saw; an empty list as in Foo() is allowed.
        advance(); // (
        QList<IsppValue> args;
        if (!isOp(")")) {
            for (;;) {
                IsppValue a = orExpr();
                if (a.type == IsppValue::Type::Unknown)
                    return a;
                args.append(a);
                if (isOp(",")) {
                    advance();
                    continue;
                }
                break;
            }
        }
        if (!isOp(")"))
            return IsppValue::unknown(QStringLiteral("a missing \")\" after %1(").arg(function));
        advance();
        return apply(function, args);
    }

    // Function names match case-insensitively and the error reports the name as written. Functions
    // whose results depend on the build machine become references to defines created through the
    // DefineMaker, and the rest are computed only from literal arguments.
    IsppValue apply(const QString &function, const QList<IsppValue> &args)
    {
        const QString f = function.toLower();
        const auto unsupported = [&] { return IsppValue::unknown(QStringLiteral("the function %1()").arg(function)); };
        if (f == QLatin1String("getfileversion") || f == QLatin1String("getversionnumbersstring")) {
            // GetFileVersion keeps its argument text unexpanded, reference or not, and yields a
            // FileVersion value for makensis to read.
            if (args.size() != 1 || args[0].type != IsppValue::Type::Text)
                return unsupported();
            IsppValue v{IsppValue::Type::FileVersion, args[0].text, {}, false};
            return v;
        }
        if (f == QLatin1String("getenv") || f == QLatin1String("getdatetimestring")) {
            QStringList lit;
            for (const IsppValue &a : args) {
                QString t;
                if (!literalOf(a, &t))
                    return unsupported();
                lit.append(t);
            }
            // Without a DefineMaker, or called with no arguments, GetEnv and GetDateTimeString
            // stay unknown.
            const auto &make = m_eval.defineMaker();
            if (!make || lit.isEmpty())
                return unsupported();
            IssDefine def;
            QString hint;
            if (f == QLatin1String("getenv")) {
                if (lit.size() != 1 || !IsppEvaluator::isName(lit[0]))
                    return unsupported();
                // QString::arg fills the %1, so GetEnv("PATH") gives "$%PATH%" under a define
                // hinted ENV_PATH; a name failing isName is rejected.
                def.nsisValue = QStringLiteral("$%%1%").arg(lit[0]);
                hint = QStringLiteral("ENV_") + lit[0];
            } else {
                // Missing separators default to "/" and ":", which strftimeFormat then copies
                // unchanged.
                def.dateFormat =
                    strftimeFormat(lit[0], lit.value(1, QStringLiteral("/")), lit.value(2, QStringLiteral(":")));
                hint = QStringLiteral("BUILD_DATE");
            }
            return textValue(QStringLiteral("{#%1}").arg(make(hint, def)), false);
        }
        if (f == QLatin1String("getstringfileinfo"))
            return stringFileInfo(function, args);
        if (f == QLatin1String("format"))
            return format(function, args);
        // StringChange with any other number of arguments falls through to the general checks and
        // ends as unsupported.
        if (f == QLatin1String("stringchange") && args.size() == 3)
            return stringChange(function, args);
        QStringList lit;
        // A number makensis reads (a part of a file's version) stays a reference.
        if (f == QLatin1String("str") && args.size() == 1 && args[0].type == IsppValue::Type::Text)
            return args[0];
        // Every remaining function needs the literal text of all its arguments; one value known
        // only to makensis makes the call unknown.
        for (const IsppValue &a : args) {
            QString t;
            if (!literalOf(a, &t))
                return IsppValue::unknown(QStringLiteral("%1() of a value known only to makensis").arg(function));
            lit.append(t);
        }
        // Adds a backslash only when one is missing: "C:\App" becomes "C:\App\", and "C:\App\"
        // stays as it is.
        if (f == QLatin1String("addbackslash") && lit.size() == 1)
            return textValue(lit[0].endsWith(QLatin1Char('\\')) ? lit[0] : lit[0] + QLatin1Char('\\'));
        if (f == QLatin1String("removebackslash") && lit.size() == 1) {
            QString t = lit[0];
            // Strips every trailing backslash, so "dir\\" becomes "dir".
            while (t.endsWith(QLatin1Char('\\')))
                t.chop(1);
            return textValue(t);
        }
        // The setting's value is marked non-literal because it may itself contain {#Name}
        // references.
        if (f == QLatin1String("setupsetting") && lit.size() == 1 && m_setup)
            return textValue(m_setup(lit[0]), false);
        if (f == QLatin1String("lowercase") && lit.size() == 1)
            return textValue(lit[0].toLower());
        if (f == QLatin1String("uppercase") && lit.size() == 1)
            return textValue(lit[0].toUpper());
        if (f == QLatin1String("trim") && lit.size() == 1)
            return textValue(lit[0].trimmed());
        // Len gives a number, so Len("abc") + 1 gives 4 rather than "31".
        if (f == QLatin1String("len") && lit.size() == 1)
            return numberValue(lit[0].size());
        // Str and Int return the literal text unchanged.
        if ((f == QLatin1String("str") || f == QLatin1String("int")) && lit.size() == 1)
            return textValue(lit[0]);
        return unsupported();
    }

    // The version numbers makensis reads (!getdllversion) stand in for the version texts; the other
    // texts of a file's version resource makensis cannot read.
    IsppValue stringFileInfo(const QString &function, const QList<IsppValue> &args) const
    {
        QString key;
        // The file argument may be a reference, but the key must be literal text.
        if (args.size() < 2 || args[0].type != IsppValue::Type::Text || !literalOf(args[1], &key))
            return IsppValue::unknown(QStringLiteral("the function %1()").arg(function));
        const bool product = key.compare(QLatin1String("ProductVersion"), Qt::CaseInsensitive) == 0;
        if (!product && key.compare(QLatin1String("FileVersion"), Qt::CaseInsensitive) != 0)
            return IsppValue::unknown(
                QStringLiteral("%1(..., \"%2\") reads the file's version texts, which makensis cannot")
                    .arg(function, key));
        // Only the FileVersion and ProductVersion keys get this far; the note records what the
        // report must mention.
        IsppValue v{IsppValue::Type::FileVersion, args[0].text, {}, false};
        v.productVersion = product;
        v.note = QStringLiteral("%1(..., \"%2\") became the four numbers makensis reads; any text in the "
                                "version is lost")
                     .arg(function, key);
        return v;
    }

    // Format's %s, %d, %u, %x (with - width .precision) and %%: enough for the file names scripts
    // build. A %s of a value only makensis knows stays a reference.
    IsppValue format(const QString &function, const QList<IsppValue> &args) const
    {
        QString pattern;
        if (args.isEmpty() || !literalOf(args[0], &pattern))
            return IsppValue::unknown(QStringLiteral("%1() without a format the converter knows").arg(function));
        QString out;
        bool literal = true;
        qsizetype next = 1;
        for (qsizetype i = 0; i < pattern.size(); ++i) {
            if (pattern[i] != QLatin1Char('%')) {
                out += pattern[i];
                continue;
            }
            qsizetype j = i + 1;
            const bool left = j < pattern.size() && pattern[j] == QLatin1Char('-');
            if (left)
                ++j;
            const qsizetype widthStart = j;
            while (j < pattern.size() && pattern[j].isDigit())
                ++j;
            const int width = pattern.mid(widthStart, j - widthStart).toInt();
            int precision = -1;
            if (j < pattern.size() && pattern[j] == QLatin1Char('.')) {
                const qsizetype start = ++j;
                while (j < pattern.size() && pattern[j].isDigit())
                    ++j;
                precision = pattern.mid(start, j - start).toInt();
            }
            const QChar type = j < pattern.size() ? pattern[j].toLower() : QChar();
            // i is left on the type character so the loop's ++i steps past it.
            i = j;
            // Only a bare "%%" prints a percent sign; "%5%" and a trailing lone "%" end as
            // unknown.
            if (type == QLatin1Char('%') && !left && widthStart == j) {
                out += QLatin1Char('%');
                continue;
            }
            if (type != QLatin1Char('s') && type != QLatin1Char('d') && type != QLatin1Char('u')
                && type != QLatin1Char('x'))
                return IsppValue::unknown(QStringLiteral("%1(): the format \"%2\"").arg(function, pattern));
            if (next >= args.size())
                return IsppValue::unknown(
                    QStringLiteral("%1(): fewer arguments than the format \"%2\" takes").arg(function, pattern));
            const IsppValue &arg = args[next++];
            QString piece;
            if (type == QLatin1Char('s')) {
                if (arg.type != IsppValue::Type::Text)
                    return IsppValue::unknown(QStringLiteral("%1() of a file's version").arg(function));
                piece = arg.text;
                // A %s of a reference copies it whole and makes the result non-literal; precision
                // cannot cut text whose length is not yet known.
                literal = literal && arg.literal;
                if (precision >= 0 && arg.literal)
                    piece.truncate(precision);
            } else {
                QString t;
                qint64 n = 0;
                if (!literalOf(arg, &t) || !toNumber(t, &n))
                    return IsppValue::unknown(QStringLiteral("%1(): %%%2 of a value that is not a known number")
                                                  .arg(function, QString(type)));
                // %u formats like %d, and %x gives upper-case hex: 255 becomes "FF".
                piece = type == QLatin1Char('x') ? QString::number(n, 16).toUpper() : QString::number(n);
                // Precision pads numbers with zeros: %.3d of 7 gives "007".
                if (precision > piece.size())
                    piece = QString(precision - piece.size(), QLatin1Char('0')) + piece;
            }
            // Width pads with spaces, on the left unless "-" was given: %5d of 42 gives "   42"
            // and %-5d gives "42   ". A reference is never padded, since its length is unknown.
            if (width > piece.size() && arg.literal)
                piece = left ? piece.leftJustified(width) : piece.rightJustified(width);
            out += piece;
            if (out.size() > maxIsppTextLength)
                return IsppValue::unknown(QStringLiteral("a value longer than %1 characters").arg(maxIsppTextLength));
        }
        return textValue(out, literal);
    }

    // On a value only makensis knows, the change is made by makensis (!searchreplace).
    IsppValue stringChange(const QString &function, const QList<IsppValue> &args) const
    {
        QString in, find, with;
        if (!literalOf(args[1], &find) || !literalOf(args[2], &with))
            return IsppValue::unknown(QStringLiteral("%1() of a value known only to makensis").arg(function));
        if (literalOf(args[0], &in))
            return textValue(in.replace(find, with, Qt::CaseInsensitive));
        const auto &make = m_eval.defineMaker();
        // An empty search string is not handed to makensis.
        if (args[0].type != IsppValue::Type::Text || find.isEmpty() || !make)
            return IsppValue::unknown(QStringLiteral("%1() of a value known only to makensis").arg(function));
        IssDefine def;
        def.changeIn = args[0].text;
        def.changeFind = find;
        def.changeWith = with;
        return textValue(QStringLiteral("{#%1}").arg(make(QStringLiteral("CHANGED"), def)), false);
    }

    // Holds a reference to the expression text, which evaluate keeps alive for the parser's
    // lifetime.
    Lexer m_lex;
    Token m_tok;
    const IsppEvaluator &m_eval;
    const QHash<QString, IssDefine> &m_defines;
    // A reference to the evaluator's function, which may be empty; apply checks it before
    // SetupSetting calls it.
    const IsppEvaluator::SetupLookup &m_setup;
    const bool m_commandLineNames;
    // Current nesting depth; it starts at 0 because each expression gets a fresh Parser.
    int m_depth = 0;
};
} // namespace

// Keeps a reference to the define table, so the table must outlive the evaluator, and defines
// added later are seen by later evaluations.
IsppEvaluator::IsppEvaluator(const QHash<QString, IssDefine> &defines, SetupLookup setup)
    : m_defines(defines)
    , m_setup(std::move(setup))
{}

IsppValue IsppEvaluator::evaluate(const QString &expression, bool commandLineNames) const
{
    Parser parser(expression, *this, m_defines, m_setup, commandLineNames);
    return parser.parseAll();
}

// known must point to a valid flag, while why may be null. A top-level reference is expanded
// before it is judged, by the same rule as truthOf: #if {#X} with X defined as "0" is false.
bool IsppEvaluator::truth(const QString &expression, bool *known, QString *why) const
{
    const IsppValue v = evaluate(expression);
    QString text;
    if (v.type == IsppValue::Type::Unknown || !(v.literal ? (text = v.text, true) : expand(v.text, &text))) {
        *known = false;
        if (why)
            *why = v.type == IsppValue::Type::Unknown ? v.why : QStringLiteral("a value known only to makensis");
        return false;
    }
    *known = true;
    qint64 n = 0;
    return toNumber(text, &n) ? n != 0 : !text.isEmpty();
}

// Each round replaces every {#Name} in the current text by its define's text, which may itself
// contain references for the next round. For example, A = "{#B}x" and B = "y" turn "{#A}" into
// "{#B}x", then into "yx", and return in the third round.
bool IsppEvaluator::expand(const QString &text, QString *out) const
{
    // Depth guards against a define whose value refers back to itself.
    QString current = text;
    for (int round = 0; round < 16; ++round) {
        const qsizetype at = current.indexOf(QLatin1String("{#"));
        if (at < 0) {
            *out = current;
            return true;
        }
        QString result;
        qsizetype pos = 0;
        // pos marks the end of the last replaced reference, so text between references is copied
        // once, in order.
        for (qsizetype open = at; open >= 0; open = current.indexOf(QLatin1String("{#"), pos)) {
            const qsizetype close = current.indexOf(QLatin1Char('}'), open);
            // A "{#" with no closing brace cannot be resolved, so the whole expansion fails.
            if (close < 0)
                return false;
            const QString name = current.mid(open + 2, close - open - 2).trimmed();
            const auto it = findDefine(m_defines, name);
            // Defines whose value exists only when makensis runs (file versions, environment,
            // dates) or on the command line make the text unresolvable here.
            if (it == m_defines.cend() || it->undefined || it->external || !it->fileVersionOf.isEmpty()
                || !it->nsisValue.isEmpty() || !it->dateFormat.isEmpty())
                return false;
            result += QStringView(current).mid(pos, open - pos);
            result += it->text;
            pos = close + 1;
            // Names that double their value on each definition grow past any memory.
            if (result.size() > maxIsppTextLength)
                return false;
        }
        result += QStringView(current).mid(pos);
        current = result;
    }
    // Still finding references after 16 rounds, as with a define that names itself, counts as
    // unresolvable.
    return false;
}

// Only ASCII letters, digits and underscores are allowed, and the first character may not be a
// digit: "ENV_1" passes, but "1A", "A-B" and "é" fail.
bool IsppEvaluator::isName(const QString &text)
{
    if (text.isEmpty() || text[0].isDigit())
        return false;
    for (const QChar c : text) {
        if (!(c.isLetterOrNumber() || c == QLatin1Char('_')) || c.unicode() > 127)
            return false;
    }
    return true;
}
