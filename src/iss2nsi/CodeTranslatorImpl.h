#pragma once
// The [Code] translator's insides, shared by the files that do its parts: expressions and
// conditions, statements, calls of Inno Setup's own functions, routines and events.
#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

#include <vector>

#include "iss2nsi/CodeTranslator.h"
#include "iss2nsi/NsisCode.h"
#include "iss2nsi/PascalParser.h"

namespace codetr {
enum class T { Str, Int, Bool, Other };

// Thrown where a statement needs something with no NSIS counterpart; the statement stays a comment.
struct Unsupported {
    QString why;
};

[[noreturn]] void unsupported(const QString &why);

T typeOf(const QString &pascalType);
// Pascal script's own constants that have a number.
const QHash<QString, int> &namedNumbers();
const QHash<QString, QString> &registryRoots();
// Functions of Inno Setup's own that Check: names and LogicLib can test as they are.
const QHash<QString, QString> &builtinTests();

bool isNumber(const QString &s);
bool isVarRef(const QString &s);

using Args = QList<NsisArg>;
inline NsisArg wordArg(const QString &w)
{
    return {NsisArg::Kind::Word, w};
}
inline NsisArg wordArg(qint64 n)
{
    return {NsisArg::Kind::Word, QString::number(n)};
}
inline NsisArg textArg(const QString &content)
{
    return {NsisArg::Kind::Text, content};
}
// An instruction of ours with its arguments.
NsisLine line(const QString &instruction, const Args &args = {});
inline NsisLine strCpy(const QString &var, const NsisArg &from)
{
    return line(QStringLiteral("StrCpy"), {wordArg(var), from});
}

// A value as NSIS sees it: content for inside quotes, or for numbers and variables a bare token.
struct Value {
    QString content;
    T type = T::Str;
    bool simple() const { return isNumber(content) || isVarRef(content); }
    NsisArg arg() const;
    NsisArg word() const { return wordArg(content); }
};

// A LogicLib test, the lines that must run before it, and further tests joined by AndIf or OrIf.
struct Cond {
    NsisCode pre;
    Args test;
    bool negated = false;
    struct Link {
        bool andLink;
        Args test;
        bool negated;
    };
    QList<Link> chain;
    NsisCode open() const;
};

// The tests the rest of the converter gives come as a line of LogicLib; read into arguments.
Args ownTest(const QString &test);
bool mentions(const PasExpr &e, const QString &lowerName);
bool mentions(const PasStmt &s, const QString &lowerName);
void collectNames(const PasExpr &e, QSet<QString> *out);
void collectNames(const PasStmt &s, QSet<QString> *out);
int countStatements(const PasStmt &s);
} // namespace codetr

struct CodeTranslator::Impl {
    using T = codetr::T;
    using Value = codetr::Value;
    using Cond = codetr::Cond;

    struct Sym {
        QString var; // $name
        T type = T::Str;
        QString typeText;
    };
    struct Routine {
        const PasRoutine *r = nullptr;
        QString nsis; // Pas_Name
        QString varPrefix;
        QHash<QString, Sym> locals; // params, locals and "result", lower case
        QList<QString> paramVars;
        // Filled when translated.
        enum class State { Fresh, Busy, Done } state = State::Fresh;
        NsisCode body;
        int converted = 0, failed = 0;
        bool failedOnResult = false;
        QSet<QString> callees; // lower-case names of routines called
        QList<QPair<int, int>> failedSpans;
        QList<ConversionReport::Note> notes;
        int temps = 0;
        QString why; // set when translated: a part of it no statement can do without
        QString firstFailure; // the first statement kept as a comment and why
    };
    struct Ctx {
        Routine *routine = nullptr; // null: a Check: expression
        QString tempPrefix;
        int temp = 0;
        int *maxTemp = nullptr;
        QSet<QString> *callees = nullptr;
        int loops = 0;
    };

    QList<IssSourceLine> lines;
    CodeEnvironment env;
    PasProgram program;
    QHash<QString, Sym> globals;
    QHash<QString, const PasConst *> consts;
    QHash<QString, Routine> routines; // lower-case name
    QHash<QString, QStringList> eventRoutines; // event (lower case) -> routine names (lower case)
    QStringList usedInstall, usedUninstall; // roots, lower-case routine names
    int checkTemps = 0;
    NsisCode checkLines;
    QSet<QString> namedByEntries; // routines a Check: or {code:} names, converted or not
    QSet<QString> checkCallees;
    NsisCode valueLines;
    QHash<QString, QString> valueVars; // body -> variable
    QList<ConversionReport::Note> notes;

