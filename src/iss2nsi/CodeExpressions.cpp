// [Code]: values and conditions of Pascal script as NSIS values and LogicLib tests.
#include "iss2nsi/CodeTranslatorImpl.h"

#include <QRegularExpression>

#include "iss2nsi/NsisText.h"

using namespace codetr;

namespace codetr {

// Turns Pascal script expressions into NSIS. A Value is text that names the result (a constant, a
// variable such as a temporary, or text joined from these) together with a type. A Cond is a
// LogicLib test, with lines to run before it (pre), a negation, and a chain of AndIf/OrIf links.
// value() dispatches on the expression's kind, binary() handles operators and cond() builds tests,
// each writing any lines it needs to out in evaluation order. fromCond turns a Cond into a 0/1
// variable, and guessType predicts a type without writing any code, so that an operator can be
// chosen before its operands are translated; anything with no translation ends in unsupported,
// which throws.
[[noreturn]] void unsupported(const QString &why)
{
    throw Unsupported{why};
}

// Functions of Inno Setup's own that Check: names and LogicLib can test as they are.
const QHash<QString, QString> &builtinTests()
{
    // Each test is named by a leaf with the prefix f:, just as task and component tests use t: and
    // c:. leafCond hands the leaf to env.leafTest and drops the prefix from its messages.
    static const QHash<QString, QString> tests = {
        {QStringLiteral("iswin64"), QStringLiteral("f:iswin64")},
        {QStringLiteral("isx64"), QStringLiteral("f:isx64")},
        {QStringLiteral("isx64os"), QStringLiteral("f:isx64os")},
        {QStringLiteral("isx64compatible"), QStringLiteral("f:isx64compatible")},
        {QStringLiteral("isarm64"), QStringLiteral("f:isarm64")},
        {QStringLiteral("isx86"), QStringLiteral("f:isx86")},
        {QStringLiteral("isx86os"), QStringLiteral("f:isx86os")},
        {QStringLiteral("is64bitinstallmode"), QStringLiteral("f:is64bitinstallmode")},
        {QStringLiteral("isadmininstallmode"), QStringLiteral("f:isadmininstallmode")},
        {QStringLiteral("isadminloggedon"), QStringLiteral("f:isadminloggedon")},
        {QStringLiteral("isadmin"), QStringLiteral("f:isadmin")},
        {QStringLiteral("wizardnoicons"), QStringLiteral("f:wizardnoicons")},
    };
    return tests;
}

bool isNumber(const QString &s)
{
    // Accepts decimal integers with an optional minus, such as -12, and hex with a lower-case 0x,
    // such as the 0x1F that value() makes from Pascal's $1F. Anything else, including 1.5 or a
    // variable, is not a number.
    static const QRegularExpression rx(QStringLiteral("^-?[0-9]+$|^0x[0-9A-Fa-f]+$"));
    return rx.match(s).hasMatch();
}

bool isVarRef(const QString &s)
{
    // True only when the whole content is a single NSIS variable, such as $INSTDIR or $0t3; text
    // with anything around the variable, such as $INSTDIR\app, does not match.
    static const QRegularExpression rx(QStringLiteral("^\\$[A-Za-z_][A-Za-z0-9_]*$"));
    return rx.match(s).hasMatch();
}

NsisLine line(const QString &instruction, const Args &args)
{
    NsisLine l(instruction);
    l.args += args;
    return l;
}

NsisArg Value::arg() const
{
    // Numbers, Booleans and single variables go out as NSIS words; text, and anything that is not
    // simple, goes out as a text argument.
    return (type != T::Str && simple()) ? wordArg(content) : textArg(content);
}

// Opens a LogicLib block: the first test with ${If} or ${IfNot}, then one line for each link,
// named from the link's kind and negation, so a negated Or link gives ${OrIfNot}. The caller
// writes the matching ${EndIf}.
NsisCode Cond::open() const
{
    NsisCode out{line(negated ? QStringLiteral("${IfNot}") : QStringLiteral("${If}"), test)};
    for (const Link &l : chain)
        out << line(QStringLiteral("${%1%2}").arg(l.andLink ? QStringLiteral("AndIf") : QStringLiteral("OrIf"),
                                                   l.negated ? QStringLiteral("Not") : QString()),
                    l.test);
    return out;
}

// Splits the test text returned by env.leafTest into arguments. Runs of non-space characters
// become words, and text between double quotes becomes one text argument without the quotes,
// spaces included. ${FileExists} "C:\my dir" gives the word ${FileExists} and the text C:\my dir.
// A quote that is never closed takes the rest of the text.
Args ownTest(const QString &test)
{
    Args out;
    qsizetype i = 0;
    while (i < test.size()) {
        if (test[i] == QLatin1Char(' ')) {
            ++i;
        } else if (test[i] == QLatin1Char('"')) {
            const qsizetype end = test.indexOf(QLatin1Char('"'), i + 1);
            const qsizetype stop = end < 0 ? test.size() : end;
            out << textArg(test.mid(i + 1, stop - i - 1));
            i = stop + 1;
        } else {
            qsizetype end = test.indexOf(QLatin1Char(' '), i);
            if (end < 0)
                end = test.size();
            out << wordArg(test.mid(i, end - i));
            i = end;
        }
    }
    return out;
}
} // namespace codetr


