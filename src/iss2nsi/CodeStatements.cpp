// [Code]: statements as NSIS lines; one that cannot be translated stays as a comment.
#include "iss2nsi/CodeTranslatorImpl.h"


using namespace codetr;

namespace codetr {

// Searches the expression tree: true when this node or any nested argument is a name or call whose
// text, lowercased, equals lowerName, so the caller must pass lowerName already in lower case.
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

// Searches a statement's own expressions first, then each child statement recursively, so a name
// anywhere inside an If, loop or case body is found.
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

// Compound and CaseElse only group other statements, so they count what they hold; any other
// statement counts as one, e.g. "begin a; if x then b end" gives 2, since the If counts as one
// with its branch.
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
} // namespace codetr


// Copies every source line of the statement's span as a comment line, stopping at the end of
// lines. Inside a routine it also records the failure: only the first reason is kept in
// firstFailure, failed grows by the statements dropped, and a NotConverted note is added.
void CodeTranslator::Impl::comment(Ctx &c, const PasStmt &s, const QString &why, NsisCode &out)
{
    for (int l = s.first; l <= s.last && l < lines.size(); ++l)
        out << NsisLine::commentLine(lines[l].text.trimmed());
    QStringList text;
    for (int l = s.first; l <= s.last && l < lines.size(); ++l)
        text << lines[l].text.trimmed();
    if (c.routine) {
        if (c.routine->firstFailure.isEmpty())
            c.routine->firstFailure = QStringLiteral("\"%1\": %2")
                                          .arg(ConversionReport::excerpt(text.join(QLatin1Char(' '))), why);
        c.routine->failed += countStatements(s);
        c.routine->failedSpans.append({s.first, s.last});
        // Pascal sets a function's result through Result or the function's own name, so a dropped
        // statement that mentions either marks the routine's result as unreliable.
        if (mentions(s, QStringLiteral("result")) || mentions(s, c.routine->r->name.toLower()))
            c.routine->failedOnResult = true;
        c.routine->notes.append({at(s.first), ConversionReport::Kind::NotConverted,
                                 QStringLiteral("[Code] %1: \"%2\": %3; kept as a comment")
                                     .arg(c.routine->r->name, ConversionReport::excerpt(text.join(QLatin1Char(' '))), why)});
    }
}

void CodeTranslator::Impl::statements(Ctx &c, const std::vector<PasStmt> &list, NsisCode &out)
{
    for (const PasStmt &s : list)
        statement(c, s, out);
}

// The translation is built in a scratch list, so an Unsupported thrown halfway leaves nothing
// partial in out and the whole statement becomes a comment. c.temp is restored on both paths, so
// temporaries taken by this statement are free again for the next one.
void CodeTranslator::Impl::statement(Ctx &c, const PasStmt &s, NsisCode &out)
{
    const int temp = c.temp;
    NsisCode made;
    try {
        statementInner(c, s, made);
        out << made;
    } catch (const Unsupported &u) {
        comment(c, s, u.why, out);
    }
    c.temp = temp;
}

// Adds one per translated statement of the current routine; an If and the statements inside it are
// each counted.
void CodeTranslator::Impl::counted(Ctx &c)
{
    if (c.routine)
        ++c.routine->converted;
}

void CodeTranslator::Impl::assign(Ctx &c, const QString &var, const PasExpr &e, NsisCode &out)
{
    // Arithmetic goes straight into the variable.
    if (e.kind == PasExpr::Kind::Binary && guessType(c, e) == T::Int && e.text != QLatin1String("and")
        && e.text != QLatin1String("or") && e.text != QLatin1String("xor")) {
        NsisCode made;
        const Value v = value(c, e, made);
        // When the last line made is an IntOp writing into v's own variable, that line is
        // retargeted to var to save a copy, e.g. x := a + b turns the temp's "IntOp t a + b" into
        // "IntOp x a + b".
        if (!made.isEmpty() && made.last().args.size() > 1 && made.last().args[0] == wordArg(QStringLiteral("IntOp"))
            && made.last().args[1] == v.word()) {
            made.last().args[1] = wordArg(var);
            out << made;
            return;
        }
        out << made;
        out << strCpy(var, v.arg());
        return;
    }
    const Value v = value(c, e, out);
    if (v.type == T::Other)
        unsupported(QStringLiteral("a value of an unknown type"));
    // No copy is written when the value already lives in var.
    if (v.content != var)
        out << strCpy(var, v.arg());
}

