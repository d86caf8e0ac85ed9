#pragma once
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

#include "iss2nsi/ConversionReport.h"
#include "iss2nsi/IsppExpression.h"

// The first line of every script the converter writes: how it knows a file it may replace.
inline constexpr char convertedMarkerStart[] = "; NSIS script converted from the Inno Setup script ";
inline constexpr char convertedMarkerEnd[] = " by iss2nsi.";
// Whether text (a file's start, UTF-8 with or without a BOM) opens with that first line.
bool hasConvertedMarker(const QByteArray &start);

// Text for the inside of a one-line comment: line breaks and other control characters become
// spaces, so the text cannot start a line of its own, and a backslash at the end, which would
// join the next line to the comment, is kept off the end.
QString nsisCommentText(const QString &text);

// makensis expands ${Name} even after "$$", so a literal "${" of the input (written "$${") becomes
// "${ISS_DOLLAR}{" with ISS_DOLLAR defined as "$$". Returns whether the line changed.
inline constexpr char literalDollarDefine[] = "ISS_DOLLAR";
bool protectLiteralDefines(QString *line);

// NSIS string content: '$' doubled, line breaks and tabs as $\r $\n $\t. Quotes stay as they
// are: quoted() picks the delimiter.
QString nsisEscape(const QString &literal);
// The content as the value of a !define: the value is later written inside strings of any
// quote, so every quote in it is escaped ($\" $\' $\`) and it is always double-quoted.
QString defineValue(const QString &content);
// The content as one NSIS argument in the first of ", ', ` it does not contain.
QString quoted(const QString &content);

// Which shell-folder context a path needs: NSIS's $DOCUMENTS, $SMSTARTUP, $FAVORITES, $APPDATA
// follow SetShellVarContext, so an instruction naming the all-users folder runs inside "all".
enum class ShellScope { Any, User, Common, Both };

// A {cm:Name,args} seen in the script; each distinct use becomes one LangString.
struct MessageUse {
    QString name;
    QStringList args; // NSIS content
    QString langString;
    SourceRef at;
};

// A run-time value the installer reads in .onInit (an environment variable, the system drive).
struct RuntimeVar {
    QString var;
    QString environmentName; // empty: the system drive
    QString fallback;        // NSIS content
};

// Turns Inno Setup text with constants into NSIS text, reporting constants it cannot carry over.
class ConstantMapper
{
public:
    struct Mode {
        bool admin = true;
        bool x64 = false;
        // The user picks all users or the current user when the installer starts (MultiUser.nsh),
        // so the "auto" folders follow SetShellVarContext.
        bool multiUser = false;
        QString uninstallExe = QStringLiteral("$INSTDIR\\Uninstall.exe");
    };

    ConstantMapper(ConversionReport &report, const QHash<QString, IssDefine> &defines);
    struct KnownConstant {
        QString text;
        ShellScope scope = ShellScope::Any;
    };

    void setMode(const Mode &mode);
    const Mode &mode() const { return m_mode; }

    // Text the installer evaluates while it runs. olddata: "{olddata}" is the value read into $R0.
    QString map(const QString &inno, const SourceRef &at, ShellScope *scope = nullptr, bool olddata = false);
    // Text makensis evaluates (source files, bitmaps): only {#Name} and {{ mean something there.
    QString mapCompileTime(const QString &inno, const SourceRef &at);
    // The text with defines expanded, for values whose meaning the converter needs (yes/no, flags).
    QString literal(const QString &inno) const;
    bool hasRuntimeConstant(const QString &inno) const;

    // The NSIS name of an .iss define: names NSIS or its headers own get a prefix.
    static QString defineName(const QString &issName);

    // ${Name} for a define of the script by its .iss name, empty when there is none.
    QString define(const QString &name) const;

    // Where {code:Name|Param} gets its value: a variable, or empty when it cannot.
    void setCodeValues(std::function<QString(const QString &body, const SourceRef &at)> values)
    {
        m_codeValues = std::move(values);
    }

    const QList<MessageUse> &messageUses() const { return m_messages; }
    const QList<RuntimeVar> &runtimeVars() const { return m_runtime; }
    bool usesGroup() const { return m_usesGroup; }
    bool usesPluginsDir() const { return m_usesTmp; }

private:
    QString constant(const QString &body, const SourceRef &at, ShellScope *scope, bool olddata);
    QString message(const QString &body, const SourceRef &at);
    QString unknownDefine(const QString &body, const SourceRef &at);
    QString environment(const QString &name, const QString &fallback, const SourceRef &at);

    ConversionReport &m_report;
    const QHash<QString, IssDefine> &m_defines;
    IsppEvaluator m_eval;
    Mode m_mode;
    QList<MessageUse> m_messages;
    QHash<QString, int> m_messageIndex;
    QList<RuntimeVar> m_runtime;
    QHash<QString, KnownConstant> m_table;
    int m_depth = 0; // constants inside constants, e.g. {%A|{%B|x}}
    bool m_usesGroup = false;
    bool m_usesTmp = false;
    std::function<QString(const QString &body, const SourceRef &at)> m_codeValues;
};