// Temporaries are numbered upwards within a context, and *c.maxTemp, reached through a pointer,
// keeps the highest number that any copy of the context has reached. With the prefix P, the third
// temporary is P0t3.
QString CodeTranslator::Impl::newTemp(Ctx &c)
{
    ++c.temp;
    if (c.temp > *c.maxTemp)
        *c.maxTemp = c.temp;
    // No Pascal name starts with a digit: the temporaries cannot meet a variable of the script.
    return c.tempPrefix + QStringLiteral("0t") + QString::number(c.temp);
}

// A string literal's text as NSIS content: {#Name} of the preprocessor becomes its define.
QString CodeTranslator::Impl::literal(const QString &text) const
{
    QString out;
    qsizetype pos = 0;
    for (qsizetype open = text.indexOf(QLatin1String("{#")); open >= 0;
         open = text.indexOf(QLatin1String("{#"), open + 2)) {
        const qsizetype close = text.indexOf(QLatin1Char('}'), open);
        if (close < 0)
            break;
        // Each {#Name} whose name env.defineRef knows is replaced by the reference it returns, and
        // the text around it is escaped with nsisEscape. For example, v{#Ver}! gives the escaped
        // v, then the reference, then the escaped !.
        const QString ref = env.defineRef ? env.defineRef(text.mid(open + 2, close - open - 2).trimmed()) : QString();
        // An unknown name leaves pos where it was, so that {#...} stays in the text and is escaped
        // along with the next piece. An opening with no closing brace ends the search.
        if (ref.isEmpty())
            continue;
        out += nsisEscape(text.mid(pos, open - pos)) + ref;
        pos = close + 1;
    }
    return out + nsisEscape(text.mid(pos));
}

// Text that follows a variable must not start with a character of a name.
bool CodeTranslator::Impl::joinsName(const Value &left, const Value &right)
{
    // For a left side $0t1 and a right side abc, the joined text $0t1abc would read as one longer
    // variable name, so binary() first moves the right side into a temporary.
    static const QRegularExpression endsVar(QStringLiteral("\\$[A-Za-z_][A-Za-z0-9_]*$"));
    return !right.content.isEmpty() && (right.content[0].isLetterOrNumber() || right.content[0] == QLatin1Char('_')
                                        || right.content[0] == QLatin1Char('.'))
           && endsVar.match(left.content).hasMatch();
}

Value CodeTranslator::Impl::inTemp(Ctx &c, const Value &v, NsisCode &out)
{
    const QString t = newTemp(c);
    out << strCpy(t, v.arg());
    return {t, v.type};
}

Value CodeTranslator::Impl::intValue(Ctx &c, const PasExpr &e, NsisCode &out)
{
    // Integers and Booleans pass and text is refused. Content that is not simple, such as joined
    // text, is put in a temporary so that the result is a single word.
    Value v = value(c, e, out);
    if (v.type == T::Str)
        unsupported(QStringLiteral("text where a number belongs"));
    if (!v.simple())
        v = inTemp(c, v, out);
    return v;
}

