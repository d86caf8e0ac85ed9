/*
 * Parses a Components:, Tasks:, Languages: or architecture condition into a Condition tree, then
 * writes the NSIS lines that open an ${If} block on it. ConditionParser keeps one token of
 * lookahead and descends from or, to and, to not and parentheses, so and binds tighter than or.
 * openCondition first tries a LogicLib chain of ${If}, ${AndIf} or ${OrIf} built from the
 * LeafTest's test arguments. When operators are mixed, or a name has no test, evaluate computes 1
 * or 0 into $R registers through LeafTest::evaluate, and the ${If} tests $R0.
 */
#include "iss2nsi/Conditions.h"

namespace {
// Caps how deep unary recurses through not, ! and "(": depths 0 to 64 are read, and the next level
// fails as nested too deeply.
constexpr int maxNesting = 64;

class ConditionParser
{
public:
    explicit ConditionParser(const QString &s)
        : m_s(s)
    {}

    bool parse(Condition *out, QString *error)
    {
        // Loads the first token; every parsing method expects m_token to hold the token it is
        // looking at.
        next();
        if (!orExpr(out, 0) || !m_error.isEmpty()) {
            *error = m_error.isEmpty() ? QStringLiteral("cannot read the condition") : m_error;
            return false;
        }
        // A leftover token means the grammar stopped early, as on the ")" in "a) b".
        if (!m_token.isEmpty()) {
            *error = QStringLiteral("unexpected \"%1\"").arg(m_token);
            return false;
        }
        return true;
    }

private:
    void next()
    {
        while (m_pos < m_s.size() && m_s[m_pos].isSpace())
            ++m_pos;
        if (m_pos >= m_s.size()) {
            m_token.clear();
            return;
        }
        const QChar c = m_s[m_pos];
        // (, ) and ! stand alone, and any other run up to a space or parenthesis is one word, so
        // "!a" gives "!" and "a", but "a!b" stays one name.
        if (c == QLatin1Char('(') || c == QLatin1Char(')') || c == QLatin1Char('!')) {
            m_token = c;
            ++m_pos;
            return;
        }
        const qsizetype start = m_pos;
        while (m_pos < m_s.size() && !m_s[m_pos].isSpace() && m_s[m_pos] != QLatin1Char('(')
               && m_s[m_pos] != QLatin1Char(')'))
            ++m_pos;
        m_token = m_s.mid(start, m_pos - start);
    }
    bool isWord(const char *w) const { return m_token.compare(QLatin1String(w), Qt::CaseInsensitive) == 0; }
    // True for a name, "not", "!" or "(", anything that can begin a unary; false for ")", "and",
    // "or" and the end.
    bool startsOperand() const
    {
        return !m_token.isEmpty() && m_token != QLatin1String(")") && !isWord("and") && !isWord("or");
    }

    bool orExpr(Condition *out, int depth)
    {
        Condition first;
        if (!andExpr(&first, depth))
            return false;
        QList<Condition> items{first};
        // "a b" is "a or b".
        while (isWord("or") || startsOperand()) {
            // The "or" is optional: with "a b" the loop enters on startsOperand and reads b
            // without skipping a token.
            if (isWord("or"))
                next();
            Condition more;
            if (!andExpr(&more, depth))
                return false;
            items.append(more);
        }
        *out = items.size() == 1 ? items.first() : Condition{Condition::Kind::Or, {}, items};
        return true;
    }
    bool andExpr(Condition *out, int depth)
    {
        Condition first;
        if (!unary(&first, depth))
            return false;
        QList<Condition> items{first};
        // Only an explicit "and" joins here, so "a b and c" parses as a or (b and c).
        while (isWord("and")) {
            next();
            Condition more;
            if (!unary(&more, depth))
                return false;
            items.append(more);
        }
        *out = items.size() == 1 ? items.first() : Condition{Condition::Kind::And, {}, items};
        return true;
    }
    bool unary(Condition *out, int depth)
    {
        // Depth rises only through not and "(", so "not not a" is checked at depths 0, 1 and 2.
        if (depth > maxNesting) {
            m_error = QStringLiteral("the condition is nested too deeply");
            return false;
        }
        if (isWord("not") || m_token == QLatin1String("!")) {
            next();
            Condition inner;
            if (!unary(&inner, depth + 1))
                return false;
            *out = Condition{Condition::Kind::Not, {}, {inner}};
            return true;
        }
        if (m_token == QLatin1String("(")) {
            next();
            if (!orExpr(out, depth + 1))
                return false;
            // The end or any other token here, as in "(a b", leaves the parenthesis unclosed.
            if (m_token != QLatin1String(")")) {
                m_error = QStringLiteral("a \"(\" without its \")\"");
                return false;
            }
            next();
            return true;
        }
        // Catches "and", "or", ")" and the end where an operand belongs: "a and" ends too early,
        // and "or a" is an unexpected "or".
        if (!startsOperand()) {
            m_error = m_token.isEmpty() ? QStringLiteral("the condition ends too early")
                                        : QStringLiteral("unexpected \"%1\"").arg(m_token);
            return false;
        }
        *out = Condition::leaf(m_token);
        next();
        return true;
    }

