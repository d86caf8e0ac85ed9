/*
 * Holds the program's numbered interface strings: a built-in English table sorted by id, and one
 * process-wide hash of replacements read from a language file's [ResourceStrings] section.
 * readResourceStrings turns that section into an id-to-text hash, setResourceStrings installs it
 * as the current set, and resourceString looks an id up there before falling back to a default the
 * caller gives or to the built-in table. The table is searched by binary search, and a
 * compile-time check keeps its order valid. Installing a new set replaces the old one whole, so an
 * id the new file leaves out shows its built-in text again.
 */
#include "lang/ResourceStrings.h"

#include <algorithm>
#include <iterator>

#include "lang/LangFile.h"
#include "lang/LangValue.h"

namespace {
// The one shared hash of the current language, created on first use as a function-local static;
// every read and every replacement in this file goes through this function.
QHash<int, QString> &current()
{
    static QHash<int, QString> strings;
    return strings;
}

// One row of the built-in table: an id from ResourceId and the English text for it.
struct BuiltIn {
    int id;
    // A plain pointer to a literal keeps the table constexpr; the text becomes a QString only when
    // builtInResourceString decodes it with fromUtf8.
    const char *text; // UTF-8
};

// Sorted by number; english.lng holds the same texts.
constexpr BuiltIn builtIns[] = {
    {ResOk, "OK"},
    {ResCancel, "Cancel"},
    {ResYes, "&Yes"},
    {ResNo, "&No"},
    {ResClose, "&Close"},
    {ResLookIn, "Look in:"},
    {ResFileName, "File name:"},
    {ResFileType, "Files of type:"},
    {ResOpen, "&Open"},
    {ResSave, "&Save"},
    {ResPrintSetup, "Print Setup"},
    {ResPrinter, "P&rinter:"},
    {ResPaperSize, "Paper &size:"},
    {ResOrientation, "Orientation:"},
    {ResPortrait, "&Portrait"},
    {ResLandscape, "&Landscape"},
    {ResInformation, "Information"},
    {ResAttention, "Attention!"},
    {ResSaveScript, "Save script?"},
    {ResManualTitle, "NSIS manual"},
    {ResManualBack, "Back"},
    {ResManualForward, "Forward"},
    {ResManualContents, "Contents"},
    {ResManualFind, "&Find:"},
    {ResManualFindPrevious, "Previous"},
    {ResManualFindNext, "Next"},
    {ResManualNotFound, "Not found"},
    {ResManualMissing, "The NSIS manual is not installed. Install the package nsis-doc to read it here"},
    {ResEarlierCopy, "A save of \"%1\" was stopped before it ended; the text the file held before it is kept in "
                     "\"%2\".\n\nYes: restore the earlier text (the file changes when you save).\nNo: keep the file as "
                     "it is and delete the copy.\nCancel: do neither; the script is not opened."},
    {ResNowALink, "\"%1\" is now a symbolic link to \"%2\"%3, put there by another program.\n\nYes: write the text in "
                  "the editor to where the link leads.\nNo: do not save."},
    {ResNowALinkNotice, "\"%1\" is now a symbolic link to \"%2\"%3.\n\nSaving asks before writing there."},
    {ResLinkLeadsNowhere, " (which does not exist)"},
    {ResEncodingCannotHold,
     "\"%1\" is saved with one byte per character, which cannot hold \"%2\" and perhaps other characters of the "
     "text.\n\nYes: convert the file to UTF-8 and save it.\nNo: do not save; the text stays in the editor."},
    {ResOutputLeftOut, "*** %1 lines of output (%2 bytes) left out here: Tools > Save whole report... saves them ***"},
    {ResSaveReportCaption, "Save whole report"},
    {ResSaveReportFilter, "Text files (*.txt);;All files (*)"},
    {ResNoReport, "There is no report to save: compile a script first."},
    {ResReportNotKept,
     "The whole report could not be kept while the compiler wrote it (%1), so only what the pane shows is left."},
    {ResReportNotSaved, "The report could not be saved as %1: %2"},
    {ResSettingsFolder, "Cannot create the settings folder \"%1\". Settings (recent files, font, language) are not "
                        "kept after Vellumix ends."},
    {ResCompileOptionsCaption, "Compile options for %1"},
    {ResVerbosityDefault, "The compiler's default"},
    {ResVerbosity0, "0 - nothing"},
    {ResVerbosity1, "1 - errors"},
    {ResVerbosity2, "2 - errors and warnings"},
    {ResVerbosity3, "3 - errors, warnings and information"},
    {ResVerbosity4, "4 - everything"},
    {ResWarningsAsErrors, "Treat warnings as errors"},
    {ResCharsetPlaceholder, "as the compiler decides"},
    {ResDefinesLabel, "Symbols (/D), one NAME=value a line:"},
    {ResVerbosityLabel, "Verbosity (/V):"},
    {ResCharsetLabel, "Input charset:"},
    {ResCommandsLabel, "Commands run before the script (/X), one a line:"},
    {ResBadSymbol, "\"%1\" does not start with a symbol name: a name has no blanks or quotes and is followed by = "
                   "and the value, or by nothing."},
    {ResBadCharset, "The compiler does not read the charset \"%1\". Choose one of the list, CP followed by a code "
                    "page number, or leave the field empty."},
    {ResOptionsNeedName, "Compile options are kept for each script: save the script first."},
    {ResOptionsNotKept, "The compile options apply until the program ends but could not be remembered: %1"},
    {ResReplaceCaption, "Replace"},
    {ResFindWhat, "Fi&nd what:"},
    {ResReplaceWith, "Re&place with:"},
    {ResWholeWord, "Match &whole word only"},
    {ResMatchCase, "Match &case"},
    {ResFindNext, "&Find Next"},
    {ResReplace, "&Replace"},
    {ResReplaceAll, "Replace &All"},
    {ResNotFound, "Search text not found."},
    {ResGotoLineCaption, "Go to line"},
    {ResGotoLineLabel, "Line (1 to %1):"},
    {ResNoSuchLine, "%1 has no line %2; it ends at line %3"},
    {ResChangedOnSave, "\"%1\" has been changed by another program since it was opened or saved.\n\n"
                       "Yes: overwrite it with the text in the editor.\n"
                       "No: load it again from disk instead.\n"
                       "Cancel: do neither."},
    {ResDeletedOnDisk, "\"%1\" has been deleted by another program. Saving writes it again."},
    {ResChangedOnDisk, "\"%1\" has been changed by another program.\n\n"
                       "Yes: keep the text in the editor; saving will overwrite the file.\n"
                       "No: load it again from disk.\n"
                       "Cancel: decide when saving."},
    {ResSavedAsUtf8, "Saved as UTF-8: the text holds characters that Latin-1 cannot."},
    {ResBuilt, "Built"},
    {ResFailed, "Failed"},
    {ResStopped, "Stopped"},
    {ResBuiltIn, "in %1"},
    {ResStoppedAfter, "after %1"},
    {ResOneError, "1 error"},
    {ResErrors, "%1 errors"},
    {ResOneWarning, "1 warning"},
    {ResWarnings, "%1 warnings"},
    {ResOneByte, "1 byte"},
    {ResBytes, "%1 bytes"},
    {ResSeconds, "%1 s"},
    {ResMinutes, "%1 min %2 s"},
    {ResCompiling, "Compiling %1 - Esc stops"},
    {ResConverting, "Converting - Esc stops"},
    {ResNotIss, "The name \"%1\" does not end in .iss, so no converted script can be found."},
    {ResProblemError, "Error: %1"},
    {ResProblemWarningNumber, "Warning %1: %2"},
    {ResProblemWarning, "Warning: %1"},
    {ResCannotFind, "Cannot find %1"},
    {ResNoProblems, "No problems to go to: the last compile reported none with a place"},
    {ResInsertFileName, "Insert file name"},
    {ResNoWine, "Cannot run %1: it is a Windows program and wine is not installed. Install wine (the package "
                "\"wine\") to test installers."},
    {ResWineFailed, "Cannot run %1: wine (%2) could not be started."},
    {ResNoOpener, "No program could open %1. Install xdg-utils and a program for such files (a web browser for help "
                  "pages)."},
    {ResNoBrowser, "No web browser could open %1. Install xdg-utils and a web browser."},
    {ResNoPrinter, "There is no printer on this computer. Add a printer to the system, then try again."},
    {ResNotPrinted, "The script could not be printed on \"%1\""},
    {ResPdfCaption, "No printer is installed: print to a PDF file"},
    {ResPdfFilter, "PDF files (*.pdf)"},
    {ResPdfPrinter, "PDF file"},
    {ResPreprocessing, "Preprocessing %1 - Esc stops"},
    {ResPreprocessFailed, "makensis could not preprocess %1; the output pane says why."},
    {ResPreprocessNoNsis,
     "NSIS was not found on this computer (makensis is missing), so the script cannot be preprocessed."},
    {ResPreprocessNoTemp, "Cannot write the script to %1: %2"},
    {ResPreprocessedTitle, "Preprocessed: %1"},
    {ResWaitForRun, "The compiler is still running: wait until it ends, or stop it with Esc."},
    {ResViewMenu, "&View"},
    {ResStopButton, "Stop"},
    {ResStopButtonHint, "Stop the running program (Esc)"},
    {ResStoppedByUser, "*** Stopped by the user ***"},
    {ResEndedWithStatus, "*** %1 ended with exit status %2 ***"},
    {ResEndedBySignal, "*** %1 was ended by signal %2 (%3) ***"},
    {ResOpenScriptCaption, "Open script"},
    {ResSaveScriptAsCaption, "Save script As"},
    {ResRunCapturedError, "RunCaptured Error"},
    {ResNoFileNameYet, "The script has no file name yet. Save it with \"Save script As...\" first."},
    {ResNoWordHere, "Go to definition: the caret is on no name"},
    {ResDefinitionNotFound, "No definition of \"%1\" in the script or the headers it includes"},
    {ResHeaderNotFound,
     "Header \"%1\" not found beside the script, in the !addincludedir folders or in NSIS's Include folder"},
    {ResNoJumpBack, "No jump to go back from"},
    {ResOptionsOfMainScript, "\"%1\" compiles through its main script \"%2\": these are the options of \"%2\"."},
    {ResPreprocessHeaderUnsaved, "%2 is shown as saved: the changes to %1 that are not saved yet are not in it."},
    {ResMainScriptShown, "Main script: %1"},
    {ResMainScriptAlone, "Compiled alone"},
    {ResMainScriptUnknown, "Main script: not chosen"},
    {ResHeaderCompiledAlone,
     "\"%1\" is a header: compiled on its own, it usually stops with \"no sections specified\"."},
    {ResMainScriptGone, "The main script remembered for \"%1\", \"%2\", no longer exists."},
    {ResMainScriptNow, "While \"%1\" is open, Compile compiles \"%2\"."},
    {ResMainScriptNowAlone, "While \"%1\" is open, Compile compiles it alone."},
    {ResMainScriptChoices, "Which script should Compile compile while \"%1\" is open?\n\n"
                           "Yes: choose the main script (the one that includes it).\n"
                           "No: compile \"%1\" alone."},
    {ResCancelCompile, "Cancel: do not compile."},
    {ResCancelKeep, "Cancel: leave it as it is."},
    {ResChooseMainCaption, "Choose the main script for %1"},
    {ResMainScriptNoFile, "\"%1\" does not exist or is not a file, so it cannot be the main script."},
    {ResMainScriptNotKept, "The main script applies until the program ends but could not be remembered: %1"},
    {ResMainScriptNeedsName, "A main script is chosen for a script file: save the script first."},
    {ResMainScriptIsItself, "\"%1\" is the open file itself: it compiles alone."},
    {ResLongLinesCut,
     "Lines longer than %1 KB are shown with their middle left out, and word wrap is off for this file; "
     "the text itself is kept whole."},
    {ResFindNotFound, "Not found: \"%1\""},
    {ResReplaceConverted, "%1 already exists.\nDo you want to replace it?"},
    {ResNoConvertedName, "\"%1\" names no Inno Setup script to convert."},
    {ResNothingConverted, "The converter wrote no script to \"%1\"."},
};

// findBuiltIn's binary search needs the rows in ascending id order, so a row placed out of order
// stops the build here instead of making lookups miss. Rows go by number, not by the enum's order:
// the ResFindNotFound group, 1901 to 1904, sits last although the enum declares it early, and the
// manual group 1041 to 1049 comes before 1061.
static_assert(std::is_sorted(std::begin(builtIns), std::end(builtIns),
                             [](const BuiltIn &a, const BuiltIn &b) { return a.id < b.id; }));

// lower_bound gives the first row whose id is not below the wanted one, and that row counts only
// on an exact match. For 1034, which no row holds, the search stops at the 1041 row, the id test
// fails and the result is nullptr; for an id above 1904 it stops at the end.
const BuiltIn *findBuiltIn(int id)
{
    const auto it = std::lower_bound(std::begin(builtIns), std::end(builtIns), id,
                                     [](const BuiltIn &b, int wanted) { return b.id < wanted; });
    return it != std::end(builtIns) && it->id == id ? it : nullptr;
}
} // namespace