Value CodeTranslator::Impl::strValue(Ctx &c, const PasExpr &e, NsisCode &out)
{
    // Every known type is accepted as text and keeps its content: the number 5 becomes the text 5,
    // and a Boolean becomes its 0 or 1.
    Value v = value(c, e, out);
    if (v.type == T::Other)
        unsupported(QStringLiteral("a value of an unknown type"));
    return {v.content, T::Str};
}

Value CodeTranslator::Impl::fromCond(Ctx &c, const Cond &k, NsisCode &out)
{
    // A Boolean already in a variable is that variable.
    static const QRegularExpression var(QStringLiteral("^\\$[A-Za-z0-9_]+$"));
    // A test of the form $var = 1 with nothing around it, such as cond() makes for short-circuit
    // results, already names a stored Boolean, so no line is written for it.
    if (k.pre.isEmpty() && k.chain.isEmpty() && !k.negated && k.test.size() == 3
        && k.test[0].kind == NsisArg::Kind::Word && var.match(k.test[0].text).hasMatch()
        && k.test[1] == wordArg(QStringLiteral("=")) && k.test[2] == wordArg(QStringLiteral("1")))
        return {k.test[0].text, T::Bool};
    // Otherwise the pre lines run first; then the temporary is set to 0, and to 1 inside the
    // test's block.
    out << k.pre;
    const QString t = newTemp(c);
    out << strCpy(t, wordArg(0)) << k.open() << indented({strCpy(t, wordArg(1))}) << NsisLine("${EndIf}");
    return {t, T::Bool};
}

Cond CodeTranslator::Impl::fromBool(const Value &v)
{
    Cond k;
    // The constants 1 and 0 become the tests 1 = 1 and 0 = 1. Any other value is true when it is
    // not 0, so -1 counts as True just as 1 does.
    if (v.content == QLatin1String("1") || v.content == QLatin1String("0")) {
        k.test = {v.word(), wordArg(QStringLiteral("=")), wordArg(1)};
        return k;
    }
    k.test = {v.arg(), wordArg(QStringLiteral("<>")), wordArg(0)};
    return k;
}

const CodeTranslator::Impl::Sym *CodeTranslator::Impl::variable(Ctx &c, const QString &lower) const
{
    // Locals of the routine being translated hide globals of the same lower-case name; outside a
    // routine only globals are seen.
    if (c.routine) {
        const auto it = c.routine->locals.constFind(lower);
        if (it != c.routine->locals.cend())
            return &*it;
    }
    const auto it = globals.constFind(lower);
    return it == globals.cend() ? nullptr : &*it;
}

Value CodeTranslator::Impl::name(Ctx &c, const PasExpr &e, NsisCode &out)
{
    // A bare name is tried as a variable, then as a constant, then as True or False, then as a
    // named number, in that order. Anything else is taken as a call without parentheses, which
    // Pascal allows for routines that have no parameters.
    const QString lower = e.text.toLower();
    if (const Sym *s = variable(c, lower)) {
        if (s->type == T::Other)
            unsupported(QStringLiteral("%1 is of the type %2").arg(e.text, s->typeText));
        return {s->var, s->type};
    }
    if (const PasConst *k = consts.value(lower)) {
        Ctx inner = c;
        return value(inner, k->value, out);
    }
    if (lower == QLatin1String("true"))
        return {QStringLiteral("1"), T::Bool};
    if (lower == QLatin1String("false"))
        return {QStringLiteral("0"), T::Bool};
    const auto n = namedNumbers().constFind(lower);
    if (n != namedNumbers().cend())
        return {QString::number(*n), T::Int};
    PasExpr call = e;
    call.kind = PasExpr::Kind::Call;
    return callValue(c, call, out, true);
}