    const QString &m_s;
    qsizetype m_pos = 0;
    QString m_token;
    QString m_error;
};

// True when c is of kind join and each item is a name or a not of a name, the shape one LogicLib
// chain can write.
bool isFlat(const Condition &c, Condition::Kind join)
{
    for (const Condition &item : c.items) {
        const Condition &base = item.kind == Condition::Kind::Not ? item.items.first() : item;
        if (base.kind != Condition::Kind::Name || c.kind != join)
            return false;
    }
    return true;
}

// An And or Or puts its first item in reg and each later item in reg+1, then folds it in with
// IntOp && or ||. For "a and (b or c)": a goes to $R0, b to $R1, c to $R2, then $R1 = $R1 || $R2
// and $R0 = $R0 && $R1. Every leaf's lines run.
bool evaluate(const Condition &c, const LeafTest &leaves, int reg, NsisCode *lines)
{
    // Past $R9 no register is left; the false travels up and openCondition returns false.
    if (reg > 9)
        return false;
    const QString r = QStringLiteral("$R%1").arg(reg);
    switch (c.kind) {
    case Condition::Kind::Name: lines->append(leaves.evaluate(c.name, r)); return true;
    case Condition::Kind::Not:
        if (!evaluate(c.items.first(), leaves, reg, lines))
            return false;
        lines->append(NsisLine("IntOp").word(r).word(r).word("!"));
        return true;
    case Condition::Kind::And:
    case Condition::Kind::Or: {
        const QString op = c.kind == Condition::Kind::And ? QStringLiteral("&&") : QStringLiteral("||");
        if (!evaluate(c.items.first(), leaves, reg, lines))
            return false;
        for (qsizetype i = 1; i < c.items.size(); ++i) {
            if (!evaluate(c.items[i], leaves, reg + 1, lines))
                return false;
            lines->append(NsisLine("IntOp").word(r).word(r).word(op).word(QStringLiteral("$R%1").arg(reg + 1)));
        }
        return true;
    }
    }
    return false;
}
} // namespace

Condition Condition::all(QList<Condition> items)
{
    if (items.size() == 1)
        return items.first();
    return {Kind::And, {}, std::move(items)};
}

QStringList Condition::names() const
{
    if (kind == Kind::Name)
        return {name};
    QStringList out;
    for (const Condition &c : items)
        out += c.names();
    return out;
}

bool parseCondition(const QString &text, Condition *out, QString *error)
{
    ConditionParser parser(text);
    return parser.parse(out, error);
}

// Prefixes each leaf of a copy, so "a or not b" with "c:" becomes "c:a or not c:b".
Condition tagged(const Condition &c, const QString &prefix)
{
    Condition out = c;
    if (out.kind == Condition::Kind::Name)
        out.name = prefix + out.name;
    for (Condition &item : out.items)
        item = tagged(item, prefix);
    return out;
}

bool openCondition(const Condition &c, const LeafTest &leaves, NsisCode *lines)
{
    // Looks through one Not and reports it in *negated; the list is empty when the LeafTest has no
    // test function or the name has no test.
    auto testOf = [&](const Condition &item, bool *negated) {
        *negated = item.kind == Condition::Kind::Not;
        return leaves.test ? leaves.test((*negated ? item.items.first() : item).name) : QList<NsisArg>();
    };
    // Plain names joined by one kind of operator read best as a LogicLib chain.
    if (c.kind == Condition::Kind::Name || c.kind == Condition::Kind::Not || isFlat(c, Condition::Kind::And)
        || isFlat(c, Condition::Kind::Or)) {
        const QList<Condition> items =
            (c.kind == Condition::Kind::Name || c.kind == Condition::Kind::Not) ? QList<Condition>{c} : c.items;
        NsisCode chain;
        bool ok = true;
        for (qsizetype i = 0; i < items.size() && ok; ++i) {
            bool negated = false;
            // A not over anything but a name, as in "not (a or b)", cannot be one link, so the
            // register fallback is used instead.
            if (items[i].kind == Condition::Kind::Not && items[i].items.first().kind != Condition::Kind::Name) {
                ok = false;
                break;
            }
            const QList<NsisArg> test = testOf(items[i], &negated);
            if (test.isEmpty()) {
                ok = false;
                break;
            }
            // "a and not b" gives ${If} and then ${AndIfNot}; a lone negated name gives ${IfNot}.
            QString word = i == 0 ? QStringLiteral("If")
                                  : (c.kind == Condition::Kind::And ? QStringLiteral("AndIf") : QStringLiteral("OrIf"));
            if (negated)
                word += QStringLiteral("Not");
            chain.append(NsisLine(QStringLiteral("${%1}").arg(word)).add(test));
        }
        // The chain is built apart, so a failure part way leaves *lines untouched for the
        // fallback.
        if (ok) {
            lines->append(chain);
            return true;
        }
    }
    // The fallback overwrites $R0 and as many registers above it as the nesting needs.
    NsisCode eval;
    if (!evaluate(c, leaves, 0, &eval))
        return false;
    lines->append(eval);
    lines->append(NsisLine("${If}").word("$R0").word("<>").word("0"));
    return true;
}
