#include "iss2nsi/CodeTranslator.h"

#include <QHash>
#include <QRegularExpression>

#include "iss2nsi/NsisText.h"
#include "iss2nsi/NsisWriter.h"
#include "iss2nsi/PascalParser.h"

namespace {
enum class T { Str, Int, Bool, Other };

struct Unsupported {
    QString why;
};

[[noreturn]] void unsupported(const QString &why)
{
    throw Unsupported{why};
}

T typeOf(const QString &pascalType)
{
    const QString t = pascalType.trimmed().toLower();
    static const QSet<QString> strings = {QStringLiteral("string"), QStringLiteral("ansistring"),
                                          QStringLiteral("widestring"), QStringLiteral("unicodestring"),
                                          QStringLiteral("char"), QStringLiteral("widechar"),
                                          QStringLiteral("ansichar")};
    static const QSet<QString> ints = {QStringLiteral("integer"),  QStringLiteral("cardinal"),
                                       QStringLiteral("longint"),  QStringLiteral("longword"),
                                       QStringLiteral("word"),     QStringLiteral("byte"),
                                       QStringLiteral("shortint"), QStringLiteral("smallint"),
                                       QStringLiteral("int64"),    QStringLiteral("dword"),
                                       QStringLiteral("tsetupstep"), QStringLiteral("tuninstallstep")};
    if (strings.contains(t))
        return T::Str;
    if (ints.contains(t))
        return T::Int;
    if (t == QLatin1String("boolean"))
        return T::Bool;
    return T::Other;
}

// Pascal script's own constants that have a number.
const QHash<QString, int> &namedNumbers()
{
    static const QHash<QString, int> table = [] {
        QHash<QString, int> t;
        const char *pages[] = {"wpwelcome",          "wplicense",     "wppassword",   "wpinfobefore",
                               "wpuserinfo",         "wpselectdir",   "wpselectcomponents",
                               "wpselectprogramgroup", "wpselecttasks", "wpready",    "wppreparing",
                               "wpinstalling",       "wpinfoafter",   "wpfinished"};
        for (int i = 0; i < 14; ++i)
            t.insert(QLatin1String(pages[i]), i + 1);
        const char *steps[] = {"sspreinstall", "ssinstall", "sspostinstall", "ssdone"};
        const char *unsteps[] = {"usappmutexcheck", "usuninstall", "uspostuninstall", "usdone"};
        for (int i = 0; i < 4; ++i) {
            t.insert(QLatin1String(steps[i]), i);
            t.insert(QLatin1String(unsteps[i]), i);
        }
        t.insert(QStringLiteral("idok"), 1);
        t.insert(QStringLiteral("idcancel"), 2);
        t.insert(QStringLiteral("idabort"), 3);
        t.insert(QStringLiteral("idretry"), 4);
        t.insert(QStringLiteral("idignore"), 5);
        t.insert(QStringLiteral("idyes"), 6);
        t.insert(QStringLiteral("idno"), 7);
        t.insert(QStringLiteral("sw_hide"), 0);
        t.insert(QStringLiteral("sw_shownormal"), 1);
        t.insert(QStringLiteral("sw_show"), 5);
        t.insert(QStringLiteral("sw_showminimized"), 2);
        t.insert(QStringLiteral("sw_showmaximized"), 3);
        t.insert(QStringLiteral("sw_showminnoactive"), 7);
        t.insert(QStringLiteral("sw_shownoactivate"), 4);
        t.insert(QStringLiteral("ewnowait"), 0);
        t.insert(QStringLiteral("ewwaituntilterminated"), 1);
        t.insert(QStringLiteral("ewwaituntilidle"), 2);
        return t;
    }();
    return table;
}

const QHash<QString, QString> &registryRoots()
{
    static const QHash<QString, QString> roots = {
        {QStringLiteral("hklm"), QStringLiteral("HKLM")},
        {QStringLiteral("hkey_local_machine"), QStringLiteral("HKLM")},
        {QStringLiteral("hkcu"), QStringLiteral("HKCU")},
        {QStringLiteral("hkey_current_user"), QStringLiteral("HKCU")},
        {QStringLiteral("hkcr"), QStringLiteral("HKCR")},
        {QStringLiteral("hkey_classes_root"), QStringLiteral("HKCR")},
        {QStringLiteral("hku"), QStringLiteral("HKU")},
        {QStringLiteral("hkey_users"), QStringLiteral("HKU")},
        {QStringLiteral("hkcc"), QStringLiteral("HKCC")},
        {QStringLiteral("hkey_current_config"), QStringLiteral("HKCC")},
        {QStringLiteral("hklm32"), QStringLiteral("HKLM32")},
        {QStringLiteral("hklm64"), QStringLiteral("HKLM64")},
        {QStringLiteral("hkcu32"), QStringLiteral("HKCU32")},
        {QStringLiteral("hkcu64"), QStringLiteral("HKCU64")},
        {QStringLiteral("hkcr32"), QStringLiteral("HKCR32")},
        {QStringLiteral("hkcr64"), QStringLiteral("HKCR64")},
    };
    return roots;
}

// Functions of Inno Setup's own that Check: names and LogicLib can test as they are.
const QHash<QString, QString> &builtinTests()
{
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
    static const QRegularExpression rx(QStringLiteral("^-?[0-9]+$|^0x[0-9A-Fa-f]+$"));
    return rx.match(s).hasMatch();
}

bool isVarRef(const QString &s)
{
    static const QRegularExpression rx(QStringLiteral("^\\$[A-Za-z_][A-Za-z0-9_]*$"));
    return rx.match(s).hasMatch();
}

// A value as NSIS sees it: content for inside quotes, or for numbers a bare token.
struct Value {
    QString content;
    T type = T::Str;
    bool simple() const { return isNumber(content) || isVarRef(content); }
    QString arg() const { return (type != T::Str && simple()) ? content : quoted(content); }
};

// A LogicLib test, the lines that must run before it, and further tests joined by AndIf or OrIf.
struct Cond {
    QStringList pre;
    QString test;
    bool negated = false;
    struct Link {
        bool andLink;
        QString test;
        bool negated;
    };
    QList<Link> chain;
    QStringList open() const
    {
        QStringList out{QStringLiteral("${%1} %2").arg(negated ? QStringLiteral("IfNot") : QStringLiteral("If"), test)};
        for (const Link &l : chain)
            out << QStringLiteral("${%1%2} %3")
                       .arg(l.andLink ? QStringLiteral("AndIf") : QStringLiteral("OrIf"),
                            l.negated ? QStringLiteral("Not") : QString(), l.test);
        return out;
    }
};

QStringList indent(const QStringList &lines)
{
    QStringList out;
    out.reserve(lines.size());
    for (const QString &l : lines)
        out.append(l.isEmpty() ? l : QStringLiteral("  ") + l);
    return out;
}

bool mentions(const PasExpr &e, const QString &lowerName)
{
    if ((e.kind == PasExpr::Kind::Name || e.kind == PasExpr::Kind::Call) && e.text.toLower() == lowerName)
        return true;
    for (const PasExpr &a : e.args) {
        if (mentions(a, lowerName))
            return true;
    }
    return false;
}

bool mentions(const PasStmt &s, const QString &lowerName)
{
    for (const PasExpr &e : s.exprs) {
        if (mentions(e, lowerName))
            return true;
    }
    for (const PasStmt &c : s.children) {
        if (mentions(c, lowerName))
            return true;
    }
    return false;
}

void collectNames(const PasExpr &e, QSet<QString> *out)
{
    if (e.kind == PasExpr::Kind::Name)
        out->insert(e.text.toLower());
    for (const PasExpr &a : e.args)
        collectNames(a, out);
}

void collectNames(const PasStmt &s, QSet<QString> *out)
{
    for (const PasExpr &e : s.exprs)
        collectNames(e, out);
    for (const PasStmt &c : s.children)
        collectNames(c, out);
}

int countStatements(const PasStmt &s)
{
    if (s.kind == PasStmt::Kind::Compound || s.kind == PasStmt::Kind::CaseElse) {
        int n = 0;
        for (const PasStmt &c : s.children)
            n += countStatements(c);
        return n;
    }
    return 1;
}
} // namespace

NsisCode CodeEvent::call(int value, int abortWhen) const
{
    NsisCode out;
    for (const Handler &h : handlers) {
        if (!h.param.isEmpty())
            out << NsisLine("StrCpy").word(h.param).word(QString::number(value));
        out << NsisLine("Call").word(h.function);
        if (abortWhen >= 0 && !h.result.isEmpty())
            out << NsisLine("${If}").word(h.result).word("=").word(QString::number(abortWhen))
                << indented({NsisLine("Abort")}) << NsisLine("${EndIf}");
    }
    return out;
}

// The translator still puts its lines together as text; they are read back into words and
// texts here, so that the writer alone quotes what came from the input.
static NsisCode describedLines(const QStringList &lines)
{
    NsisCode out;
    for (const QString &l : lines) {
        qsizetype i = 0;
        while (i < l.size() && l[i] == QLatin1Char(' '))
            ++i;
        if (i == l.size()) {
            out << NsisLine::blank();
            continue;
        }
        NsisLine line;
        line.depth = int(i / 2);
        if (l[i] == QLatin1Char(';')) {
            line = NsisLine::commentLine(l.mid(l.mid(i + 1).startsWith(QLatin1Char(' ')) ? i + 2 : i + 1));
            line.depth = int(i / 2);
            out << line;
            continue;
        }
        while (i < l.size()) {
            const QChar c = l[i];
            if (c == QLatin1Char('"') || c == QLatin1Char('\'') || c == QLatin1Char('`')) {
                // Inside double quotes a quote is written $\"
                qsizetype end = l.indexOf(c, i + 1);
                while (c == QLatin1Char('"') && end >= 2 && l[end - 1] == QLatin1Char('\\')
                       && l[end - 2] == QLatin1Char('$'))
                    end = l.indexOf(c, end + 1);
                if (end < 0)
                    end = l.size();
                QString content = l.mid(i + 1, end - i - 1);
                if (c == QLatin1Char('"'))
                    content.replace(QLatin1String("$\\\""), QLatin1String("\""));
                line.text(content);
                i = end + 1;
            } else {
                qsizetype end = l.indexOf(QLatin1Char(' '), i);
                if (end < 0)
                    end = l.size();
                line.word(l.mid(i, end - i));
                i = end;
            }
            while (i < l.size() && l[i] == QLatin1Char(' '))
                ++i;
        }
        out << line;
    }
    return out;
}