Value CodeTranslator::Impl::value(Ctx &c, const PasExpr &e, NsisCode &out)
{
    switch (e.kind) {
    case PasExpr::Kind::Number: {
        // Pascal writes hex with a leading $, so $FF becomes 0xFF, the form that isNumber and NSIS
        // read. A number with a point is refused, because only integers are handled.
        if (e.text.startsWith(QLatin1Char('$')))
            return {QStringLiteral("0x") + e.text.mid(1), T::Int};
        if (e.text.contains(QLatin1Char('.')))
            unsupported(QStringLiteral("a fractional number"));
        return {e.text, T::Int};
    }
    case PasExpr::Kind::String: return {literal(e.text), T::Str};
    case PasExpr::Kind::Define: {
        // A {#Name} outside a string must be known to env.defineRef; its reference then stands as
        // text.
        const QString ref = env.defineRef ? env.defineRef(e.text) : QString();
        if (ref.isEmpty())
            unsupported(QStringLiteral("{#%1}").arg(e.text));
        return {ref, T::Str};
    }
    case PasExpr::Kind::Name: return name(c, e, out);
    case PasExpr::Kind::Call: return callValue(c, e, out, true);
    case PasExpr::Kind::Member:
        if (memberPath(e) == QLatin1String("wizardform.diredit.text"))
            return {QStringLiteral("$INSTDIR"), T::Str};
        unsupported(QStringLiteral("%1 of the wizard's or another object").arg(e.text));
    case PasExpr::Kind::Index: unsupported(QStringLiteral("an array or a list"));
    case PasExpr::Kind::Set: unsupported(QStringLiteral("a set"));
    case PasExpr::Kind::Unary: {
        if (e.text == QLatin1String("not")) {
            const Value inner = value(c, e.args[0], out);
            // not applied to an integer is the bitwise complement, IntOp ~; applied to anything
            // else it is a logical negation built by cond().
            if (inner.type == T::Int) {
                const QString t = newTemp(c);
                out << line(QStringLiteral("IntOp"), {wordArg(t), inner.arg(), wordArg(QStringLiteral("~"))});
                return {t, T::Int};
            }
            return fromCond(c, cond(c, e, out), out);
        }
        if (e.text == QLatin1String("-")) {
            const Value inner = intValue(c, e.args[0], out);
            // A negated decimal constant is folded: 5 gives -5, and -5 gives 5. Hex constants and
            // variables are negated while installing, as 0 - x.
            if (isNumber(inner.content) && !inner.content.startsWith(QLatin1String("0x")))
                return {inner.content.startsWith(QLatin1Char('-')) ? inner.content.mid(1)
                                                                   : QLatin1Char('-') + inner.content,
                        T::Int};
            const QString t = newTemp(c);
            out << line(QStringLiteral("IntOp"), {wordArg(t), wordArg(0), wordArg(QStringLiteral("-")), inner.word()});
            return {t, T::Int};
        }
        if (e.text == QLatin1String("+"))
            return intValue(c, e.args[0], out);
        // Any other unary operator, such as @, is refused.
        unsupported(QStringLiteral("the address of a routine"));
    }
    case PasExpr::Kind::Binary: return binary(c, e, out);
    }
    unsupported(QStringLiteral("an expression"));
}

// Gives the lower-case dotted path of a member chain, so WizardForm.DirEdit.Text gives
// wizardform.diredit.text. A chain that does not start at a plain name yields ?, which matches
// none of the paths it is compared with.
QString CodeTranslator::Impl::memberPath(const PasExpr &e)
{
    if (e.kind == PasExpr::Kind::Name)
        return e.text.toLower();
    if (e.kind == PasExpr::Kind::Member)
        return memberPath(e.args[0]) + QLatin1Char('.') + e.text.toLower();
    return QStringLiteral("?");
}

