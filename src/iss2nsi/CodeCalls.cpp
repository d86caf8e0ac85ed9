// [Code]: calls of the script's routines and of Inno Setup's functions (message boxes, the
// registry, files, programs, text).
#include "iss2nsi/CodeTranslatorImpl.h"

#include <functional>


using namespace codetr;

namespace codetr {

// Turns calls in a [Code] section into NSIS lines: calls of the script's own routines, and calls
// of Inno Setup functions for message boxes, the registry, files, programs and text. callValue is
// the entry point. A script routine gets its arguments copied into its parameter variables before
// a Call. Anything else goes through builtin, which hands the registry, text and file functions on
// to registry, textFunction and fileFunction; each of these clears *found when it does not know
// the name. Every translator appends its lines to out and returns a Value naming the result, often
// a temporary from newTemp. Functions that report success return a Boolean that noErrors builds
// from the NSIS error flag, and anything that cannot be translated ends in unsupported, which
// throws.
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
} // namespace codetr


// Maps the first argument of a Reg* call to its NSIS spelling through registryRoots. That argument
// must be a bare name, such as HKLM64 or HKEY_CURRENT_USER in any letter case. Any other
// expression, including a string or a variable, throws through unsupported, which is why no return
// follows it.
QString CodeTranslator::Impl::root(const PasExpr &e)
{
    if (e.kind == PasExpr::Kind::Name) {
        const QString r = registryRoots().value(e.text.toLower());
        if (!r.isEmpty())
            return r;
    }
    unsupported(QStringLiteral("a registry root that is not a constant"));
}

// Lines that run registry instructions in the view a 32/64 root asks for; the word ROOT in them
// becomes the root NSIS knows.
NsisCode CodeTranslator::Impl::inView(const QString &root, const NsisCode &body)
{
    // A root ending in 32 or 64 names a registry view: HKLM64 gives the root HKLM and the view 64.
    const bool view = root.endsWith(QLatin1String("32")) || root.endsWith(QLatin1String("64"));
    const NsisArg nsisRoot = wordArg(view ? root.chopped(2) : root);
    NsisCode out = body;
    for (NsisLine &l : out) {
        for (NsisArg &a : l.args) {
            // Every ROOT word that registry() wrote into the body is swapped for the real root.
            // This lets the body be built before it is known whether the root names a view.
            if (a == wordArg(QStringLiteral("ROOT")))
                a = nsisRoot;
        }
    }
    if (!view)
        return out;
    // The view is switched just around the body and then put back with lastused, so later registry
    // lines keep their own view. For HKCU32 the result is SetRegView 32, then the body with HKCU,
    // then SetRegView lastused.
    return NsisCode{line(QStringLiteral("SetRegView"), {wordArg(root.right(2))})} + out
           + NsisCode{line(QStringLiteral("SetRegView"), {wordArg(QStringLiteral("lastused"))})};
}

// The error flag after an instruction as a Boolean: true when it stayed clear.
Value CodeTranslator::Impl::noErrors(Ctx &c, const NsisCode &body, NsisCode &out)
{
    // The flag is cleared first so that an error left by earlier lines cannot make this result
    // false. The temporary starts as 1 and drops to 0 when the body set the flag. Callers pass the
    // body in as data instead of writing it to out themselves, because it must sit between
    // ClearErrors and the test.
    const QString t = newTemp(c);
    out << NsisLine("ClearErrors") << body << strCpy(t, wordArg(1))
        << line(QStringLiteral("${If}"), {wordArg(QStringLiteral("${Errors}"))}) << indented({strCpy(t, wordArg(0))})
        << NsisLine("${EndIf}");
    return {t, T::Bool};
}

// The variable a var parameter writes to.
QString CodeTranslator::Impl::target(Ctx &c, const PasExpr &e)
{
    // Locals of the current routine are looked up before globals, through variable(). A variable
    // of a type this translator cannot hold throws instead of giving a name.
    if (e.kind == PasExpr::Kind::Name) {
        if (const Sym *s = variable(c, e.text.toLower())) {
            if (s->type == T::Other)
                unsupported(QStringLiteral("%1 is of the type %2").arg(e.text, s->typeText));
            return s->var;
        }
    }
    // The wizard's folder edit box is written as the install folder, the same member path that
    // value() reads as $INSTDIR.
    if (e.kind == PasExpr::Kind::Member && memberPath(e) == QLatin1String("wizardform.diredit.text"))
        return QStringLiteral("$INSTDIR");
    unsupported(QStringLiteral("an assignment to something other than a variable"));
}

void CodeTranslator::Impl::needArgs(const PasExpr &e, int min, int max)
{
    // A negative max means exactly min arguments: needArgs(e, 1) accepts one argument, and
    // needArgs(e, 2, 3) accepts two or three. Any other count throws, naming the function as
    // written.
    const int n = int(e.args.size());
    if (n < min || n > (max < 0 ? min : max))
        unsupported(QStringLiteral("%1 with %2 arguments").arg(e.text).arg(n));
}

