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
#include "iss2nsi/IssPreprocessor.h"
#include "iss2nsi/IssScript.h"
#include "iss2nsi/NsisText.h"

// One NSIS section or section group made from a component, a task, or a task group.
struct SectionNode {
    QString issName; // as in the .iss, "" for a task group heading
    QString id;      // SEC_main, TASK_desktopicon; the group's own files go to id + "_files"
    QString title;   // NSIS content
    bool optional = false;
    bool readOnly = false;
    bool task = false;
    QList<int> types; // 1-based InstType numbers
    qint64 addSizeKb = 0;
    QStringList code;
    QList<SectionNode> children;
    SourceRef at;
};

// [Setup] as the script writer needs it; texts are NSIS content.
struct SetupInfo {
    QString appName, appVersion, verName, publisher, copyright;
    QString appId;
    QString installDir;
    QString groupName;
    bool groupPage = true;
    bool allowNoIcons = false;
    bool dirPage = true;
    bool welcomePage = false;
    bool finishPage = true;
    QString outputDir = QStringLiteral("Output");
    QString outFile;
    QStringList compressor; // the SetCompressor/SetCompress lines
    QString licenseFile, infoBefore, infoAfter;
    QString icon, wizardImage, wizardSmallImage;
    bool admin = true;
    bool has64BitMode = false;
    QString minVersion, onlyBelowVersion; // as in the .iss
    Condition x64Mode;
    bool hasArchitectures = false;
    Condition architectures;
    QString architecturesText;
    bool uninstallable = true;
    bool uninstallRegKey = true;
    QString uninstallDir = QStringLiteral("$INSTDIR");
    QString sourceDir;
    bool languageDialog = true;
    bool changesAssociations = false;
    bool changesEnvironment = false;
    bool alwaysRestart = false;
    bool usePreviousAppDir = true;
    bool createAppDir = true;
    QList<QPair<QString, QString>> uninstallValues; // value name, NSIS content
    qint64 estimatedSizeKb = -1;
    QString productVersion; // X.X.X.X or empty
    QList<QPair<QString, QString>> versionKeys;
    qint64 extraDiskKb = 0;
};

struct LanguageInfo {
    QString issName;  // Name: of [Languages]
    QString nsisName; // MUI_LANGUAGE argument
    QString licenseFile, infoBefore, infoAfter;
    SourceRef at;
    QString langId() const { return QStringLiteral("${LANG_%1}").arg(nsisName.toUpper()); }
};

// A post-install [Run] entry or readme offered on the finish page.
struct FinishAction {
    QString text; // empty: the finish page's own wording
    bool readme = false;
    QStringList code;
    bool unchecked = false;
    SourceRef at;
};

// Builds the NSIS script from a preprocessed .iss; see Converter.h for the whole.
class ScriptBuilder
{
public:
    ScriptBuilder(ConversionReport &report, const PreprocessedIss &pre, const IssScript &script, const QString &baseDir,
                  const QString &sourcePrefix);
    // The .iss's file name, for the comment at the top of the script.
    void setOrigin(const QString &issName) { m_origin = issName; }
    QString build();
    // The folder makensis writes the installer to, relative to the NSIS script's folder, for the
    // caller to create; empty when it is not known while converting (a report line says so).
    const QString &outputFolder() const { return m_outputFolder; }

private:
    // Where an entry's install code goes and the block around it.
    struct Placement {
        QStringList *code = nullptr;
        QStringList open; // ${If} lines, closed by ${EndIf} when not empty
        bool conditional = false;
        Condition condition; // tagged c:, t:, l:; for undoing at uninstall
        bool hasCondition = false;
    };

    // ScriptBuilder.cpp
    QList<const IssSection *> sections(const char *key) const;
    QList<IssEntry> entries(const char *key);
    Placement place(const IssEntry &e, bool intoSections, bool post);
    void emitInstall(const Placement &p, const QStringList &lines);
    void emitUninstall(const Placement &p, const QStringList &lines, bool guarded);
    // The lines inside the entry's condition as the uninstaller can test it: by the choices
    // the installer kept in the uninstall key.
    QStringList uninstallGuarded(const Placement &p, const QStringList &lines);
    LeafTest installLeaves();
    LeafTest uninstallLeaves();
    QString leafTest(const QString &name);
    QStringList leafEvaluate(const QString &name, const QString &reg);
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
    void withScope(ShellScope scope, const SourceRef &at, QStringList *lines, const QStringList &body);

    // BuildSetup.cpp
    void readSetup();
    void setupDirective(const IssDirective &d);
    bool yesNo(const IssDirective &d, bool *value);
    QString compileTimePath(const QString &inno, const SourceRef &at, bool optional = false);
    void finishSetup();
    QString resolveOutputFolder();

    // BuildComponents.cpp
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

