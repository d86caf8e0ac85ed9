// [Code]: statements as NSIS lines; one that cannot be translated stays as a comment.
#include "iss2nsi/CodeTranslatorImpl.h"

#include "iss2nsi/NsisText.h"

using namespace codetr;

namespace codetr {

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


void CodeTranslator::Impl::comment(Ctx &c, const PasStmt &s, const QString &why, QStringList &out)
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

void CodeTranslator::Impl::statements(Ctx &c, const std::vector<PasStmt> &list, QStringList &out)
{
    for (const PasStmt &s : list)
        statement(c, s, out);
}

void CodeTranslator::Impl::statement(Ctx &c, const PasStmt &s, QStringList &out)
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

void CodeTranslator::Impl::counted(Ctx &c)
{
    if (c.routine)
        ++c.routine->converted;
}

void CodeTranslator::Impl::assign(Ctx &c, const QString &var, const PasExpr &e, QStringList &out)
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

void CodeTranslator::Impl::statementInner(Ctx &c, const PasStmt &s, QStringList &out)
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
