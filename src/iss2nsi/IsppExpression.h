#pragma once
#include <QHash>
#include <QString>

#include <functional>

// A #define as the converter keeps it: its value is Inno text in which a reference to another
// define stays "{#Name}", so the NSIS script can say ${Name} where the .iss said {#Name}.
struct IssDefine {
    QString text;
    // Non-empty for GetFileVersion(...): the version is read from this file when makensis runs.
    QString fileVersionOf;
    int definitions = 0;
    bool undefined = false;
    int order = 0;
};

// The value of a preprocessor expression: text (possibly with {#Name} references), or unknown
// with the reason. Numbers are text too.
// The longest value a define may have: values that double themselves would otherwise grow past
// any memory.
inline constexpr qsizetype maxIsppTextLength = 1024 * 1024;

struct IsppValue {
    enum class Type { Text, FileVersion, Unknown };
    Type type = Type::Text;
    QString text;
    QString why;
    bool literal = true; // no {#Name} reference inside
    bool number = false;

    static IsppValue unknown(const QString &why) { return {Type::Unknown, {}, why, true, false}; }
};

// Evaluates the small part of the preprocessor's expression language that setup scripts use:
// string and number literals, define names, "+", comparisons, && || !, defined(), and a few
// functions (GetFileVersion, AddBackslash, SetupSetting, StringChange, Lowercase, ...).
class IsppEvaluator
{
public:
    using SetupLookup = std::function<QString(const QString &)>;
    IsppEvaluator(const QHash<QString, IssDefine> &defines, SetupLookup setup);

    IsppValue evaluate(const QString &expression) const;
    // Truth of an #if condition; false with *known == false when it cannot be told.
    bool truth(const QString &expression, bool *known, QString *why) const;
    // The text with every {#Name} replaced by its value; false when one has no literal value.
    bool expand(const QString &text, QString *out) const;
    // A define name as written: letters, digits, underscores, not starting with a digit.
    static bool isName(const QString &text);

private:
    const QHash<QString, IssDefine> &m_defines;
    SetupLookup m_setup;
};
