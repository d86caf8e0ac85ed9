#pragma once
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include "iss2nsi/ConversionReport.h"
#include "iss2nsi/NsisCode.h"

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
    NsisCode call(int value = -1, int abortWhen = -1) const;
};

// The translated [Code], plain data for the script writer.
struct CodeTranslation {
    QStringList vars; // Var lines, for the head of the script
    NsisCode functions;    // the NSIS functions, for the end of the script
    NsisCode kept;         // the Pascal script not converted, as in the .iss, as comment lines
    CodeEvent initializeSetup, initializeWizard, curStepChanged, nextButtonClick, shouldSkipPage;
    CodeEvent deinitializeSetup; // when the wizard closes
    CodeEvent curPageChanged;    // a page is shown
    CodeEvent initializeUninstall, curUninstallStepChanged, deinitializeUninstall; // the uninstaller's
    NsisCode values;       // lines that set the variables of {code:...} (installer side)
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