bool CodeTranslator::Impl::literalTrue(Ctx &c, const PasExpr &e)
{
    // The flag is evaluated into a scratch list that is then dropped. An expression that would
    // need lines of its own is not a constant and is refused. Only the contents 1 and 0 pass, so
    // True, False and the numbers 1 and 0 are accepted, while a Boolean variable is not.
    NsisCode scratch;
    const Value v = value(c, e, scratch);
    if (!scratch.isEmpty() || (v.content != QLatin1String("1") && v.content != QLatin1String("0")))
        unsupported(QStringLiteral("a flag that is not True or False"));
    return v.content == QLatin1String("1");
}

// Writes a MessageBox for MsgBox(text, kind, buttons), or for SuppressibleMsgBox, which has a
// fourth argument giving the default answer for silent runs. The kind must be one of the four icon
// names, and the buttons must be a name or an or-combination of names. The result is the Windows
// answer id from 1 to 7, numbered as in the ids table.
Value CodeTranslator::Impl::msgBox(Ctx &c, const PasExpr &e, NsisCode &out, bool suppressible, bool wanted)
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
    // Walks an or-tree of button names left to right and appends each name, upper-cased, as a
    // flag. A button set replaces answers with its possible answers, so if two sets are given the
    // later one wins. MB_YESNO or MB_DEFBUTTON2 gives the flags MB_YESNO|MB_DEFBUTTON2 and the
    // answers 6 and 7.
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
    // When only modifier flags were given, the box gets MB_OK in front and its one answer is IDOK,
    // which is 1.
    if (answers.isEmpty()) {
        answers = {1};
        flags.prepend(QStringLiteral("MB_OK"));
    }
    // The icon flag goes last, after all button and modifier flags.
    flags.append(icons.value(e.args[1].text.toLower()));
    static const QHash<int, QString> ids = {{1, QStringLiteral("IDOK")},    {2, QStringLiteral("IDCANCEL")},
                                            {3, QStringLiteral("IDABORT")}, {4, QStringLiteral("IDRETRY")},
                                            {5, QStringLiteral("IDIGNORE")}, {6, QStringLiteral("IDYES")},
                                            {7, QStringLiteral("IDNO")}};
    NsisLine box = line(QStringLiteral("MessageBox"), {wordArg(flags.join(QLatin1Char('|'))), text.arg()});
    if (suppressible) {
        NsisCode scratch;
        const Value d = value(c, e.args[3], scratch);
        // The default answer must be a constant with a known id; ids.value then gives its IDxxx
        // word for /SD.
        if (!scratch.isEmpty() || !ids.contains(d.content.toInt()))
            unsupported(QStringLiteral("a default answer that is not a constant"));
        box.word("/SD").word(ids.value(d.content.toInt()));
    }
    // With one possible answer the result is that constant, and an unwanted result needs no
    // variable either. In both cases only the box is written, and the first answer is returned as
    // a number.
    if (!wanted || answers.size() == 1) {
        out << box;
        return {QString::number(answers.first()), T::Int};
    }
    // No variable takes the answer: each button jumps to the line that notes it.
    const QString t = newTemp(c);
    // Every answer except the last gets a relative jump from the box; the last answer is the
    // fall-through. For MB_YESNOCANCEL the answers are 6, 7 and 2, and n is 3, so IDYES jumps +5
    // and IDNO jumps +3. The lines then read: StrCpy t 2, Goto +4, StrCpy t 7, Goto +2, StrCpy t
    // 6. IDYES lands on the fifth line, IDNO on the third, and Cancel falls into the first line
    // and then skips past the rest.
    const qsizetype n = answers.size();
    for (qsizetype i = 0; i + 1 < n; ++i)
        box.word(ids.value(answers[i])).word(QStringLiteral("+%1").arg(2 * (n - 1 - i) + 1));
    out << box;
    for (qsizetype i = n - 1; i >= 0; --i) {
        out << strCpy(t, wordArg(answers[i]));
        if (i > 0)
            out << line(QStringLiteral("Goto"), {wordArg(QStringLiteral("+%1").arg(2 * i))});
    }
    return {t, T::Int};
}

