// Converts a generated Inno Setup script of about 10,000 lines (or the .iss given) several
// times and prints the median time. Usage: bench_iss2nsi [RUNS] [SCRIPT.iss]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "iss2nsi/Converter.h"
#include "support/BenchFigures.h"

namespace {
// A script with the mix a large installer has: many files, some icons, registry and INI
// entries, components and tasks with conditions, a few defines and a [Code] section.
QByteArray generatedScript(int lines)
{
    // After a fixed header, each section's loop runs until the running count n reaches its share
    // of lines: [Files] to 70%, [Icons] 75%, [Registry] 85%, [INI] 90%, and [Code] the rest.
    QByteArray s;
    s +=
        "#define MyAppName \"Bench App\"\n#define MyAppVersion \"1.2.3\"\n#define MyAppExe \"bench.exe\"\n"
        "[Setup]\nAppName={#MyAppName}\nAppVersion={#MyAppVersion}\nAppPublisher=Bench Ltd\n"
        "DefaultDirName={autopf}\\{#MyAppName}\nDefaultGroupName={#MyAppName}\nOutputBaseFilename=bench-setup\n"
        "Compression=lzma2\nSolidCompression=yes\nArchitecturesInstallIn64BitMode=x64compatible\n\n"
        "[Languages]\nName: \"en\"; MessagesFile: \"compiler:Default.isl\"\n"
        "Name: \"de\"; MessagesFile: \"compiler:Languages\\German.isl\"\n\n"
        "[Types]\nName: \"full\"; Description: \"Full\"\nName: \"custom\"; Description: \"Custom\"; Flags: iscustom\n\n"
        "[Components]\nName: \"main\"; Description: \"Main\"; Types: full custom; Flags: fixed\n"
        "Name: \"docs\"; Description: \"Docs\"; Types: full\nName: \"docs\\en\"; Description: \"English\"; Types: "
        "full\n\n"
        "[Tasks]\nName: \"desktopicon\"; Description: \"{cm:CreateDesktopIcon}\"; GroupDescription: "
        "\"{cm:AdditionalIcons}\"\n\n";
    // n starts at 40 as an allowance for the fixed header lines, so the section shares count from
    // there.
    int n = 40;
    s += "[Files]\n";
    // For 10,000 lines this gives 6,960 files; i % 50 spreads them over 50 folders and i % 3
    // rotates three component conditions, one of them an "or".
    for (int i = 0; n < lines * 7 / 10; ++i, ++n)
        s +=
            QStringLiteral(
                "Source: \"bin\\sub%1\\file%2.dll\"; DestDir: \"{app}\\sub%1\"; Components: %3; Flags: ignoreversion\n")
                .arg(i % 50)
                .arg(i)
                .arg(i % 3 == 0 ? "main" : (i % 3 == 1 ? "docs\\en" : "main or docs"))
                .toUtf8();
    s += "\n[Icons]\n";
    // Then 500 icons, 1,000 registry entries and 500 INI entries for 10,000 lines.
    for (int i = 0; n < lines * 75 / 100; ++i, ++n)
        s += QStringLiteral("Name: \"{group}\\Tool %1\"; Filename: \"{app}\\tool%1.exe\"; WorkingDir: \"{app}\"\n")
                 .arg(i)
                 .toUtf8();
    s += "\n[Registry]\n";
    for (int i = 0; n < lines * 85 / 100; ++i, ++n)
        s += QStringLiteral("Root: HKA; Subkey: \"Software\\Bench\\Key%1\"; ValueType: string; ValueName: \"V%1\"; "
                            "ValueData: \"{app}\\data%1\"; Flags: uninsdeletekey; Tasks: desktopicon\n")
                 .arg(i)
                 .toUtf8();
    s += "\n[INI]\n";
    for (int i = 0; n < lines * 9 / 10; ++i, ++n)
        s += QStringLiteral(
                 "Filename: \"{app}\\bench.ini\"; Section: \"S%1\"; Key: \"K\"; String: \"{userdocs}\\x%1\"\n")
                 .arg(i)
                 .toUtf8();
    s += "\n[Run]\nFilename: \"{app}\\{#MyAppExe}\"; Description: \"{cm:LaunchProgram,{#MyAppName}}\"; Flags: nowait "
         "postinstall\n\n[Code]\n";
    // [Code] fills up to 1,000 lines; section headers and blank lines are not counted in n, so the
    // script runs a few lines past the count asked for.
    for (; n < lines; ++n)
        s += "  Log('line');\n";
    return s;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The first argument is the run count, at least 1 (text that is not a number gives 0, hence
    // 1); default 20.
    const int runs = args.size() > 1 ? qMax(1, args[1].toInt()) : 20;
    QTemporaryDir dir;
    ConversionOptions options;
    QByteArray bytes;
    // A given script keeps its own path as issPath; the generated one is named inside the
    // temporary directory.
    if (args.size() > 2) {
        QFile file(args[2]);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(args[2]));
            return 1;
        }
        bytes = file.readAll();
        options.issPath = args[2];
    } else {
        bytes = generatedScript(10000);
        options.issPath = dir.filePath(QStringLiteral("bench.iss"));
    }
    // The output path lies in the temporary directory, which is removed when dir goes out of
    // scope.
    options.outputPath = dir.filePath(QStringLiteral("bench.nsi"));
    std::vector<double> times;
    ConversionResult result;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        // Every run converts the same bytes from scratch; only the last result feeds the summary
        // and the exit code.
        result = convertInnoScript(bytes, options);
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::printf("%d lines, %lld bytes in, %lld bytes out, %d notes\n", result.linesRead, qlonglong(bytes.size()),
                qlonglong(result.script.size()), int(result.notes.size()));
    // times holds at least one entry, since runs is at least 1, so min_element never returns end.
    std::printf("convert: median %.1f ms, min %.1f ms over %d runs (goal: under 100 ms)\n", median(times),
                *std::min_element(times.begin(), times.end()), runs);
    // Exit 1 when the converter rejected the script, so a failed conversion fails the benchmark.
    return result.converted ? 0 : 1;
}