    // BuildFiles.cpp
    void convertFiles();
    void convertDirs();
    void convertDeletes(const char *key, bool uninstall);
    bool listSources(const QString &source, bool recurse, bool emptyDirs, const QStringList &excludes,
                     QStringList *files, QStringList *dirs) const;
    void setOutPath(QStringList &lines, const Placement &p, const QString &dir);

    // BuildShell.cpp
    void convertIcons();
    void convertIni();
    void convertRegistry();

    // BuildRun.cpp
    void convertRun();
    void convertUninstallRun();
    QStringList runCode(const IssEntry &e, const QStringList &fl, const char *section);

    // ScriptWriter.cpp
    QString write();
    void writeHeader(QStringList &out);
    void writePages(QStringList &out);
    // A [Messages] text as NSIS content: [name] and [name/ver] filled in, %n a line break.
    QString wizardText(const QString &name) const;
    void writeLanguages(QStringList &out);
    void writeSections(QStringList &out);
    void writeSectionNode(QStringList &out, const SectionNode &node, int depth);
    void writeDescription(QStringList &out, const SectionNode &node);
    void writeDescriptions(QStringList &out);
    void writeFunctions(QStringList &out);
    void writeUninstaller(QStringList &out);
    void writeCode(QStringList &out);

    // BuildCode.cpp: [Code]'s functions, where the installer calls them.
    enum class CodePoint { OnInit, InstallStart, InstallEnd, UnOnInit, UninstallStart, UninstallEnd };
    void readCode();
    // A Check: that needs [Code]: a condition leaf "p:N" evaluated by codeCheckEvaluate.
    bool codeCheck(const QString &check, Condition *out);
    QStringList codeCheckEvaluate(const QString &name, const QString &reg) const;
    void finishCode();
    QStringList codeCalls(CodePoint point) const;
    // The pages' pre and leave functions that call ShouldSkipPage and NextButtonClick, tied to
    // the page lines written from index from on.
    void attachPageFunctions(QStringList &out, qsizetype from);
    void writeCodeFunctions(QStringList &out);
    // A component or task with a Check: is offered only when it holds, which .onInit tests.
    bool offeredWhen(const QString &check, const char *section);
    void offerWhen(const IssEntry &e, const QString &sectionId);

    ConversionReport &m_report;
    QString m_origin;
    const PreprocessedIss &m_pre;
    const IssScript &m_script;
    QString m_baseDir;      // the .iss's folder, where its files are looked at
    QString m_sourcePrefix; // the same folder as the NSIS script reaches it, "" when beside it
    QString m_sourceDirLiteral;
    QString m_outputDirLiteral;
    SourceRef m_outputDirAt;
    QString m_outputFolder;
    ConstantMapper m_mapper;
    SetupInfo m_setup;
    QHash<QString, IssDirective> m_directives; // [Setup], keyed in lower case

    QList<LanguageInfo> m_languages;
    QHash<QString, QHash<QString, QString>> m_messages; // language ("" for all) -> name -> text
    QHash<QString, QString> m_wizardTexts;              // [Messages] name in lower case -> text as in the .iss
    QList<QPair<QString, bool>> m_types;                // description, custom
    QStringList m_typeNames;                            // lower case, same order
    QList<SectionNode> m_components;
    QList<SectionNode> m_tasks;
    QHash<QString, SectionNode *> m_nodeIndex; // "c:" or "t:" + lower-case name
    QSet<QString> m_usedIds;

    QStringList m_mainCode;
    QStringList m_postCode;
    QStringList m_runCode;
    QStringList m_cleanupCode;
    QList<QStringList> m_uninstallBlocks; // undone in reverse order
    QStringList m_uninstallRun;
    QStringList m_uninstallDelete;
    QStringList m_uninstallDirs;
    QSet<QString> m_uninstallDirSet;
    QSet<QString> m_remembered; // components and tasks whose choice the uninstaller reads
    QList<FinishAction> m_finish;
    bool m_needsX64 = false;
    bool m_needsFileFunc = false;
    bool m_needsWinMessages = false;
    bool m_needsAdminTest = false;
    bool m_needsWinVer = false;
    bool m_needsNoIconsTest = false;
    QSet<QString> m_reportedLeaves;
    SourceRef m_conditionAt;                       // the entry whose condition is being turned into code
    QHash<const QStringList *, QString> m_outPath; // the SetOutPath in force at the end of a code list

    std::unique_ptr<CodeTranslator> m_codeTranslator;
    CodeTranslation m_code;
    QHash<QString, QString> m_codeCheckNames;   // Check: text -> "p:N"
    QHash<QString, QStringList> m_codeChecks;   // "p:N" -> lines leaving 1 or 0 in the variable of its last line
    QStringList m_codePageFunctions;
    struct Offer {
        QString sectionId;
        Condition condition;
        SourceRef at;
    };
    QList<Offer> m_offers;
    QStringList m_offerCode; // .onInit's lines that withdraw what is not offered
};
