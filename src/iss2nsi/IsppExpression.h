#pragma once
#include <QHash>
#include <QString>

#include <functional>

#include "iss2nsi/ConversionReport.h"

// A #define as the converter keeps it: its value is Inno text in which a reference to another
// define stays "{#Name}", so the NSIS script can say ${Name} where the .iss said {#Name}.
struct IssDefine {
    QString text;
    // Non-empty for GetFileVersion(...): the version is read from this file when makensis runs.
    QString fileVersionOf;
    int definitions = 0;
    bool undefined = false;
    int order = 0;
    // The name as first written; the table is keyed by the name in lower case, as the
    // preprocessor does not tell case apart.
    QString name;
    // Non-empty: NSIS content written as it is (GetEnv's "$%VAR%", read when makensis runs).
    QString nsisValue;
    // Non-empty: a strftime format for "!define /date" (GetDateTimeString).
    QString dateFormat;
    // Named in the script but defined only on the compiler's command line: written with an
    // empty default that makensis /DName=... replaces.
    bool external = false;
    // With fileVersionOf: the product version (GetStringFileInfo's "ProductVersion").
    bool productVersion = false;
    // Non-empty changeFind: StringChange of a value only makensis knows, done by !searchreplace.
    QString changeIn, changeFind, changeWith;
};

// A define by name, whatever its case.
inline QHash<QString, IssDefine>::const_iterator findDefine(const QHash<QString, IssDefine> &defines,
                                                            const QString &name)
{
    const auto it = defines.constFind(name);
    return it != defines.cend() ? it : defines.constFind(name.toLower());
}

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
    bool productVersion = false; // FileVersion: the product version
    QString note;                // what the value gives only approximately, for the report

    static IsppValue unknown(const QString &why) { return {Type::Unknown, {}, why, true, false}; }
};

// Evaluates the small part of the preprocessor's expression language that setup scripts use:
// string and number literals, define names, "+", comparisons, && || !, defined(), and a few
// functions (GetFileVersion, AddBackslash, SetupSetting, StringChange, Format, Lowercase, ...).
class IsppEvaluator
{
public:
    using SetupLookup = std::function<QString(const QString &)>;
    // Adds a define for a value only makensis can give (an environment variable, the date) and
    // returns its name; without one such functions are unknown.
    using DefineMaker = std::function<QString(const QString &hint, const IssDefine &)>;
    IsppEvaluator(const QHash<QString, IssDefine> &defines, SetupLookup setup);
    void setDefineMaker(DefineMaker maker) { m_makeDefine = std::move(maker); }
    const DefineMaker &defineMaker() const { return m_makeDefine; }
    // What SourcePath stands for: the script's folder with a separator at the end.
    void setSourcePath(const QString &path) { m_sourcePath = path; }
    const QString &sourcePath() const { return m_sourcePath; }

    // commandLineNames: a name the script never defines is one the compiler's command line gives
    // (see setCommandLineName), as for a #define's value or a {#...} in the text.
    IsppValue evaluate(const QString &expression, bool commandLineNames = false) const;
    // Makes a name the script does not define one of the command line; false: it stays unknown.
    using CommandLineName = std::function<bool(const QString &name)>;
    void setCommandLineName(CommandLineName make) { m_commandLineName = std::move(make); }
    const CommandLineName &commandLineName() const { return m_commandLineName; }
    // Where the text being read is, for __LINE__ and the report.
    void setAt(const SourceRef &at) { m_at = at; }
    const SourceRef &at() const { return m_at; }
    // Truth of an #if condition; false with *known == false when it cannot be told.
    bool truth(const QString &expression, bool *known, QString *why) const;
    // The text with every {#Name} replaced by its value; false when one has no literal value.
    bool expand(const QString &text, QString *out) const;
    // A define name as written: letters, digits, underscores, not starting with a digit.
    static bool isName(const QString &text);

private:
    const QHash<QString, IssDefine> &m_defines;
    SetupLookup m_setup;
    DefineMaker m_makeDefine;
    CommandLineName m_commandLineName;
    SourceRef m_at;
    QString m_sourcePath = QStringLiteral(".");
};
