#!/usr/bin/env python3
"""Converts every script of the real-script corpus with iss2nsi and compiles the result with makensis.

    devtools/iss2nsi/run_corpus.py BUILD/bin/iss2nsi/iss2nsi [tests/iss2nsi/corpus]

Each project is copied to a scratch folder first, a few folders deep, so that files a script reads from
above its project (a build tree's "..\..\bin") can have stand-ins inside the scratch folder too. Names the report says only the compiler's command
line defines are given the value "standin" (makensis -DName=standin), environment variables the
script reads that are not set here the value ".". Files the installer packs are not in the corpus:
whenever makensis stops on a missing file, a stand-in is made (NSIS's own icon or bitmap, or a
versioned executable, where makensis reads the file) and the compile is tried again.

Prints per script: meaningful lines (not blank, not a comment; the script and the .iss files of its
project it may include), report lines, report lines per 100 meaningful lines, the lines of [Code] that
hold code and how many of them became NSIS, whether it compiled and the first compile error; then the
totals, the median and the share of [Code] lines converted.

With ISS2NSI_CORPUS_KEEP=DIR set, every converted script and its report are also kept in DIR
(the scratch folder's name replaced by SCRATCH), so two builds' outputs can be compared with diff.
"""
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))

NSIS_GRAPHICS = "/usr/share/nsis/Contrib/Graphics"
ICON = NSIS_GRAPHICS + "/Icons/modern-install.ico"
BITMAP = NSIS_GRAPHICS + "/Header/nsis.bmp"

MISSING = [
    re.compile(r'^File: "(.+)" -> no files found'),
    re.compile(r'^Error while loading icon from "(.+)"'),
    re.compile(r'^!getdllversion: error reading version info from "(.+)"'),
    re.compile(r'^!include: could not find: "(.+)"'),
    re.compile(r'^(?:LicenseData|LicenseLangString): open failed "(.+)"'),
    re.compile(r'^[A-Za-z]+: (?:open failed|error opening file) "(.+)"'),
    re.compile(r'^Error: Unable to open file "(.+)"'),
]
# The line the converter writes where [Code] went.
CODE_SHARE = re.compile(r"^; \[Code\] of the Inno Setup script: (\d+) of (\d+) lines of Pascal script converted")


def code_share(nsi):
    try:
        with open(nsi, encoding="utf-8-sig", errors="replace") as f:
            for line in f:
                m = CODE_SHARE.match(line)
                if m:
                    return int(m.group(1)), int(m.group(2))
    except OSError:
        pass
    return 0, 0


def meaningful(path):
    n = 0
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            for line in f:
                t = line.strip().lstrip("\ufeff")
                if t and not t.startswith(";") and not t.startswith("//"):
                    n += 1
    except OSError:
        pass
    return n


def versioned_exe(scratch):
    path = os.path.join(scratch, "standin-versioned.exe")
    if not os.path.exists(path):
        nsi = os.path.join(scratch, "standin.nsi")
        with open(nsi, "w") as f:
            f.write('OutFile "standin-versioned.exe"\nVIProductVersion 1.2.3.4\nVIFileVersion 1.2.3.4\n'
                    'VIAddVersionKey ProductName "Stand-in"\nVIAddVersionKey ProductVersion "1.2.3.4"\n'
                    'VIAddVersionKey FileVersion "1.2.3.4"\nVIAddVersionKey CompanyName "Stand-in"\n'
                    'VIAddVersionKey FileDescription "Stand-in"\nVIAddVersionKey LegalCopyright "Stand-in"\n'
                    'Section\nSectionEnd\n')
        subprocess.run(["makensis", "-V1", nsi], cwd=scratch, capture_output=True)
    return path


def make_standin(name, nsi_dir, scratch, kind):
    rel = name.replace("\\", "/")
    if rel.startswith("/"):
        rel = rel.lstrip("/")
    # makensis's wildcards do not backtrack: "*nn-NO*" misses "standinnn-NOstandin", so a wildcard
    # becomes one character that no pattern repeats.
    rel = rel.replace("*", "_").replace("?", "x")
    target = os.path.normpath(os.path.join(nsi_dir, rel))
    if not target.startswith(scratch):
        return False
    if os.path.isdir(target):
        target = os.path.join(target, "standin.txt")
    if os.path.exists(target):
        return False
    os.makedirs(os.path.dirname(target), exist_ok=True)
    ext = os.path.splitext(target)[1].lower()
    if ext == ".ico":
        shutil.copy(ICON, target)
    elif ext == ".bmp":
        shutil.copy(BITMAP, target)
    elif kind == 2 or ext in (".exe", ".dll"):
        shutil.copy(versioned_exe(scratch), target)
    elif kind == 3:
        open(target, "w").write("; stand-in header\n")
    else:
        open(target, "w").write("stand-in\n")
    return True