// Writes Exec(file, parameters, working folder, show state, wait kind, var result code), or, when
// shell is set, ShellExec with a verb in front; o shifts the argument indexes past that verb. The
// function's Boolean comes from noErrors around the whole body, so an error flag set by the run
// gives False. The code is stored in the variable named by the last argument.
Value CodeTranslator::Impl::exec(Ctx &c, const PasExpr &e, NsisCode &out, bool shell)
{
    needArgs(e, shell ? 7 : 6);
    const int o = shell ? 1 : 0;
    QString verb;
    if (shell)
        verb = strValue(c, e.args[0], out).content;
    const Value file = strValue(c, e.args[o], out);
    const Value params = strValue(c, e.args[o + 1], out);
    const Value dir = strValue(c, e.args[o + 2], out);
    NsisCode scratch;
    const Value show = value(c, e.args[o + 3], scratch);
    const Value wait = value(c, e.args[o + 4], scratch);
    // The show state and the wait kind must be numeric constants. Of their values only 0 is told
    // apart: a wait of 0 runs without waiting, and a show state of 0 hides the window.
    if (!scratch.isEmpty() || !isNumber(show.content) || !isNumber(wait.content))
        unsupported(QStringLiteral("a window state or wait kind that is not a constant"));
    const QString code = target(c, e.args[o + 5]);
    NsisCode body;
    QString saved;
    // An empty folder, such as a literal '' gives, leaves the output folder as it is.
    if (!dir.content.isEmpty()) {
        // The program starts in the output folder, which is set for it and put back.
        saved = newTemp(c);
        body << strCpy(saved, wordArg(QStringLiteral("$OUTDIR"))) << line(QStringLiteral("SetOutPath"), {dir.arg()});
    }
    const bool waits = wait.content != QLatin1String("0");
    if (shell) {
        NsisLine run = line(waits ? QStringLiteral("ExecShellWait") : QStringLiteral("ExecShell"),
                            {textArg(verb), file.arg(), params.arg()});
        // Only a show state of 0 is passed on, as SW_HIDE; any other state leaves ExecShell's own
        // default.
        if (show.content == QLatin1String("0"))
            run.word("SW_HIDE");
        // This branch sets the error code to 0 every time; success shows only in the returned
        // Boolean.
        body << run << strCpy(code, wordArg(0));
    } else {
        // Exec takes a single command line: the file in double quotes, followed by a space and the
        // parameters when there are any. For example, the file C:\a.exe with the parameters /S
        // gives "C:\a.exe" /S.
        const NsisArg command = textArg(QStringLiteral("\"%1\"%2").arg(
            file.content, params.content.isEmpty() ? QString() : QLatin1Char(' ') + params.content));
        // Without waiting there is no exit code, so the result code is set to 0. ExecWait writes
        // the program's exit code straight into the target variable.
        if (!waits)
            body << line(QStringLiteral("Exec"), {command}) << strCpy(code, wordArg(0));
        else
            body << line(QStringLiteral("ExecWait"), {command, wordArg(code)});
    }
    if (!saved.isEmpty())
        body << line(QStringLiteral("SetOutPath"), {wordArg(saved)});
    return noErrors(c, body, out);
}

// Translates a call of an Inno Setup function by its lower-case name f. *found is set first and
// stays true for every name handled in this method. The registry branch returns its own answer
// unchanged, so an unknown name starting with reg is reported as not found without trying the text
// or file functions. textFunction clears *found when it misses, and *found is then reset before
// fileFunction is given the same name.
Value CodeTranslator::Impl::builtin(Ctx &c, const PasExpr &e, const QString &f, NsisCode &out, bool wanted, bool *found)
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
        // Only a string literal can be expanded, because the constants are resolved now, through
        // env.expandConstant. When that callback is absent or declines, the call is refused.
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
        // CustomMessage('Name') is expanded through the same callback as the constant {cm:Name},
        // so a message known during translation becomes its text.
        if (!env.expandConstant || !env.expandConstant(QStringLiteral("{cm:%1}").arg(e.args[0].text), at(e.line), &content))
            unsupported(QStringLiteral("a message"));
        return {content, T::Str};
    }
    if (f == QLatin1String("paramcount") || f == QLatin1String("paramstr")) {
        needArgs(e, f == QLatin1String("paramstr") ? 1 : 0);
        // ParamStr(i) and ParamCount share one helper. $pas_argi carries the index, with -1
        // meaning the count, and the helper leaves its answer in $pas_arg.
        const NsisArg index = f == QLatin1String("paramstr") ? intValue(c, e.args[0], out).word() : wordArg(-1);
        out << strCpy(QStringLiteral("$pas_argi"), index) << line(QStringLiteral("Call"), {wordArg(QStringLiteral("Pas_0CmdLine"))});
        // Adding #cmdline to c.callees records that this code calls the command-line helper, in
        // the same set where script routines are recorded by their names.
        c.callees->insert(QStringLiteral("#cmdline"));
        const QString t = newTemp(c);
        // The answer is copied out at once, because the next ParamStr or ParamCount writes
        // $pas_arg again.
        out << strCpy(t, wordArg(QStringLiteral("$pas_arg")));
        return {t, f == QLatin1String("paramstr") ? T::Str : T::Int};
    }
    if (f == QLatin1String("bringtofrontandrestore")) {
        needArgs(e, 0);
        out << NsisLine("BringToFront");
        return {QString(), T::Str};
    }
    if (f == QLatin1String("wizarddirvalue")) {
        needArgs(e, 0);
        return {QStringLiteral("$INSTDIR"), T::Str};
    }
    if (f == QLatin1String("sleep")) {
        needArgs(e, 1);
        const Value ms = intValue(c, e.args[0], out);
        out << line(QStringLiteral("Sleep"), {ms.word()});
        return {QString(), T::Str};
    }
    if (f.startsWith(QLatin1String("reg")))
        return registry(c, e, f, out, found);
    if (f == QLatin1String("exec") || f == QLatin1String("execasoriginaluser"))
        return exec(c, e, out, false);
    if (f == QLatin1String("shellexec") || f == QLatin1String("shellexecasoriginaluser"))
        return exec(c, e, out, true);
    const Value v = textFunction(c, e, f, out, found);
    if (*found)
        return v;
    *found = true;
    return fileFunction(c, e, f, out, found);
}

