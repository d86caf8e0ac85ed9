#pragma once
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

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

// An event function of [Code] as converted: the NSIS functions to call (several when routines
// are tied to the event by <event('...')>), the variables of their parameter and result.
struct CodeEvent {
    struct Handler {
        QString function; // un.Pas_x on the uninstaller's side
        QString param;    // variable of its first parameter, empty when it has none
        QString result;   // variable of its Boolean result, empty for a procedure
    };
    QList<Handler> handlers;
    QSet<int> values; // the parameter values its bodies test (wpXxx, ssXxx); empty: it may act on any

    bool converted() const { return !handlers.isEmpty(); }
    bool handles(int value) const { return converted() && (values.isEmpty() || values.contains(value)); }
    // Lines that call every handler with the value; abortWhen 0 or 1: Abort when a result is that.
    QStringList call(int value = -1, int abortWhen = -1) const;
};

// The translated [Code], plain data for the script writer.
struct CodeTranslation {
    QStringList vars; // Var lines, for the head of the script
    QStringList text; // the functions, then what was kept as comments, for the end of the script
    CodeEvent initializeSetup, initializeWizard, curStepChanged, nextButtonClick, shouldSkipPage;
    CodeEvent initializeUninstall, curUninstallStepChanged; // the uninstaller's
    QStringList values;    // lines that set the variables of {code:...} (installer side)
    QStringList valueVars; // those variables
    QList<ConversionReport::Note> notes;
    int codeLines = 0;      // lines of [Code] that hold code
    int convertedLines = 0; // of those, lines that became NSIS
};

// Page and step numbers as Pascal script names them.
namespace InnoPage {
enum : int { Welcome = 1, License, Password, InfoBefore, UserInfo, SelectDir, SelectComponents,
             SelectProgramGroup, SelectTasks, Ready, Preparing, Installing, InfoAfter, Finished };
}
namespace InnoStep {
enum : int { PreInstall = 0, Install, PostInstall, Done };
}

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
    bool check(const QString &expression, const SourceRef &at, QStringList *lines, QString *var);
    // {code:Name|Param}: the variable the installer sets from the function, empty when it cannot.
    QString value(const QString &body, const SourceRef &at);
    // uninstaller: whether the script has one, for the uninstaller's event functions.
    CodeTranslation finish(bool uninstaller);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
