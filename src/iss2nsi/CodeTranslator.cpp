// [Code]: the routines of the script, the event functions the installer calls, and what the
// translation hands to the writer.
#include "iss2nsi/CodeTranslatorImpl.h"

#include <QRegularExpression>

#include "iss2nsi/NsisText.h"

using namespace codetr;

namespace codetr {

// Maps a Pascal type name to Str, Int, Bool or Other, ignoring case and surrounding spaces. Char
// types count as strings, and TSetupStep and TUninstallStep count as integers. For example, "
// LongInt " gives Int and "TArrayOfString" gives Other, which later gets no initial value and
// blocks parameters.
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
    // Built once, on the first call, by an immediately invoked lambda. Every key is lowercase,
    // because callers look names up after toLower.
    static const QHash<QString, int> table = [] {
        QHash<QString, int> t;
        const char *pages[] = {"wpwelcome",          "wplicense",     "wppassword",   "wpinfobefore",
                               "wpuserinfo",         "wpselectdir",   "wpselectcomponents",
                               "wpselectprogramgroup", "wpselecttasks", "wpready",    "wppreparing",
                               "wpinstalling",       "wpinfoafter",   "wpfinished"};
        // Wizard pages are numbered from 1 in list order, so wpWelcome is 1, wpReady 10 and
        // wpFinished 14. The loop bound 14 must match the array's length.
        for (int i = 0; i < 14; ++i)
            t.insert(QLatin1String(pages[i]), i + 1);
        const char *steps[] = {"sspreinstall", "ssinstall", "sspostinstall", "ssdone"};
        const char *unsteps[] = {"usappmutexcheck", "usuninstall", "uspostuninstall", "usdone"};
        // Setup and uninstall steps are numbered from 0 in one shared loop, so both arrays must
        // keep four entries each; ssPostInstall and usPostUninstall both get 2.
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

// Gathers the lowercased text of every Name node in the expression tree, recursing through args,
// so constants and called names are found at any depth.
void collectNames(const PasExpr &e, QSet<QString> *out)
{
    if (e.kind == PasExpr::Kind::Name)
        out->insert(e.text.toLower());
    for (const PasExpr &a : e.args)
        collectNames(a, out);
}

// Walks a statement's own expressions and then its child statements, so names in nested blocks are
// collected too.
void collectNames(const PasStmt &s, QSet<QString> *out)
{
    for (const PasExpr &e : s.exprs)
        collectNames(e, out);
    for (const PasStmt &c : s.children)
        collectNames(c, out);
}
} // namespace codetr

namespace {
// The same function for the uninstaller: its name and the calls it makes get the un. prefix.
NsisCode uninstallSide(NsisCode fn)
{
    // Works on a copy of the function, so the installer version stays unchanged. Only two-argument
    // Call and Function lines whose target starts with "Pas_" get "un."; Pas_0CmdLine is included,
    // and calls to anything else are left as they are.
    for (NsisLine &l : fn) {
        if (l.args.size() == 2 && (l.args[0] == wordArg(QStringLiteral("Call")) || l.args[0] == wordArg(QStringLiteral("Function")))
            && l.args[1].text.startsWith(QLatin1String("Pas_")))
            l.args[1].text.prepend(QLatin1String("un."));
    }
    return fn;
}

// The variables of ours an argument names; "$$" is a dollar sign of the input, not a variable.
void variablesIn(const QString &arg, QSet<QString> *out)
{
    // Matches the names this translator gives variables: pas_, pasg_ (globals) and pasl_ (locals
    // and parameters). The match is case-sensitive.
    static const QRegularExpression name(QStringLiteral("pas[gl]?_[A-Za-z0-9_]+"));
    // Each unescaped dollar is tried as the start of a name. "$$" skips both characters, so
    // "$$pas_x" adds nothing.
    for (qsizetype i = 0; i < arg.size(); ++i) {
        if (arg[i] != QLatin1Char('$'))
            continue;
        if (i + 1 < arg.size() && arg[i + 1] == QLatin1Char('$')) {
            ++i;
            continue;
        }
        // The anchor at i + 1 makes the name start right after the dollar; "a$pasl_F_x b" adds
        // pasl_F_x.
        const QRegularExpressionMatch m =
            name.match(arg, i + 1, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
        if (m.hasMatch())
            out->insert(m.captured());
    }
}

// The command line split as programs see it, for ParamStr and ParamCount: $pas_argi is the
// index (-1: the count), $pas_arg the answer.
NsisCode commandLineFunction()
{
    const auto w = [](const char *s) { return wordArg(QString::fromLatin1(s)); };
    const auto x = [](const char *s) { return textArg(QString::fromLatin1(s)); };
    // Sets the indentation depth of a line that has already been built.
    const auto at = [](int depth, NsisLine l) {
        l.depth = depth;
        return l;
    };
    // $pas_argc holds the current character, $pas_argp its position, and $pas_argq is 1 while
    // inside double quotes.
    const NsisArg argc = w("$pas_argc"), argp = w("$pas_argp"), argq = w("$pas_argq"), eq = w("=="), ne = w("!="),
                  space = x(" "), tab = x("$\\t");
    // Emits IntOp var var op 1, used here only to step a counter by one.
    const auto step = [&](const NsisArg &var, const char *op) {
        return line(QStringLiteral("IntOp"), {var, var, w(op), w("1")});
    };
    const auto exit = [&](int depth) { return at(depth, NsisLine("${ExitDo}")); };
    // Outer loop, once per argument. Skip spaces and tabs, and leave if the position reaches the
    // length. Then copy characters into $pas_argv until the end, or an unquoted space or tab.
    // Quotes toggle $pas_argq and are not copied. The argument whose number $pas_argn equals
    // $pas_argi lands in $pas_arg. For `"C:\a b\s.exe" /x`, argument 0 is C:\a b\s.exe and
    // argument 1 is /x; $pas_argn ends at 2, so with index -1 the answer is 1.
    return {line(QStringLiteral("Function"), {w("Pas_0CmdLine")}),
            at(1, strCpy(QStringLiteral("$pas_argn"), w("0"))),
            at(1, strCpy(QStringLiteral("$pas_arg"), x(""))),
            at(1, strCpy(QStringLiteral("$pas_argp"), w("0"))),
            at(1, line(QStringLiteral("StrLen"), {w("$pas_argl"), w("$CMDLINE")})),
            at(1, NsisLine("${Do}")),
            at(2, NsisLine("${Do}")),
            at(3, line(QStringLiteral("StrCpy"), {argc, w("$CMDLINE"), w("1"), argp})),
            at(3, line(QStringLiteral("${If}"), {argc, ne, space})),
            at(3, line(QStringLiteral("${AndIf}"), {argc, ne, tab})),
            exit(4),
            at(3, NsisLine("${EndIf}")),
            at(3, step(argp, "+")),
            at(2, NsisLine("${Loop}")),
            at(2, line(QStringLiteral("${If}"), {argp, w(">="), w("$pas_argl")})),
            exit(3),
            at(2, NsisLine("${EndIf}")),
            at(2, strCpy(QStringLiteral("$pas_argv"), x(""))),
            at(2, strCpy(QStringLiteral("$pas_argq"), w("0"))),
            at(2, NsisLine("${Do}")),
            at(3, line(QStringLiteral("StrCpy"), {argc, w("$CMDLINE"), w("1"), argp})),
            at(3, line(QStringLiteral("${If}"), {argc, eq, x("")})),
            exit(4),
            at(3, line(QStringLiteral("${ElseIf}"), {argc, eq, x("\"")})),
            at(4, line(QStringLiteral("IntOp"), {argq, argq, w("^"), w("1")})),
            at(3, line(QStringLiteral("${ElseIf}"), {argq, w("="), w("0")})),
            at(3, line(QStringLiteral("${AndIf}"), {argc, eq, space})),
            exit(4),
            at(3, line(QStringLiteral("${ElseIf}"), {argq, w("="), w("0")})),
            at(3, line(QStringLiteral("${AndIf}"), {argc, eq, tab})),
            exit(4),
            at(3, NsisLine("${Else}")),
            at(4, strCpy(QStringLiteral("$pas_argv"), x("$pas_argv$pas_argc"))),
            at(3, NsisLine("${EndIf}")),
            at(3, step(argp, "+")),
            at(2, NsisLine("${Loop}")),
            at(2, line(QStringLiteral("${If}"), {w("$pas_argn"), w("="), w("$pas_argi")})),
            at(3, strCpy(QStringLiteral("$pas_arg"), w("$pas_argv"))),
            at(2, NsisLine("${EndIf}")),
            at(2, step(w("$pas_argn"), "+")),
            at(1, NsisLine("${Loop}")),
            at(1, line(QStringLiteral("${If}"), {w("$pas_argi"), w("<"), w("0")})),
            at(2, line(QStringLiteral("IntOp"), {w("$pas_arg"), w("$pas_argn"), w("-"), w("1")})),
            at(1, NsisLine("${EndIf}")),
            NsisLine("FunctionEnd"),
            NsisLine::blank()};
}
} // namespace

// For each handler in registration order: load the parameter variable with value when the handler
// has one, call it, and when abortWhen is 0 or more and the handler has a result, abort on that
// result. For example, call(6, 0) gives StrCpy param 6, Call, then If result = 0 Abort.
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

// Parses every [Code] line as one Pascal program. Globals become $pasg_Name, keyed by their
// lowercased name. Consts and routines keep pointers into program, which must therefore stay
// unchanged after this.
void CodeTranslator::Impl::setUp()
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
        // A forward declaration is skipped when the name is already known. When it comes first,
        // the later body overwrites it through insert, and finish then skips the declaration
        // because r.r no longer points at it.
        if (r.declarationOnly && routines.contains(key))
            continue;
        Routine info;
        info.r = &r;
        info.nsis = QStringLiteral("Pas_") + r.name;
        // Each parameter and local of a routine is one NSIS variable, $pasl_Name_Var, shared by
        // every call of that routine.
        info.varPrefix = QStringLiteral("$pasl_%1_").arg(r.name);
        for (const PasParam &p : r.params) {
            info.locals.insert(p.name.toLower(), {info.varPrefix + p.name, typeOf(p.type), p.type});
            info.paramVars.append(info.varPrefix + p.name);
        }
        for (const PasVar &v : r.locals)
            info.locals.insert(v.name.toLower(), {info.varPrefix + v.name, typeOf(v.type), v.type});
        // The result can be reached both as Result and under the function's own name, because
        // Pascal assigns to either.
        if (r.function) {
            const Sym result{info.varPrefix + QStringLiteral("Result"), typeOf(r.returnType), r.returnType};
            info.locals.insert(QStringLiteral("result"), result);
            info.locals.insert(key, result);
        }
        routines.insert(key, info);
        // Each routine is listed under its own name and, when it carries a different event name,
        // under that event too. finish looks handlers up in both ways.
        eventRoutines[key].append(key);
        if (!r.event.isEmpty() && r.event.toLower() != key)
            eventRoutines[r.event.toLower()].append(key);
    }
}

