#pragma once
#include <QHash>
#include <QList>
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
    ResFindNotFound = 1901,     // the status bar after Find next / previous
    ResReplaceConverted = 1902, // the converter command: an existing .nsi
    ResNoConvertedName = 1903,
    ResNothingConverted = 1904,
    ResEarlierCopy = 1061, // questions about the script's file on disk
    ResNowALink = 1062,
    ResNowALinkNotice = 1063,
    ResLinkLeadsNowhere = 1064,

    ResCompileOptionsCaption = 1101, // the compile options dialog and command
    ResVerbosityDefault = 1102,
    ResVerbosity0 = 1103,
    ResVerbosity1 = 1104,
    ResVerbosity2 = 1105,
    ResVerbosity3 = 1106,
    ResVerbosity4 = 1107,
    ResWarningsAsErrors = 1108,
    ResCharsetPlaceholder = 1109,
    ResDefinesLabel = 1110,
    ResVerbosityLabel = 1111,
    ResCharsetLabel = 1112,
    ResCommandsLabel = 1113,
    ResBadSymbol = 1114,
    ResBadCharset = 1115,
    ResOptionsNeedName = 1116,
    ResOptionsNotKept = 1117,
    ResReplaceCaption = 1121, // the Find / Replace dialog
    ResFindWhat = 1122,
    ResReplaceWith = 1123,
    ResWholeWord = 1124,
    ResMatchCase = 1125,
    ResFindNext = 1126,
    ResReplace = 1127,
    ResReplaceAll = 1128,
    ResNotFound = 1129,
    ResGotoLineCaption = 1131, // Go to line
    ResGotoLineLabel = 1132,
    ResNoSuchLine = 1133,
    ResChangedOnSave = 1141, // the script changed on disk
    ResDeletedOnDisk = 1142,
    ResChangedOnDisk = 1143,
    ResSavedAsUtf8 = 1144,
    ResBuilt = 1151, // the compile summary
    ResFailed = 1152,
    ResStopped = 1153,
    ResBuiltIn = 1154,
    ResStoppedAfter = 1155,
    ResOneError = 1156,
    ResErrors = 1157,
    ResOneWarning = 1158,
    ResWarnings = 1159,
    ResOneByte = 1160,
    ResBytes = 1161,
    ResSeconds = 1162,
    ResMinutes = 1163,
    ResCompiling = 1171, // status texts of compiling and the report
    ResConverting = 1172,
    ResNotIss = 1173,
    ResProblemError = 1174,
    ResProblemWarningNumber = 1175,
    ResProblemWarning = 1176,
    ResCannotFind = 1177,
    ResNoProblems = 1178,
    ResInsertFileName = 1179,
    ResNoWine = 1181, // opening files and pages
    ResWineFailed = 1182,
    ResNoOpener = 1183,
    ResNoBrowser = 1184,
    ResNoPrinter = 1191, // printing
    ResNotPrinted = 1192,
    ResPdfCaption = 1193,
    ResPdfFilter = 1194,
    ResPdfPrinter = 1195,
    ResPreprocessing = 1196, // Show preprocessed script
    ResPreprocessFailed = 1197,
    ResPreprocessNoNsis = 1198,
    ResPreprocessNoTemp = 1199,
    ResPreprocessedTitle = 1200,
    ResWaitForRun = 1201, // a request refused while a child program runs
    ResViewMenu = 1202,   // the View menu's caption
    ResStopButton = 1203, // the report pane while a child runs, and the end of its report
    ResStopButtonHint = 1204,
    ResStoppedByUser = 1205,
    ResEndedWithStatus = 1206,
    ResEndedBySignal = 1207,
    ResOpenScriptCaption = 1208, // the script's Open and Save As dialogs
    ResSaveScriptAsCaption = 1209,
    ResRunCapturedError = 1210, // a child program that could not be started
    ResNoFileNameYet = 1211,    // writing a script that has no file name
    ResNoWordHere = 1301,       // Go to definition and Back
    ResDefinitionNotFound = 1302,
    ResHeaderNotFound = 1303,
    ResNoJumpBack = 1304,
    ResOptionsOfMainScript = 1305, // a header's compile options and preprocessed view: its main script's
    ResPreprocessHeaderUnsaved = 1306,
    ResMainScriptShown = 1320, // a header compiled through its main script
    ResMainScriptAlone = 1321,
    ResMainScriptUnknown = 1322,
    ResHeaderCompiledAlone = 1323,
    ResMainScriptGone = 1324,
    ResMainScriptNow = 1325,
    ResMainScriptNowAlone = 1326,
    ResMainScriptChoices = 1327,
    ResCancelCompile = 1328,
    ResCancelKeep = 1329,
    ResChooseMainCaption = 1330,
    ResMainScriptNoFile = 1331,
    ResMainScriptNotKept = 1332,
    ResMainScriptNeedsName = 1333,
    ResMainScriptIsItself = 1334,
    ResManualTitle = 1041, // the NSIS manual window
    ResManualBack = 1042,
    ResManualForward = 1043,
    ResManualContents = 1044,
    ResManualFind = 1045,
    ResManualFindPrevious = 1046,
    ResManualFindNext = 1047,
    ResManualNotFound = 1048,
    ResManualMissing = 1049,      // F1 with neither the manual nor a browser
    ResEncodingCannotHold = 1071, // saving: a one-byte file and a character it cannot hold
    ResOutputLeftOut = 1072,      // the whole report of a compile: the line in the pane, saving it
    ResSaveReportCaption = 1073,
    ResSaveReportFilter = 1074,
    ResNoReport = 1075,
    ResReportNotKept = 1076,
    ResReportNotSaved = 1077,
    ResSettingsFolder = 1081, // the settings folder cannot be made
    ResLongLinesCut = 1401,   // a script opened with lines too long to draw whole
};

// The identifiers and values of the section; keys without a number are skipped, and so are
// values that are malformed or empty.
QHash<int, QString> readResourceStrings(const LangFile &file);

// The current language's replacements, shared by every box and dialog of the program.
void setResourceStrings(const QHash<int, QString> &strings);
QString resourceString(int id, const QString &builtIn);
// The current language's text, else the built-in English one.
QString resourceString(ResourceId id);

// The English text built into the program for each number; empty for an unknown one.
QString builtInResourceString(int id);
QList<int> builtInResourceIds();
