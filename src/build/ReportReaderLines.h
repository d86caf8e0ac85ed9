#pragma once
#include <QByteArrayView>

#include <cstring>

// How the report reader sees one line of a compiler report. The forms are makensis 3's, as its
// runs print them; lines are looked at as bytes and only the parts that matter get decoded.
namespace ReportLines {
using View = QByteArrayView;

enum class LineKind {
    Blank,
    Indented,      // a summary item, or the rest of a Usage: line
    ErrorInScript, // Error in script "f" on line N -- aborting creation process
    IncludeError,  // !include: error in script: "f" on line N
    MacroError,    // Error in macro X on macroline N
    Abort,         // Error - aborting creation process (errors found after reading the script)
    Warning,       // warning NNNN: text (f:N)   or   warning: !warning: text (f:N)
    SummaryHead,   // N warnings:
    Output,        // Output: "f"
    Strong,        // an error line on its own: Invalid command:, Error:, !error:
    Weak,          // explains an error only when one follows: Usage:, ... expects N parameters
    Other,
};

struct Line {
    LineKind kind = LineKind::Other;
    View path;              // the place's file as printed
    int line = 0;           // the place's line; 0 when absent or unreadable
    int number = 0;         // warning number
    View text;              // message: for a warning without prefix and location
    View macro;             // for MacroError, or a warning located in a macro
    View key;               // a warning's text with its location, as the closing summary repeats it
    bool scriptOwn = false; // !error, !warning
};

// The location a warning ends with: " (file:N)" or " (macro:Name:N)". Several " (" may qualify
// when a file's name holds one; opens gets their starts, rightmost first.
struct Location {
    qsizetype colon = -1; // before the line number
    int line = 0;
    qsizetype opens[4] = {};
    int count = 0;
};

Location findLocation(View text);
// A warning's text after "warning NNNN: " or a summary item's after "NNNN: "; candidate picks
// among several possible locations, rightmost first.
void readWarningText(View text, Line &out, int candidate = 0);
Line classify(View v);
// A summary item: "  NNNN: text (f:N)", or "  !warning: text (f:N)" for the script's own.
Line classifySummaryItem(View v);
View trimmedRight(View v);
bool startsWith(View v, const char *prefix);

// Splits the captured bytes into lines exactly as ReportText does, so indices match the pane.
template <typename F>
void forEachLine(View data, bool utf8, F &&take)
{
    const char *p = data.data();
    const char *end = p + data.size();
    if (utf8 && data.startsWith(View("\xEF\xBB\xBF")))
        p += 3;
    qsizetype index = 0;
    while (p < end) {
        const char *lf = static_cast<const char *>(std::memchr(p, '\n', size_t(end - p)));
        const char *stop = lf ? lf : end;
        // A lone CR breaks a line too; CR LF is one break.
        while (const char *cr = static_cast<const char *>(std::memchr(p, '\r', size_t(stop - p)))) {
            if (cr + 1 == stop && lf)
                break;
            take(index++, View(p, cr - p));
            p = cr + 1;
        }
        if (lf)
            take(index++, View(p, (stop > p && stop[-1] == '\r') ? stop - 1 - p : stop - p));
        else if (p < end)
            take(index++, View(p, end - p));
        p = stop + 1;
    }
}
} // namespace ReportLines
