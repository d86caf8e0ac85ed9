// Expressions, by Pascal's operator levels; a Check: parameter is read as one on its own.
#include "iss2nsi/PascalParser.h"

#include "iss2nsi/PascalSyntax.h"

namespace PascalSyntax {

bool Parser::expressionOnly(PasExpr *out)
{
    try {
        *out = expression();
    } catch (const ParseError &) {
        return false;
    }
    return at(PasToken::Kind::End);
}

// Parses one expression, then a ".." and a second expression if one follows, giving a Binary node
// with text ".." and args [low, high]. For example, "1..5" becomes Binary("..", [1, 5]). Case
// labels and set elements both use it.
PasExpr Parser::caseLabel()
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

// The lowest precedence level holds the relational operators and "in". The loop makes them
// left-associative, so "a = b = c" becomes ((a = b) = c).
PasExpr Parser::expression()
{
    PasExpr left = simple();
    while (peek().is("=") || peek().is("<>") || peek().is("<") || peek().is(">") || peek().is("<=") || peek().is(">=")
           || peek().is("in")) {
        left = binary(left, &Parser::simple);
    }
    return left;
}

PasExpr Parser::simple()
{
    PasExpr left = term();
    while (peek().is("+") || peek().is("-") || peek().is("or") || peek().is("xor"))
        left = binary(left, &Parser::term);
    return left;
}

PasExpr Parser::term()
{
    PasExpr left = factor();
    while (peek().is("*") || peek().is("/") || peek().is("div") || peek().is("mod") || peek().is("and")
           || peek().is("shl") || peek().is("shr"))
        left = binary(left, &Parser::factor);
    return left;
}

// Takes the operator at the current token, lowercased so that "AND" and "and" give the same node
// text. The node's line is the operator's line. The right operand is parsed by the next-tighter
// level passed in, so each caller's loop builds a left-leaning tree.
PasExpr Parser::binary(const PasExpr &left, PasExpr (Parser::*next)())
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

// Prefix operators recurse into factor, so "not not x" nests. They bind tighter than any binary
// operator, so "-a * b" parses as (-a) * b.
PasExpr Parser::factor()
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

// Applies calls, member access and indexing after a primary, in any order and any number of times.
// For example, "f(x).y[1]" becomes Index(Member(Call f, y), 1).
PasExpr Parser::postfix()
{
    PasExpr e = primary();
    for (;;) {
        if (peek().is("(")) {
            PasExpr call;
            call.kind = PasExpr::Kind::Call;
            call.line = e.line;
            // A plain name callee is kept in the call's text with only the arguments in args. Any
            // other callee goes first in args, so for such calls args[0] is not an argument.
            if (e.kind == PasExpr::Kind::Name)
                call.text = e.text;
            else
                call.args.push_back(e);
            ++m_i;
            // "f()" gives a call with no arguments. Reaching the end of the script inside the
            // parentheses fails in primary.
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
            // "a[i, j]" stays one Index node with args [a, i, j].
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

PasExpr Parser::primary()
{
    const PasToken &t = peek();
    PasExpr e;
    e.line = t.line;
    switch (t.kind) {
    case PasToken::Kind::Number: e.kind = PasExpr::Kind::Number; break;
    case PasToken::Kind::String: e.kind = PasExpr::Kind::String; break;
    case PasToken::Kind::Define: e.kind = PasExpr::Kind::Define; break;
    // Words that close or continue a statement are refused here. So "if then" reports a missing
    // expression instead of reading "then" as a name.
    case PasToken::Kind::Name:
        if (t.is("begin") || t.is("end") || t.is("then") || t.is("do") || t.is("of") || t.is("else") || t.is("until")
            || t.is("to") || t.is("downto"))
            fail(QStringLiteral("an expression expected"));
        e.kind = PasExpr::Kind::Name;
        break;
    case PasToken::Kind::Symbol:
        // Parentheses leave no node of their own; the inner expression is returned as it is.
        if (t.is("(")) {
            ++m_i;
            e = expression();
            expect(")");
            return e;
        }
        // A set constructor. Elements go through caseLabel, so "['a'..'z', '_']" holds one ".."
        // range and one string.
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
    // Number, String, Define and Name nodes all copy the token text and consume exactly one token.
    // String text is the value already decoded by the lexer.
    e.text = t.text;
    ++m_i;
    return e;
}

} // namespace PascalSyntax

// Lexes the text as a single line. The result is false if the text fails to parse or leaves tokens
// after the expression.
bool parsePascalExpression(const QString &text, PasExpr *out)
{
    return PascalSyntax::Parser(lexPascal({text})).expressionOnly(out);
}