// Each case either writes lines and calls counted, or throws Unsupported through unsupported(),
// which statement() turns into comment lines.
void CodeTranslator::Impl::statementInner(Ctx &c, const PasStmt &s, NsisCode &out)
{
    switch (s.kind) {
    case PasStmt::Kind::Empty: return;
    // unsupported throws, so this case never falls through.
    case PasStmt::Kind::Unparsed: unsupported(QStringLiteral("not understood (%1)").arg(s.why));
    case PasStmt::Kind::Assign: {
        const QString var = target(c, s.exprs[0]);
        assign(c, var, s.exprs[1], out);
        counted(c);
        return;
    }
    case PasStmt::Kind::Call: {
        callValue(c, s.exprs[0], out, false);
        counted(c);
        return;
    }
    case PasStmt::Kind::Compound:
    case PasStmt::Kind::CaseElse: statements(c, s.children, out); return;
    // The condition's setup lines come before the opening ${If}; an Else is written only for a
    // second child that is not empty.
    case PasStmt::Kind::If: {
        const Cond k = cond(c, s.exprs[0], out);
        out << k.pre << k.open();
        NsisCode body;
        statement(c, s.children[0], body);
        out << indented(body);
        if (s.children.size() > 1 && s.children[1].kind != PasStmt::Kind::Empty) {
            NsisCode other;
            statement(c, s.children[1], other);
            out << NsisLine("${Else}") << indented(other);
        }
        out << NsisLine("${EndIf}");
        counted(c);
        return;
    }
    // The body is translated with c.loops raised, so Break and Continue inside it are accepted.
    case PasStmt::Kind::While: {
        NsisCode pre;
        const Cond k = cond(c, s.exprs[0], pre);
        NsisCode body;
        ++c.loops;
        statement(c, s.children[0], body);
        --c.loops;
        // A single comparison with no setup lines maps straight to ${DoWhile}, or ${DoUntil} when
        // negated.
        if (pre.isEmpty() && k.pre.isEmpty() && k.chain.isEmpty()) {
            out << line(k.negated ? QStringLiteral("${DoUntil}") : QStringLiteral("${DoWhile}"), k.test) << indented(body)
                << NsisLine("${Loop}");
        } else {
            // Otherwise the setup must run on every pass, so it goes inside ${Do} followed by an
            // exit test: a plain test is inverted, while a chain is first reduced to a value by
            // fromCond and the loop exits when that value is 0.
            Cond stop = k;
            stop.pre.clear();
            NsisCode head = pre + k.pre;
            if (stop.chain.isEmpty()) {
                stop.negated = !stop.negated;
            } else {
                const Value v = fromCond(c, stop, head);
                stop = Cond{};
                stop.test = {v.word(), wordArg(QStringLiteral("=")), wordArg(0)};
            }
            out << NsisLine("${Do}")
                << indented(head + stop.open() + indented({NsisLine("${ExitDo}")}) + NsisCode{NsisLine("${EndIf}")})
                << indented(body) << NsisLine("${Loop}");
        }
        counted(c);
        return;
    }
    // Pascal's repeat runs the body first and stops once the condition holds, hence ${LoopUntil},
    // or ${LoopWhile} for a negated test. With setup lines, these are placed after the body,
    // followed by an ${If} that exits when the condition holds.
    case PasStmt::Kind::Repeat: {
        NsisCode body;
        ++c.loops;
        statements(c, s.children, body);
        --c.loops;
        NsisCode pre;
        const Cond k = cond(c, s.exprs[0], pre);
        if (pre.isEmpty() && k.pre.isEmpty() && k.chain.isEmpty()) {
            out << NsisLine("${Do}") << indented(body)
                << line(k.negated ? QStringLiteral("${LoopWhile}") : QStringLiteral("${LoopUntil}"), k.test);
        } else {
            out << NsisLine("${Do}") << indented(body) << indented(pre + k.pre)
                << indented(k.open() + indented({NsisLine("${ExitDo}")}) + NsisCode{NsisLine("${EndIf}")})
                << NsisLine("${Loop}");
        }
        counted(c);
        return;
    }
    // Only integer loop variables are accepted; from and to are evaluated once, before the loop.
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
        NsisCode body;
        ++c.loops;
        statement(c, s.children[0], body);
        --c.loops;
        // ${ForEach} steps the variable by 1, upwards for to and downwards ("-") for downto.
        out << line(QStringLiteral("${ForEach}"), {wordArg(var), from.word(), to.word(),
                                                   wordArg(s.downto ? QStringLiteral("-") : QStringLiteral("+")), wordArg(1)})
            << indented(body) << NsisLine("${Next}");
        counted(c);
        return;
    }
    // The selector is evaluated once and copied into a temp unless simple, so it is not recomputed
    // for each branch.
    case PasStmt::Kind::Case: {
        Value sel = value(c, s.exprs[0], out);
        if (sel.type == T::Other)
            unsupported(QStringLiteral("a case of an unknown type"));
        if (!sel.simple())
            sel = inTemp(c, sel, out);
        bool first = true;
        for (const PasStmt &b : s.children) {
            if (b.kind == PasStmt::Kind::CaseElse) {
                NsisCode body;
                statements(c, b.children, body);
                // An else with no labeled branch before it needs no ${If}, so its body is written
                // plainly and the method returns.
                if (first) {
                    out << body;
                    return;
                }
                out << NsisLine("${Else}") << indented(body);
                continue;
            }
            Cond k;
            bool firstLabel = true;
            // Labels must be constants: ranges are rejected, as is any label whose value needs
            // lines of its own. Strings compare with S== when either side is a string, otherwise
            // with =. Extra labels on one branch are added to the condition's chain.
            for (const PasExpr &label : b.exprs) {
                if (label.kind == PasExpr::Kind::Binary && label.text == QLatin1String("..")) {
                    unsupported(QStringLiteral("a range of values"));
                }
                NsisCode scratch;
                const Value v = value(c, label, scratch);
                if (!scratch.isEmpty())
                    unsupported(QStringLiteral("a case label that is not a constant"));
                const Args test = sel.type == T::Str || v.type == T::Str
                                      ? Args{sel.arg(), wordArg(QStringLiteral("S==")), v.arg()}
                                      : Args{sel.word(), wordArg(QStringLiteral("=")), v.word()};
                if (firstLabel)
                    k.test = test;
                else
                    k.chain.append({false, test, false});
                firstLabel = false;
            }
            NsisCode head = k.open();
            // Later branches replace the first four characters of the opening word, "${If", with
            // "${ElseIf", e.g. ${If} becomes ${ElseIf}.
            if (!first)
                head.first().args[0].text.replace(0, 4, QStringLiteral("${ElseIf"));
            NsisCode body;
            statement(c, b.children[0], body);
            out << head << indented(body);
            first = false;
        }
        // ${EndIf} is written only when some labeled branch opened an ${If}.
        if (!first)
            out << NsisLine("${EndIf}");
        counted(c);
        return;
    }
    case PasStmt::Kind::CaseBranch: unsupported(QStringLiteral("a case branch"));
    // Exit leaves the routine, written as Return from the NSIS function.
    case PasStmt::Kind::Exit:
        out << NsisLine("Return");
        counted(c);
        return;
    case PasStmt::Kind::Break:
    case PasStmt::Kind::Continue:
        // c.loops counts the enclosing loops being translated; at zero there is no loop for
        // ${Break} or ${Continue} to act on.
        if (c.loops == 0)
            unsupported(QStringLiteral("Break or Continue outside a loop"));
        out << NsisLine(s.kind == PasStmt::Kind::Break ? "${Break}" : "${Continue}");
        counted(c);
        return;
    }
}
