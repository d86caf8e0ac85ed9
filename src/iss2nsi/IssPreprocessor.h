#pragma once
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include "iss2nsi/ConversionReport.h"
#include "iss2nsi/IsppExpression.h"

struct IssSourceLine {
    SourceRef at;
    QString text;
};

struct PreprocessedIss {
    QList<IssSourceLine> lines;
    QHash<QString, IssDefine> defines;
    // Names of the defines that become !define, in the order they were first defined.
    QStringList defineOrder;
};

// Runs the preprocessor lines of an .iss: #define/#undef, #if family, #include; inside other
// lines a {#Name} of a define that keeps one value stays as it is (it becomes ${Name}), any
// other {#expression} is replaced by its value. What cannot be evaluated is reported.
class IssPreprocessor
{
public:
    IssPreprocessor(ConversionReport &report, const QString &baseDir);
    PreprocessedIss run(const QString &text);

private:
    struct Frame {
        bool parentActive;
        bool active;
        bool taken;
        bool seenElse;
        SourceRef at;
    };

    // callAt: the lines are a #sub's body run from that line, each reported there.
    void processText(const QString &text, const QString &fileName, const SourceRef &includedAt, int depth,
                     const SourceRef *callAt = nullptr, const QString &callDir = {});
    void directive(const QString &body, const SourceRef &at, const QString &dir, int depth);
    void define(const QString &rest, const SourceRef &at);
    void include(const QString &rest, const SourceRef &at, const QString &dir, int depth);
    // #expr and the parts of #for: a #sub's name runs it; Name = value, Name++, Name += n set a
    // define; anything else is evaluated for nothing but its report.
    // False, reported, when it could not be carried out.
    bool statement(const QString &text, const SourceRef &at, const QString &dir, int depth);
    void forLoop(const QString &rest, const SourceRef &at, const QString &dir, int depth);
    // GetVersionComponents(file, Major, Minor, Rev, Build) and ParseVersion(...): the four
    // names get the parts makensis reads from the file (!getdllversion). Returns the define of
    // the whole version, "" when the expression is no such call or the file is not known.
    QString versionCall(const QString &expression, const SourceRef &at, bool *matched);
    QString expandInline(const QString &line, const SourceRef &at);
    QString stableTemplate(const IsppValue &value) const;
    // The length of a value with every {#Name} replaced, from the lengths of the defines before it.
    qint64 expandedLength(const QString &text) const;
    bool active() const { return m_frames.isEmpty() || m_frames.last().active; }
    void trackSetup(const QString &line);
    // A define the converter adds: for a value read when makensis runs, or a name only the
    // compiler's command line gives.
    QString addMadeDefine(const QString &hint, const IssDefine &def);
    void addDefine(const QString &name, IssDefine def);

    ConversionReport &m_report;
    QString m_baseDir;
    PreprocessedIss m_out;
    QList<Frame> m_frames;
    QHash<QString, int> m_definitionCount; // from the first run: redefined names are inlined
    QHash<QString, int> m_executed;        // definitions seen in this run
    bool m_firstRun = false;
    QHash<QString, QString> m_setupValues;
    bool m_inSetup = false;
    bool m_inCode = false;
    QSet<QString> m_namedInScript;       // every #define's name, in lower case, whether its value was read or not
    QHash<QString, QString> m_madeNames; // value -> name of the define added for it
    QHash<QString, qint64> m_lengths;    // of each define's value, references expanded
    int m_includes = 0;
    QStringList m_includeStack; // canonical paths of the files being read
    bool m_includeLimitReported = false;
    qint64 m_expandedChars = 0;
    bool m_stopped = false;             // the expanded text grew too large
    QHash<QString, QStringList> m_subs; // #sub name in lower case -> its lines
    QString m_subName;                  // the #sub being read, "" outside one
    QStringList m_subLines;
    SourceRef m_subAt;
    int m_callDepth = 0;
    qint64 m_loopSteps = 0; // #for rounds in this run, bounded
    bool m_loopLimitReported = false;
    IsppEvaluator m_eval;
};
