#include "iss2nsi/PascalParser.h"

bool PasToken::is(const char *word) const
{
    return (kind == Kind::Name || kind == Kind::Symbol) && text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

namespace {
bool nameStart(QChar c)
{
    return (c.unicode() < 128 && c.isLetter()) || c == QLatin1Char('_');
}

bool nameChar(QChar c)
{
    return nameStart(c) || (c.unicode() < 128 && c.isDigit());
}

class Lexer
{
public:
    explicit Lexer(const QStringList &lines)
        : m_lines(lines)
    {}

    QList<PasToken> run()
    {
        QList<PasToken> out;
        for (m_line = 0; m_line < m_lines.size(); ++m_line) {
            const QString &s = m_lines[m_line];
            qsizetype i = 0;
            if (m_comment != 0)
                i = endComment(s, 0);
            while (i < s.size()) {
                const QChar c = s[i];
                if (c.isSpace()) {
                    ++i;
                } else if (c == QLatin1Char('/') && s.mid(i, 2) == QLatin1String("//")) {
                    break;
                } else if (c == QLatin1Char('{') && s.mid(i, 2) == QLatin1String("{#")) {
                    const qsizetype close = s.indexOf(QLatin1Char('}'), i);
                    const qsizetype end = close < 0 ? s.size() : close;
                    out.append({PasToken::Kind::Define, s.mid(i + 2, end - i - 2).trimmed(), m_line});
                    i = end + 1;
                } else if (c == QLatin1Char('{')) {
                    m_comment = '}';
                    i = endComment(s, i + 1);
                } else if (c == QLatin1Char('(') && s.mid(i, 2) == QLatin1String("(*")) {
                    m_comment = '*';
                    i = endComment(s, i + 2);
                } else if (c == QLatin1Char('\'') || c == QLatin1Char('#')) {
                    i = string(s, i, &out);
                } else if (nameStart(c)) {
                    const qsizetype start = i;
                    while (i < s.size() && nameChar(s[i]))
                        ++i;
                    out.append({PasToken::Kind::Name, s.mid(start, i - start), m_line});
                } else if (c.isDigit() || (c == QLatin1Char('$') && i + 1 < s.size() && isHex(s[i + 1]))) {
                    const qsizetype start = i++;
                    while (i < s.size() && (isHex(s[i]) || (s[i] == QLatin1Char('.') && i + 1 < s.size()
                                                             && s[i + 1].isDigit())))
                        ++i;
                    out.append({PasToken::Kind::Number, s.mid(start, i - start), m_line});
                } else {
                    static const QStringList pairs = {QStringLiteral(":="), QStringLiteral("<="),
                                                      QStringLiteral(">="), QStringLiteral("<>"),
                                                      QStringLiteral("..")};
                    const QString two = s.mid(i, 2);
                    if (pairs.contains(two)) {
                        out.append({PasToken::Kind::Symbol, two, m_line});
                        i += 2;
                    } else {
                        out.append({PasToken::Kind::Symbol, QString(c), m_line});
                        ++i;
                    }
                }
            }
        }
        out.append({PasToken::Kind::End, QString(), int(m_lines.size())});
        return out;
    }

private:
    static bool isHex(QChar c)
    {
        return c.unicode() < 128 && (c.isDigit() || (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f')));
    }

    qsizetype endComment(const QString &s, qsizetype from)
    {
        const qsizetype close = m_comment == '}' ? s.indexOf(QLatin1Char('}'), from) : s.indexOf(QLatin1String("*)"), from);
        if (close < 0)
            return s.size();
        const qsizetype after = close + (m_comment == '}' ? 1 : 2);
        m_comment = 0;
        return after;
    }

    // 'text' with '' for a quote, #13 and #$0D for characters, the parts side by side.
    qsizetype string(const QString &s, qsizetype i, QList<PasToken> *out)
    {
        QString value;
        bool any = false;
        for (;;) {
            while (any && i < s.size() && s[i].isSpace() && i + 1 < s.size())
                ++i;
            if (i < s.size() && s[i] == QLatin1Char('\'')) {
                ++i;
                for (;;) {
                    if (i >= s.size())
                        break; // unterminated: the line's end ends it
                    if (s[i] == QLatin1Char('\'')) {
                        if (i + 1 < s.size() && s[i + 1] == QLatin1Char('\'')) {
                            value += QLatin1Char('\'');
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    value += s[i++];
                }
                any = true;
            } else if (i < s.size() && s[i] == QLatin1Char('#')) {
                qsizetype j = i + 1;
                const bool hex = j < s.size() && s[j] == QLatin1Char('$');
                if (hex)
                    ++j;
                const qsizetype start = j;
                while (j < s.size() && (hex ? isHex(s[j]) : s[j].isDigit()))
                    ++j;
                bool ok = false;
                const uint code = s.mid(start, j - start).toUInt(&ok, hex ? 16 : 10);
                if (!ok || code > 0xFFFF)
                    break;
                value += QChar(char16_t(code));
                i = j;
                any = true;
            } else {
                break;
            }
        }
        if (!any) {
            out->append({PasToken::Kind::Symbol, QString(s[i]), m_line});
            return i + 1;
        }
        // Spaces skipped after the last part belong to no one.
        out->append({PasToken::Kind::String, value, m_line});
        return i;
    }

    const QStringList &m_lines;
    int m_line = 0;
    char m_comment = 0; // '}' or '*' while inside a comment that spans lines
};

struct ParseError {
    QString why;
};

class Parser
{
public:
    explicit Parser(QList<PasToken> tokens)
        : m_t(std::move(tokens))
    {}

    PasProgram program()
    {
        PasProgram p;
        QString event;
        while (!at(PasToken::Kind::End)) {
            const PasToken &t = peek();
            if (t.is("var")) {
                ++m_i;
                p.globals += vars();
            } else if (t.is("const")) {
                ++m_i;
                p.consts += consts();
            } else if (t.is("type")) {
                ++m_i;
                skipDeclarations();
            } else if (t.is("procedure") || t.is("function")) {
                PasRoutine r = routine();
                r.event = event;
                event.clear();
                p.routines.append(r);
            } else if (t.is("<")) {
                // <event('InitializeWizard')> before a routine.
                ++m_i;
                if (peek().is("event") && peek(1).is("(") && peek(2).kind == PasToken::Kind::String)
                    event = peek(2).text;
                while (!at(PasToken::Kind::End) && !peek().is(">"))
                    ++m_i;
                ++m_i;
            } else {
                // begin ... end. of a program, stray tokens: passed over.
                ++m_i;
            }
        }
        return p;
    }

    bool expressionOnly(PasExpr *out)
    {
        try {
            *out = expression();
        } catch (const ParseError &) {
            return false;
        }
        return at(PasToken::Kind::End);
    }

private:
    const PasToken &peek(int ahead = 0) const
    {
        const qsizetype i = std::min<qsizetype>(m_i + ahead, m_t.size() - 1);
        return m_t[i];
    }
    bool at(PasToken::Kind k) const { return peek().kind == k; }
    int line() const { return peek().line; }
    int prevLine() const { return m_t[std::max<qsizetype>(0, m_i - 1)].line; }

    [[noreturn]] void fail(const QString &why) const { throw ParseError{why}; }

    void expect(const char *symbol)
    {
        if (!peek().is(symbol))
            fail(QStringLiteral("\"%1\" expected").arg(QLatin1String(symbol)));
        ++m_i;
    }

    QString name()
    {
        if (!at(PasToken::Kind::Name))
            fail(QStringLiteral("a name expected"));
        return m_t[m_i++].text;
    }

    static bool startsDeclaration(const PasToken &t)
    {
        return t.is("var") || t.is("const") || t.is("type") || t.is("procedure") || t.is("function")
               || t.is("begin") || t.is("<") || t.kind == PasToken::Kind::End;
    }

    // The text of a type up to ';' (or ')' ending a parameter list).
    QString typeText()
    {
        QStringList parts;
        int depth = 0;
        while (!at(PasToken::Kind::End)) {
            const PasToken &t = peek();
            if (depth == 0 && (t.is(";") || t.is(")") || t.is("=")))
                break;
            if (t.is("(") || t.is("["))
                ++depth;
            if (t.is(")") || t.is("]"))
                --depth;
            if (t.is("record")) // a record type declared in place: taken whole
                depth += 1000;
            if (t.is("end") && depth >= 1000)
                depth -= 1000;
            parts.append(t.text);
            ++m_i;
        }
        return parts.join(QLatin1Char(' '));
    }

    QList<PasVar> vars()
    {
        QList<PasVar> out;
        while (at(PasToken::Kind::Name) && !startsDeclaration(peek())) {
            const int start = m_i;
            try {
                QStringList names{name()};
                while (peek().is(",")) {
                    ++m_i;
                    names.append(name());
                }
                expect(":");
                const int l = line();
                QString type = typeText();
                if (peek().is("=")) { // an initial value: not a plain variable any more
                    type += QStringLiteral(" =");
                    while (!at(PasToken::Kind::End) && !peek().is(";"))
                        ++m_i;
                }
                expect(";");
                for (const QString &n : names)
                    out.append({n, type, l});
            } catch (const ParseError &) {
                m_i = start;
                skipToSemicolon();
            }
        }
        return out;
    }

    QList<PasConst> consts()
    {
        QList<PasConst> out;
        while (at(PasToken::Kind::Name) && !startsDeclaration(peek())) {
            const int start = m_i;
            try {
                const QString n = name();
                if (peek().is(":")) { // typed constant
                    ++m_i;
                    typeText();
                }
                expect("=");
                PasConst c{n, expression()};
                expect(";");
                out.append(c);
            } catch (const ParseError &) {
                m_i = start;
                skipToSemicolon();
            }
        }
        return out;
    }

    void skipDeclarations()
    {
        while (!startsDeclaration(peek()))
            skipToSemicolon();
    }

    void skipToSemicolon()
    {
        int depth = 0;
        while (!at(PasToken::Kind::End)) {
            const PasToken &t = peek();
            if (t.is("record") || t.is("begin") || t.is("case") || t.is("try"))
                ++depth;
            else if (t.is("end") && depth > 0)
                --depth;
            ++m_i;
            if (t.is(";") && depth == 0)
                return;
        }
    }

    PasRoutine routine()
    {
        PasRoutine r;
        r.first = line();
        r.function = peek().is("function");
        ++m_i;
        try {
            r.name = name();
            if (peek().is(".")) // a method of a class: not script of ours
                fail(QStringLiteral("a method"));
            if (peek().is("(")) {
                ++m_i;
                while (!peek().is(")")) {
                    bool byRef = false;
                    if (peek().is("var") || peek().is("out")) {
                        byRef = true;
                        ++m_i;
                    } else if (peek().is("const")) {
                        ++m_i;
                    }
                    QStringList names{name()};
                    while (peek().is(",")) {
                        ++m_i;
                        names.append(name());
                    }
                    QString type;
                    if (peek().is(":")) {
                        ++m_i;
                        type = typeText();
                    }
                    if (peek().is("=")) // a default value
                        fail(QStringLiteral("a parameter with a default value"));
                    for (const QString &n : names)
                        r.params.append({n, type, byRef});
                    if (peek().is(";"))
                        ++m_i;
                    else if (!peek().is(")"))
                        fail(QStringLiteral("\")\" expected"));
                }
                ++m_i;
            }
            if (peek().is(":")) {
                ++m_i;
                r.returnType = typeText();
            }
            expect(";");
            while (peek().is("forward") || peek().is("external") || peek().is("stdcall") || peek().is("cdecl")
                   || peek().is("overload") || peek().is("register") || peek().is("pascal")
                   || peek().is("delayload") || peek().is("loadwithalteredsearchpath")) {
                if (peek().is("forward") || peek().is("external"))
                    r.declarationOnly = true;
                skipToSemicolon();
            }
            if (r.declarationOnly) {
                r.last = prevLine();
                return r;
            }
            for (;;) {
                if (peek().is("var")) {
                    ++m_i;
                    r.locals += vars();
                } else if (peek().is("const") || peek().is("type")) {
                    ++m_i;
                    r.why = QStringLiteral("local constants or types");
                    skipDeclarations();
                } else if (peek().is("procedure") || peek().is("function")) {
                    routine();
                    r.why = QStringLiteral("a routine inside a routine");
                } else {
                    break;
                }
            }
            if (!peek().is("begin"))
                fail(QStringLiteral("\"begin\" expected"));
            r.body = compound();
            if (peek().is(";"))
                ++m_i;
        } catch (const ParseError &e) {
            r.why = e.why;
            // On to the next routine; an "end;" at the left margin is the likeliest end of this one.
            while (!at(PasToken::Kind::End) && !peek().is("procedure") && !peek().is("function"))
                ++m_i;
        }
        r.last = prevLine();
        return r;
    }

    PasStmt compound()
    {
        PasStmt s;
        s.kind = PasStmt::Kind::Compound;
        s.first = line();
        expect("begin");
        s.children = statements("end");
        expect("end");
        s.last = prevLine();
        return s;
    }

    std::vector<PasStmt> statements(const char *until)
    {
        std::vector<PasStmt> out;
        for (;;) {
            if (peek().is(until) || at(PasToken::Kind::End))
                break;
            if (peek().is("procedure") || peek().is("function"))
                fail(QStringLiteral("\"%1\" expected").arg(QLatin1String(until)));
            PasStmt s = statement();
            if (s.kind != PasStmt::Kind::Empty)
                out.push_back(std::move(s));
            if (peek().is(";"))
                ++m_i;
            else if (!peek().is(until))
                fail(QStringLiteral("\";\" expected"));
        }
        return out;
    }

    PasStmt statement()
    {
        const qsizetype start = m_i;
        try {
            return statementInner();
        } catch (const ParseError &e) {
            // Passed over to the statement's end: ';' or the end of its block, at its own depth.
            m_i = start;
            PasStmt s;
            s.kind = PasStmt::Kind::Unparsed;
            s.first = line();
            s.why = e.why;
            int depth = 0;
            while (!at(PasToken::Kind::End)) {
                const PasToken &t = peek();
                if (depth == 0 && (t.is(";") || t.is("end") || t.is("until") || t.is("else") || t.is("except")
                                   || t.is("finally")))
                    break;
                if (t.is("procedure") || t.is("function"))
                    break;
                if (t.is("begin") || t.is("case") || t.is("try") || t.is("repeat") || t.is("record"))
                    ++depth;
                else if ((t.is("end") || t.is("until")) && depth > 0)
                    --depth;
                ++m_i;
            }
            if (m_i == start) // nothing taken: a stray "else" and the like
                ++m_i;
            s.last = prevLine();
            return s;
        }
    }

    PasStmt statementInner()
    {
        PasStmt s;
        s.first = line();
        const PasToken &t = peek();
        if (t.is(";") || t.is("end") || t.is("until")) {
            s.kind = PasStmt::Kind::Empty;
            return s;
        }
        if (t.is("begin")) {
            return compound();
        } else if (t.is("if")) {
            ++m_i;
            s.kind = PasStmt::Kind::If;
            s.exprs.push_back(expression());
            expect("then");
            s.children.push_back(statementOrEmpty());
            if (peek().is("else")) {
                ++m_i;
                s.children.push_back(statementOrEmpty());
            }
        } else if (t.is("while")) {
            ++m_i;
            s.kind = PasStmt::Kind::While;
            s.exprs.push_back(expression());
            expect("do");
            s.children.push_back(statementOrEmpty());
        } else if (t.is("repeat")) {
            ++m_i;
            s.kind = PasStmt::Kind::Repeat;
            s.children = statements("until");
            expect("until");
            s.exprs.push_back(expression());
        } else if (t.is("for")) {
            ++m_i;
            s.kind = PasStmt::Kind::For;
            PasExpr v;
            v.kind = PasExpr::Kind::Name;
            v.line = line();
            v.text = name();
            s.exprs.push_back(v);
            expect(":=");
            s.exprs.push_back(expression());
            if (peek().is("downto"))
                s.downto = true;
            else if (!peek().is("to"))
                fail(QStringLiteral("\"to\" expected"));
            ++m_i;
            s.exprs.push_back(expression());
            expect("do");
            s.children.push_back(statementOrEmpty());
        } else if (t.is("case")) {
            ++m_i;
            s.kind = PasStmt::Kind::Case;
            s.exprs.push_back(expression());
            expect("of");
            while (!peek().is("end") && !peek().is("else") && !at(PasToken::Kind::End)) {
                PasStmt b;
                b.kind = PasStmt::Kind::CaseBranch;
                b.first = line();
                b.exprs.push_back(caseLabel());
                while (peek().is(",")) {
                    ++m_i;
                    b.exprs.push_back(caseLabel());
                }
                expect(":");
                b.children.push_back(statementOrEmpty());
                b.last = prevLine();
                s.children.push_back(b);
                if (peek().is(";"))
                    ++m_i;
                else if (!peek().is("end") && !peek().is("else"))
                    fail(QStringLiteral("\";\" expected"));
            }
            if (peek().is("else")) {
                PasStmt e;
                e.kind = PasStmt::Kind::CaseElse;
                e.first = line();
                ++m_i;
                e.children = statements("end");
                e.last = prevLine();
                s.children.push_back(e);
            }
            expect("end");
        } else if (t.is("exit") || t.is("break") || t.is("continue")) {
            s.kind = t.is("exit") ? PasStmt::Kind::Exit : t.is("break") ? PasStmt::Kind::Break : PasStmt::Kind::Continue;
            ++m_i;
            if (peek().is("(") && peek(1).is(")"))
                m_i += 2;
        } else if (t.is("try") || t.is("with") || t.is("goto") || t.is("raise") || t.is("asm")) {
            fail(QStringLiteral("\"%1\"").arg(t.text.toLower()));
        } else if (t.kind == PasToken::Kind::Number && peek(1).is(":")) {
            fail(QStringLiteral("a label"));
        } else {
            PasExpr target = postfix();
            if (peek().is(":=")) {
                ++m_i;
                s.kind = PasStmt::Kind::Assign;
                s.exprs.push_back(target);
                s.exprs.push_back(expression());
            } else {
                if (target.kind == PasExpr::Kind::Name) { // a call without parentheses
                    PasExpr call;
                    call.kind = PasExpr::Kind::Call;
                    call.text = target.text;
                    call.line = target.line;
                    target = call;
                }
                if (target.kind != PasExpr::Kind::Call)
                    fail(QStringLiteral("not a statement"));
                s.kind = PasStmt::Kind::Call;
                s.exprs.push_back(target);
            }
        }
        s.last = prevLine();
        return s;
    }

    PasStmt statementOrEmpty()
    {
        if (peek().is(";") || peek().is("else") || peek().is("end")) {
            PasStmt s;
            s.first = s.last = line();
            return s;
        }
        return statement();
    }

    PasExpr caseLabel()
    {
        PasExpr e = expression();
        if (peek().is("..")) {
            ++m_i;
            PasExpr range;
            range.kind = PasExpr::Kind::Binary;
            range.text = QStringLiteral("..");
            range.line = e.line;
            range.args.push_back(e);
            range.args.push_back(expression());
            return range;
        }
        return e;
    }

    // Pascal's four levels: relations; + - or xor; * / div mod and shl shr; not, unary minus.
    PasExpr expression()
    {
        PasExpr left = simple();
        while (peek().is("=") || peek().is("<>") || peek().is("<") || peek().is(">") || peek().is("<=")
               || peek().is(">=") || peek().is("in")) {
            left = binary(left, &Parser::simple);
        }
        return left;
    }

    PasExpr simple()
    {
        PasExpr left = term();
        while (peek().is("+") || peek().is("-") || peek().is("or") || peek().is("xor"))
            left = binary(left, &Parser::term);
        return left;
    }

    PasExpr term()
    {
        PasExpr left = factor();
        while (peek().is("*") || peek().is("/") || peek().is("div") || peek().is("mod") || peek().is("and")
               || peek().is("shl") || peek().is("shr"))
            left = binary(left, &Parser::factor);
        return left;
    }

    PasExpr binary(const PasExpr &left, PasExpr (Parser::*next)())
    {
        PasExpr e;
        e.kind = PasExpr::Kind::Binary;
        e.text = peek().text.toLower();
        e.line = peek().line;
        ++m_i;
        e.args.push_back(left);
        e.args.push_back((this->*next)());
        return e;
    }

    PasExpr factor()
    {
        if (peek().is("not") || peek().is("-") || peek().is("+") || peek().is("@")) {
            PasExpr e;
            e.kind = PasExpr::Kind::Unary;
            e.text = peek().text.toLower();
            e.line = line();
            ++m_i;
            e.args.push_back(factor());
            return e;
        }
        return postfix();
    }

    PasExpr postfix()
    {
        PasExpr e = primary();
        for (;;) {
            if (peek().is("(")) {
                PasExpr call;
                call.kind = PasExpr::Kind::Call;
                call.line = e.line;
                if (e.kind == PasExpr::Kind::Name)
                    call.text = e.text;
                else
                    call.args.push_back(e);
                ++m_i;
                while (!peek().is(")")) {
                    call.args.push_back(expression());
                    if (peek().is(","))
                        ++m_i;
                    else if (!peek().is(")"))
                        fail(QStringLiteral("\")\" expected"));
                }
                ++m_i;
                e = call;
            } else if (peek().is(".") && peek(1).kind == PasToken::Kind::Name) {
                PasExpr m;
                m.kind = PasExpr::Kind::Member;
                m.line = e.line;
                m.text = peek(1).text;
                m.args.push_back(e);
                m_i += 2;
                e = m;
            } else if (peek().is("[")) {
                PasExpr ix;
                ix.kind = PasExpr::Kind::Index;
                ix.line = e.line;
                ix.args.push_back(e);
                ++m_i;
                ix.args.push_back(expression());
                while (peek().is(",")) {
                    ++m_i;
                    ix.args.push_back(expression());
                }
                expect("]");
                e = ix;
            } else if (peek().is("^")) {
                fail(QStringLiteral("a pointer"));
            } else {
                return e;
            }
        }
    }

    PasExpr primary()
    {
        const PasToken &t = peek();
        PasExpr e;
        e.line = t.line;
        switch (t.kind) {
        case PasToken::Kind::Number: e.kind = PasExpr::Kind::Number; break;
        case PasToken::Kind::String: e.kind = PasExpr::Kind::String; break;
        case PasToken::Kind::Define: e.kind = PasExpr::Kind::Define; break;
        case PasToken::Kind::Name:
            if (t.is("begin") || t.is("end") || t.is("then") || t.is("do") || t.is("of") || t.is("else")
                || t.is("until") || t.is("to") || t.is("downto"))
                fail(QStringLiteral("an expression expected"));
            e.kind = PasExpr::Kind::Name;
            break;
        case PasToken::Kind::Symbol:
            if (t.is("(")) {
                ++m_i;
                e = expression();
                expect(")");
                return e;
            }
            if (t.is("[")) {
                ++m_i;
                e.kind = PasExpr::Kind::Set;
                while (!peek().is("]")) {
                    e.args.push_back(caseLabel());
                    if (peek().is(","))
                        ++m_i;
                    else if (!peek().is("]"))
                        fail(QStringLiteral("\"]\" expected"));
                }
                ++m_i;
                return e;
            }
            fail(QStringLiteral("\"%1\" where an expression belongs").arg(t.text));
        case PasToken::Kind::End: fail(QStringLiteral("the script ends"));
        }
        e.text = t.text;
        ++m_i;
        return e;
    }

    QList<PasToken> m_t;
    qsizetype m_i = 0;
};
} // namespace

QList<PasToken> lexPascal(const QStringList &lines)
{
    return Lexer(lines).run();
}

PasProgram parsePascal(const QStringList &lines)
{
    return Parser(lexPascal(lines)).program();
}

bool parsePascalExpression(const QString &text, PasExpr *out)
{
    return Parser(lexPascal({text})).expressionOnly(out);
}
