#pragma once
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

#include "iss2nsi/CodeTranslator.h"
#include "iss2nsi/Conditions.h"
#include "iss2nsi/ConversionReport.h"
#include "iss2nsi/InstallerModel.h"
#include "iss2nsi/IssPreprocessor.h"
#include "iss2nsi/IssScript.h"
#include "iss2nsi/NsisText.h"

// Reads a preprocessed .iss into the installer model, reporting what it cannot carry over; see
// Converter.h for the whole.
class InstallerReader
{
public:
    InstallerReader(ConversionReport &report, const PreprocessedIss &pre, const IssScript &script,
                    const QString &baseDir, const QString &sourcePrefix, InstallerModel &model);
    void read();
    // The folder makensis writes the installer to, relative to the NSIS script's folder, for the
    // caller to create; empty when it is not known while converting (a report line says so).
    const QString &outputFolder() const { return m_outputFolder; }

private:
    // Where an entry's install code goes and the block around it.
    struct Placement {
        NsisCode *code = nullptr;
        NsisCode open; // ${If} lines, closed by ${EndIf} when not empty
        bool conditional = false;
        Condition condition; // tagged c:, t:, l:; for undoing at uninstall
        bool hasCondition = false;
    };

    // InstallerReader.cpp
    QList<const IssSection *> sections(const char *key) const;
    QList<IssEntry> entries(const char *key);
    Placement place(const IssEntry &e, bool intoSections, bool post);
    void emitInstall(const Placement &p, const NsisCode &lines);
    void emitUninstall(const Placement &p, const NsisCode &lines, bool guarded);
    // The lines inside the entry's condition as the uninstaller can test it: by the choices
    // the installer kept in the uninstall key.
    NsisCode uninstallGuarded(const Placement &p, const NsisCode &lines);
    LeafTest installLeaves();
    LeafTest uninstallLeaves();
    // The LogicLib test of a name as the words after ${If}, space-separated (the form the [Code]
    // translator takes); empty when the name needs leafEvaluate.
    QString leafTest(const QString &name);
    QList<NsisArg> leafArgs(const QString &name);
    NsisCode leafEvaluate(const QString &name, const QString &reg);
    bool checkParams(const IssEntry &e, const QStringList &known, const char *section);
    // A Check: made only of Inno Setup's own tests (IsWin64, IsTaskSelected('x'), ...) with
    // not/and/or; false for anything that needs Pascal script.
    static bool builtinCheck(const QString &text, Condition *out);
    // The WinVer.nsh test for "Windows is at least this version", empty when there is none.
    static QString windowsAtLeastTest(const QString &innoVersion);
    QStringList flags(const IssEntry &e);
    void reportFlag(const IssEntry &e, const QString &flag, const char *section, const QString &why = {});
    void noteDir(const QString &dir);
    // False, with a note, for a path that lost its start to a constant left empty: acting on
    // "\file" would reach the root of a drive.
    bool knownPath(const QString &mapped, const IssEntry &e, const char *section);
    // The uninstall key's value that keeps whether a component ("c:") or task ("t:") was chosen.
    static QString selectionValue(const QString &name);
    void withScope(ShellScope scope, const SourceRef &at, NsisCode *lines, const NsisCode &body);

    // ReadSetup.cpp
    void readSetup();
    void setupDirective(const IssDirective &d);
    bool yesNo(const IssDirective &d, bool *value);
    QString compileTimePath(const QString &inno, const SourceRef &at, bool optional = false);
    void finishSetup();
    QString resolveOutputFolder();

    // ReadComponents.cpp
    void readLanguages();
    void readMessages();
    void readTypes();
    void readComponents();
    void readTasks();
    SectionNode *findNode(QList<SectionNode> &nodes, const QString &name);
    SectionNode *findNode(const QString &prefixedName) const;
    QString sectionId(const QString &prefix, const QString &name);
    void indexNodes(QList<SectionNode> &nodes, const QString &prefix);
    QString messageText(const QString &language, const QString &name, bool *fallback) const;

    // ReadFiles.cpp
    void convertFiles();
    void convertDirs();
    void convertDeletes(const char *key, bool uninstall);
    bool listSources(const QString &source, bool recurse, bool emptyDirs, const QStringList &excludes,
                     QStringList *files, QStringList *dirs) const;
    void setOutPath(NsisCode &lines, const Placement &p, const QString &dir);

    // ReadShell.cpp
    void convertIcons();
    void convertIni();
    void convertRegistry();

    // ReadRun.cpp
    void convertRun();
    void convertUninstallRun();
    NsisCode runCode(const IssEntry &e, const QStringList &fl, const char *section);

    // InstallerReader.cpp: what the writer needs decided once all entries are read.
    void finishModel();
    void readDefines();
    void readLanguageTexts();
    void decideFinishBoxes();

    // ReadCode.cpp: [Code] translated into the model.
    void readCode();
    // A Check: that needs [Code]: a condition leaf "p:N" evaluated by codeCheckEvaluate.
    bool codeCheck(const QString &check, Condition *out);
    NsisCode codeCheckEvaluate(const QString &name, const QString &reg) const;
    // The translation and the offers' tests, into the model once every entry is read.
    void finishCode();
    // A component or task with a Check: is offered only when it holds, which .onInit tests.
    bool offeredWhen(const QString &check, const char *section);
    void offerWhen(const IssEntry &e, const QString &sectionId);

    ConversionReport &m_report;
    const PreprocessedIss &m_pre;
    const IssScript &m_script;
    QString m_baseDir;      // the .iss's folder, where its files are looked at
    QString m_sourcePrefix; // the same folder as the NSIS script reaches it, "" when beside it
    InstallerModel &m_model;
    QString m_sourceDirLiteral;
    QString m_outputDirLiteral;
    SourceRef m_outputDirAt;
    QString m_outputFolder;
    ConstantMapper m_mapper;
    QHash<QString, IssDirective> m_directives; // [Setup], keyed in lower case

    QHash<QString, QHash<QString, QString>> m_messages; // language ("" for all) -> name -> text
    QStringList m_typeNames;                            // lower case, same order as the model's types
    QHash<QString, SectionNode *> m_nodeIndex;          // "c:" or "t:" + lower-case name
    QSet<QString> m_usedIds;
    QSet<QString> m_uninstallDirSet;
    QSet<QString> m_remembered; // components and tasks whose choice the uninstaller reads
    QList<FinishAction> m_finish;
    QSet<QString> m_reportedLeaves;
    QSet<QString> m_reportedForeignPaths;          // lower case
    SourceRef m_conditionAt;                       // the entry whose condition is being turned into code
    QHash<const NsisCode *, QString> m_outPath; // the SetOutPath in force at the end of a code list

    std::unique_ptr<CodeTranslator> m_codeTranslator;
    QHash<QString, QString> m_codeCheckNames;   // Check: text -> "p:N"
    struct CodeCheck {
        NsisCode lines; // leave 1 or 0 in var
        QString var;
    };
    QHash<QString, CodeCheck> m_codeChecks; // "p:N" -> how it is evaluated
    struct Offer {
        QString sectionId;
        Condition condition;
        SourceRef at;
    };
    QList<Offer> m_offers;
};
