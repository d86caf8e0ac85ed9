// The declarations, routines and statements of a [Code] script.
#include "iss2nsi/PascalParser.h"

#include "iss2nsi/PascalSyntax.h"

namespace PascalSyntax {

// Scans top-level tokens and sorts them. Variables and constants are collected, type sections are
// skipped, and routines are parsed. An event attribute is held until the next routine takes it and
// then cleared.
PasProgram Parser::program()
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
            // Only the form <event('Name')> records an event name. Any other attribute is passed
            // over up to its '>'.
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

// These tokens end a var, const or type section. End is included so the section loops stop at the
// script's end.
bool Parser::startsDeclaration(const PasToken &t)
{
    return t.is("var") || t.is("const") || t.is("type") || t.is("procedure") || t.is("function") || t.is("begin")
           || t.is("<") || t.kind == PasToken::Kind::End;
}

// Gathers a type's tokens joined by spaces, stopping at ';', ')' or '=' at depth zero. For
// example, "array[0..3] of Integer" gives "array [ 0 .. 3 ] of Integer". A record adds 1000 to the
// depth, so the ';' between its fields cannot stop it, and its "end" removes the 1000.
QString Parser::typeText()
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

// "a, b: T;" gives one entry per name, each with the same type and the type's line. A declaration
// that fails to parse is rewound, skipped through its ';' and dropped.
QList<PasVar> Parser::vars()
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
            // The value of an initialized variable is discarded. The type text gets a trailing "
            // =" to mark it.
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

// Reads "Name = value;" or the typed form "Name: T = value;". The type of a typed constant is
// discarded. A constant whose value fails to parse is dropped.
QList<PasConst> Parser::consts()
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

// Skips ';'-terminated declarations until a section keyword, begin, '<' or the end of the script.
void Parser::skipDeclarations()
{
    while (!startsDeclaration(peek()))
        skipToSemicolon();
}

// Stops just after a ';' at depth zero. record, begin, case and try raise the depth and "end"
// lowers it, so "record x: Integer; end;" is skipped whole. Unless already at End, it consumes at
// least one token, which lets the callers' loops progress.
void Parser::skipToSemicolon()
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

// Parses a routine's header, directives, local sections and body. On a ParseError, why keeps the
// reason and tokens are skipped up to the next procedure or function keyword, so the body stays
// empty. first and last give the routine's line span.
PasRoutine Parser::routine()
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
                // var and out parameters are by reference. const parameters are treated like plain
                // value parameters.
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
                // The type stays empty when the parameter has none, as in "var x".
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
        // Each directive is skipped through its ';'. forward and external mark a header with no
        // body, so the routine returns before looking for locals.
        while (peek().is("forward") || peek().is("external") || peek().is("stdcall") || peek().is("cdecl")
               || peek().is("overload") || peek().is("register") || peek().is("pascal") || peek().is("delayload")
               || peek().is("loadwithalteredsearchpath")) {
            if (peek().is("forward") || peek().is("external"))
                r.declarationOnly = true;
            skipToSemicolon();
        }
        if (r.declarationOnly) {
            r.last = prevLine();
            return r;
        }
        for (;;) {
            // Local sections may come in any order. Local constants, types and nested routines are
            // passed over but named in why, while the body is still parsed. The nested routine's
            // result is discarded.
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

PasStmt Parser::compound()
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

// Reads statements until the word given by until ("end" or "until"). Empty statements are dropped,
// so "begin ; ; end" has no children. A procedure or function keyword means the block was never
// closed.
std::vector<PasStmt> Parser::statements(const char *until)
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

// On a ParseError it rewinds to the statement's start and returns an Unparsed statement with the
// reason. That statement covers the tokens up to a terminator at depth zero. For example, "try x
// := 1; finally y; end;" raises the depth at "try", drops it again at "end", and stops at the last
// ';', so the whole block is one Unparsed statement.
PasStmt Parser::statement()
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
            if (depth == 0
                && (t.is(";") || t.is("end") || t.is("until") || t.is("else") || t.is("except") || t.is("finally")))
                break;
            if (t.is("procedure") || t.is("function"))
                break;
            if (t.is("begin") || t.is("case") || t.is("try") || t.is("repeat") || t.is("record"))
                ++depth;
            else if ((t.is("end") || t.is("until")) && depth > 0)
                --depth;
            ++m_i;
        }
        // Consumes at least one token, so the caller's loop cannot stall on the same token.
        if (m_i == start) // nothing taken: a stray "else" and the like
            ++m_i;
        s.last = prevLine();
        return s;
    }
}

PasStmt Parser::statementInner()
{
    PasStmt s;
    s.first = line();
    const PasToken &t = peek();
    // Empty statements consume nothing; the caller handles the separator or block end.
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
        // statementOrEmpty lets "if c then else x" parse with an empty then-branch.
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
        // Each branch holds its labels in exprs and one statement in children. The else part holds
        // a statement list up to "end".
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
        // Only empty parentheses, as in "Exit()", are consumed here.
        if (peek().is("(") && peek(1).is(")"))
            m_i += 2;
    } else if (t.is("try") || t.is("with") || t.is("goto") || t.is("raise") || t.is("asm")) {
        fail(QStringLiteral("\"%1\"").arg(t.text.toLower()));
    } else if (t.kind == PasToken::Kind::Number && peek(1).is(":")) {
        fail(QStringLiteral("a label"));
    } else {
        // The target is parsed with postfix, so "a.b[i] := x" works. A bare name such as "Foo;"
        // becomes a call with no arguments. Any other form without ":=" that is not a call fails.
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

// A missing branch, as before ';', "else" or "end", gives a default statement with only its lines
// set. No token is consumed.
PasStmt Parser::statementOrEmpty()
{
    if (peek().is(";") || peek().is("else") || peek().is("end")) {
        PasStmt s;
        s.first = s.last = line();
        return s;
    }
    return statement();
}

} // namespace PascalSyntax

PasProgram parsePascal(const QStringList &lines)
{
    return PascalSyntax::Parser(lexPascal(lines)).program();
}
