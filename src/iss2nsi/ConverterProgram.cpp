/*
 * Runs the iss2nsi command line. It parses the arguments, converts the named .iss with
 * convertInnoFile, and refuses to write over the .iss itself or over a file that lacks the
 * converter's marker unless --force is given. It then writes the NSIS script to a file or to out,
 * creates the installer's output folder, and prints the report. The report goes to out, or to err
 * when --stdout sends the script to out, so the two never mix. The exit status is 0 when
 * converted, 1 when reading, converting or writing failed, and 2 for a wrong command line.
 */
#include "iss2nsi/ConverterProgram.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "iss2nsi/Converter.h"
#include "iss2nsi/NsisText.h"

namespace {
void print(std::FILE *to, const QString &text)
{
    // Text is written as UTF-8 bytes whatever the locale; print never flushes, so callers flush
    // when they are done.
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), to);
}

void printLines(std::FILE *to, const QStringList &lines)
{
    for (const QString &l : lines)
        print(to, l + QLatin1Char('\n'));
    // Flushed once after the whole list rather than per line.
    std::fflush(to);
}

QString usage()
{
    return QStringLiteral("Usage: iss2nsi [--output FILE] [--stdout] [--force] SCRIPT.iss\n"
                          "Converts an Inno Setup script into an NSIS script (Modern UI 2, makensis 3).\n"
                          "\n"
                          "By default the NSIS script is written beside SCRIPT.iss under the same name with the\n"
                          "extension .nsi, and a report goes to standard output: line 1 names what was converted,\n"
                          "lines 2 to 7 are a banner, then one line per thing not converted or converted only in\n"
                          "part, with its line number in the .iss, and a summary.\n"
                          "\n"
                          "  -o, --output FILE  write the NSIS script to FILE instead\n"
                          "      --stdout       write the NSIS script to standard output; the report goes to\n"
                          "                     standard error\n"
                          "      --force        replace the NSIS script even when iss2nsi did not write it; without\n"
                          "                     it, only a script whose first line iss2nsi wrote is replaced\n"
                          "  -h, --help         show this text\n"
                          "\n"
                          "Exit status: 0 converted (the report may still list things left out), 1 the script\n"
                          "could not be read, converted or written, 2 a wrong command line.\n");
}

// A missing file, or one whose first line the converter wrote.
bool replaceable(const QString &path)
{
    QFile file(path);
    // A missing file counts as replaceable, but an existing one that cannot be opened does not, so
    // without --force an unreadable file is left alone.
    if (!QFileInfo::exists(path))
        return true;
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Only the first 4096 bytes are searched for the marker.
    return hasConvertedMarker(file.read(4096));
}

int wrongUsage(std::FILE *err, const QString &why)
{
    print(err, QStringLiteral("iss2nsi: %1\n").arg(why));
    print(err, QStringLiteral("Try \"iss2nsi --help\".\n"));
    std::fflush(err);
    return 2;
}
} // namespace

int runIss2nsi(const QStringList &arguments, std::FILE *out, std::FILE *err)
{
    QString input, output;
    bool toStdout = false;
    bool force = false;
    // After "--", every argument, including "-h" or one starting with '-', is taken as the script
    // name.
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        if (!optionsEnded && (a == QLatin1String("-h") || a == QLatin1String("--help"))) {
            print(out, usage());
            std::fflush(out);
            return 0;
        }
        if (!optionsEnded && (a == QLatin1String("-o") || a == QLatin1String("--output"))) {
            // "-o" or "--output" as the last argument has no file name to take.
            if (i + 1 >= arguments.size())
                return wrongUsage(err, QStringLiteral("%1 needs a file name").arg(a));
            output = arguments[++i];
        } else if (!optionsEnded && a.startsWith(QLatin1String("--output="))) {
            // mid(9) drops the nine characters of "--output=". A bare "--output=" leaves output
            // empty, so the default path beside the .iss is used.
            output = a.mid(9);
        } else if (!optionsEnded && a == QLatin1String("--stdout")) {
            toStdout = true;
        } else if (!optionsEnded && a == QLatin1String("--force")) {
            force = true;
        } else if (!optionsEnded && a == QLatin1String("--")) {
            optionsEnded = true;
        } else if (!optionsEnded && a.startsWith(QLatin1Char('-')) && a.size() > 1) {
            return wrongUsage(err, QStringLiteral("unknown option %1").arg(a));
        } else if (input.isEmpty()) {
            input = a;
        } else {
            return wrongUsage(err, QStringLiteral("one script at a time; \"%1\" is one too many").arg(a));
        }
    }
    if (input.isEmpty())
        return wrongUsage(err, QStringLiteral("no Inno Setup script named"));
    if (toStdout && !output.isEmpty())
        return wrongUsage(err, QStringLiteral("--output and --stdout do not go together"));

    ConversionOptions options;
    // Both paths are made absolute so the self-overwrite check below compares full paths and the
    // report names them.
    options.issPath = QFileInfo(input).absoluteFilePath();
    options.outputPath =
        toStdout ? QString() : QFileInfo(output.isEmpty() ? defaultOutputPath(input) : output).absoluteFilePath();
    std::FILE *reportTo = toStdout ? err : out;

    ConversionResult result;
    // QFileInfo equality compares the files, so a differently spelled path to the .iss is also
    // caught, before any conversion runs.
    if (!toStdout && QFileInfo(options.outputPath) == QFileInfo(options.issPath))
        result.failure = QStringLiteral("The NSIS script would overwrite the Inno Setup script itself.");
    else
        result = convertInnoFile(options);
    // The marker is only checked once conversion succeeded. The whole result is then reset, so the
    // script and notes are dropped, converted is false and the exit status becomes 1.
    if (result.converted && !toStdout && !force && !replaceable(options.outputPath)) {
        result = ConversionResult{};
        result.failure = QStringLiteral("\"%1\" exists and was not written by iss2nsi; it was left as it is. Give "
                                        "--force to replace it.")
                             .arg(QDir::toNativeSeparators(options.outputPath));
    }
    if (result.converted) {
        QString error;
        if (toStdout) {
            // Raw script bytes go to out; the report goes to err in this mode.
            std::fwrite(result.script.constData(), 1, size_t(result.script.size()), out);
            std::fflush(out);
        } else if (!writeWholeFile(options.outputPath, result.script, &error)) {
            // Clearing converted makes the exit status 1 and also stops the output folder from
            // being created below.
            result.converted = false;
            result.failure =
                QStringLiteral("The NSIS script could not be written to \"%1\": %2.").arg(options.outputPath, error);
        }
        if (!result.outputFolder.isEmpty()) {
            // makensis does not make the folder it writes the installer to.
            const QDir base = toStdout ? QDir::current() : QFileInfo(options.outputPath).absoluteDir();
            if (toStdout)
                result.notes << QStringLiteral("Note: makensis writes the installer to the folder \"%1\" beside the "
                                               "script; create it before compiling.")
                                    .arg(result.outputFolder);
            else if (result.converted && !base.mkpath(result.outputFolder))
                result.notes << QStringLiteral("Note: the output folder \"%1\" could not be created; create it "
                                               "before compiling.")
                                    .arg(QDir::toNativeSeparators(base.filePath(result.outputFolder)));
        }
    }
    // The report is printed on failure too, so the failure text reaches the user.
    printLines(reportTo, conversionReport(result, options));
    return result.converted ? 0 : 1;
}
