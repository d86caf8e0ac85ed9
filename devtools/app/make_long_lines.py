#!/usr/bin/env python3
"""Scripts with enormous lines, for `vx_app_bench openonly`.

usage: make_long_lines.py [OUTDIR] [MIB]   (default /tmp, 15)
writes  long-comment.nsi  one line: "; word word ..." with no line break at all
        long-string.nsi   a short script whose fourth line is DetailPrint "<MIB MiB>"
        long-few.nsi      a section of five DetailPrint lines of MIB/5 MiB each
Same arguments, same bytes.
"""
import os
import sys

out = sys.argv[1] if len(sys.argv) > 1 else "/tmp"
size = int(float(sys.argv[2]) * 1024 * 1024) if len(sys.argv) > 2 else 15 * 1024 * 1024


def filler(pattern, n):
    return (pattern * (n // len(pattern) + 1))[:n]


files = {
    "long-comment.nsi": "; " + filler("word ", size),
    "long-string.nsi": 'Name "Long"\r\nOutFile "long.exe"\r\nSection\r\n  DetailPrint "'
    + filler("Vellumix long line test ", size) + '"\r\nSectionEnd\r\n',
    "long-few.nsi": "Section\r\n"
    + ('  DetailPrint "' + filler("abc $INSTDIR def ", size // 5) + '"\r\n') * 5
    + "SectionEnd\r\n",
}
for name, text in files.items():
    path = os.path.join(out, name)
    with open(path, "w", encoding="ascii", newline="") as f:
        f.write(text)
    print(path, len(text))