// The id is the part of a key before its first underscore, trimmed: 1033_SaveScript and 1033 both
// give 1033, while a key such as Title_1 gives Title, fails toInt and is skipped.
QHash<int, QString> readResourceStrings(const LangFile &file)
{
    QHash<int, QString> out;
    for (const LangFile::Entry &e : file.section(QStringLiteral("ResourceStrings"))) {
        bool ok = false;
        const int id = e.first.section(QLatin1Char('_'), 0, 0).trimmed().toInt(&ok);
        // Values use the same syntax as window properties, so quotes, doubled quotes and #n codes
        // all work here.
        std::optional<QString> text = parseLangValue(e.second);
        // A value parseLangValue rejects, or one that parses to nothing, is left out so the
        // built-in text stays; when a file repeats an id, the first one wins. CR LF pairs inside
        // the text become a lone LF before it is stored.
        if (ok && text && !text->isEmpty() && !out.contains(id))
            out.insert(id, text->replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    }
    return out;
}

void setResourceStrings(const QHash<int, QString> &strings)
{
    // The shared hash takes the caller's contents; later changes to the caller's hash do not reach
    // it.
    current() = strings;
}

QString resourceString(int id, const QString &builtIn)
{
    // The caller's builtIn comes back for any id the current language does not replace, so numbers
    // outside ResourceId can be translated through the same hash.
    return current().value(id, builtIn);
}

QString resourceString(ResourceId id)
{
    const auto it = current().constFind(id);
    // One lookup decides: a replacement from the current language when there is one, else the row
    // of the built-in table for this id.
    return it != current().cend() ? *it : builtInResourceString(id);
}

QString builtInResourceString(int id)
{
    const BuiltIn *b = findBuiltIn(id);
    // An id with no row in the table gives an empty QString.
    return b ? QString::fromUtf8(b->text) : QString();
}

QList<int> builtInResourceIds()
{
    QList<int> ids;
    // The ids come out in the table's ascending order, one per row.
    for (const BuiltIn &b : builtIns)
        ids << b.id;
    return ids;
}
