#pragma once
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

#include "iss2nsi/CodeModel.h"
#include "iss2nsi/ConversionReport.h"
#include "iss2nsi/IssPreprocessor.h"

// What the translator asks of the rest of the converter.
struct CodeEnvironment {
    // ExpandConstant's text (Inno Setup constants) as NSIS content; reports what it cannot map.
    // False when the text needs more than a value (a folder of all users).
    std::function<bool(const QString &inno, const SourceRef &at, QString *content)> expandConstant;
    // {#Name} as ${Name}; empty when the script defines no such name.
    std::function<QString(const QString &name)> defineRef;
    // A test of Inno Setup's own as a LogicLib test: "f:iswin64", "t:task", "c:component"; empty
    // when there is none.
    std::function<QString(const QString &leaf, const SourceRef &at)> leafTest;
};

// Translates [Code]'s event functions and the functions that Check: and {code:} name into NSIS
// functions (LogicLib); statements it cannot translate stay in place as comments.
class CodeTranslator
{
public:
    CodeTranslator(const QList<IssSourceLine> &lines, CodeEnvironment env);
    ~CodeTranslator();
    bool empty() const;
    // A Check: expression that calls functions of [Code]: lines that leave 1 or 0 in *var.
    // False when it needs anything not translated.
    bool check(const QString &expression, const SourceRef &at, NsisCode *lines, QString *var);
    // {code:Name|Param}: the variable the installer sets from the function, empty when it cannot.
    QString value(const QString &body, const SourceRef &at);
    // uninstaller: whether the script has one, for the uninstaller's event functions.
    CodeTranslation finish(bool uninstaller);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