struct CodeTranslator::Impl {
    struct Sym {
        QString var; // $name
        T type = T::Str;
        QString typeText;
    };
    struct Routine {
        const PasRoutine *r = nullptr;
        QString nsis; // Pas_Name
        QString varPrefix;
        QHash<QString, Sym> locals; // params, locals and "result", lower case
        QList<QString> paramVars;
        // Filled when translated.
        enum class State { Fresh, Busy, Done } state = State::Fresh;
        QStringList body;
        int converted = 0, failed = 0;
        bool failedOnResult = false;
        QSet<QString> callees; // lower-case names of routines called
        QList<QPair<int, int>> failedSpans;
        QList<ConversionReport::Note> notes;
        int temps = 0;
        QString why; // set when translated: a part of it no statement can do without
        QString firstFailure; // the first statement kept as a comment and why
    };
    struct Ctx {
        Routine *routine = nullptr; // null: a Check: expression
        QString tempPrefix;
        int temp = 0;
        int *maxTemp = nullptr;
        QSet<QString> *callees = nullptr;
        int loops = 0;
    };

    QList<IssSourceLine> lines;
    CodeEnvironment env;
    PasProgram program;
    QHash<QString, Sym> globals;
    QHash<QString, const PasConst *> consts;
    QHash<QString, Routine> routines; // lower-case name
    QHash<QString, QStringList> eventRoutines; // event (lower case) -> routine names (lower case)
    QStringList usedInstall, usedUninstall; // roots, lower-case routine names
    int checkTemps = 0;
    QStringList checkLines;
    QSet<QString> namedByEntries; // routines a Check: or {code:} names, converted or not
    QSet<QString> checkCallees;
    QStringList valueLines;
    QHash<QString, QString> valueVars; // body -> variable
    QList<ConversionReport::Note> notes;

    SourceRef at(int line) const
    {
        return line >= 0 && line < lines.size() ? lines[line].at : (lines.isEmpty() ? SourceRef{} : lines.last().at);
    }

    // ---- set-up

    void setUp()
    {
        QStringList text;
        for (const IssSourceLine &l : lines)
            text << l.text;
        program = parsePascal(text);
        for (const PasVar &v : program.globals)
            globals.insert(v.name.toLower(), {QStringLiteral("$pasg_") + v.name, typeOf(v.type), v.type});
        for (const PasConst &c : program.consts)
            consts.insert(c.name.toLower(), &c);
        for (const PasRoutine &r : program.routines) {
            const QString key = r.name.toLower();
            if (r.declarationOnly && routines.contains(key))
                continue;
            Routine info;
            info.r = &r;
            info.nsis = QStringLiteral("Pas_") + r.name;
            info.varPrefix = QStringLiteral("$pasl_%1_").arg(r.name);
            for (const PasParam &p : r.params) {
                info.locals.insert(p.name.toLower(), {info.varPrefix + p.name, typeOf(p.type), p.type});
                info.paramVars.append(info.varPrefix + p.name);
            }
            for (const PasVar &v : r.locals)
                info.locals.insert(v.name.toLower(), {info.varPrefix + v.name, typeOf(v.type), v.type});
            if (r.function) {
                const Sym result{info.varPrefix + QStringLiteral("Result"), typeOf(r.returnType), r.returnType};
                info.locals.insert(QStringLiteral("result"), result);
                info.locals.insert(key, result);
            }
            routines.insert(key, info);
            eventRoutines[key].append(key);
            if (!r.event.isEmpty() && r.event.toLower() != key)
                eventRoutines[r.event.toLower()].append(key);
        }
    }

    // ---- expressions

    QString newTemp(Ctx &c)
    {
        ++c.temp;
        if (c.temp > *c.maxTemp)
            *c.maxTemp = c.temp;
        // No Pascal name starts with a digit: the temporaries cannot meet a variable of the script.
        return c.tempPrefix + QStringLiteral("0t") + QString::number(c.temp);
    }

    // A string literal's text as NSIS content: {#Name} of the preprocessor becomes its define.
    QString literal(const QString &text) const
    {
        QString out;
        qsizetype pos = 0;
        for (qsizetype open = text.indexOf(QLatin1String("{#")); open >= 0;
             open = text.indexOf(QLatin1String("{#"), open + 2)) {
            const qsizetype close = text.indexOf(QLatin1Char('}'), open);
            if (close < 0)
                break;
            const QString ref = env.defineRef ? env.defineRef(text.mid(open + 2, close - open - 2).trimmed()) : QString();
            if (ref.isEmpty())
                continue;
            out += nsisEscape(text.mid(pos, open - pos)) + ref;
            pos = close + 1;
        }
        return out + nsisEscape(text.mid(pos));
    }

    // Text that follows a variable must not start with a character of a name.
    static bool joinsName(const Value &left, const Value &right)
    {
        static const QRegularExpression endsVar(QStringLiteral("\\$[A-Za-z_][A-Za-z0-9_]*$"));
        return !right.content.isEmpty() && (right.content[0].isLetterOrNumber() || right.content[0] == QLatin1Char('_')
                                            || right.content[0] == QLatin1Char('.'))
               && endsVar.match(left.content).hasMatch();
    }

    Value inTemp(Ctx &c, const Value &v, QStringList &out)
    {
        const QString t = newTemp(c);
        out << QStringLiteral("StrCpy %1 %2").arg(t, v.arg());
        return {t, v.type};
    }

    Value intValue(Ctx &c, const PasExpr &e, QStringList &out)
    {
        Value v = value(c, e, out);
        if (v.type == T::Str)
            unsupported(QStringLiteral("text where a number belongs"));
        if (!v.simple())
            v = inTemp(c, v, out);
        return v;
    }

    Value strValue(Ctx &c, const PasExpr &e, QStringList &out)
    {
        Value v = value(c, e, out);
        if (v.type == T::Other)
            unsupported(QStringLiteral("a value of an unknown type"));
        return {v.content, T::Str};
    }

    Value fromCond(Ctx &c, const Cond &k, QStringList &out)
    {
        // A Boolean already in a variable is that variable.
        static const QRegularExpression isOne(QStringLiteral("^(\\$[A-Za-z0-9_]+) = 1$"));
        const QRegularExpressionMatch m = isOne.match(k.test);
        if (k.pre.isEmpty() && k.chain.isEmpty() && !k.negated && m.hasMatch())
            return {m.captured(1), T::Bool};
        out << k.pre;
        const QString t = newTemp(c);
        out << QStringLiteral("StrCpy %1 0").arg(t) << k.open() << QStringLiteral("  StrCpy %1 1").arg(t)
            << QStringLiteral("${EndIf}");
        return {t, T::Bool};
    }

    Cond fromBool(const Value &v)
    {
        Cond k;
        if (v.content == QLatin1String("1") || v.content == QLatin1String("0")) {
            k.test = QStringLiteral("%1 = 1").arg(v.content);
            return k;
        }
        k.test = QStringLiteral("%1 <> 0").arg(v.arg());
        return k;
    }

    const Sym *variable(Ctx &c, const QString &lower) const
    {
        if (c.routine) {
            const auto it = c.routine->locals.constFind(lower);
            if (it != c.routine->locals.cend())
                return &*it;
        }
        const auto it = globals.constFind(lower);
        return it == globals.cend() ? nullptr : &*it;
    }

    Value name(Ctx &c, const PasExpr &e, QStringList &out)
    {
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

    Value value(Ctx &c, const PasExpr &e, QStringList &out)
    {
        switch (e.kind) {
        case PasExpr::Kind::Number: {
            if (e.text.startsWith(QLatin1Char('$')))
                return {QStringLiteral("0x") + e.text.mid(1), T::Int};
            if (e.text.contains(QLatin1Char('.')))
                unsupported(QStringLiteral("a fractional number"));
            return {e.text, T::Int};
        }
        case PasExpr::Kind::String: return {literal(e.text), T::Str};
        case PasExpr::Kind::Define: {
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
                if (inner.type == T::Int) {
                    const QString t = newTemp(c);
                    out << QStringLiteral("IntOp %1 %2 ~").arg(t, inner.arg());
                    return {t, T::Int};
                }
                return fromCond(c, cond(c, e, out), out);
            }
            if (e.text == QLatin1String("-")) {
                const Value inner = intValue(c, e.args[0], out);
                if (isNumber(inner.content) && !inner.content.startsWith(QLatin1String("0x")))
                    return {inner.content.startsWith(QLatin1Char('-')) ? inner.content.mid(1)
                                                                       : QLatin1Char('-') + inner.content,
                            T::Int};
                const QString t = newTemp(c);
                out << QStringLiteral("IntOp %1 0 - %2").arg(t, inner.content);
                return {t, T::Int};
            }
            if (e.text == QLatin1String("+"))
                return intValue(c, e.args[0], out);
            unsupported(QStringLiteral("the address of a routine"));
        }
        case PasExpr::Kind::Binary: return binary(c, e, out);
        }
        unsupported(QStringLiteral("an expression"));
    }

    static QString memberPath(const PasExpr &e)
    {
        if (e.kind == PasExpr::Kind::Name)
            return e.text.toLower();
        if (e.kind == PasExpr::Kind::Member)
            return memberPath(e.args[0]) + QLatin1Char('.') + e.text.toLower();
        return QStringLiteral("?");
    }

    // The type a value would have, found without translating it (which could report twice).
    T guessType(Ctx &c, const PasExpr &e)
    {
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
        return T::Bool;
    }

