/*
 * Classifies single lines of a compiler report by their leading bytes and pulls out the parts
 * readers need: a place's path and line, a macro name, a warning's number, text and location.
 * classify is the entry point for each line; it hands warning text to readWarningText, which uses
 * findLocation to find the trailing location and its possible starts. All results are views into
 * the given line, so they stay valid only while its bytes do.
 */
#include "build/ReportReaderLines.h"

namespace ReportLines {
namespace {
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

qsizetype digitCount(View v, qsizetype from = 0)
{
    // Counts the digits starting at from, e.g. 3 for "123abc" from 0.
    qsizetype n = from;
    while (n < v.size() && isDigit(v[n]))
        ++n;
    return n - from;
}

// A line number as printed; 0 for one that does not fit (nobody's script is that long).
int lineNumber(View digits)
{
    // Nine digits always fit an int (999999999 is below 2^31), so longer runs give 0 instead of
    // overflowing; "42" gives 42.
    if (digits.isEmpty() || digits.size() > 9)
        return 0;
    int value = 0;
    for (char c : digits)
        value = value * 10 + (c - '0');
    return value;
}

// "<prefix>"path" on line N...": the path runs to the last quote before " on line ", so quotes
// inside a header's name do not end it.
bool quotedPlace(View v, qsizetype prefixSize, Line &out)
{
    static constexpr View onLine("\" on line ");
    const qsizetype at = v.lastIndexOf(onLine);
    if (at < prefixSize)
        return false;
    const qsizetype digits = digitCount(v, at + onLine.size());
    if (digits == 0)
        return false;
    out.path = v.sliced(prefixSize, at - prefixSize);
    out.line = lineNumber(v.sliced(at + onLine.size(), digits));
    return true;
}
} // namespace

bool startsWith(View v, const char *prefix)
{
    return v.startsWith(View(prefix, qsizetype(std::strlen(prefix))));
}

View trimmedRight(View v)
{
    // Only spaces and tabs are cut; forEachLine already removed line ends.
    while (!v.isEmpty() && (v.back() == ' ' || v.back() == '\t'))
        v.chop(1);
    return v;
}

Location findLocation(View text)
{
    Location loc;
    // The shortest location, " (:1)", is five bytes, and it must end the text.
    if (text.size() < 5 || text.back() != ')')
        return loc;
    qsizetype d = text.size() - 1;
    // d walks back over the line number; there must be at least one digit, something before them,
    // and a colon right before them.
    while (d > 0 && isDigit(text[d - 1]))
        --d;
    if (d == text.size() - 1 || d < 1 || text[d - 1] != ':')
        return loc;
    loc.colon = d - 1;
    loc.line = lineNumber(text.sliced(d, text.size() - 1 - d));
    // Another candidate further left only when the one found holds a ')' of the file's name.
    for (qsizetype at = loc.colon - 2; at >= 0 && loc.count < 4; --at) {
        if (text[at] != ' ' || text[at + 1] != '(')
            continue;
        loc.opens[loc.count++] = at;
        if (!text.sliced(at + 2, loc.colon - at - 2).contains(')'))
            break;
    }
    // With no " (" the text has no location, and colon -1 tells callers so.
    if (loc.count == 0)
        loc.colon = -1;
    return loc;
}

void readWarningText(View text, Line &out, int candidate)
{
    out.key = text;
    out.text = text;
    // "!warning: " is 10 bytes; the script's own warnings drop it from text but not from key.
    if (startsWith(text, "!warning: ")) {
        out.scriptOwn = true;
        out.text = text.sliced(10);
    }
    const Location loc = findLocation(text);
    if (loc.colon < 0)
        return;
    // A candidate past the last one found falls back to the leftmost.
    const qsizetype open = loc.opens[qMin(candidate, loc.count - 1)];
    const View inside = text.sliced(open + 2, loc.colon - open - 2);
    out.line = loc.line;
    out.path = out.macro = View();
    // For " (macro:Foo:3)" the inside is macro:Foo, so the macro is Foo and path stays empty.
    if (startsWith(inside, "macro:"))
        out.macro = inside.sliced(6);
    else
        out.path = inside;
    // The message runs from where text now starts, after any !warning: prefix, to the chosen " (",
    // trimmed; qMax gives an empty message when that " (" lies before the start.
    const qsizetype messageStart = out.text.data() - text.data();
    out.text = trimmedRight(text.sliced(messageStart, qMax<qsizetype>(open - messageStart, 0)));
}

Line classify(View v)
{
    Line c;
    if (trimmedRight(v).isEmpty()) {
        c.kind = LineKind::Blank;
        return c;
    }
    const char first = v.front();
    if (first == ' ' || first == '\t') {
        // Indented lines get no text; callers read them again as summary items or continuations.
        c.kind = LineKind::Indented;
        return c;
    }
    c.text = v;
    if (first == 'E') {
        // The prefix with its quote is 17 bytes; without a readable " on line N" the line stays
        // Other.
        if (startsWith(v, "Error in script \"")) {
            if (quotedPlace(v, 17, c))
                c.kind = LineKind::ErrorInScript;
            return c;
        }
        if (startsWith(v, "Error in macro ")) {
            static constexpr View onMacroline(" on macroline ");
            const qsizetype at = v.lastIndexOf(onMacroline);
            // "Error in macro " is 15 bytes; the name runs to the last " on macroline ", whose
            // digits give the line.
            if (at >= 15) {
                c.kind = LineKind::MacroError;
                c.macro = v.sliced(15, at - 15);
                c.line = lineNumber(v.sliced(at + onMacroline.size()).first(digitCount(v, at + onMacroline.size())));
            }
            return c;
        }
        if (startsWith(v, "Error - aborting creation process")) {
            c.kind = LineKind::Abort;
            return c;
        }
        if (startsWith(v, "Error:"))
            c.kind = LineKind::Strong;
        return c;
    }
    if (first == 'w' && startsWith(v, "warning")) {
        qsizetype at = 7;
        // "warning 6000: text (a.nsi:3)" gives number 6000 and reads "text (a.nsi:3)"; "warning: "
        // without a number is the form the script's own !warning takes.
        if (at < v.size() && v[at] == ' ') {
            const qsizetype digits = digitCount(v, at + 1);
            if (digits == 0)
                return c;
            c.number = lineNumber(v.sliced(at + 1, digits));
            at += 1 + digits;
        }
        if (!v.sliced(at).startsWith(View(": ")))
            return c;
        c.kind = LineKind::Warning;
        readWarningText(v.sliced(at + 2), c);
        return c;
    }
    if (first == '!') {
        if (startsWith(v, "!include: error in script: \"")) {
            // The 28 bytes of prefix end with the path's opening quote.
            if (quotedPlace(v, 28, c))
                c.kind = LineKind::IncludeError;
            return c;
        }
        if (startsWith(v, "!error: ")) {
            c.kind = LineKind::Strong;
            c.scriptOwn = true;
            c.text = v.sliced(8);
            return c;
        }
        // !include: could not find, !define: already defined, !system: returned, !if...: open at EOF
        if (v.indexOf(View(": ")) > 1)
            c.kind = LineKind::Weak;
        return c;
    }
    if (isDigit(first)) {
        const qsizetype digits = digitCount(v);
        const View rest = trimmedRight(v.sliced(digits));
        // A count followed by " warning:" or " warnings:", e.g. "12 warnings:".
        if (rest == View(" warnings:") || rest == View(" warning:"))
            c.kind = LineKind::SummaryHead;
        return c;
    }
    // Most lines of a long report are none of these: one look at the first letter passes them.
    switch (first) {
    case 'O':
        if (startsWith(v, "Output: \"")) {
            const View t = trimmedRight(v);
            // The prefix with its quote is 9 bytes; size > 10 needs a closing quote and at least
            // one byte of path, e.g. Output: "a.exe" gives a.exe.
            if (t.size() > 10 && t.back() == '"') {
                c.kind = LineKind::Output;
                c.path = t.sliced(9, t.size() - 10);
            }
            return c;
        }
        break;
    case 'I':
        if (startsWith(v, "Invalid command:"))
            c.kind = LineKind::Strong;
        break;
    case 'C':
        if (startsWith(v, "Can't open script"))
            c.kind = LineKind::Strong;
        break;
    case 'F':
        if (startsWith(v, "FATAL:"))
            c.kind = LineKind::Strong;
        break;
    case 'P':
        if (startsWith(v, "Plugin not found"))
            c.kind = LineKind::Strong;
        break;
    case 'U':
    case 'N':
    case 'B':
        if (startsWith(v, "Usage:") || startsWith(v, "Note:") || startsWith(v, "Bad text encoding:"))
            c.kind = LineKind::Weak;
        break;
    }
    if (c.kind != LineKind::Other)
        return c;
    // "File: "x" -> no files found."   "SetOutPath expects 1 parameters, got 0."
    const View t = trimmedRight(v);
    if (t.endsWith('.')
        && (t.endsWith(View("-> no files found."))
            || (t.indexOf(View(" parameters, got ")) > 0 && t.indexOf(View(" expects ")) > 0)))
        c.kind = LineKind::Weak;
    return c;
}

Line classifySummaryItem(View v)
{
    // Strips the indentation, then an optional number and ": "; the rest is read like a warning's
    // text, so its key matches the one classify made for the same warning.
    while (!v.isEmpty() && (v.front() == ' ' || v.front() == '\t'))
        v = v.sliced(1);
    v = trimmedRight(v);
    Line c;
    // Every summary item counts as a warning, with or without a location.
    c.kind = LineKind::Warning;
    const qsizetype digits = digitCount(v);
    if (digits > 0 && v.sliced(digits).startsWith(View(": "))) {
        c.number = lineNumber(v.first(digits));
        v = v.sliced(digits + 2);
    }
    readWarningText(v, c);
    return c;
}
} // namespace ReportLines
