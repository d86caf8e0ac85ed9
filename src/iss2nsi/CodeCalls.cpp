// [Code]: calls of the script's routines and of Inno Setup's functions (message boxes, the
// registry, files, programs, text).
#include "iss2nsi/CodeTranslatorImpl.h"

#include <functional>

#include "iss2nsi/NsisText.h"

using namespace codetr;

namespace codetr {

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


QString CodeTranslator::Impl::root(const PasExpr &e)
{
    if (e.kind == PasExpr::Kind::Name) {
        const QString r = registryRoots().value(e.text.toLower());
        if (!r.isEmpty())
            return r;
    }
    unsupported(QStringLiteral("a registry root that is not a constant"));
}

// Writes lines that run a registry instruction in the view a 32/64 root asks for.
QStringList CodeTranslator::Impl::inView(const QString &root, QString *nsisRoot, const QStringList &body)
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
Value CodeTranslator::Impl::noErrors(Ctx &c, const QStringList &body, QStringList &out)
{
    const QString t = newTemp(c);
    out << QStringLiteral("ClearErrors") << body << QStringLiteral("StrCpy %1 1").arg(t)
        << QStringLiteral("${If} ${Errors}") << QStringLiteral("  StrCpy %1 0").arg(t) << QStringLiteral("${EndIf}");
    return {t, T::Bool};
}

// The variable a var parameter writes to.
QString CodeTranslator::Impl::target(Ctx &c, const PasExpr &e)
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

void CodeTranslator::Impl::needArgs(const PasExpr &e, int min, int max)
{
    const int n = int(e.args.size());
    if (n < min || n > (max < 0 ? min : max))
        unsupported(QStringLiteral("%1 with %2 arguments").arg(e.text).arg(n));
}

bool CodeTranslator::Impl::literalTrue(Ctx &c, const PasExpr &e)
{
    QStringList scratch;
    const Value v = value(c, e, scratch);
    if (!scratch.isEmpty() || (v.content != QLatin1String("1") && v.content != QLatin1String("0")))
        unsupported(QStringLiteral("a flag that is not True or False"));
    return v.content == QLatin1String("1");
}

Value CodeTranslator::Impl::msgBox(Ctx &c, const PasExpr &e, QStringList &out, bool suppressible, bool wanted)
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

Value CodeTranslator::Impl::exec(Ctx &c, const PasExpr &e, QStringList &out, bool shell)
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

Value CodeTranslator::Impl::builtin(Ctx &c, const PasExpr &e, const QString &f, QStringList &out, bool wanted, bool *found)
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
Value CodeTranslator::Impl::callValue(Ctx &c, const PasExpr &e, QStringList &out, bool wanted)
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