Value CodeTranslator::Impl::textFunction(Ctx &c, const PasExpr &e, const QString &f, NsisCode &out, bool *found)
{
    *found = true;
    const NsisArg eq = wordArg(QStringLiteral("==")), ne = wordArg(QStringLiteral("!=")),
                  plus = wordArg(QStringLiteral("+")), minus = wordArg(QStringLiteral("-"));
    const QString intOp = QStringLiteral("IntOp"), ifWord = QStringLiteral("${If}");
    if (f == QLatin1String("length")) {
        needArgs(e, 1);
        const Value s = strValue(c, e.args[0], out);
        const QString t = newTemp(c);
        out << line(QStringLiteral("StrLen"), {wordArg(t), s.arg()});
        return {t, T::Int};
    }
    // Copy(S, Index, Count) counts from 1, while StrCpy's offset counts from 0. A decimal constant
    // is shifted now, with indexes below 1 taken as 0, so Copy(s, 3, 2) becomes StrCpy t s 2 2. A
    // hex constant, whose 0x text toInt would not read, and a variable are both shifted while
    // installing, with IntOp.
    if (f == QLatin1String("copy")) {
        needArgs(e, 2, 3);
        const Value s = strValue(c, e.args[0], out);
        const Value from = intValue(c, e.args[1], out);
        QString offset;
        if (isNumber(from.content) && !from.content.startsWith(QLatin1String("0x"))) {
            offset = QString::number(std::max(0, from.content.toInt() - 1));
        } else {
            offset = newTemp(c);
            out << line(intOp, {wordArg(offset), from.word(), minus, wordArg(1)});
        }
        // Without a count the length is left empty, so StrCpy copies to the end of the text.
        const NsisArg count = e.args.size() == 3 ? intValue(c, e.args[2], out).word() : textArg(QString());
        const QString t = newTemp(c);
        out << line(QStringLiteral("StrCpy"), {wordArg(t), s.arg(), count, wordArg(offset)});
        return {t, T::Str};
    }
    if (f == QLatin1String("pos")) {
        needArgs(e, 2);
        Value sub = strValue(c, e.args[0], out);
        Value s = strValue(c, e.args[1], out);
        // The loop below uses both texts on every pass, so a value that is not simple is first put
        // in a temporary.
        if (!sub.simple())
            sub = inTemp(c, sub, out);
        if (!s.simple())
            s = inTemp(c, s, out);
        const QString result = newTemp(c), subLen = newTemp(c), len = newTemp(c), i = newTemp(c), part = newTemp(c);
        // The loop tries each start i from 0 to len(S) - len(Substr) and compares a slice of the
        // substring's length with S==, which is case-sensitive. The first match gives i + 1, the
        // Pascal position; no match, or an empty substring, leaves 0. For Pos('lo', 'hello'),
        // subLen is 2 and len is 3; the slices are he, el, ll and lo, the match comes at i = 3,
        // and the result is 4.
        out << strCpy(result, wordArg(0)) << line(QStringLiteral("StrLen"), {wordArg(subLen), sub.arg()})
            << line(QStringLiteral("StrLen"), {wordArg(len), s.arg()})
            << line(intOp, {wordArg(len), wordArg(len), minus, wordArg(subLen)}) << strCpy(i, wordArg(0))
            << line(ifWord, {wordArg(subLen), wordArg(QStringLiteral(">")), wordArg(0)})
            << indented({line(QStringLiteral("${DoWhile}"), {wordArg(i), wordArg(QStringLiteral("<=")), wordArg(len)})})
            << indented({line(QStringLiteral("StrCpy"), {wordArg(part), s.arg(), wordArg(subLen), wordArg(i)}),
                         line(ifWord, {wordArg(part), wordArg(QStringLiteral("S==")), sub.arg()})},
                        2)
            << indented({line(intOp, {wordArg(result), wordArg(i), plus, wordArg(1)}), NsisLine("${ExitDo}")}, 3)
            << indented({NsisLine("${EndIf}"), line(intOp, {wordArg(i), wordArg(i), plus, wordArg(1)})}, 2)
            << indented({NsisLine("${Loop}")}) << NsisLine("${EndIf}");
        return {result, T::Int};
    }
    if (f == QLatin1String("lowercase") || f == QLatin1String("uppercase") || f == QLatin1String("ansilowercase")
        || f == QLatin1String("ansiuppercase")) {
        needArgs(e, 1);
        const Value s = strValue(c, e.args[0], out);
        const QString t = newTemp(c);
        // CharLowerW or CharUpperW of user32 converts the text in $0 in place, through the System
        // plug-in. $0 is pushed before and popped after, so whatever it held before is restored.
        // The Ansi variants use the same wide calls.
        out << line(QStringLiteral("Push"), {wordArg(QStringLiteral("$0"))}) << strCpy(QStringLiteral("$0"), s.arg())
            << line(QStringLiteral("System::Call"),
                    {textArg(QStringLiteral("user32::%1(t r0 r0)")
                                 .arg(f.contains(QLatin1String("lower")) ? QStringLiteral("CharLowerW")
                                                                         : QStringLiteral("CharUpperW")))})
            << strCpy(t, wordArg(QStringLiteral("$0"))) << line(QStringLiteral("Pop"), {wordArg(QStringLiteral("$0"))});
        return {t, T::Str};
    }
    if (f == QLatin1String("inttostr")) {
        needArgs(e, 1);
        // NSIS variables hold text, so an integer's content already is its decimal text and no
        // line is needed.
        return {intValue(c, e.args[0], out).content, T::Str};
    }
    if (f == QLatin1String("strtoint")) {
        needArgs(e, 1);
        const Value s = strValue(c, e.args[0], out);
        const QString t = newTemp(c);
        // IntOp with + 0 reads the text as a number.
        out << line(intOp, {wordArg(t), s.arg(), plus, wordArg(0)});
        return {t, T::Int};
    }
    if (f == QLatin1String("ord")) {
        needArgs(e, 1);
        // Numbers and Booleans are passed through, because their content is already numeric; a
        // character is typed as text and is refused.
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
        // LogicLib's == compares without regard to case, as SameText does; fromCond then turns the
        // test into a 0/1 variable.
        k.test = {a.arg(), eq, b.arg()};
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
        // The scan starts at the text's length and walks backwards. It stops at the last separator
        // with i at that separator's index, or at -1 when there is none; ch holds the last
        // character read. For C:\dir\file.txt it stops at i = 6.
        out << line(QStringLiteral("StrLen"), {wordArg(i), s.arg()}) << NsisLine("${Do}")
            << indented({line(intOp, {wordArg(i), wordArg(i), minus, wordArg(1)}),
                         line(ifWord, {wordArg(i), wordArg(QStringLiteral("<")), wordArg(0)})})
            << indented({NsisLine("${ExitDo}")}, 2)
            << indented({NsisLine("${EndIf}"), line(QStringLiteral("StrCpy"), {wordArg(ch), s.arg(), wordArg(1), wordArg(i)}),
                         line(ifWord, {wordArg(ch), eq, textArg(QStringLiteral("\\"))}),
                         line(QStringLiteral("${OrIf}"), {wordArg(ch), eq, textArg(QStringLiteral("/"))}),
                         line(QStringLiteral("${OrIf}"), {wordArg(ch), eq, textArg(QStringLiteral(":"))})})
            << indented({NsisLine("${ExitDo}")}, 2) << indented({NsisLine("${EndIf}")}) << NsisLine("${Loop}");
        // ExtractFileName keeps everything from i + 1 to the end: file.txt here, or the whole text
        // when i is -1. ExtractFilePath keeps the first i + 1 characters, separator included:
        // C:\dir\. ExtractFileDir drops that separator unless it comes right after a colon or is
        // the first character, so C:\dir\file.txt gives C:\dir and C:\file.txt gives C:\.
        if (f == QLatin1String("extractfilename")) {
            out << line(intOp, {wordArg(i), wordArg(i), plus, wordArg(1)})
                << line(QStringLiteral("StrCpy"), {wordArg(t), s.arg(), textArg(QString()), wordArg(i)});
        } else if (f == QLatin1String("extractfilepath")) {
            out << line(intOp, {wordArg(i), wordArg(i), plus, wordArg(1)})
                << line(QStringLiteral("StrCpy"), {wordArg(t), s.arg(), wordArg(i)});
        } else {
            // The folder without its last '\', unless that is the root's.
            out << line(ifWord, {wordArg(i), wordArg(QStringLiteral(">")), wordArg(0)})
                << indented({line(intOp, {wordArg(ch), wordArg(i), minus, wordArg(1)}),
                             line(QStringLiteral("StrCpy"), {wordArg(ch), s.arg(), wordArg(1), wordArg(ch)})})
                << NsisLine("${EndIf}") << line(intOp, {wordArg(i), wordArg(i), plus, wordArg(1)})
                << line(QStringLiteral("StrCpy"), {wordArg(t), s.arg(), wordArg(i)})
                << line(ifWord, {wordArg(ch), ne, textArg(QStringLiteral(":"))})
                << line(QStringLiteral("${AndIf}"), {wordArg(i), wordArg(QStringLiteral(">")), wordArg(1)})
                << indented({line(intOp, {wordArg(i), wordArg(i), minus, wordArg(1)}),
                             line(QStringLiteral("StrCpy"), {wordArg(t), wordArg(t), wordArg(i)})})
                << NsisLine("${EndIf}");
        }
        return {t, T::Str};
    }
    if (f == QLatin1String("addbackslash") || f == QLatin1String("removebackslash")
        || f == QLatin1String("removebackslashunlessroot")) {
        needArgs(e, 1);
        Value s = strValue(c, e.args[0], out);
        const QString last = newTemp(c), t = newTemp(c);
        const NsisArg backslash = textArg(QStringLiteral("\\"));
        // The text is copied into t first so that the result can be edited in place. last takes
        // the final character, using StrCpy with an empty length and the offset -1.
        out << strCpy(t, s.arg()) << line(QStringLiteral("StrCpy"), {wordArg(last), wordArg(t), textArg(QString()), wordArg(-1)});
        if (f == QLatin1String("addbackslash")) {
            // A backslash is added only to text that is not empty and does not already end in one:
            // C:\dir becomes C:\dir\, and an empty text stays empty.
            out << line(ifWord, {wordArg(last), ne, backslash})
                << line(QStringLiteral("${AndIf}"), {wordArg(t), ne, textArg(QString())})
                << indented({strCpy(t, textArg(t + QLatin1Char('\\')))}) << NsisLine("${EndIf}");
        } else {
            // One trailing backslash is removed with StrCpy's length -1, which drops the last
            // character. The UnlessRoot form keeps a text that is just a single backslash.
            out << line(ifWord, {wordArg(last), eq, backslash});
            if (f == QLatin1String("removebackslashunlessroot"))
                out << line(QStringLiteral("${AndIf}"), {wordArg(t), ne, backslash});
            out << indented({line(QStringLiteral("StrCpy"), {wordArg(t), wordArg(t), wordArg(-1)})}) << NsisLine("${EndIf}");
        }
        return {t, T::Str};
    }
    if (f == QLatin1String("getenv")) {
        needArgs(e, 1);
        const Value n = strValue(c, e.args[0], out);
        const QString t = newTemp(c);
        out << line(QStringLiteral("ReadEnvStr"), {wordArg(t), n.arg()});
        return {t, T::Str};
    }
    *found = false;
    return {};
}