def compile_nsi(nsi, scratch, defines=()):
    nsi_dir = os.path.dirname(nsi)
    last = ""
    # Environment variables makensis reads ($%NAME%) that this machine lacks get ".": it serves
    # as a folder (a Windows USERPROFILE as the output folder) and in a file name alike.
    env = dict(os.environ)
    with open(nsi, encoding="utf-8", errors="replace") as f:
        for name in set(re.findall(r"\$%(\w+)%", f.read())):
            env.setdefault(name, ".")
    # One stand-in per round; the largest scripts pack several hundred files.
    for _ in range(1500):
        p = subprocess.run(["makensis", "-V1", "-NOCD"] + ["-D%s=standin" % d for d in defines]
                           + [os.path.basename(nsi)], cwd=nsi_dir, env=env,
                           capture_output=True, text=True, errors="replace")
        if p.returncode == 0:
            return True, ""
        lines = (p.stdout + p.stderr).splitlines()
        made = False
        for line in lines:
            for kind, rx in enumerate(MISSING):
                m = rx.match(line.strip())
                if m and make_standin(m.group(1), nsi_dir, scratch, kind):
                    made = True
                    break
            if made:
                break
        errors = [l for l in lines if l.strip()]
        last = errors[0] if errors else "makensis failed"
        if not made:
            return False, last
    return False, last


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    iss2nsi = os.path.abspath(sys.argv[1])
    corpus = os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, "tests/iss2nsi/corpus"))
    rows = []
    with open(os.path.join(corpus, "SOURCES")) as f:
        entries = [l.strip().split(" | ") for l in f if l.strip() and not l.startswith("#")]
    for project, _repo, _commit, _licence, mains in entries:
        mains = mains.split()
        for main in mains:
            scratch = tempfile.mkdtemp(prefix="iss2nsi-corpus-")
            work = os.path.join(scratch, "up", "up", "up", "up")
            try:
                shutil.copytree(os.path.join(corpus, project), os.path.join(work, "p"))
                base = os.path.join(work, "p")
                iss = os.path.join(base, main)
                nsi = os.path.splitext(iss)[0] + ".converted.nsi"
                lines = meaningful(iss)
                if len(mains) == 1:
                    for d, _, files in os.walk(base):
                        for fn in files:
                            p = os.path.join(d, fn)
                            if fn.lower().endswith(".iss") and p != iss:
                                lines += meaningful(p)
                start = time.monotonic()
                p = subprocess.run([iss2nsi, "--output", nsi, iss], capture_output=True, text=True,
                                   errors="replace", timeout=60)
                ms = (time.monotonic() - start) * 1000
                report = p.stdout.splitlines()
                notes = [l for l in report[7:] if not l.startswith("Summary:")]
                if p.returncode != 0:
                    rows.append((project + "/" + main, lines, len(notes), False, "not converted: "
                                 + " ".join(report[7:8]), ms, (0, 0)))
                    continue
                keep = os.environ.get("ISS2NSI_CORPUS_KEEP")
                if keep:
                    os.makedirs(keep, exist_ok=True)
                    stem = os.path.join(keep, (project + "_" + main).replace("/", "_"))
                    with open(nsi, encoding="utf-8", errors="replace") as f:
                        text = f.read()
                    for suffix, content in ((".nsi", text), (".report", p.stdout)):
                        with open(stem + suffix, "w", encoding="utf-8") as f:
                            f.write(content.replace(work, "SCRATCH"))
                share = code_share(nsi)
                # Names only the compiler's command line gives get a stand-in value, as a build would.
                defines = sorted(set(re.findall(r"makensis /D(\w+)=\.\.\.", p.stdout)))
                ok, why = compile_nsi(nsi, scratch, defines)
                rows.append((project + "/" + main, lines, len(notes), ok, why, ms, share))
            finally:
                shutil.rmtree(scratch, ignore_errors=True)
    print(f"{'script':60} {'lines':>6} {'notes':>6} {'/100':>6} {'ms':>6} {'[Code]':>11}  compiles")
    for name, lines, notes, ok, why, ms, (done, code) in rows:
        per = 100.0 * notes / lines if lines else 0
        shown = f"{done}/{code}" if code else "-"
        print(f"{name[:60]:60} {lines:6} {notes:6} {per:6.1f} {ms:6.0f} {shown:>11}  "
              f"{'yes' if ok else 'NO: ' + why[:90]}")
    per100 = [100.0 * r[2] / r[1] for r in rows if r[1]]
    total_lines = sum(r[1] for r in rows)
    total_notes = sum(r[2] for r in rows)
    times = [r[5] for r in rows]
    print(f"\nconversion time per script: median {statistics.median(times):.0f} ms, max {max(times):.0f} ms "
          f"(the iss2nsi process, start included)")
    print(f"{len(rows)} scripts, {sum(1 for r in rows if r[3])} compile; {total_notes} report lines for "
          f"{total_lines} meaningful lines = {100.0 * total_notes / max(total_lines, 1):.1f} per 100 "
          f"(median per script {statistics.median(per100):.1f})")
    code_done = sum(r[6][0] for r in rows)
    code_all = sum(r[6][1] for r in rows)
    with_code = [r for r in rows if r[6][1]]
    if code_all:
        print(f"[Code]: {code_done} of {code_all} lines with code converted = {100.0 * code_done / code_all:.1f}% "
              f"({len(with_code)} scripts with [Code]; median share per script "
              f"{statistics.median(100.0 * r[6][0] / r[6][1] for r in with_code):.1f}%)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
