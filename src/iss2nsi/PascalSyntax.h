#pragma once
#include <QList>
#include <QString>

#include <algorithm>
#include <vector>

#include "iss2nsi/PascalParser.h"

// The recursive-descent reader over lexPascal's tokens, shared by its declaration and statement
// half and its expression half.
namespace PascalSyntax {
struct ParseError {
    QString why;
};

class Parser
{
public:
    explicit Parser(QList<PasToken> tokens)
        : m_t(std::move(tokens))
    {}

    PasProgram program();
    bool expressionOnly(PasExpr *out);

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

    static bool startsDeclaration(const PasToken &t);
    // The text of a type up to ';' (or ')' ending a parameter list).
    QString typeText();
    QList<PasVar> vars();
    QList<PasConst> consts();
    void skipDeclarations();
    void skipToSemicolon();
    PasRoutine routine();
    PasStmt compound();
    std::vector<PasStmt> statements(const char *until);
    PasStmt statement();
    PasStmt statementInner();
    PasStmt statementOrEmpty();

    PasExpr caseLabel();
    // Pascal's four levels: relations; + - or xor; * / div mod and shl shr; not, unary minus.
    PasExpr expression();
    PasExpr simple();
    PasExpr term();
    PasExpr binary(const PasExpr &left, PasExpr (Parser::*next)());
    PasExpr factor();
    PasExpr postfix();
    PasExpr primary();

    QList<PasToken> m_t;
    qsizetype m_i = 0;
};
} // namespace PascalSyntax
