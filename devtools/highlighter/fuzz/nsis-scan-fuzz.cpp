// libFuzzer target for the NSIS scanner: every line is tiled by its tokens, and every line
// rescanned alone from its stored start state gives the same tokens; the same with CR LF.
// The first input byte picks the options (UTF-8 or one byte per character, variables in strings).
#include "support/ScanInvariants.h"
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static TSynNSISSyn top, alone;
    if (size == 0)
        return 0;
    const std::uint8_t flags = data[0];
    const std::string_view text(reinterpret_cast<const char *>(data + 1), size - 1);
    for (TSynNSISSyn *hl : {&top, &alone}) {
        hl->SetUtf8(flags & 1);
        hl->SetHighlightVarsInsideStrings(!(flags & 2));
    }
    const bool utf8Text = (flags & 1) && ScanCheck::IsUtf8(text);
    std::string err = ScanCheck::CheckText(top, alone, text, utf8Text);
    if (err.empty())
        err = ScanCheck::CheckText(top, alone, ScanCheck::WithCrLf(text), utf8Text);
    if (!err.empty()) {
        std::fprintf(stderr, "invariant broken: %s\n", err.c_str());
        std::abort();
    }
    return 0;
}