    Value binary(Ctx &c, const PasExpr &e, QStringList &out)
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
                out << QStringLiteral("IntOp %1 %2 %3 %4").arg(t, a.content, nsisOp, b.content);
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
            if (left == T::Str || right == T::Str) {
                Value a = strValue(c, e.args[0], out);
                Value b = strValue(c, e.args[1], out);
                if (joinsName(a, b))
                    b = inTemp(c, b, out);
                return {a.content + b.content, T::Str};
            }
        }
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
        out << QStringLiteral("IntOp %1 %2 %3 %4").arg(t, a.content, *it, b.content);
        return {t, T::Int};
    }

    Cond cond(Ctx &c, const PasExpr &e, QStringList &out)
    {
        if (e.kind == PasExpr::Kind::Unary && e.text == QLatin1String("not")) {
            Cond k = cond(c, e.args[0], out);
            if (k.chain.isEmpty()) {
                k.negated = !k.negated;
                return k;
            }
            QStringList made;
            const Value v = fromCond(c, k, made);
            Cond n;
            n.pre = made;
            n.test = QStringLiteral("%1 = 0").arg(v.content);
            return n;
        }
        if (e.kind == PasExpr::Kind::Binary && (e.text == QLatin1String("and") || e.text == QLatin1String("or"))
            && guessType(c, e.args[0]) != T::Int) {
            const bool andLink = e.text == QLatin1String("and");
            Cond a = cond(c, e.args[0], out);
            QStringList rightPre;
            Cond b = cond(c, e.args[1], rightPre);
            b.pre = rightPre + b.pre;
            const bool sameLinks = std::all_of(a.chain.cbegin(), a.chain.cend(),
                                               [&](const Cond::Link &l) { return l.andLink == andLink; });
            if (b.pre.isEmpty() && b.chain.isEmpty() && sameLinks) {
                a.chain.append({andLink, b.test, b.negated});
                return a;
            }
            // Pascal script stops at the first operand that decides: the second one's lines run
            // only when needed.
            out << a.pre;
            a.pre.clear();
            const QString t = newTemp(c);
            out << QStringLiteral("StrCpy %1 %2").arg(t, andLink ? QStringLiteral("0") : QStringLiteral("1"));
            Cond gate = a;
            if (!andLink) {
                if (gate.chain.isEmpty()) {
                    gate.negated = !gate.negated;
                } else {
                    QStringList l;
                    const Value v = fromCond(c, a, l);
                    out << l;
                    gate = Cond{};
                    gate.test = QStringLiteral("%1 = 0").arg(v.content);
                }
            }
            out << gate.open();
            QStringList inner = b.pre;
            inner << b.open() << QStringLiteral("  StrCpy %1 1").arg(t);
            if (!andLink)
                inner << QStringLiteral("${Else}") << QStringLiteral("  StrCpy %1 0").arg(t);
            inner << QStringLiteral("${EndIf}");
            out << indent(inner) << QStringLiteral("${EndIf}");
            Cond k;
            k.test = QStringLiteral("%1 = 1").arg(t);
            return k;
        }
        if (e.kind == PasExpr::Kind::Binary) {
            const QString &op = e.text;
            if (op == QLatin1String("in")) {
                if (e.args[1].kind != PasExpr::Kind::Set || e.args[1].args.empty())
                    unsupported(QStringLiteral("\"in\" on anything but a list of values"));
                const Value v = intValue(c, e.args[0], out);
                Cond k;
                bool first = true;
                for (const PasExpr &item : e.args[1].args) {
                    if (item.kind == PasExpr::Kind::Binary && item.text == QLatin1String(".."))
                        unsupported(QStringLiteral("a range of values"));
                    const Value w = intValue(c, item, out);
                    const QString test = QStringLiteral("%1 = %2").arg(v.content, w.content);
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
                if (l.callOnName() && r.kind == PasExpr::Kind::Number && r.text == QLatin1String("0")
                    && (op == QLatin1String("=") || op == QLatin1String("<>"))) {
                    const QString f = l.text.toLower();
                    if ((f == QLatin1String("comparetext") || f == QLatin1String("comparestr")) && l.args.size() == 2) {
                        const Value a = strValue(c, l.args[0], out);
                        const Value b = strValue(c, l.args[1], out);
                        Cond k;
                        k.test = QStringLiteral("%1 %2 %3").arg(a.arg(), f == QLatin1String("comparetext")
                                                                             ? QStringLiteral("==")
                                                                             : QStringLiteral("S=="),
                                                                b.arg());
                        k.negated = op == QLatin1String("<>");
                        return k;
                    }
                }
                const T lt = guessType(c, l);
                const T rt = guessType(c, r);
                const bool text = lt == T::Str || rt == T::Str;
                if (text) {
                    if (op != QLatin1String("=") && op != QLatin1String("<>"))
                        unsupported(QStringLiteral("text compared by its order"));
                    const Value a = strValue(c, l, out);
                    const Value b = strValue(c, r, out);
                    Cond k;
                    k.test = QStringLiteral("%1 %2 %3").arg(a.arg(), op == QLatin1String("=") ? QStringLiteral("S==")
                                                                                              : QStringLiteral("S!="),
                                                            b.arg());
                    return k;
                }
                const Value a = intValue(c, l, out);
                const Value b = intValue(c, r, out);
                Cond k;
                k.test = QStringLiteral("%1 %2 %3").arg(a.content, op, b.content);
                return k;
            }
        }
        Cond special;
        if (specialCond(c, e, out, &special))
            return special;
        const Value v = value(c, e, out);
        if (v.type == T::Str)
            unsupported(QStringLiteral("text where a condition belongs"));
        return fromBool(v);
    }

    // Tests LogicLib has: Inno Setup's own, files and folders, silent mode.
    bool specialCond(Ctx &c, const PasExpr &e, QStringList &out, Cond *result)
    {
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
                k.test = QStringLiteral("${FileExists} %1").arg(v.arg());
                k.chain.append({true, QStringLiteral("${FileExists} %1").arg(quoted(v.content + QStringLiteral("\\*.*"))),
                                true});
                *result = k;
                return true;
            }
            if ((f == QLatin1String("direxists") || f == QLatin1String("fileordirexists")) && e.args.size() == 1) {
                const Value v = strValue(c, e.args[0], out);
                k.test = QStringLiteral("${FileExists} %1")
                             .arg(quoted(f == QLatin1String("direxists") ? v.content + QStringLiteral("\\*.*") : v.content));
                *result = k;
                return true;
            }
            if ((f == QLatin1String("wizardsilent") || f == QLatin1String("uninstallsilent")) && e.args.empty()) {
                k.test = QStringLiteral("${Silent}");
                *result = k;
                return true;
            }
        }
        return false;
    }

    Cond leafCond(const QString &leaf, int line)
    {
        const QString test = env.leafTest ? env.leafTest(leaf, at(line)) : QString();
        if (test.isEmpty())
            unsupported(QStringLiteral("%1 cannot be tested here").arg(leaf.mid(2)));
        Cond k;
        k.test = test;
        return k;
    }

    QString root(const PasExpr &e)
    {
        if (e.kind == PasExpr::Kind::Name) {
            const QString r = registryRoots().value(e.text.toLower());
            if (!r.isEmpty())
                return r;
        }
        unsupported(QStringLiteral("a registry root that is not a constant"));
    }

    // Writes lines that run a registry instruction in the view a 32/64 root asks for.
    static QStringList inView(const QString &root, QString *nsisRoot, const QStringList &body)
    {
        if (root.endsWith(QLatin1String("32")) || root.endsWith(QLatin1String("64"))) {
            *nsisRoot = root.chopped(2);
            return QStringList{QStringLiteral("SetRegView %1").arg(root.right(2))} + body
                   + QStringList{QStringLiteral("SetRegView lastused")};
        }
        *nsisRoot = root;
        return body;
    }

    // The error flag after an instruction as a Boolean: true when it stayed clear.
    Value noErrors(Ctx &c, const QStringList &body, QStringList &out)
    {
        const QString t = newTemp(c);
        out << QStringLiteral("ClearErrors") << body << QStringLiteral("StrCpy %1 1").arg(t)
            << QStringLiteral("${If} ${Errors}") << QStringLiteral("  StrCpy %1 0").arg(t) << QStringLiteral("${EndIf}");
        return {t, T::Bool};
    }

    // The variable a var parameter writes to.
    QString target(Ctx &c, const PasExpr &e)
    {
        if (e.kind == PasExpr::Kind::Name) {
            if (const Sym *s = variable(c, e.text.toLower())) {
                if (s->type == T::Other)
                    unsupported(QStringLiteral("%1 is of the type %2").arg(e.text, s->typeText));
                return s->var;
            }
        }
        if (e.kind == PasExpr::Kind::Member && memberPath(e) == QLatin1String("wizardform.diredit.text"))
            return QStringLiteral("$INSTDIR");
        unsupported(QStringLiteral("an assignment to something other than a variable"));
    }

    void needArgs(const PasExpr &e, int min, int max = -1)
    {
        const int n = int(e.args.size());
        if (n < min || n > (max < 0 ? min : max))
            unsupported(QStringLiteral("%1 with %2 arguments").arg(e.text).arg(n));
    }

    bool literalTrue(Ctx &c, const PasExpr &e)
    {
        QStringList scratch;
        const Value v = value(c, e, scratch);
        if (!scratch.isEmpty() || (v.content != QLatin1String("1") && v.content != QLatin1String("0")))
            unsupported(QStringLiteral("a flag that is not True or False"));
        return v.content == QLatin1String("1");
    }

    Value msgBox(Ctx &c, const PasExpr &e, QStringList &out, bool suppressible, bool wanted)
    {
        needArgs(e, suppressible ? 4 : 3);
        const Value text = strValue(c, e.args[0], out);
        static const QHash<QString, QString> icons = {
            {QStringLiteral("mbinformation"), QStringLiteral("MB_ICONINFORMATION")},
            {QStringLiteral("mbconfirmation"), QStringLiteral("MB_ICONQUESTION")},
            {QStringLiteral("mberror"), QStringLiteral("MB_ICONEXCLAMATION")},
            {QStringLiteral("mbcriticalerror"), QStringLiteral("MB_ICONSTOP")}};
        if (e.args[1].kind != PasExpr::Kind::Name || !icons.contains(e.args[1].text.toLower()))
            unsupported(QStringLiteral("a message box kind that is not a constant"));
        QStringList flags;
        QList<int> answers;
        std::function<void(const PasExpr &)> buttons = [&](const PasExpr &b) {
            if (b.kind == PasExpr::Kind::Binary && b.text == QLatin1String("or")) {
                buttons(b.args[0]);
                buttons(b.args[1]);
                return;
            }
            static const QHash<QString, QList<int>> kinds = {
                {QStringLiteral("mb_ok"), {1}},           {QStringLiteral("mb_okcancel"), {1, 2}},
                {QStringLiteral("mb_yesno"), {6, 7}},     {QStringLiteral("mb_yesnocancel"), {6, 7, 2}},
                {QStringLiteral("mb_retrycancel"), {4, 2}}, {QStringLiteral("mb_abortretryignore"), {3, 4, 5}}};
            static const QSet<QString> extras = {QStringLiteral("mb_defbutton1"), QStringLiteral("mb_defbutton2"),
                                                 QStringLiteral("mb_defbutton3"), QStringLiteral("mb_setforeground"),
                                                 QStringLiteral("mb_topmost"), QStringLiteral("mb_right"),
                                                 QStringLiteral("mb_rtlreading")};
            const QString n = b.kind == PasExpr::Kind::Name ? b.text.toLower() : QString();
            if (kinds.contains(n)) {
                answers = kinds.value(n);
            } else if (!extras.contains(n)) {
                unsupported(QStringLiteral("message box buttons that are not constants"));
            }
            flags.append(n.toUpper());
        };
        buttons(e.args[2]);
        if (answers.isEmpty()) {
            answers = {1};
            flags.prepend(QStringLiteral("MB_OK"));
        }
        flags.append(icons.value(e.args[1].text.toLower()));
        static const QHash<int, QString> ids = {{1, QStringLiteral("IDOK")},    {2, QStringLiteral("IDCANCEL")},
                                                {3, QStringLiteral("IDABORT")}, {4, QStringLiteral("IDRETRY")},
                                                {5, QStringLiteral("IDIGNORE")}, {6, QStringLiteral("IDYES")},
                                                {7, QStringLiteral("IDNO")}};
        QString silent;
        if (suppressible) {
            QStringList scratch;
            const Value d = value(c, e.args[3], scratch);
            if (!scratch.isEmpty() || !ids.contains(d.content.toInt()))
                unsupported(QStringLiteral("a default answer that is not a constant"));
            silent = QStringLiteral(" /SD %1").arg(ids.value(d.content.toInt()));
        }
        const QString box = QStringLiteral("MessageBox %1 %2%3").arg(flags.join(QLatin1Char('|')), text.arg(), silent);
        if (!wanted || answers.size() == 1) {
            out << box;
            return {QString::number(answers.first()), T::Int};
        }
        // No variable takes the answer: each button jumps to the line that notes it.
        const QString t = newTemp(c);
        QString jumps;
        const qsizetype n = answers.size();
        for (qsizetype i = 0; i + 1 < n; ++i)
            jumps += QStringLiteral(" %1 +%2").arg(ids.value(answers[i])).arg(2 * (n - 1 - i) + 1);
        out << box + jumps;
        for (qsizetype i = n - 1; i >= 0; --i) {
            out << QStringLiteral("StrCpy %1 %2").arg(t).arg(answers[i]);
            if (i > 0)
                out << QStringLiteral("Goto +%1").arg(2 * i);
        }
        return {t, T::Int};
    }

    Value exec(Ctx &c, const PasExpr &e, QStringList &out, bool shell)
    {
        needArgs(e, shell ? 7 : 6);
        const int o = shell ? 1 : 0;
        QString verb;
        if (shell)
            verb = strValue(c, e.args[0], out).content;
        const Value file = strValue(c, e.args[o], out);
        const Value params = strValue(c, e.args[o + 1], out);
        const Value dir = strValue(c, e.args[o + 2], out);
        QStringList scratch;
        const Value show = value(c, e.args[o + 3], scratch);
        const Value wait = value(c, e.args[o + 4], scratch);
        if (!scratch.isEmpty() || !isNumber(show.content) || !isNumber(wait.content))
            unsupported(QStringLiteral("a window state or wait kind that is not a constant"));
        const QString code = target(c, e.args[o + 5]);
        QStringList body;
        QString saved;
        if (!dir.content.isEmpty()) {
            // The program starts in the output folder, which is set for it and put back.
            saved = newTemp(c);
            body << QStringLiteral("StrCpy %1 $OUTDIR").arg(saved) << QStringLiteral("SetOutPath %1").arg(dir.arg());
        }
        const bool waits = wait.content != QLatin1String("0");
        if (shell) {
            body << QStringLiteral("%1 %2 %3 %4").arg(waits ? QStringLiteral("ExecShellWait") : QStringLiteral("ExecShell"),
                                                    quoted(verb), file.arg(), params.arg());
            if (show.content == QLatin1String("0"))
                body.last() += QStringLiteral(" SW_HIDE");
            body << QStringLiteral("StrCpy %1 0").arg(code);
        } else {
            const QString command = quoted(QStringLiteral("\"%1\"%2").arg(
                file.content, params.content.isEmpty() ? QString() : QLatin1Char(' ') + params.content));
            if (!waits)
                body << QStringLiteral("Exec %1").arg(command) << QStringLiteral("StrCpy %1 0").arg(code);
            else
                body << QStringLiteral("ExecWait %1 %2").arg(command, code);
        }
        if (!saved.isEmpty())
            body << QStringLiteral("SetOutPath %1").arg(saved);
        return noErrors(c, body, out);
    }

    Value builtin(Ctx &c, const PasExpr &e, const QString &f, QStringList &out, bool wanted, bool *found)
    {
        *found = true;
        if (f == QLatin1String("msgbox"))
            return msgBox(c, e, out, false, wanted);
        if (f == QLatin1String("suppressiblemsgbox"))
            return msgBox(c, e, out, true, wanted);
        if (f == QLatin1String("log")) {
            needArgs(e, 1);
            return {QString(), T::Str}; // the setup log has no NSIS counterpart; nothing to do
        }
        if (f == QLatin1String("expandconstant")) {
            needArgs(e, 1);
            if (e.args[0].kind != PasExpr::Kind::String)
                unsupported(QStringLiteral("ExpandConstant of text made while installing"));
            // {#Name} first, as the preprocessor does; then the installer's constants.
            QString content;
            if (!env.expandConstant || !env.expandConstant(e.args[0].text, at(e.line), &content))
                unsupported(QStringLiteral("a folder of all users, which NSIS reaches in another shell context"));
            return {content, T::Str};
        }
        if (f == QLatin1String("custommessage")) {
            needArgs(e, 1);
            if (e.args[0].kind != PasExpr::Kind::String)
                unsupported(QStringLiteral("CustomMessage of a name made while installing"));
            QString content;
            if (!env.expandConstant || !env.expandConstant(QStringLiteral("{cm:%1}").arg(e.args[0].text), at(e.line), &content))
                unsupported(QStringLiteral("a message"));
            return {content, T::Str};
        }
        if (f == QLatin1String("length")) {
            needArgs(e, 1);
            const Value s = strValue(c, e.args[0], out);
            const QString t = newTemp(c);
            out << QStringLiteral("StrLen %1 %2").arg(t, s.arg());
            return {t, T::Int};
        }
        if (f == QLatin1String("copy")) {
            needArgs(e, 2, 3);
            const Value s = strValue(c, e.args[0], out);
            const Value from = intValue(c, e.args[1], out);
            QString offset;
            if (isNumber(from.content) && !from.content.startsWith(QLatin1String("0x"))) {
                offset = QString::number(std::max(0, from.content.toInt() - 1));
            } else {
                offset = newTemp(c);
                out << QStringLiteral("IntOp %1 %2 - 1").arg(offset, from.content);
            }
            const QString count = e.args.size() == 3 ? intValue(c, e.args[2], out).content : QStringLiteral("\"\"");
            const QString t = newTemp(c);
            out << QStringLiteral("StrCpy %1 %2 %3 %4").arg(t, s.arg(), count, offset);
            return {t, T::Str};
        }
        if (f == QLatin1String("pos")) {
            needArgs(e, 2);
            Value sub = strValue(c, e.args[0], out);
            Value s = strValue(c, e.args[1], out);
            if (!sub.simple())
                sub = inTemp(c, sub, out);
            if (!s.simple())
                s = inTemp(c, s, out);
            const QString result = newTemp(c), subLen = newTemp(c), len = newTemp(c), i = newTemp(c),
                          part = newTemp(c);
            out << QStringLiteral("StrCpy %1 0").arg(result) << QStringLiteral("StrLen %1 %2").arg(subLen, sub.arg())
                << QStringLiteral("StrLen %1 %2").arg(len, s.arg()) << QStringLiteral("IntOp %1 %1 - %2").arg(len, subLen)
                << QStringLiteral("StrCpy %1 0").arg(i) << QStringLiteral("${If} %1 > 0").arg(subLen)
                << QStringLiteral("  ${DoWhile} %1 <= %2").arg(i, len)
                << QStringLiteral("    StrCpy %1 %2 %3 %4").arg(part, s.arg(), subLen, i)
                << QStringLiteral("    ${If} %1 S== %2").arg(part, sub.arg())
                << QStringLiteral("      IntOp %1 %2 + 1").arg(result, i) << QStringLiteral("      ${ExitDo}")
                << QStringLiteral("    ${EndIf}") << QStringLiteral("    IntOp %1 %1 + 1").arg(i)
                << QStringLiteral("  ${Loop}") << QStringLiteral("${EndIf}");
            return {result, T::Int};
        }
        if (f == QLatin1String("lowercase") || f == QLatin1String("uppercase") || f == QLatin1String("ansilowercase")
            || f == QLatin1String("ansiuppercase")) {
            needArgs(e, 1);
            const Value s = strValue(c, e.args[0], out);
            const QString t = newTemp(c);
            out << QStringLiteral("Push $0") << QStringLiteral("StrCpy $0 %1").arg(s.arg())
                << QStringLiteral("System::Call \"user32::%1(t r0 r0)\"")
                       .arg(f.contains(QLatin1String("lower")) ? QStringLiteral("CharLowerW") : QStringLiteral("CharUpperW"))
                << QStringLiteral("StrCpy %1 $0").arg(t) << QStringLiteral("Pop $0");
            return {t, T::Str};
        }
        if (f == QLatin1String("inttostr")) {
            needArgs(e, 1);
            return {intValue(c, e.args[0], out).content, T::Str};
        }
        if (f == QLatin1String("strtoint")) {
            needArgs(e, 1);
            const Value s = strValue(c, e.args[0], out);
            const QString t = newTemp(c);
            out << QStringLiteral("IntOp %1 %2 + 0").arg(t, s.arg());
            return {t, T::Int};
        }
        if (f == QLatin1String("ord")) {
            needArgs(e, 1);
            const Value v = value(c, e.args[0], out);
            if (v.type == T::Str)
                unsupported(QStringLiteral("Ord of a character"));
            return {v.content, T::Int};
        }
        if (f == QLatin1String("sametext")) {
            needArgs(e, 2);
            const Value a = strValue(c, e.args[0], out);
            const Value b = strValue(c, e.args[1], out);
            Cond k;
            k.test = QStringLiteral("%1 == %2").arg(a.arg(), b.arg());
            return fromCond(c, k, out);
        }
        if (f == QLatin1String("extractfilepath") || f == QLatin1String("extractfiledir")
            || f == QLatin1String("extractfilename")) {
            needArgs(e, 1);
            Value s = strValue(c, e.args[0], out);
            if (!s.simple())
                s = inTemp(c, s, out);
            // After the last '\', '/' or ':' is the name.
            const QString i = newTemp(c), ch = newTemp(c), t = newTemp(c);
            out << QStringLiteral("StrLen %1 %2").arg(i, s.arg()) << QStringLiteral("${Do}")
                << QStringLiteral("  IntOp %1 %1 - 1").arg(i) << QStringLiteral("  ${If} %1 < 0").arg(i)
                << QStringLiteral("    ${ExitDo}") << QStringLiteral("  ${EndIf}")
                << QStringLiteral("  StrCpy %1 %2 1 %3").arg(ch, s.arg(), i)
                << QStringLiteral("  ${If} %1 == \"\\\"").arg(ch) << QStringLiteral("  ${OrIf} %1 == \"/\"").arg(ch)
                << QStringLiteral("  ${OrIf} %1 == \":\"").arg(ch) << QStringLiteral("    ${ExitDo}")
                << QStringLiteral("  ${EndIf}") << QStringLiteral("${Loop}");
            if (f == QLatin1String("extractfilename")) {
                out << QStringLiteral("IntOp %1 %1 + 1").arg(i) << QStringLiteral("StrCpy %1 %2 \"\" %3").arg(t, s.arg(), i);
            } else if (f == QLatin1String("extractfilepath")) {
                out << QStringLiteral("IntOp %1 %1 + 1").arg(i) << QStringLiteral("StrCpy %1 %2 %3").arg(t, s.arg(), i);
            } else {
                // The folder without its last '\', unless that is the root's.
                out << QStringLiteral("${If} %1 > 0").arg(i) << QStringLiteral("  IntOp %1 %1 - 1").arg(ch)
                    << QStringLiteral("  StrCpy %1 %2 1 %3").arg(ch, s.arg(), ch)
                    << QStringLiteral("${EndIf}")
                    << QStringLiteral("IntOp %1 %1 + 1").arg(i) << QStringLiteral("StrCpy %1 %2 %3").arg(t, s.arg(), i)
                    << QStringLiteral("${If} %1 != \":\"").arg(ch) << QStringLiteral("${AndIf} %1 > 1").arg(i)
                    << QStringLiteral("  IntOp %1 %1 - 1").arg(i) << QStringLiteral("  StrCpy %1 %1 %2").arg(t, i)
                    << QStringLiteral("${EndIf}");
            }
            return {t, T::Str};
        }
        if (f == QLatin1String("addbackslash") || f == QLatin1String("removebackslash")
            || f == QLatin1String("removebackslashunlessroot")) {
            needArgs(e, 1);
            Value s = strValue(c, e.args[0], out);
            const QString last = newTemp(c), t = newTemp(c);
            out << QStringLiteral("StrCpy %1 %2").arg(t, s.arg()) << QStringLiteral("StrCpy %1 %2 \"\" -1").arg(last, t);
            if (f == QLatin1String("addbackslash")) {
                out << QStringLiteral("${If} %1 != \"\\\"").arg(last) << QStringLiteral("${AndIf} %1 != \"\"").arg(t)
                    << QStringLiteral("  StrCpy %1 \"%1\\\"").arg(t) << QStringLiteral("${EndIf}");
            } else {
                out << QStringLiteral("${If} %1 == \"\\\"").arg(last);
                if (f == QLatin1String("removebackslashunlessroot"))
                    out << QStringLiteral("${AndIf} %1 != \"\\\"").arg(t);
                out << QStringLiteral("  StrCpy %1 %1 -1").arg(t) << QStringLiteral("${EndIf}");
            }
            return {t, T::Str};
        }
        if (f == QLatin1String("getenv")) {
            needArgs(e, 1);
            const Value n = strValue(c, e.args[0], out);
            const QString t = newTemp(c);
            out << QStringLiteral("ReadEnvStr %1 %2").arg(t, n.arg());
            return {t, T::Str};
        }
        if (f == QLatin1String("paramcount") || f == QLatin1String("paramstr")) {
            needArgs(e, f == QLatin1String("paramstr") ? 1 : 0);
            const QString index = f == QLatin1String("paramstr") ? intValue(c, e.args[0], out).content : QStringLiteral("-1");
            out << QStringLiteral("StrCpy $pas_argi %1").arg(index) << QStringLiteral("Call Pas_0CmdLine");
            c.callees->insert(QStringLiteral("#cmdline"));
            const QString t = newTemp(c);
            out << QStringLiteral("StrCpy %1 $pas_arg").arg(t);
            return {t, f == QLatin1String("paramstr") ? T::Str : T::Int};
        }
        if (f == QLatin1String("bringtofrontandrestore")) {
            needArgs(e, 0);
            out << QStringLiteral("BringToFront");
            return {QString(), T::Str};
        }
        if (f == QLatin1String("wizarddirvalue")) {
            needArgs(e, 0);
            return {QStringLiteral("$INSTDIR"), T::Str};
        }
        if (f == QLatin1String("sleep")) {
            needArgs(e, 1);
            out << QStringLiteral("Sleep %1").arg(intValue(c, e.args[0], out).content);
            return {QString(), T::Str};
        }
        if (f == QLatin1String("regkeyexists") || f == QLatin1String("regvalueexists")
            || f == QLatin1String("regquerystringvalue") || f == QLatin1String("regquerydwordvalue")
            || f == QLatin1String("regwritestringvalue") || f == QLatin1String("regwriteexpandstringvalue")
            || f == QLatin1String("regwritedwordvalue") || f == QLatin1String("regdeletevalue")
            || f == QLatin1String("regdeletekeyincludingsubkeys") || f == QLatin1String("regdeletekeyifempty")) {
            static const QHash<QString, int> argc = {
                {QStringLiteral("regkeyexists"), 2},          {QStringLiteral("regvalueexists"), 3},
                {QStringLiteral("regquerystringvalue"), 4},   {QStringLiteral("regquerydwordvalue"), 4},
                {QStringLiteral("regwritestringvalue"), 4},   {QStringLiteral("regwriteexpandstringvalue"), 4},
                {QStringLiteral("regwritedwordvalue"), 4},    {QStringLiteral("regdeletevalue"), 3},
                {QStringLiteral("regdeletekeyincludingsubkeys"), 2}, {QStringLiteral("regdeletekeyifempty"), 2}};
            needArgs(e, argc.value(f));
            const QString r = root(e.args[0]);
            const Value key = strValue(c, e.args[1], out);
            const Value valueName = e.args.size() > 2 ? strValue(c, e.args[2], out) : Value{};
            QString nsisRoot;
            QStringList body;
            if (f == QLatin1String("regkeyexists")) {
                body << QStringLiteral("EnumRegKey %1 ROOT %2 0").arg(newTemp(c), key.arg());
            } else if (f == QLatin1String("regvalueexists")) {
                // A DWORD value read as text sets the error flag too; the value is there all the same.
                const QString t = newTemp(c);
                body << QStringLiteral("ReadRegStr %1 ROOT %2 %3").arg(t, key.arg(), valueName.arg())
                     << QStringLiteral("${If} ${Errors}") << QStringLiteral("${AndIf} %1 != \"\"").arg(t)
                     << QStringLiteral("  ClearErrors") << QStringLiteral("${EndIf}");
            } else if (f == QLatin1String("regquerystringvalue")) {
                body << QStringLiteral("ReadRegStr %1 ROOT %2 %3").arg(target(c, e.args[3]), key.arg(), valueName.arg());
            } else if (f == QLatin1String("regquerydwordvalue")) {
                body << QStringLiteral("ReadRegDWORD %1 ROOT %2 %3").arg(target(c, e.args[3]), key.arg(), valueName.arg());
            } else if (f == QLatin1String("regwritestringvalue") || f == QLatin1String("regwriteexpandstringvalue")) {
                const Value data = strValue(c, e.args[3], out);
                body << QStringLiteral("%1 ROOT %2 %3 %4")
                            .arg(f == QLatin1String("regwritestringvalue") ? QStringLiteral("WriteRegStr")
                                                                           : QStringLiteral("WriteRegExpandStr"),
                                 key.arg(), valueName.arg(), data.arg());
            } else if (f == QLatin1String("regwritedwordvalue")) {
                const Value data = intValue(c, e.args[3], out);
                body << QStringLiteral("WriteRegDWORD ROOT %1 %2 %3").arg(key.arg(), valueName.arg(), data.content);
            } else if (f == QLatin1String("regdeletevalue")) {
                body << QStringLiteral("DeleteRegValue ROOT %1 %2").arg(key.arg(), valueName.arg());
            } else {
                body << QStringLiteral("DeleteRegKey %1ROOT %2")
                            .arg(f == QLatin1String("regdeletekeyifempty") ? QStringLiteral("/ifempty ") : QString(),
                                 key.arg());
            }
            body = inView(r, &nsisRoot, body);
            for (QString &l : body)
                l.replace(QLatin1String(" ROOT "), QLatin1Char(' ') + nsisRoot + QLatin1Char(' '));
            return noErrors(c, body, out);
        }
        if (f == QLatin1String("exec") || f == QLatin1String("execasoriginaluser"))
            return exec(c, e, out, false);
        if (f == QLatin1String("shellexec") || f == QLatin1String("shellexecasoriginaluser"))
            return exec(c, e, out, true);
        if (f == QLatin1String("deletefile")) {
            needArgs(e, 1);
            return noErrors(c, {QStringLiteral("Delete %1").arg(strValue(c, e.args[0], out).arg())}, out);
        }
        if (f == QLatin1String("createdir") || f == QLatin1String("forcedirectories")) {
            needArgs(e, 1);
            return noErrors(c, {QStringLiteral("CreateDirectory %1").arg(strValue(c, e.args[0], out).arg())}, out);
        }
        if (f == QLatin1String("removedir")) {
            needArgs(e, 1);
            return noErrors(c, {QStringLiteral("RMDir %1").arg(strValue(c, e.args[0], out).arg())}, out);
        }
        if (f == QLatin1String("renamefile")) {
            needArgs(e, 2);
            const Value a = strValue(c, e.args[0], out);
            const Value b = strValue(c, e.args[1], out);
            return noErrors(c, {QStringLiteral("Rename %1 %2").arg(a.arg(), b.arg())}, out);
        }
        if (f == QLatin1String("deltree")) {
            needArgs(e, 4);
            const Value p = strValue(c, e.args[0], out);
            if (!literalTrue(c, e.args[1]) || !literalTrue(c, e.args[2]) || !literalTrue(c, e.args[3]))
                unsupported(QStringLiteral("DelTree of anything but a whole folder"));
            return noErrors(c, {QStringLiteral("RMDir /r %1").arg(p.arg())}, out);
        }
        if (f == QLatin1String("filecopy") || f == QLatin1String("copyfile")) {
            needArgs(e, 3);
            const Value a = strValue(c, e.args[0], out);
            const Value b = strValue(c, e.args[1], out);
            QStringList body{QStringLiteral("CopyFiles /SILENT /FILESONLY %1 %2").arg(a.arg(), b.arg())};
            if (literalTrue(c, e.args[2]))
                body = QStringList{QStringLiteral("${If} ${FileExists} %1").arg(b.arg()), QStringLiteral("  SetErrors"),
                                   QStringLiteral("${Else}")}
                       + indent(body) + QStringList{QStringLiteral("${EndIf}")};
            return noErrors(c, body, out);
        }
        if (f == QLatin1String("savestringtofile")) {
            needArgs(e, 3);
            const Value file = strValue(c, e.args[0], out);
            const Value text = strValue(c, e.args[1], out);
            const bool append = literalTrue(c, e.args[2]);
            const QString h = newTemp(c);
            return noErrors(c,
                            {QStringLiteral("FileOpen %1 %2 %3").arg(h, file.arg(), append ? QStringLiteral("a") : QStringLiteral("w")),
                             QStringLiteral("${IfNot} ${Errors}"),
                             append ? QStringLiteral("  FileSeek %1 0 END").arg(h) : QStringLiteral("  ; from the start"),
                             QStringLiteral("  FileWrite %1 %2").arg(h, text.arg()), QStringLiteral("  FileClose %1").arg(h),
                             QStringLiteral("${EndIf}")},
                            out);
        }
        *found = false;
        return {};
    }

    // A call of a routine of the script, of Inno Setup's or of a test; statement: the value is not
    // wanted.
    Value callValue(Ctx &c, const PasExpr &e, QStringList &out, bool wanted)
    {
        if (!e.callOnName())
            unsupported(QStringLiteral("a call of a method or of a routine held in a variable"));
        const QString f = e.text.toLower();
        const auto it = routines.find(f);
        if (it != routines.end()) {
            Routine &r = *it;
            if (!r.r->why.isEmpty())
                unsupported(QStringLiteral("%1 is not converted").arg(r.r->name));
            if (int(e.args.size()) != r.r->params.size())
                unsupported(QStringLiteral("%1 called with %2 arguments").arg(r.r->name).arg(e.args.size()));
            if (wanted && !r.r->function)
                unsupported(QStringLiteral("the procedure %1 used as a value").arg(r.r->name));
            if (!translate(r) || !usable(r, false))
                unsupported(QStringLiteral("%1 is not converted").arg(r.r->name));
            QList<Value> args;
            for (size_t i = 0; i < e.args.size(); ++i) {
                const PasParam &p = r.r->params[qsizetype(i)];
                if (p.byRef) {
                    target(c, e.args[i]);
                    args.append(value(c, e.args[i], out));
                    continue;
                }
                Value v = value(c, e.args[i], out);
                // A later argument's call may change what this one names.
                if (isVarRef(v.content) && v.content.startsWith(QLatin1String("$pasl_")) && i + 1 < e.args.size())
                    v = inTemp(c, v, out);
                args.append(v);
            }
            for (qsizetype i = 0; i < args.size(); ++i)
                out << QStringLiteral("StrCpy %1 %2").arg(r.paramVars[i], args[i].arg());
            out << QStringLiteral("Call %1").arg(r.nsis);
            c.callees->insert(f);
            for (qsizetype i = 0; i < args.size(); ++i) {
                if (r.r->params[i].byRef)
                    out << QStringLiteral("StrCpy %1 %2").arg(target(c, e.args[size_t(i)]), r.paramVars[i]);
            }
            if (!r.r->function)
                return {QString(), T::Str};
            const Sym result = r.locals.value(QStringLiteral("result"));
            if (result.type == T::Other)
                unsupported(QStringLiteral("%1 returns a %2").arg(r.r->name, result.typeText));
            return inTemp(c, {result.var, result.type}, out);
        }
        bool found = false;
        Value v = builtin(c, e, f, out, wanted, &found);
        if (found)
            return v;
        Cond k;
        if (specialCond(c, e, out, &k))
            return fromCond(c, k, out);
        unsupported(QStringLiteral("%1 has no NSIS counterpart here").arg(e.text));
    }

    // ---- statements

    void comment(Ctx &c, const PasStmt &s, const QString &why, QStringList &out)
    {
        for (int l = s.first; l <= s.last && l < lines.size(); ++l)
            out << QStringLiteral("; ") + nsisCommentText(lines[l].text.trimmed());
        QStringList text;
        for (int l = s.first; l <= s.last && l < lines.size(); ++l)
            text << lines[l].text.trimmed();
        if (c.routine) {
            if (c.routine->firstFailure.isEmpty())
                c.routine->firstFailure = QStringLiteral("\"%1\": %2")
                                              .arg(ConversionReport::excerpt(text.join(QLatin1Char(' '))), why);
            c.routine->failed += countStatements(s);
            c.routine->failedSpans.append({s.first, s.last});
            if (mentions(s, QStringLiteral("result")) || mentions(s, c.routine->r->name.toLower()))
                c.routine->failedOnResult = true;
            c.routine->notes.append({at(s.first), ConversionReport::Kind::NotConverted,
                                     QStringLiteral("[Code] %1: \"%2\": %3; kept as a comment")
                                         .arg(c.routine->r->name, ConversionReport::excerpt(text.join(QLatin1Char(' '))), why)});
        }
    }

    void statements(Ctx &c, const std::vector<PasStmt> &list, QStringList &out)
    {
        for (const PasStmt &s : list)
            statement(c, s, out);
    }

    void statement(Ctx &c, const PasStmt &s, QStringList &out)
    {
        const int temp = c.temp;
        QStringList made;
        try {
            statementInner(c, s, made);
            out << made;
        } catch (const Unsupported &u) {
            comment(c, s, u.why, out);
        }
        c.temp = temp;
    }

    void counted(Ctx &c)
    {
        if (c.routine)
            ++c.routine->converted;
    }

    void assign(Ctx &c, const QString &var, const PasExpr &e, QStringList &out)
    {
        // Arithmetic goes straight into the variable.
        if (e.kind == PasExpr::Kind::Binary && guessType(c, e) == T::Int && e.text != QLatin1String("and")
            && e.text != QLatin1String("or") && e.text != QLatin1String("xor")) {
            QStringList made;
            const Value v = value(c, e, made);
            if (!made.isEmpty() && made.last().startsWith(QStringLiteral("IntOp %1 ").arg(v.content))) {
                made.last().replace(0, QStringLiteral("IntOp %1").arg(v.content).size(), QStringLiteral("IntOp %1").arg(var));
                out << made;
                return;
            }
            out << made;
            out << QStringLiteral("StrCpy %1 %2").arg(var, v.arg());
            return;
        }
        const Value v = value(c, e, out);
        if (v.type == T::Other)
            unsupported(QStringLiteral("a value of an unknown type"));
        if (v.content != var)
            out << QStringLiteral("StrCpy %1 %2").arg(var, v.arg());
    }

    void statementInner(Ctx &c, const PasStmt &s, QStringList &out)
    {
        switch (s.kind) {
        case PasStmt::Kind::Empty: return;
        case PasStmt::Kind::Unparsed: unsupported(QStringLiteral("not understood (%1)").arg(s.why));
        case PasStmt::Kind::Assign: {
            const QString var = target(c, s.exprs[0]);
            assign(c, var, s.exprs[1], out);
            counted(c);
            return;
        }
        case PasStmt::Kind::Call: {
            const int before = int(out.size());
            callValue(c, s.exprs[0], out, false);
            Q_UNUSED(before);
            counted(c);
            return;
        }
        case PasStmt::Kind::Compound:
        case PasStmt::Kind::CaseElse: statements(c, s.children, out); return;
        case PasStmt::Kind::If: {
            const Cond k = cond(c, s.exprs[0], out);
            out << k.pre << k.open();
            QStringList body;
            statement(c, s.children[0], body);
            out << indent(body);
            if (s.children.size() > 1 && s.children[1].kind != PasStmt::Kind::Empty) {
                QStringList other;
                statement(c, s.children[1], other);
                out << QStringLiteral("${Else}") << indent(other);
            }
            out << QStringLiteral("${EndIf}");
            counted(c);
            return;
        }
        case PasStmt::Kind::While: {
            QStringList pre;
            const Cond k = cond(c, s.exprs[0], pre);
            QStringList body;
            ++c.loops;
            statement(c, s.children[0], body);
            --c.loops;
            if (pre.isEmpty() && k.pre.isEmpty() && k.chain.isEmpty()) {
                out << QStringLiteral("${%1} %2").arg(k.negated ? QStringLiteral("DoUntil") : QStringLiteral("DoWhile"), k.test)
                    << indent(body) << QStringLiteral("${Loop}");
            } else {
                Cond stop = k;
                stop.pre.clear();
                QStringList head = pre + k.pre;
                if (stop.chain.isEmpty()) {
                    stop.negated = !stop.negated;
                } else {
                    const Value v = fromCond(c, stop, head);
                    stop = Cond{};
                    stop.test = QStringLiteral("%1 = 0").arg(v.content);
                }
                out << QStringLiteral("${Do}") << indent(head + stop.open() + QStringList{QStringLiteral("  ${ExitDo}"),
                                                                                    QStringLiteral("${EndIf}")})
                    << indent(body) << QStringLiteral("${Loop}");
            }
            counted(c);
            return;
        }
        case PasStmt::Kind::Repeat: {
            QStringList body;
            ++c.loops;
            statements(c, s.children, body);
            --c.loops;
            QStringList pre;
            const Cond k = cond(c, s.exprs[0], pre);
            if (pre.isEmpty() && k.pre.isEmpty() && k.chain.isEmpty()) {
                out << QStringLiteral("${Do}") << indent(body)
                    << QStringLiteral("${%1} %2").arg(k.negated ? QStringLiteral("LoopWhile") : QStringLiteral("LoopUntil"),
                                                      k.test);
            } else {
                out << QStringLiteral("${Do}") << indent(body) << indent(pre + k.pre)
                    << indent(k.open() + QStringList{QStringLiteral("  ${ExitDo}"), QStringLiteral("${EndIf}")})
                    << QStringLiteral("${Loop}");
            }
            counted(c);
            return;
        }
        case PasStmt::Kind::For: {
            const QString var = target(c, s.exprs[0]);
            const Sym *sym = variable(c, s.exprs[0].text.toLower());
            if (!sym || sym->type != T::Int)
                unsupported(QStringLiteral("a loop over anything but a number"));
            const Value from = intValue(c, s.exprs[1], out);
            Value to = intValue(c, s.exprs[2], out);
            // The bound is taken once, as Pascal does.
            if (!isNumber(to.content) && !to.content.startsWith(c.tempPrefix + QLatin1Char('0')))
                to = inTemp(c, to, out);
            QStringList body;
            ++c.loops;
            statement(c, s.children[0], body);
            --c.loops;
            out << QStringLiteral("${ForEach} %1 %2 %3 %4 1").arg(var, from.content, to.content,
                                                                  s.downto ? QStringLiteral("-") : QStringLiteral("+"))
                << indent(body) << QStringLiteral("${Next}");
            counted(c);
            return;
        }
        case PasStmt::Kind::Case: {
            Value sel = value(c, s.exprs[0], out);
            if (sel.type == T::Other)
                unsupported(QStringLiteral("a case of an unknown type"));
            if (!sel.simple())
                sel = inTemp(c, sel, out);
            bool first = true;
            for (const PasStmt &b : s.children) {
                if (b.kind == PasStmt::Kind::CaseElse) {
                    QStringList body;
                    statements(c, b.children, body);
                    if (first) {
                        out << body;
                        return;
                    }
                    out << QStringLiteral("${Else}") << indent(body);
                    continue;
                }
                Cond k;
                bool firstLabel = true;
                for (const PasExpr &label : b.exprs) {
                    QString test;
                    if (label.kind == PasExpr::Kind::Binary && label.text == QLatin1String("..")) {
                        unsupported(QStringLiteral("a range of values"));
                    }
                    QStringList scratch;
                    const Value v = value(c, label, scratch);
                    if (!scratch.isEmpty())
                        unsupported(QStringLiteral("a case label that is not a constant"));
                    test = sel.type == T::Str || v.type == T::Str
                               ? QStringLiteral("%1 S== %2").arg(sel.arg(), v.arg())
                               : QStringLiteral("%1 = %2").arg(sel.content, v.content);
                    if (firstLabel)
                        k.test = test;
                    else
                        k.chain.append({false, test, false});
                    firstLabel = false;
                }
                QStringList head = k.open();
                if (!first)
                    head.first().replace(0, 4, QStringLiteral("${ElseIf"));
                QStringList body;
                statement(c, b.children[0], body);
                out << head << indent(body);
                first = false;
            }
            if (!first)
                out << QStringLiteral("${EndIf}");
            counted(c);
            return;
        }
        case PasStmt::Kind::CaseBranch: unsupported(QStringLiteral("a case branch"));
        case PasStmt::Kind::Exit:
            out << QStringLiteral("Return");
            counted(c);
            return;
        case PasStmt::Kind::Break:
        case PasStmt::Kind::Continue:
            if (c.loops == 0)
                unsupported(QStringLiteral("Break or Continue outside a loop"));
            out << (s.kind == PasStmt::Kind::Break ? QStringLiteral("${Break}") : QStringLiteral("${Continue}"));
            counted(c);
            return;
        }
    }

    // ---- routines

    bool translate(Routine &r)
    {
        if (r.state == Routine::State::Done)
            return true;
        if (r.state == Routine::State::Busy)
            return false; // calls itself: the variables of one call would be the next one's
        if (!r.r->why.isEmpty())
            return false;
        r.state = Routine::State::Busy;
        Ctx c;
        c.routine = &r;
        c.tempPrefix = r.varPrefix;
        c.maxTemp = &r.temps;
        c.callees = &r.callees;
        QStringList body;
        for (const PasParam &p : r.r->params) {
            if (typeOf(p.type) == T::Other && !p.type.isEmpty()) {
                r.why = QStringLiteral("a parameter of the type %1").arg(p.type);
            }
        }
        // Pascal script starts every local variable and the result empty or zero.
        const auto start = [&](const Sym &s) {
            if (s.type != T::Other)
                body << QStringLiteral("StrCpy %1 %2").arg(s.var, s.type == T::Str ? QStringLiteral("\"\"") : QStringLiteral("0"));
        };
        if (r.r->function)
            start(r.locals.value(QStringLiteral("result")));
        for (const PasVar &v : r.r->locals)
            start(r.locals.value(v.name.toLower()));
        statements(c, r.r->body.children, body);
        r.body = body;
        r.state = Routine::State::Done;
        return true;
    }

    QString why(const Routine &r) const
    {
        if (!r.r->why.isEmpty())
            return QStringLiteral("not understood (%1)").arg(r.r->why);
        if (!r.why.isEmpty())
            return r.why;
        if (r.converted == 0)
            return QStringLiteral("none of its statements has an NSIS counterpart");
        if (r.failedOnResult)
            return QStringLiteral("its result depends on statements that have no NSIS counterpart");
        if (r.failed > r.converted)
            return QStringLiteral("most of its statements have no NSIS counterpart");
        return {};
    }

    // Partly converted routines serve the events; Check: and {code:} need every statement.
    bool usable(Routine &r, bool whole, QSet<QString> *seen = nullptr)
    {
        if (!translate(r) || !why(r).isEmpty())
            return false;
        if (!whole)
            return true;
        if (r.failed > 0)
            return false;
        QSet<QString> local;
        QSet<QString> &visited = seen ? *seen : local;
        visited.insert(r.r->name.toLower());
        for (const QString &callee : r.callees) {
            if (visited.contains(callee) || callee.startsWith(QLatin1Char('#')))
                continue;
            if (!usable(routines[callee], true, &visited))
                return false;
        }
        return true;
    }

    void reach(const QString &name, QSet<QString> *out)
    {
        if (out->contains(name))
            return;
        out->insert(name);
        if (name.startsWith(QLatin1Char('#'))) // a helper of ours, calling nothing
            return;
        for (const QString &callee : routines[name].callees)
            reach(callee, out);
    }
};