// Translates the Reg* functions, whose argument counts are listed in argc; a name outside that
// table clears *found. Each body is written with the word ROOT in place of the root. inView
// replaces that word and adds SetRegView when the root names a 32- or 64-bit view. The function's
// Boolean result is the error flag after all this, through noErrors.
Value CodeTranslator::Impl::registry(Ctx &c, const PasExpr &e, const QString &f, NsisCode &out, bool *found)
{
    static const QHash<QString, int> argc = {
        {QStringLiteral("regkeyexists"), 2},          {QStringLiteral("regvalueexists"), 3},
        {QStringLiteral("regquerystringvalue"), 4},   {QStringLiteral("regquerydwordvalue"), 4},
        {QStringLiteral("regwritestringvalue"), 4},   {QStringLiteral("regwriteexpandstringvalue"), 4},
        {QStringLiteral("regwritedwordvalue"), 4},    {QStringLiteral("regdeletevalue"), 3},
        {QStringLiteral("regdeletekeyincludingsubkeys"), 2}, {QStringLiteral("regdeletekeyifempty"), 2}};
    if (!argc.contains(f)) {
        *found = false;
        return {};
    }
    needArgs(e, argc.value(f));
    // The root is resolved before any other argument is translated, so a root that is not a
    // constant is refused before any lines are written.
    const QString r = root(e.args[0]);
    const Value key = strValue(c, e.args[1], out);
    // Functions that take only a key have no value name, and the empty Value is then never used.
    const Value valueName = e.args.size() > 2 ? strValue(c, e.args[2], out) : Value{};
    const NsisArg rootWord = wordArg(QStringLiteral("ROOT"));
    NsisCode body;
    if (f == QLatin1String("regkeyexists")) {
        // EnumRegKey of the first subkey, read into a throwaway temporary, is the existence test;
        // only the error flag it leaves matters.
        body << line(QStringLiteral("EnumRegKey"), {wordArg(newTemp(c)), rootWord, key.arg(), wordArg(0)});
    } else if (f == QLatin1String("regvalueexists")) {
        // A DWORD value read as text sets the error flag too; the value is there all the same.
        const QString t = newTemp(c);
        body << line(QStringLiteral("ReadRegStr"), {wordArg(t), rootWord, key.arg(), valueName.arg()})
             << line(QStringLiteral("${If}"), {wordArg(QStringLiteral("${Errors}"))})
             << line(QStringLiteral("${AndIf}"), {wordArg(t), wordArg(QStringLiteral("!=")), textArg(QString())})
             << indented({NsisLine("ClearErrors")}) << NsisLine("${EndIf}");
    } else if (f == QLatin1String("regquerystringvalue")) {
        // The var parameter receives the value directly, through target(). Reading a value that is
        // not there sets the error flag, which becomes the False result.
        body << line(QStringLiteral("ReadRegStr"), {wordArg(target(c, e.args[3])), rootWord, key.arg(), valueName.arg()});
    } else if (f == QLatin1String("regquerydwordvalue")) {
        body << line(QStringLiteral("ReadRegDWORD"), {wordArg(target(c, e.args[3])), rootWord, key.arg(), valueName.arg()});
    } else if (f == QLatin1String("regwritestringvalue") || f == QLatin1String("regwriteexpandstringvalue")) {
        const Value data = strValue(c, e.args[3], out);
        body << line(f == QLatin1String("regwritestringvalue") ? QStringLiteral("WriteRegStr") : QStringLiteral("WriteRegExpandStr"),
                     {rootWord, key.arg(), valueName.arg(), data.arg()});
    } else if (f == QLatin1String("regwritedwordvalue")) {
        const Value data = intValue(c, e.args[3], out);
        body << line(QStringLiteral("WriteRegDWORD"), {rootWord, key.arg(), valueName.arg(), data.word()});
    } else if (f == QLatin1String("regdeletevalue")) {
        body << line(QStringLiteral("DeleteRegValue"), {rootWord, key.arg(), valueName.arg()});
    } else {
        // RegDeleteKeyIncludingSubkeys and RegDeleteKeyIfEmpty both become DeleteRegKey; /ifempty
        // keeps a key that still has subkeys.
        NsisLine del("DeleteRegKey");
        if (f == QLatin1String("regdeletekeyifempty"))
            del.word("/ifempty");
        body << del.word("ROOT").text(key.content);
    }
    return noErrors(c, inView(r, body), out);
}