bool CodeTranslator::Impl::translate(Routine &r)
{
    // Memoised by state: Done returns at once, Busy means recursion, and a non-empty r.r->why
    // means the parser gave up on the routine.
    if (r.state == Routine::State::Done)
        return true;
    if (r.state == Routine::State::Busy)
        return false; // calls itself: the variables of one call would be the next one's
    if (!r.r->why.isEmpty())
        return false;
    r.state = Routine::State::Busy;
    // Temporaries share the routine's prefix. Their highest count goes to r.temps, and every
    // routine called is recorded in r.callees for usable and reach.
    Ctx c;
    c.routine = &r;
    c.tempPrefix = r.varPrefix;
    c.maxTemp = &r.temps;
    c.callees = &r.callees;
    NsisCode body;
    for (const PasParam &p : r.r->params) {
        // An unsupported parameter type records a reason but does not stop translation; why
        // reports it afterwards.
        if (typeOf(p.type) == T::Other && !p.type.isEmpty()) {
            r.why = QStringLiteral("a parameter of the type %1").arg(p.type);
        }
    }
    // Pascal script starts every local variable and the result empty or zero.
    const auto start = [&](const Sym &s) {
        // Other-typed variables get no initial value; strings start as "", and integers and
        // booleans as 0.
        if (s.type != T::Other)
            body << strCpy(s.var, s.type == T::Str ? textArg(QString()) : wordArg(0));
    };
    if (r.r->function)
        start(r.locals.value(QStringLiteral("result")));
    for (const PasVar &v : r.r->locals)
        start(r.locals.value(v.name.toLower()));
    // The translated body is kept in r.body, and finish wraps it in Function/FunctionEnd.
    statements(c, r.r->body.children, body);
    r.body = body;
    r.state = Routine::State::Done;
    return true;
}