// The type a value would have, found without translating it (which could report twice).
T CodeTranslator::Impl::guessType(Ctx &c, const PasExpr &e)
{
    // Comparisons give Booleans. and, or and xor take the integer type when their left side is an
    // integer and are Boolean otherwise. + gives text when either side is text.
    switch (e.kind) {
    case PasExpr::Kind::Number: return T::Int;
    case PasExpr::Kind::String:
    case PasExpr::Kind::Define: return T::Str;
    case PasExpr::Kind::Set:
    case PasExpr::Kind::Index: return T::Other;
    case PasExpr::Kind::Member:
        return memberPath(e) == QLatin1String("wizardform.diredit.text") ? T::Str : T::Other;
    case PasExpr::Kind::Unary: return e.text == QLatin1String("not") ? guessType(c, e.args[0]) : T::Int;
    case PasExpr::Kind::Binary: {
        const QString &op = e.text;
        if (op == QLatin1String("=") || op == QLatin1String("<>") || op == QLatin1String("<") || op == QLatin1String(">")
            || op == QLatin1String("<=") || op == QLatin1String(">=") || op == QLatin1String("in"))
            return T::Bool;
        if (op == QLatin1String("and") || op == QLatin1String("or") || op == QLatin1String("xor"))
            return guessType(c, e.args[0]) == T::Int ? T::Int : T::Bool;
        if (op == QLatin1String("+")) {
            const T left = guessType(c, e.args[0]);
            if (left == T::Str || left == T::Other)
                return left;
            return guessType(c, e.args[1]) == T::Str ? T::Str : T::Int;
        }
        return T::Int;
    }
    case PasExpr::Kind::Name:
    case PasExpr::Kind::Call: break;
    }
    const QString lower = e.text.toLower();
    if (e.kind == PasExpr::Kind::Name) {
        if (const Sym *s = variable(c, lower))
            return s->type;
        if (const PasConst *k = consts.value(lower))
            return guessType(c, k->value);
        if (lower == QLatin1String("true") || lower == QLatin1String("false"))
            return T::Bool;
        if (namedNumbers().contains(lower))
            return T::Int;
    }
    // A call whose callee has no name has no known type.
    if (e.kind == PasExpr::Kind::Call && e.text.isEmpty())
        return T::Other;
    const auto r = routines.constFind(lower);
    if (r != routines.cend())
        return r->r->function ? typeOf(r->r->returnType) : T::Other;
    static const QSet<QString> ints = {QStringLiteral("msgbox"), QStringLiteral("suppressiblemsgbox"),
                                       QStringLiteral("paramcount"),
                                       QStringLiteral("length"), QStringLiteral("pos"),
                                       QStringLiteral("strtoint"), QStringLiteral("ord")};
    static const QSet<QString> strs = {
        QStringLiteral("expandconstant"), QStringLiteral("custommessage"),   QStringLiteral("copy"),
        QStringLiteral("lowercase"),      QStringLiteral("uppercase"),       QStringLiteral("ansilowercase"),
        QStringLiteral("ansiuppercase"),  QStringLiteral("inttostr"),        QStringLiteral("extractfilepath"),
        QStringLiteral("extractfiledir"), QStringLiteral("extractfilename"), QStringLiteral("addbackslash"),
        QStringLiteral("removebackslash"), QStringLiteral("removebackslashunlessroot"), QStringLiteral("getenv"),
        QStringLiteral("wizarddirvalue"), QStringLiteral("paramstr")};
    if (ints.contains(lower))
        return T::Int;
    if (strs.contains(lower))
        return T::Str;
    // Any other name, such as FileExists, IsTaskSelected or an unknown routine, is guessed to be a
    // Boolean.
    return T::Bool;
}

// Translates an operator. and, or and xor act bitwise on integers and logically otherwise;
// comparisons become Booleans through cond(); + joins text when either side is text; the rest map
// to IntOp. The case is chosen from guessType, so each operand is translated only once.
Value CodeTranslator::Impl::binary(Ctx &c, const PasExpr &e, NsisCode &out)
{
    const QString &op = e.text;
    if (op == QLatin1String("and") || op == QLatin1String("or") || op == QLatin1String("xor")) {
        if (guessType(c, e.args[0]) == T::Int) {
            const Value a = intValue(c, e.args[0], out);
            const Value b = intValue(c, e.args[1], out);
            const QString t = newTemp(c);
            const QString nsisOp = op == QLatin1String("and") ? QStringLiteral("&")
                                   : op == QLatin1String("or") ? QStringLiteral("|")
                                                               : QStringLiteral("^");
            out << line(QStringLiteral("IntOp"), {wordArg(t), a.word(), wordArg(nsisOp), b.word()});
            return {t, T::Int};
        }
        return fromCond(c, cond(c, e, out), out);
    }
    if (op == QLatin1String("=") || op == QLatin1String("<>") || op == QLatin1String("<") || op == QLatin1String(">")
        || op == QLatin1String("<=") || op == QLatin1String(">=") || op == QLatin1String("in"))
        return fromCond(c, cond(c, e, out), out);
    if (op == QLatin1String("+")) {
        const T left = guessType(c, e.args[0]);
        const T right = guessType(c, e.args[1]);
        // Concatenation writes no line: 'Dir: ' + s gives the content Dir: followed by the
        // variable that holds s.
        if (left == T::Str || right == T::Str) {
            Value a = strValue(c, e.args[0], out);
            Value b = strValue(c, e.args[1], out);
            if (joinsName(a, b))
                b = inTemp(c, b, out);
            return {a.content + b.content, T::Str};
        }
    }
    // div and mod map to NSIS integer division and remainder, and shl and shr map to shifts. / is
    // not in the table, so real division is refused.
    static const QHash<QString, QString> intOps = {
        {QStringLiteral("+"), QStringLiteral("+")},    {QStringLiteral("-"), QStringLiteral("-")},
        {QStringLiteral("*"), QStringLiteral("*")},    {QStringLiteral("div"), QStringLiteral("/")},
        {QStringLiteral("mod"), QStringLiteral("%")},  {QStringLiteral("shl"), QStringLiteral("<<")},
        {QStringLiteral("shr"), QStringLiteral(">>")}};
    const auto it = intOps.constFind(op);
    if (it == intOps.cend())
        unsupported(QStringLiteral("the operator %1").arg(op));
    const Value a = intValue(c, e.args[0], out);
    const Value b = intValue(c, e.args[1], out);
    const QString t = newTemp(c);
    out << line(QStringLiteral("IntOp"), {wordArg(t), a.word(), wordArg(*it), b.word()});
    return {t, T::Int};
}