// Translates Inno Setup's file functions. Each returns the Boolean that noErrors gives for its
// NSIS lines, so the NSIS error flag decides True or False.
Value CodeTranslator::Impl::fileFunction(Ctx &c, const PasExpr &e, const QString &f, NsisCode &out, bool *found)
{
    *found = true;
    if (f == QLatin1String("deletefile")) {
        needArgs(e, 1);
        const Value p = strValue(c, e.args[0], out);
        return noErrors(c, {line(QStringLiteral("Delete"), {p.arg()})}, out);
    }
    if (f == QLatin1String("createdir") || f == QLatin1String("forcedirectories")) {
        needArgs(e, 1);
        const Value p = strValue(c, e.args[0], out);
        // CreateDir and ForceDirectories both become CreateDirectory, which also creates any
        // missing parent folders.
        return noErrors(c, {line(QStringLiteral("CreateDirectory"), {p.arg()})}, out);
    }
    if (f == QLatin1String("removedir")) {
        needArgs(e, 1);
        const Value p = strValue(c, e.args[0], out);
        // RMDir without /r removes only an empty folder.
        return noErrors(c, {line(QStringLiteral("RMDir"), {p.arg()})}, out);
    }
    if (f == QLatin1String("renamefile")) {
        needArgs(e, 2);
        const Value a = strValue(c, e.args[0], out);
        const Value b = strValue(c, e.args[1], out);
        return noErrors(c, {line(QStringLiteral("Rename"), {a.arg(), b.arg()})}, out);
    }
    if (f == QLatin1String("deltree")) {
        needArgs(e, 4);
        const Value p = strValue(c, e.args[0], out);
        // Only DelTree(path, True, True, True), which deletes a whole folder with its files and
        // subfolders, matches RMDir /r. The three flags must be literal constants.
        if (!literalTrue(c, e.args[1]) || !literalTrue(c, e.args[2]) || !literalTrue(c, e.args[3]))
            unsupported(QStringLiteral("DelTree of anything but a whole folder"));
        return noErrors(c, {line(QStringLiteral("RMDir"), {wordArg(QStringLiteral("/r")), p.arg()})}, out);
    }
    if (f == QLatin1String("filecopy") || f == QLatin1String("copyfile")) {
        needArgs(e, 3);
        const Value a = strValue(c, e.args[0], out);
        const Value b = strValue(c, e.args[1], out);
        // /FILESONLY copies files and not folders, and /SILENT shows no progress window.
        NsisCode body{line(QStringLiteral("CopyFiles"),
                           {wordArg(QStringLiteral("/SILENT")), wordArg(QStringLiteral("/FILESONLY")), a.arg(), b.arg()})};
        // When the third argument, FailIfExists, is True, an existing target sets the error flag
        // instead of being overwritten, so the result is False. indented(...).first() takes the
        // single indented SetErrors line.
        if (literalTrue(c, e.args[2]))
            body = NsisCode{line(QStringLiteral("${If}"), {wordArg(QStringLiteral("${FileExists}")), b.arg()}),
                            indented({NsisLine("SetErrors")}).first(), NsisLine("${Else}")}
                   + indented(body) + NsisCode{NsisLine("${EndIf}")};
        return noErrors(c, body, out);
    }
    if (f == QLatin1String("savestringtofile")) {
        needArgs(e, 3);
        const Value file = strValue(c, e.args[0], out);
        const Value text = strValue(c, e.args[1], out);
        const bool append = literalTrue(c, e.args[2]);
        const QString h = newTemp(c);
        // FileOpen in mode a keeps the existing text but leaves the pointer at its start, so
        // appending seeks to END before writing. Mode w empties the file, and the place of the
        // seek holds only a comment line.
        NsisLine seek = append ? line(QStringLiteral("FileSeek"), {wordArg(h), wordArg(0), wordArg(QStringLiteral("END"))})
                               : NsisLine::commentLine(QStringLiteral("from the start"));
        // The write and the close run only when the open left the error flag clear, and the same
        // flag then makes the result False.
        return noErrors(c,
                        NsisCode{line(QStringLiteral("FileOpen"), {wordArg(h), file.arg(), wordArg(append ? QStringLiteral("a") : QStringLiteral("w"))}),
                                 line(QStringLiteral("${IfNot}"), {wordArg(QStringLiteral("${Errors}"))})}
                            + indented({seek, line(QStringLiteral("FileWrite"), {wordArg(h), text.arg()}),
                                        line(QStringLiteral("FileClose"), {wordArg(h)})})
                            + NsisCode{NsisLine("${EndIf}")},
                        out);
    }
    *found = false;
    return {};
}

