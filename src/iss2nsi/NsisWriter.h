#pragma once
#include <QString>
#include <QStringList>

#include "iss2nsi/InstallerModel.h"
#include "iss2nsi/NsisCode.h"

// NSIS lines as text, each depth two spaces deeper than baseDepth: words as they are (a word that
// is not a plain token is quoted all the same), texts quoted, comments kept on their line.
QString writeNsisLine(const NsisLine &line, int baseDepth = 0);
QStringList writeNsisCode(const NsisCode &code, int baseDepth = 0);

// Writes the NSIS script of an installer model. It only reads the model; every text of the
// input is quoted here for the place it goes (comment, string, define value).
class NsisWriter
{
public:
    explicit NsisWriter(const InstallerModel &model)
        : m_model(model)
    {}
    QString write() const;

private:
    // NsisWriter.cpp
    void writeHeader(QStringList &out) const;
    // pageFunctions: the pre and leave functions [Code] gives the pages, for writeCode.
    void writePages(QStringList &out, QStringList *pageFunctions) const;
    // A [Messages] text as NSIS content: [name] and [name/ver] filled in, %n a line break.
    QString wizardText(const QString &name) const;
    // A message's text as NSIS content: %1..%9 the arguments, %n a line break, {#Name} the define.
    QString messageContent(const QString &text, const QStringList &args) const;
    void writeLanguages(QStringList &out) const;

    // NsisWriterSections.cpp
    void writeSections(QStringList &out) const;
    void writeSectionNode(QStringList &out, const SectionNode &node, int depth) const;
    void writeDescription(QStringList &out, const SectionNode &node) const;
    void writeDescriptions(QStringList &out) const;
    // .onInit, the finish page's functions, un.onInit.
    void writeFunctions(QStringList &out) const;
    void writeUninstaller(QStringList &out) const;

    // NsisWriterCode.cpp: [Code]'s functions, where the installer calls them.
    enum class CodePoint { OnInit, InstallStart, InstallEnd, UnOnInit, UninstallStart, UninstallEnd };
    QStringList codeCalls(CodePoint point) const;
    // The pages' pre and leave functions that call ShouldSkipPage and NextButtonClick, tied to
    // the page lines written from index from on; the functions themselves go to *functions.
    void attachPageFunctions(QStringList &out, qsizetype from, QStringList *functions) const;
    // The functions made from Pascal script, and what is kept as a comment.
    void writeCode(QStringList &out, const QStringList &pageFunctions) const;

    // The uninstaller's size is measured when no UninstallDisplaySize gives it.
    bool needsFileFunc() const;
    bool needsWinMessages() const { return m_model.setup.changesEnvironment; }

    const InstallerModel &m_model;
};