QString CodeTranslator::Impl::why(const Routine &r) const
{
    // The checks run in a fixed order, and the first that applies wins. An empty answer means
    // acceptable; for example, 3 converted and 3 failed passes, while 3 converted and 4 failed
    // gives "most".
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
bool CodeTranslator::Impl::usable(Routine &r, bool whole, QSet<QString> *seen)
{
    // Event use (whole false) accepts a partly converted routine. Check: and {code:} use (whole
    // true) also need no failed statement and every callee usable in the same way.
    if (!translate(r) || !why(r).isEmpty())
        return false;
    if (!whole)
        return true;
    if (r.failed > 0)
        return false;
    QSet<QString> local;
    // One visited set is shared down the recursion, so cycles and routines reached twice are
    // checked only once.
    QSet<QString> &visited = seen ? *seen : local;
    visited.insert(r.r->name.toLower());
    for (const QString &callee : r.callees) {
        // Callees starting with '#' are helpers of ours, with no Routine entry to check.
        if (visited.contains(callee) || callee.startsWith(QLatin1Char('#')))
            continue;
        if (!usable(routines[callee], true, &visited))
            return false;
    }
    return true;
}

// Collects name and everything it calls, transitively, into out. The early return stops cycles
// between routines.
void CodeTranslator::Impl::reach(const QString &name, QSet<QString> *out)
{
    if (out->contains(name))
        return;
    out->insert(name);
    if (name.startsWith(QLatin1Char('#'))) // a helper of ours, calling nothing
        return;
    for (const QString &callee : routines[name].callees)
        reach(callee, out);
}

// setUp runs here, so check and value can be used before finish.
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
    // Returns false when [Code] has no routines or the expression does not parse, so the caller
    // can keep the Check: as it was.
    if (d->routines.isEmpty() || !parsePascalExpression(expression, &e))
        return false;
    QSet<QString> names;
    collectNames(e, &names);
    // Adds the names of calls to the names collectNames already found.
    std::function<void(const PasExpr &)> calls = [&](const PasExpr &x) {
        if (x.callOnName())
            names.insert(x.text.toLower());
        for (const PasExpr &a : x.args)
            calls(a);
    };
    calls(e);
    // Every routine the expression names is recorded, even if conversion fails below, so finish
    // reports it instead of listing it as left out.
    for (const QString &n : names) {
        if (d->routines.contains(n))
            d->namedByEntries.insert(n);
    }
    Impl::Ctx c;
    // Check temporaries use their own $pas_check_ prefix and one count shared by all Check:
    // expressions.
    c.tempPrefix = QStringLiteral("$pas_check_");
    c.maxTemp = &d->checkTemps;
    QSet<QString> callees;
    c.callees = &callees;
    NsisCode out;
    try {
        const Cond k = d->cond(c, e, out);
        const Value v = d->fromCond(c, k, out);
        // Every called routine must be wholly usable before anything is recorded, so a failed
        // check leaves usedInstall and checkLines untouched.
        for (const QString &callee : callees) {
            if (!callee.startsWith(QLatin1Char('#')) && !d->usable(d->routines[callee], true))
                return false;
        }
        for (const QString &callee : callees) {
            if (!d->usedInstall.contains(callee))
                d->usedInstall.append(callee);
        }
        // checkLines is kept so that finish declares the variables these lines use.
        d->checkLines << out;
        *lines = out;
        *var = v.content;
        return true;
    } catch (const Unsupported &) {
        return false;
    }
}