// A call of a routine of the script, of Inno Setup's or of a test; statement: the value is not
// wanted.
Value CodeTranslator::Impl::callValue(Ctx &c, const PasExpr &e, NsisCode &out, bool wanted)
{
    // Only a plain call by name is handled. The name, lower-cased, is looked up first among the
    // script's routines, then among Inno Setup's functions, then among the tests that specialCond
    // knows.
    if (!e.callOnName())
        unsupported(QStringLiteral("a call of a method or of a routine held in a variable"));
    const QString f = e.text.toLower();
    const auto it = routines.find(f);
    if (it != routines.end()) {
        Routine &r = *it;
        // A routine whose why is not empty is refused. So is a call with the wrong number of
        // arguments, and a procedure used where a value is needed.
        if (!r.r->why.isEmpty())
            unsupported(QStringLiteral("%1 is not converted").arg(r.r->name));
        if (int(e.args.size()) != r.r->params.size())
            unsupported(QStringLiteral("%1 called with %2 arguments").arg(r.r->name).arg(e.args.size()));
        if (wanted && !r.r->function)
            unsupported(QStringLiteral("the procedure %1 used as a value").arg(r.r->name));
        // The callee must translate and pass usable() before a Call to it is written.
        if (!translate(r) || !usable(r, false))
            unsupported(QStringLiteral("%1 is not converted").arg(r.r->name));
        QList<Value> args;
        // All arguments are computed before the first one is copied into a parameter variable. An
        // argument that calls this same routine writes those variables, so copying early would let
        // it overwrite an earlier argument.
        for (size_t i = 0; i < e.args.size(); ++i) {
            const PasParam &p = r.r->params[qsizetype(i)];
            if (p.byRef) {
                // For a var parameter, target() is called only to refuse anything that is not a
                // variable. The variable's current value still goes in, because Pascal var
                // parameters are read as well as written.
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
            out << strCpy(r.paramVars[i], args[i].arg());
        out << line(QStringLiteral("Call"), {wordArg(r.nsis)});
        c.callees->insert(f);
        // After the Call, each var parameter's variable is copied back into the caller's variable;
        // this is how the routine's writes reach the caller.
        for (qsizetype i = 0; i < args.size(); ++i) {
            if (r.r->params[i].byRef)
                out << strCpy(target(c, e.args[size_t(i)]), wordArg(r.paramVars[i]));
        }
        if (!r.r->function)
            return {QString(), T::Str};
        // A function's result lives in its local result, which every call of it shares, so the
        // value is copied into a temporary before a later call can overwrite it. A result of a
        // type this translator cannot hold is refused.
        const Sym result = r.locals.value(QStringLiteral("result"));
        if (result.type == T::Other)
            unsupported(QStringLiteral("%1 returns a %2").arg(r.r->name, result.typeText));
        return inTemp(c, {result.var, result.type}, out);
    }
    // When the name is not a script routine, the built-in functions are tried next. After them
    // come the conditions that specialCond knows, such as FileExists, each turned into a 0/1
    // Boolean. A name that none of these know throws.
    bool found = false;
    Value v = builtin(c, e, f, out, wanted, &found);
    if (found)
        return v;
    Cond k;
    if (specialCond(c, e, out, &k))
        return fromCond(c, k, out);
    unsupported(QStringLiteral("%1 has no NSIS counterpart here").arg(e.text));
}
