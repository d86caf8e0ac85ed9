#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

// The Pascal script of [Code] as a tree: enough of the language that setup scripts use to
// translate what can be translated and to point at the lines of what cannot.

struct PasToken {
    enum class Kind { End, Name, Number, String, Define, Symbol };
    Kind kind = Kind::End;
    QString text; // a name as written, a number, a string's value, a {#define}'s name, a symbol
    int line = 0; // index into the lines given to the lexer
    bool is(const char *word) const;           // a name or symbol, case-insensitively
};

// Strings join their quoted parts and #13-style characters; {...}, (*...*) and // comments are
// dropped; {#Name} of the preprocessor is a token of its own.
QList<PasToken> lexPascal(const QStringList &lines);

struct PasExpr {
    enum class Kind { Number, String, Name, Define, Call, Member, Index, Unary, Binary, Set };
    Kind kind = Kind::Name;
    QString text;               // number, string value, name, define name, operator (lower case), member name
    std::vector<PasExpr> args;  // operands; a call's arguments (a call on anything but a name: callee first)
    int line = 0;
    bool callOnName() const { return kind == Kind::Call && !text.isEmpty(); }
};

struct PasStmt {
    enum class Kind { Empty, Assign, Call, Compound, If, While, Repeat, For, Case, CaseBranch, CaseElse,
                      Exit, Break, Continue, Unparsed };
    Kind kind = Kind::Empty;
    // Assign: target, value. Call: the call. If, While, Repeat: the condition. For: variable, from, to.
    // Case: the selector. CaseBranch: its labels.
    std::vector<PasExpr> exprs;
    // If: then, else (optional). While, For, CaseBranch: the body. Compound, Repeat, CaseElse: the
    // statements. Case: its branches and else.
    std::vector<PasStmt> children;
    bool downto = false;
    int first = 0, last = 0; // lines it spans
    QString why;             // Unparsed: what the parser did not understand
};

struct PasVar {
    QString name;
    QString type; // as written, e.g. "String", "array of String"
    int line = 0;
};

struct PasParam {
    QString name;
    QString type;
    bool byRef = false;
};

struct PasRoutine {
    QString name;
    QString event; // <event('Name')>: called as that event function too
    bool function = false;
    QString returnType;
    QList<PasParam> params;
    QList<PasVar> locals;
    PasStmt body;
    bool declarationOnly = false; // forward or external
    int first = 0, last = 0;
    QString why; // not empty: the routine as a whole is beyond the translator
};

struct PasConst {
    QString name;
    PasExpr value;
};

struct PasProgram {
    QList<PasVar> globals;
    QList<PasConst> consts;
    QList<PasRoutine> routines;
};

PasProgram parsePascal(const QStringList &lines);
// One expression (a Check: parameter); false when it is not one.
bool parsePascalExpression(const QString &text, PasExpr *out);