QString CodeTranslator::value(const QString &body, const SourceRef &at)
{
    Q_UNUSED(at);
    // Cached by the whole body text, so a repeated {code:} reuses its variable and emits its lines
    // once.
    const auto known = d->valueVars.constFind(body);
    if (known != d->valueVars.cend())
        return *known;
    const qsizetype bar = body.indexOf(QLatin1Char('|'));
    // Skips the five characters of "code:". For "code:GetDir|x", bar is 11, so name is "getdir"
    // and param is "x"; without a bar, name is the rest and param is empty.
    const QString name = body.mid(5, bar < 0 ? -1 : bar - 5).trimmed().toLower();
    const QString param = bar < 0 ? QString() : body.mid(bar + 1);
    const auto it = d->routines.find(name);
    if (it != d->routines.end())
        d->namedByEntries.insert(name);
    // Needs a function with at most one parameter that is wholly usable and returns a string.
    // Anything else returns an empty string and is not cached.
    if (it == d->routines.end() || !it->r->function || it->r->params.size() > 1 || !d->usable(*it, true))
        return {};
    const Impl::Sym result = it->locals.value(QStringLiteral("result"));
    if (result.type != T::Str)
        return {};
    // Numbered from the cache size, so the first successful body gets $pas_value1. Failures are
    // never cached and take no number.
    const QString var = QStringLiteral("$pas_value%1").arg(d->valueVars.size() + 1);
    // The text after the bar goes, escaped for NSIS, into the first parameter variable before the
    // call.
    if (!it->paramVars.isEmpty())
        d->valueLines << strCpy(it->paramVars.first(), textArg(nsisEscape(param)));
    d->valueLines << line(QStringLiteral("Call"), {wordArg(it->nsis)}) << strCpy(var, wordArg(result.var));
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
        // A pointer to the member of CodeTranslation that collects this event's handlers.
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
        {"deinitializesetup", &CodeTranslation::deinitializeSetup, false, false, nullptr},
        {"curpagechanged", &CodeTranslation::curPageChanged, false, false, "wp"},
        {"initializeuninstall", &CodeTranslation::initializeUninstall, true, true, nullptr},
        {"curuninstallstepchanged", &CodeTranslation::curUninstallStepChanged, true, false, "us"},
        {"deinitializeuninstall", &CodeTranslation::deinitializeUninstall, true, false, nullptr},
    };
    QSet<QString> eventRoutines;
    for (const EventUse &ev : events) {
        // Every routine registered under the event, by its own name or by its event name, is
        // handled here.
        for (const QString &name : m.eventRoutines.value(QLatin1String(ev.name))) {
            eventRoutines.insert(name);
            Impl::Routine &r = m.routines[name];
            // Uninstaller events get a note and no handler when no uninstaller is made.
            if (ev.uninstall && !uninstaller) {
                m.notes.append({m.at(r.r->first), ConversionReport::Kind::NotConverted,
                                QStringLiteral("[Code] the event function %1 is for the uninstaller, which this "
                                               "script does not make; kept as a comment")
                                    .arg(r.r->name)});
                continue;
            }
            // The shape must match the event: a function exactly when the event returns a boolean,
            // one parameter exactly when there is a value prefix, and a Boolean result.
            // NextButtonClick(CurPageID: Integer): Boolean passes; a procedure of that name does
            // not.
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
            // Registers the NSIS name (with "un." on the uninstaller side), the first parameter
            // variable or empty, and the result variable for boolean events.
            target.handlers.append({prefix + r.nsis, r.paramVars.value(0),
                                    ev.boolResult ? r.locals.value(QStringLiteral("result")).var : QString()});
            // Records which numbered constants with the event's prefix the body mentions; a body
            // naming wpReady adds 10.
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
        QStringLiteral("backbuttonclick"),
        QStringLiteral("cancelbuttonclick"),  QStringLiteral("preparetoinstall"),   QStringLiteral("registerpreviousdata"),
        QStringLiteral("checkpassword"),      QStringLiteral("needrestart"),        QStringLiteral("updatereadypmemo"),
        QStringLiteral("initializeuninstallprogressform"),
        QStringLiteral("curinstallprogresschanged"), QStringLiteral("uninstallneedrestart"),
        QStringLiteral("getcustomsetupexitcode"), QStringLiteral("checkserial"), QStringLiteral("onedownloadprogress")};
    QStringList noCounterpart;
    int firstNoCounterpart = -1;
    for (const QString &ev : otherEvents) {
        // Every routine under these events is named in one note placed at the earliest of their
        // first lines. They also join eventRoutines, so they are not reported again as left out.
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

    // Separate closures, because the installer and the uninstaller each need their own copy of a
    // function.
    QSet<QString> install, uninstall;
    for (const QString &n : m.usedInstall)
        m.reach(n, &install);
    for (const QString &n : m.usedUninstall)
        m.reach(n, &uninstall);

    // Routines in script order; each one converted is written for every side that calls it.
    NsisCode functions;
    QSet<int> convertedLines;
    QStringList leftOut;
    // Script order. r.r != &pr skips a forward declaration whose body replaced it in routines.
    for (const PasRoutine &pr : m.program.routines) {
        const QString key = pr.name.toLower();
        Impl::Routine &r = m.routines[key];
        if (r.r != &pr)
            continue;
        const bool used = install.contains(key) || uninstall.contains(key);
        if (!used) {
            // A routine named by Check: or {code:} but unused gets the first reason found, falling
            // back to its first failure and then to the callee explanation. Other unused routines,
            // apart from events and forward declarations, are listed together.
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
        // Lines of a used routine outside every failed span count as converted and are left out of
        // the comments kept below.
        for (const auto &span : r.failedSpans) {
            for (int l = span.first; l <= span.second; ++l)
                failed.insert(l);
        }
        for (int l = pr.first; l <= pr.last; ++l) {
            if (!failed.contains(l))
                convertedLines.insert(l);
        }
        NsisCode fn;
        // The header gives the script line through m.at, so the reader can find the source.
        fn << NsisLine::commentLine(QStringLiteral("%1 of [Code], line %2").arg(pr.name).arg(m.at(pr.first).line));
        fn << line(QStringLiteral("Function"), {wordArg(r.nsis)}) << indented(r.body) << NsisLine("FunctionEnd")
           << NsisLine::blank();
        // A routine reached from both sides is written twice, the second time with "un." names.
        if (install.contains(key))
            functions << fn;
        if (uninstall.contains(key))
            functions << uninstallSide(fn);
    }
    // The command line split as programs see it, for ParamStr and ParamCount: $pas_argi is the
    // index (-1: the count), $pas_arg the answer.
    const NsisCode cmdLine = commandLineFunction();
    // The command-line helper is written only for sides that reach "#cmdline".
    if (install.contains(QStringLiteral("#cmdline")))
        functions << cmdLine;
    if (uninstall.contains(QStringLiteral("#cmdline")))
        functions << uninstallSide(cmdLine);
    // One summary note for all left-out routines, placed at the first line.
    if (!leftOut.isEmpty())
        m.notes.append({m.at(0), ConversionReport::Kind::NotConverted,
                        QStringLiteral("[Code] %1 %2 no converted code calls %3 kept as a comment: %4")
                            .arg(leftOut.size())
                            .arg(leftOut.size() == 1 ? QStringLiteral("routine that") : QStringLiteral("routines that"))
                            .arg(leftOut.size() == 1 ? QStringLiteral("is") : QStringLiteral("are"),
                                 leftOut.join(QStringLiteral(", ")))});
    // Notes from this object come first, then the routine notes gathered above.
    out.notes = m.notes + out.notes;

    // Lines with code, and which of them were converted.
    int code = 0, converted = 0;
    {
        // A code line is one holding any token but End; a blank or comment-only line is not
        // counted.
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

    out.functions = functions;
    // The rest stays as comments, in the script's order.
    for (int l = 0; l < m.lines.size(); ++l) {
        if (!convertedLines.contains(l))
            out.kept << NsisLine::commentLine(m.lines[l].text);
    }
    out.values = m.valueLines;
    // Sorted so the output is the same from run to run.
    out.valueVars = m.valueVars.values();
    out.valueVars.sort();

    // Variables: only those the functions and calls use, so makensis has none to warn about.
    NsisCode all = functions + m.valueLines + m.checkLines;
    for (const CodeEvent *ev : {&out.initializeSetup, &out.initializeWizard, &out.curStepChanged, &out.nextButtonClick,
                                &out.shouldSkipPage, &out.deinitializeSetup, &out.curPageChanged, &out.initializeUninstall,
                                &out.curUninstallStepChanged, &out.deinitializeUninstall})
        all += ev->call(0, 0);
    QSet<QString> seen;
    for (const NsisLine &l : all) {
        for (const NsisArg &a : l.args)
            variablesIn(a.text, &seen);
    }
    // Sorted names give each variable one Var line, in a stable order.
    QStringList names(seen.cbegin(), seen.cend());
    names.sort();
    for (const QString &n : names)
        out.vars << QStringLiteral("Var %1").arg(n);
    return out;
}