CodeTranslator::CodeTranslator(const QList<IssSourceLine> &lines, CodeEnvironment env)
    : d(std::make_unique<Impl>())
{
    d->lines = lines;
    d->env = std::move(env);
    d->setUp();
}

CodeTranslator::~CodeTranslator() = default;

bool CodeTranslator::empty() const
{
    return d->lines.isEmpty();
}

bool CodeTranslator::check(const QString &expression, const SourceRef &at, NsisCode *lines, QString *var)
{
    Q_UNUSED(at);
    PasExpr e;
    if (d->routines.isEmpty() || !parsePascalExpression(expression, &e))
        return false;
    QSet<QString> names;
    collectNames(e, &names);
    std::function<void(const PasExpr &)> calls = [&](const PasExpr &x) {
        if (x.callOnName())
            names.insert(x.text.toLower());
        for (const PasExpr &a : x.args)
            calls(a);
    };
    calls(e);
    for (const QString &n : names) {
        if (d->routines.contains(n))
            d->namedByEntries.insert(n);
    }
    Impl::Ctx c;
    c.tempPrefix = QStringLiteral("$pas_check_");
    c.maxTemp = &d->checkTemps;
    QSet<QString> callees;
    c.callees = &callees;
    QStringList out;
    try {
        const Cond k = d->cond(c, e, out);
        const Value v = d->fromCond(c, k, out);
        for (const QString &callee : callees) {
            if (!callee.startsWith(QLatin1Char('#')) && !d->usable(d->routines[callee], true))
                return false;
        }
        for (const QString &callee : callees) {
            if (!d->usedInstall.contains(callee))
                d->usedInstall.append(callee);
        }
        d->checkLines << out;
        *lines = describedLines(out);
        *var = v.content;
        return true;
    } catch (const Unsupported &) {
        return false;
    }
}