// Builds a LogicLib test for a Pascal condition. Lines the test depends on are either written to
// out or kept in pre, so that the caller can run them at a point it chooses, such as inside a
// short-circuit gate.
Cond CodeTranslator::Impl::cond(Ctx &c, const PasExpr &e, NsisCode &out)
{
    if (e.kind == PasExpr::Kind::Unary && e.text == QLatin1String("not")) {
        Cond k = cond(c, e.args[0], out);
        // A test without links just flips between ${If} and ${IfNot}. A chained test is first
        // stored in a 0/1 variable, whose lines go into pre, and that variable is then tested for
        // 0, because ${IfNot} would negate only the first test of the chain.
        if (k.chain.isEmpty()) {
            k.negated = !k.negated;
            return k;
        }
        NsisCode made;
        const Value v = fromCond(c, k, made);
        Cond n;
        n.pre = made;
        n.test = {v.word(), wordArg(QStringLiteral("=")), wordArg(0)};
        return n;
    }
    // and and or between conditions, as opposed to integers, become LogicLib links where possible
    // and short-circuit blocks otherwise.
    if (e.kind == PasExpr::Kind::Binary && (e.text == QLatin1String("and") || e.text == QLatin1String("or"))
        && guessType(c, e.args[0]) != T::Int) {
        const bool andLink = e.text == QLatin1String("and");
        Cond a = cond(c, e.args[0], out);
        NsisCode rightPre;
        // The right side's lines are gathered separately and put ahead of its own pre, so they can
        // be placed where they run only when the left side has not already decided the result.
        Cond b = cond(c, e.args[1], rightPre);
        b.pre = rightPre + b.pre;
        const bool sameLinks = std::all_of(a.chain.cbegin(), a.chain.cend(),
                                           [&](const Cond::Link &l) { return l.andLink == andLink; });
        // When the right side is a plain test and every link in the left chain is of the same
        // kind, the right side becomes one more link: a and b and c gives ${If} a ${AndIf} b
        // ${AndIf} c. A chain built this way never mixes AndIf and OrIf.
        if (b.pre.isEmpty() && b.chain.isEmpty() && sameLinks) {
            a.chain.append({andLink, b.test, b.negated});
            return a;
        }
        // Pascal script stops at the first operand that decides: the second one's lines run
        // only when needed.
        out << a.pre;
        a.pre.clear();
        const QString t = newTemp(c);
        // t starts at the value the left side alone would decide: 0 for and, 1 for or.
        out << strCpy(t, wordArg(andLink ? 0 : 1));
        Cond gate = a;
        // For or, the gate opens when the left side is false: a plain test is negated, and a
        // chained one is stored in a variable and tested for 0.
        if (!andLink) {
            if (gate.chain.isEmpty()) {
                gate.negated = !gate.negated;
            } else {
                NsisCode l;
                const Value v = fromCond(c, a, l);
                out << l;
                gate = Cond{};
                gate.test = {v.word(), wordArg(QStringLiteral("=")), wordArg(0)};
            }
        }
        out << gate.open();
        // Inside the gate the right side's lines run and its test sets t. For a and b, t becomes 1
        // only when both hold. For a or b, t is already 1 unless a failed, and in that case it
        // takes whatever b gives. The result is the test t = 1, which fromCond takes as a stored
        // Boolean.
        NsisCode inner = b.pre;
        inner << b.open() << indented({strCpy(t, wordArg(1))});
        if (!andLink)
            inner << NsisLine("${Else}") << indented({strCpy(t, wordArg(0))});
        inner << NsisLine("${EndIf}");
        out << indented(inner) << NsisLine("${EndIf}");
        Cond k;
        k.test = {wordArg(t), wordArg(QStringLiteral("=")), wordArg(1)};
        return k;
    }
    if (e.kind == PasExpr::Kind::Binary) {
        const QString &op = e.text;
        if (op == QLatin1String("in")) {
            // in needs a literal set with at least one value. Each value must be an integer, and
            // ranges such as 1..5 are refused.
            if (e.args[1].kind != PasExpr::Kind::Set || e.args[1].args.empty())
                unsupported(QStringLiteral("\"in\" on anything but a list of values"));
            const Value v = intValue(c, e.args[0], out);
            Cond k;
            bool first = true;
            // x in [1, 3] gives the test x = 1 followed by an ${OrIf} x = 3 link.
            for (const PasExpr &item : e.args[1].args) {
                if (item.kind == PasExpr::Kind::Binary && item.text == QLatin1String(".."))
                    unsupported(QStringLiteral("a range of values"));
                const Value w = intValue(c, item, out);
                const Args test{v.word(), wordArg(QStringLiteral("=")), w.word()};
                if (first)
                    k.test = test;
                else
                    k.chain.append({false, test, false});
                first = false;
            }
            return k;
        }
        if (op == QLatin1String("=") || op == QLatin1String("<>") || op == QLatin1String("<")
            || op == QLatin1String(">") || op == QLatin1String("<=") || op == QLatin1String(">=")) {
            // CompareText(a, b) = 0 and the like: equal, without an order.
            const PasExpr &l = e.args[0];
            const PasExpr &r = e.args[1];
            // CompareText(a, b) = 0 becomes LogicLib's case-blind ==, and CompareStr becomes the
            // case-sensitive S==; <> 0 negates the test. Other comparisons of these calls fall
            // through to the integer comparison below.
            if (l.callOnName() && r.kind == PasExpr::Kind::Number && r.text == QLatin1String("0")
                && (op == QLatin1String("=") || op == QLatin1String("<>"))) {
                const QString f = l.text.toLower();
                if ((f == QLatin1String("comparetext") || f == QLatin1String("comparestr")) && l.args.size() == 2) {
                    const Value a = strValue(c, l.args[0], out);
                    const Value b = strValue(c, l.args[1], out);
                    Cond k;
                    k.test = {a.arg(),
                              wordArg(f == QLatin1String("comparetext") ? QStringLiteral("==") : QStringLiteral("S==")),
                              b.arg()};
                    k.negated = op == QLatin1String("<>");
                    return k;
                }
            }
            const T lt = guessType(c, l);
            const T rt = guessType(c, r);
            // A comparison is of text when either side is guessed to be text. Such text is
            // compared case-sensitively with S== and S!=, and an ordering comparison of text is
            // refused.
            const bool text = lt == T::Str || rt == T::Str;
            if (text) {
                if (op != QLatin1String("=") && op != QLatin1String("<>"))
                    unsupported(QStringLiteral("text compared by its order"));
                const Value a = strValue(c, l, out);
                const Value b = strValue(c, r, out);
                Cond k;
                k.test = {a.arg(), wordArg(op == QLatin1String("=") ? QStringLiteral("S==") : QStringLiteral("S!=")),
                          b.arg()};
                return k;
            }
            const Value a = intValue(c, l, out);
            const Value b = intValue(c, r, out);
            Cond k;
            // Integer comparisons keep the Pascal operator unchanged: =, <>, <, >, <= or >=.
            k.test = {a.word(), wordArg(op), b.word()};
            return k;
        }
    }
    // Any other condition is one of the tests that specialCond knows, or else a value. A Boolean
    // or an integer is true when it is not 0, and text is refused.
    Cond special;
    if (specialCond(c, e, out, &special))
        return special;
    const Value v = value(c, e, out);
    if (v.type == T::Str)
        unsupported(QStringLiteral("text where a condition belongs"));
    return fromBool(v);
}

