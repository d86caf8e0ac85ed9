// nsis-tokens: prints the highlighter's tokens of an NSIS script, one output line per line.
//   nsis-tokens [--keywords FILE] [--no-vars-in-strings] FILE
//   nsis-tokens --bench FILE
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/TextCodec.h"
#include "highlighter/SynHighlighterNSIS.h"

namespace {
int Usage()
{
    std::fprintf(stderr, "usage: nsis-tokens [--keywords FILE] [--no-vars-in-strings] FILE\n"
                         "       nsis-tokens --bench FILE\n");
    return 2;
}

// Reads in 64 KiB chunks until fread returns 0; the result is false only when a read error, not
// end of file, stopped it.
bool ReadFile(const char *path, std::string &out)
{
    std::FILE *f = std::fopen(path, "rb");
    if (!f)
        return false;
    out.clear();
    char buf[1 << 16];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        out.append(buf, n);
    const bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

// Calls f(line) for every line; a final line break ends the last line rather than starting one.
template <typename F>
void ForEachLine(std::string_view text, F &&f)
{
    const char *p = text.data();
    const char *const end = p + text.size();
    while (p < end) {
        // The LF search bounds the CR search, so whichever break comes first ends the line:
        // "a\rb\n" gives "a" then "b".
        const char *nl = static_cast<const char *>(std::memchr(p, '\n', std::size_t(end - p)));
        if (!nl)
            nl = end;
        const char *cr = static_cast<const char *>(std::memchr(p, '\r', std::size_t(nl - p)));
        if (cr) {
            f(std::string_view(p, std::size_t(cr - p)));
            // CR LF counts as one break; cr + 1 < end is checked before reading cr[1].
            p = (cr + 1 < end && cr[1] == '\n') ? cr + 2 : cr + 1;
        } else {
            f(std::string_view(p, std::size_t(nl - p)));
            // An empty text gives no call at all, while "\n\n" gives two empty lines.
            p = nl + 1;
        }
    }
}
} // namespace

int main(int argc, char **argv)
{
    std::string keywords;
    bool haveKeywords = false, varsInStrings = true, bench = false;
    const char *file = nullptr;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        // With no following argument, --keywords falls through to the dash test and prints usage.
        if (a == "--keywords" && i + 1 < argc) {
            keywords = argv[++i];
            haveKeywords = true;
        } else if (a == "--no-vars-in-strings") {
            varsInStrings = false;
        } else if (a == "--bench") {
            bench = true;
        } else if (a.size() > 1 && a[0] == '-') {
            return Usage();
        } else if (!file) {
            file = argv[i];
        } else {
            return Usage();
        }
    }
    if (!file)
        return Usage();

    std::string data;
    if (!ReadFile(file, data)) {
        std::fprintf(stderr, "nsis-tokens: cannot read %s: %s\n", file, std::strerror(errno));
        return 2;
    }
    // The editor's reading: UTF-8 when the whole file is valid UTF-8 (a byte-order mark is not
    // text), otherwise one byte per character.
    const bool utf8 = isValidUtf8(data.data(), qsizetype(data.size()));
    std::string_view text(data);
    if (utf8 && text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);

    try {
        // A NsisDuplicateKeyword thrown while building the table ends with exit code 1 below.
        TSynNSISSyn hl(haveKeywords ? NsisKeywordTable::LoadFile(keywords) : NsisKeywordTable::Builtin());
        hl.SetUtf8(utf8);
        hl.SetHighlightVarsInsideStrings(varsInStrings);
        // Starts from a cleared range state; the {=n} printed after each line is the state that
        // line leaves.
        hl.ClearRangeState();

        if (bench) {
            unsigned long long tokens = 0;
            int index = 0;
            const auto t0 = std::chrono::steady_clock::now();
            // Only tokens are counted, so the time covers scanning without building any output.
            ForEachLine(text, [&](std::string_view line) {
                for (hl.StartLine(line, index++); !hl.AtLineEnd(); hl.NextToken())
                    ++tokens;
            });
            const auto t1 = std::chrono::steady_clock::now();
            const double s = std::chrono::duration<double>(t1 - t0).count();
            std::printf("vellumix seconds=%.4f tokens=%llu bytes=%zu MBps=%.2f\n", s, tokens, data.size(),
                        s > 0 ? double(data.size()) / 1e6 / s : 0.0);
            return 0;
        }

        std::string out;
        // Twice the input size is a rough guess that keeps the appends from reallocating often.
        out.reserve(text.size() * 2);
        int index = 0;
        ForEachLine(text, [&](std::string_view line) {
            // Each token is written as {kind} followed by its text, and each line ends with
            // {=range state}.
            for (hl.StartLine(line, index++); !hl.AtLineEnd(); hl.NextToken()) {
                out += '{';
                out += std::to_string(hl.TokenKind());
                out += '}';
                out += hl.TokenText();
            }
            out += "{=";
            out += std::to_string(hl.RangeState());
            out += "}\n";
        });
        std::fwrite(out.data(), 1, out.size(), stdout);
        // Exit status 1 if flushing stdout fails, as with a full disk or a closed pipe.
        return std::fflush(stdout) == 0 ? 0 : 1;
    } catch (const NsisDuplicateKeyword &e) {
        std::fprintf(stderr, "nsis-tokens: %s\n", e.what());
        return 1;
    }
}