QString CodeTranslator::value(const QString &body, const SourceRef &at)
{
    Q_UNUSED(at);
    const auto known = d->valueVars.constFind(body);
    if (known != d->valueVars.cend())
        return *known;
    const qsizetype bar = body.indexOf(QLatin1Char('|'));
    const QString name = body.mid(5, bar < 0 ? -1 : bar - 5).trimmed().toLower();
    const QString param = bar < 0 ? QString() : body.mid(bar + 1);
    const auto it = d->routines.find(name);
    if (it != d->routines.end())
        d->namedByEntries.insert(name);
    if (it == d->routines.end() || !it->r->function || it->r->params.size() > 1 || !d->usable(*it, true))
        return {};
    const Impl::Sym result = it->locals.value(QStringLiteral("result"));
    if (result.type != T::Str)
        return {};
    const QString var = QStringLiteral("$pas_value%1").arg(d->valueVars.size() + 1);
    if (!it->paramVars.isEmpty())
        d->valueLines << QStringLiteral("StrCpy %1 %2").arg(it->paramVars.first(), quoted(nsisEscape(param)));
    d->valueLines << QStringLiteral("Call %1").arg(it->nsis) << QStringLiteral("StrCpy %1 %2").arg(var, result.var);
    if (!d->usedInstall.contains(name))
        d->usedInstall.append(name);
    d->valueVars.insert(body, var);
    return var;
}