    SourceRef at(int line) const
    {
        return line >= 0 && line < lines.size() ? lines[line].at : (lines.isEmpty() ? SourceRef{} : lines.last().at);
    }

    // ---- set-up (CodeTranslator.cpp)
    void setUp();

    // ---- expressions and conditions (CodeExpressions.cpp)
    QString newTemp(Ctx &c);
    // A string literal's text as NSIS content: {#Name} of the preprocessor becomes its define.
    QString literal(const QString &text) const;
    // Text that follows a variable must not start with a character of a name.
    static bool joinsName(const Value &left, const Value &right);
    Value inTemp(Ctx &c, const Value &v, NsisCode &out);
    Value intValue(Ctx &c, const PasExpr &e, NsisCode &out);
    Value strValue(Ctx &c, const PasExpr &e, NsisCode &out);
    Value fromCond(Ctx &c, const Cond &k, NsisCode &out);
    Cond fromBool(const Value &v);
    const Sym *variable(Ctx &c, const QString &lower) const;
    Value name(Ctx &c, const PasExpr &e, NsisCode &out);
    Value value(Ctx &c, const PasExpr &e, NsisCode &out);
    static QString memberPath(const PasExpr &e);
    // The type a value would have, found without translating it (which could report twice).
    T guessType(Ctx &c, const PasExpr &e);
    Value binary(Ctx &c, const PasExpr &e, NsisCode &out);
    Cond cond(Ctx &c, const PasExpr &e, NsisCode &out);
    // Tests LogicLib has: Inno Setup's own, files and folders, silent mode.
    bool specialCond(Ctx &c, const PasExpr &e, NsisCode &out, Cond *result);
    Cond leafCond(const QString &leaf, int line);

    // ---- calls of routines and of Inno Setup's functions (CodeCalls.cpp)
    QString root(const PasExpr &e);
    // Writes lines that run a registry instruction in the view a 32/64 root asks for.
    static NsisCode inView(const QString &root, const NsisCode &body);
    // The error flag after an instruction as a Boolean: true when it stayed clear.
    Value noErrors(Ctx &c, const NsisCode &body, NsisCode &out);
    // The variable a var parameter writes to.
    QString target(Ctx &c, const PasExpr &e);
    void needArgs(const PasExpr &e, int min, int max = -1);
    bool literalTrue(Ctx &c, const PasExpr &e);
    Value msgBox(Ctx &c, const PasExpr &e, NsisCode &out, bool suppressible, bool wanted);
    Value exec(Ctx &c, const PasExpr &e, NsisCode &out, bool shell);
    Value builtin(Ctx &c, const PasExpr &e, const QString &f, NsisCode &out, bool wanted, bool *found);
    Value textFunction(Ctx &c, const PasExpr &e, const QString &f, NsisCode &out, bool *found);
    Value registry(Ctx &c, const PasExpr &e, const QString &f, NsisCode &out, bool *found);
    Value fileFunction(Ctx &c, const PasExpr &e, const QString &f, NsisCode &out, bool *found);
    // A call of a routine of the script, of Inno Setup's or of a test; statement: the value is not
    // wanted.
    Value callValue(Ctx &c, const PasExpr &e, NsisCode &out, bool wanted);

    // ---- statements (CodeStatements.cpp)
    void comment(Ctx &c, const PasStmt &s, const QString &why, NsisCode &out);
    void statements(Ctx &c, const std::vector<PasStmt> &list, NsisCode &out);
    void statement(Ctx &c, const PasStmt &s, NsisCode &out);
    void counted(Ctx &c);
    void assign(Ctx &c, const QString &var, const PasExpr &e, NsisCode &out);
    void statementInner(Ctx &c, const PasStmt &s, NsisCode &out);

    // ---- routines (CodeTranslator.cpp)
    bool translate(Routine &r);
    QString why(const Routine &r) const;
    // Partly converted routines serve the events; Check: and {code:} need every statement.
    bool usable(Routine &r, bool whole, QSet<QString> *seen = nullptr);
    void reach(const QString &name, QSet<QString> *out);
};