// Tests LogicLib has: Inno Setup's own, files and folders, silent mode.
bool CodeTranslator::Impl::specialCond(Ctx &c, const PasExpr &e, NsisCode &out, Cond *result)
{
    // Only names that are neither variables nor routines of the script are taken as Inno Setup's
    // tests, so a FileExists defined by the script is called instead. On a match *result is filled
    // and true is returned; otherwise nothing is written, and false tells the caller to go on.
    if ((e.kind == PasExpr::Kind::Call || e.kind == PasExpr::Kind::Name) && !variable(c, e.text.toLower())
        && !routines.contains(e.text.toLower())) {
        const QString f = e.text.toLower();
        Cond k;
        if (builtinTests().contains(f) && e.args.empty()) {
            *result = leafCond(builtinTests().value(f), e.line);
            return true;
        }
        if ((f == QLatin1String("istaskselected") || f == QLatin1String("wizardistaskselected")
             || f == QLatin1String("iscomponentselected") || f == QLatin1String("wizardiscomponentselected"))
            && e.args.size() == 1 && e.args[0].kind == PasExpr::Kind::String) {
            const QString item = e.args[0].text.trimmed();
            // Only one plain name is accepted. A list, a wildcard or a negation, marked by a
            // space, a comma, a leading * or a leading !, is refused.
            // IsTaskSelected('desktopicon') gives the leaf t:desktopicon.
            if (item.contains(QLatin1Char(' ')) || item.contains(QLatin1Char(',')) || item.startsWith(QLatin1Char('*'))
                || item.startsWith(QLatin1Char('!')))
                unsupported(QStringLiteral("a list of components or tasks"));
            *result = leafCond((f.contains(QLatin1String("task")) ? QStringLiteral("t:") : QStringLiteral("c:")) + item,
                               e.line);
            return true;
        }
        if (f == QLatin1String("fileexists") && e.args.size() == 1) {
            // A folder is not a file.
            const Value v = strValue(c, e.args[0], out);
            // FileExists(p) becomes ${FileExists} p followed by an ${AndIfNot} link testing
            // ${FileExists} p\*.*, which excludes a folder of that name.
            k.test = {wordArg(QStringLiteral("${FileExists}")), v.arg()};
            k.chain.append({true, {wordArg(QStringLiteral("${FileExists}")), textArg(v.content + QStringLiteral("\\*.*"))},
                            true});
            *result = k;
            return true;
        }
        // DirExists tests p\*.*, which a folder matches. FileOrDirExists tests p itself.
        if ((f == QLatin1String("direxists") || f == QLatin1String("fileordirexists")) && e.args.size() == 1) {
            const Value v = strValue(c, e.args[0], out);
            k.test = {wordArg(QStringLiteral("${FileExists}")),
                      textArg(f == QLatin1String("direxists") ? v.content + QStringLiteral("\\*.*") : v.content)};
            *result = k;
            return true;
        }
        // WizardSilent and UninstallSilent both become LogicLib's ${Silent}.
        if ((f == QLatin1String("wizardsilent") || f == QLatin1String("uninstallsilent")) && e.args.empty()) {
            k.test = {wordArg(QStringLiteral("${Silent}"))};
            *result = k;
            return true;
        }
    }
    return false;
}

Cond CodeTranslator::Impl::leafCond(const QString &leaf, int line)
{
    // env.leafTest turns a leaf, such as f:isadmin or t:name, together with the script position
    // from at(line), into the text of a LogicLib test. A missing callback or an empty answer means
    // the test cannot be made, and the message then shows the leaf without its prefix.
    const QString test = env.leafTest ? env.leafTest(leaf, at(line)) : QString();
    if (test.isEmpty())
        unsupported(QStringLiteral("%1 cannot be tested here").arg(leaf.mid(2)));
    Cond k;
    k.test = ownTest(test);
    return k;
}