CodeTranslation CodeTranslator::finish(bool uninstaller)
{
    CodeTranslation out;
    Impl &m = *d;
    // The event functions the installer calls, and on which side.
    struct EventUse {
        const char *name;
        CodeEvent CodeTranslation::*field;
        bool uninstall;
        bool boolResult;
        const char *valuePrefix; // the constants its parameter is compared with
    };
    const EventUse events[] = {
        {"initializesetup", &CodeTranslation::initializeSetup, false, true, nullptr},
        {"initializewizard", &CodeTranslation::initializeWizard, false, false, nullptr},
        {"curstepchanged", &CodeTranslation::curStepChanged, false, false, "ss"},
        {"nextbuttonclick", &CodeTranslation::nextButtonClick, false, true, "wp"},
        {"shouldskippage", &CodeTranslation::shouldSkipPage, false, true, "wp"},
        {"initializeuninstall", &CodeTranslation::initializeUninstall, true, true, nullptr},
        {"curuninstallstepchanged", &CodeTranslation::curUninstallStepChanged, true, false, "us"},
    };
    QSet<QString> eventRoutines;
    for (const EventUse &ev : events) {
        for (const QString &name : m.eventRoutines.value(QLatin1String(ev.name))) {
            eventRoutines.insert(name);
            Impl::Routine &r = m.routines[name];
            if (ev.uninstall && !uninstaller) {
                m.notes.append({m.at(r.r->first), ConversionReport::Kind::NotConverted,
                                QStringLiteral("[Code] the event function %1 is for the uninstaller, which this "
                                               "script does not make; kept as a comment")
                                    .arg(r.r->name)});
                continue;
            }
            const bool shapeOk = r.r->function == ev.boolResult && r.r->params.size() == (ev.valuePrefix ? 1 : 0)
                                 && (!ev.boolResult || typeOf(r.r->returnType) == T::Bool);
            if (!shapeOk || !m.usable(r, false)) {
                const QString why = !shapeOk ? QStringLiteral("its parameters or result are not the event's")
                                             : m.why(r);
                m.notes.append({m.at(r.r->first), ConversionReport::Kind::NotConverted,
                                QStringLiteral("[Code] the event function %1 is not converted: %2; kept as a comment")
                                    .arg(r.r->name, why)});
                continue;
            }
            CodeEvent &target = out.*ev.field;
            const QString prefix = ev.uninstall ? QStringLiteral("un.") : QString();
            target.handlers.append({prefix + r.nsis, r.paramVars.value(0),
                                    ev.boolResult ? r.locals.value(QStringLiteral("result")).var : QString()});
            if (ev.valuePrefix) {
                QSet<QString> names;
                collectNames(r.r->body, &names);
                for (const QString &n : names) {
                    if (n.startsWith(QLatin1String(ev.valuePrefix)) && namedNumbers().contains(n))
                        target.values.insert(namedNumbers().value(n));
                }
            }
            (ev.uninstall ? m.usedUninstall : m.usedInstall).append(name);
        }
    }
    // Event functions with no counterpart here.
    static const QStringList otherEvents = {
        QStringLiteral("deinitializesetup"),  QStringLiteral("curpagechanged"),     QStringLiteral("backbuttonclick"),
        QStringLiteral("cancelbuttonclick"),  QStringLiteral("preparetoinstall"),   QStringLiteral("registerpreviousdata"),
        QStringLiteral("checkpassword"),      QStringLiteral("needrestart"),        QStringLiteral("updatereadypmemo"),
        QStringLiteral("deinitializeuninstall"), QStringLiteral("initializeuninstallprogressform"),
        QStringLiteral("curinstallprogresschanged"), QStringLiteral("uninstallneedrestart"),
        QStringLiteral("getcustomsetupexitcode"), QStringLiteral("checkserial"), QStringLiteral("onedownloadprogress")};
    QStringList noCounterpart;
    int firstNoCounterpart = -1;
    for (const QString &ev : otherEvents) {
        for (const QString &name : m.eventRoutines.value(ev)) {
            eventRoutines.insert(name);
            noCounterpart << m.routines[name].r->name;
            if (firstNoCounterpart < 0 || m.routines[name].r->first < firstNoCounterpart)
                firstNoCounterpart = m.routines[name].r->first;
        }
    }
    if (!noCounterpart.isEmpty())
        m.notes.append({m.at(firstNoCounterpart), ConversionReport::Kind::NotConverted,
                        QStringLiteral("[Code] the event %1 %2 %3 no NSIS counterpart here; kept as a comment")
                            .arg(noCounterpart.size() == 1 ? QStringLiteral("function") : QStringLiteral("functions"),
                                 noCounterpart.join(QStringLiteral(", ")),
                                 noCounterpart.size() == 1 ? QStringLiteral("has") : QStringLiteral("have"))});

    QSet<QString> install, uninstall;
    for (const QString &n : m.usedInstall)
        m.reach(n, &install);
    for (const QString &n : m.usedUninstall)
        m.reach(n, &uninstall);

    // Routines in script order; each one converted is written for every side that calls it.
    QStringList functions;
    QSet<int> convertedLines;
    QStringList leftOut;
    for (const PasRoutine &pr : m.program.routines) {
        const QString key = pr.name.toLower();
        Impl::Routine &r = m.routines[key];
        if (r.r != &pr)
            continue;
        const bool used = install.contains(key) || uninstall.contains(key);
        if (!used) {
            if (m.namedByEntries.contains(key) && !eventRoutines.contains(key)) {
                // Named by a Check: or {code:}, which stay as they were.
                QString why = m.translate(r) ? m.why(r) : QStringLiteral("not understood (%1)").arg(pr.why);
                if (why.isEmpty() && !r.firstFailure.isEmpty())
                    why = r.firstFailure;
                if (why.isEmpty())
                    why = QStringLiteral("it calls a routine that is not converted");
                m.notes.append({m.at(pr.first), ConversionReport::Kind::NotConverted,
                                QStringLiteral("[Code] %1 is not converted: %2; kept as a comment").arg(pr.name, why)});
            } else if (!eventRoutines.contains(key) && !pr.declarationOnly) {
                leftOut.append(pr.name);
            }
            continue;
        }
        out.notes += r.notes;
        QSet<int> failed;
        for (const auto &span : r.failedSpans) {
            for (int l = span.first; l <= span.second; ++l)
                failed.insert(l);
        }
        for (int l = pr.first; l <= pr.last; ++l) {
            if (!failed.contains(l))
                convertedLines.insert(l);
        }
        QStringList fn;
        fn << QStringLiteral("; %1 of [Code], line %2").arg(pr.name).arg(m.at(pr.first).line);
        fn << QStringLiteral("Function %1").arg(r.nsis) << indent(r.body) << QStringLiteral("FunctionEnd") << QString();
        if (install.contains(key))
            functions << fn;
        if (uninstall.contains(key)) {
            static const QRegularExpression call(QStringLiteral("^(\\s*)(Call|Function) Pas_"));
            for (QString l : fn) {
                l.replace(call, QStringLiteral("\\1\\2 un.Pas_"));
                functions << l;
            }
        }
    }
    // The command line split as programs see it, for ParamStr and ParamCount: $pas_argi is the
    // index (-1: the count), $pas_arg the answer.
    static const QStringList cmdLine = {
        QStringLiteral("Function Pas_0CmdLine"), QStringLiteral("  StrCpy $pas_argn 0"), QStringLiteral("  StrCpy $pas_arg \"\""),
        QStringLiteral("  StrCpy $pas_argp 0"), QStringLiteral("  StrLen $pas_argl $CMDLINE"), QStringLiteral("  ${Do}"),
        QStringLiteral("    ${Do}"), QStringLiteral("      StrCpy $pas_argc $CMDLINE 1 $pas_argp"),
        QStringLiteral("      ${If} $pas_argc != \" \""), QStringLiteral("      ${AndIf} $pas_argc != \"$\\t\""),
        QStringLiteral("        ${ExitDo}"), QStringLiteral("      ${EndIf}"), QStringLiteral("      IntOp $pas_argp $pas_argp + 1"),
        QStringLiteral("    ${Loop}"), QStringLiteral("    ${If} $pas_argp >= $pas_argl"), QStringLiteral("      ${ExitDo}"),
        QStringLiteral("    ${EndIf}"), QStringLiteral("    StrCpy $pas_argv \"\""), QStringLiteral("    StrCpy $pas_argq 0"),
        QStringLiteral("    ${Do}"), QStringLiteral("      StrCpy $pas_argc $CMDLINE 1 $pas_argp"),
        QStringLiteral("      ${If} $pas_argc == \"\""), QStringLiteral("        ${ExitDo}"),
        QStringLiteral("      ${ElseIf} $pas_argc == '\"'"), QStringLiteral("        IntOp $pas_argq $pas_argq ^ 1"),
        QStringLiteral("      ${ElseIf} $pas_argq = 0"), QStringLiteral("      ${AndIf} $pas_argc == \" \""),
        QStringLiteral("        ${ExitDo}"), QStringLiteral("      ${ElseIf} $pas_argq = 0"),
        QStringLiteral("      ${AndIf} $pas_argc == \"$\\t\""), QStringLiteral("        ${ExitDo}"), QStringLiteral("      ${Else}"),
        QStringLiteral("        StrCpy $pas_argv \"$pas_argv$pas_argc\""), QStringLiteral("      ${EndIf}"),
        QStringLiteral("      IntOp $pas_argp $pas_argp + 1"), QStringLiteral("    ${Loop}"),
        QStringLiteral("    ${If} $pas_argn = $pas_argi"), QStringLiteral("      StrCpy $pas_arg $pas_argv"),
        QStringLiteral("    ${EndIf}"), QStringLiteral("    IntOp $pas_argn $pas_argn + 1"), QStringLiteral("  ${Loop}"),
        QStringLiteral("  ${If} $pas_argi < 0"), QStringLiteral("    IntOp $pas_arg $pas_argn - 1"), QStringLiteral("  ${EndIf}"),
        QStringLiteral("FunctionEnd"), QString()};
    if (install.contains(QStringLiteral("#cmdline")))
        functions << cmdLine;
    if (uninstall.contains(QStringLiteral("#cmdline"))) {
        functions << QStringLiteral("Function un.Pas_0CmdLine") << cmdLine.mid(1);
    }
    if (!leftOut.isEmpty())
        m.notes.append({m.at(0), ConversionReport::Kind::NotConverted,
                        QStringLiteral("[Code] %1 %2 no converted code calls %3 kept as a comment: %4")
                            .arg(leftOut.size())
                            .arg(leftOut.size() == 1 ? QStringLiteral("routine that") : QStringLiteral("routines that"))
                            .arg(leftOut.size() == 1 ? QStringLiteral("is") : QStringLiteral("are"),
                                 leftOut.join(QStringLiteral(", ")))});
    out.notes = m.notes + out.notes;

    // Lines with code, and which of them were converted.
    int code = 0, converted = 0;
    {
        QStringList text;
        for (const IssSourceLine &l : m.lines)
            text << l.text;
        QSet<int> codeLines;
        for (const PasToken &t : lexPascal(text)) {
            if (t.kind != PasToken::Kind::End)
                codeLines.insert(t.line);
        }
        code = int(codeLines.size());
        for (int l : codeLines)
            converted += convertedLines.contains(l) ? 1 : 0;
    }
    out.codeLines = code;
    out.convertedLines = converted;

    out.functions = describedLines(functions);
    // The rest stays as comments, in the script's order; the writer makes them comments.
    for (int l = 0; l < m.lines.size(); ++l) {
        if (!convertedLines.contains(l))
            out.kept << m.lines[l].text;
    }
    out.values = describedLines(m.valueLines);
    out.valueVars = m.valueVars.values();
    out.valueVars.sort();

    // Variables: only those the functions and calls use, so makensis has none to warn about.
    QString all = (functions + m.valueLines + m.checkLines).join(QLatin1Char('\n'));
    for (const CodeEvent *ev : {&out.initializeSetup, &out.initializeWizard, &out.curStepChanged, &out.nextButtonClick,
                                &out.shouldSkipPage, &out.initializeUninstall, &out.curUninstallStepChanged})
        all += QLatin1Char('\n') + writeNsisCode(ev->call(0, 0)).join(QLatin1Char('\n'));
    static const QRegularExpression varRef(QStringLiteral("\\$(pas[gl]?_[A-Za-z0-9_]+)"));
    QSet<QString> seen;
    QStringList names;
    for (auto it = varRef.globalMatch(all); it.hasNext();) {
        const QString n = it.next().captured(1);
        if (!seen.contains(n)) {
            seen.insert(n);
            names << n;
        }
    }
    names.sort();
    for (const QString &n : names)
        out.vars << QStringLiteral("Var %1").arg(n);
    return out;
}
