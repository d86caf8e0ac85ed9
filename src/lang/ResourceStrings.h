#pragma once
#include <QHash>
#include <QString>

class LangFile;

// Our built-in strings that a language file may replace in [ResourceStrings], as
// "<id>_<any text>=<value>". The numbers are ours and stay fixed; english.lng lists them all.
enum ResourceId : int {
    ResOk = 1001,
    ResCancel = 1002,
    ResYes = 1003,
    ResNo = 1004,
    ResClose = 1005,
    ResLookIn = 1011, // file dialogs
    ResFileName = 1012,
    ResFileType = 1013,
    ResOpen = 1014,
    ResSave = 1015,
    ResPrintSetup = 1021, // the Print Setup dialog
    ResPrinter = 1022,
    ResPaperSize = 1023,
    ResOrientation = 1024,
    ResPortrait = 1025,
    ResLandscape = 1026,
    ResInformation = 1031, // captions of the message boxes
    ResAttention = 1032,
    ResSaveScript = 1033,
    ResEncodingCannotHold = 1061, // saving: a one-byte file and a character it cannot hold
    ResOutputLeftOut = 1062,      // the whole report of a compile: the line in the pane, saving it
    ResSaveReportCaption = 1063,
    ResSaveReportFilter = 1064,
    ResNoReport = 1065,
    ResReportNotKept = 1066,
    ResReportNotSaved = 1067,
};

// The identifiers and values of the section; keys without a number are skipped, and so are
// values that are malformed or empty.
QHash<int, QString> readResourceStrings(const LangFile &file);

// The current language's replacements, shared by every box and dialog of the program.
void setResourceStrings(const QHash<int, QString> &strings);
QString resourceString(int id, const QString &builtIn);
