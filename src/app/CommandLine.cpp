/*
 * Turns the program's arguments into a CommandLine: a help flag, the one file to open, any further
 * files as ignored, or an error message that ends parsing at once. Options are recognised only
 * before "--". Relative names are resolved against workingDir and cleaned.
 */
#include "app/CommandLine.h"

#include <QDir>

CommandLine parseCommandLine(const QStringList &arguments, const QString &workingDir)
{
    CommandLine out;
    const QDir base(workingDir);
    bool optionsEnd = false;
    for (const QString &arg : arguments) {
        if (!optionsEnd && arg == QLatin1String("--")) {
            optionsEnd = true;
            continue;
        }
        if (!optionsEnd && (arg == QLatin1String("-h") || arg == QLatin1String("--help"))) {
            out.help = true;
            continue;
        }
        // A lone "-" has size 1, so it is not an option and goes on to be taken as a file name.
        if (!optionsEnd && arg.startsWith(QLatin1Char('-')) && arg.size() > 1) {
            out.error = QStringLiteral("unknown option '%1'. To open a file whose name starts with '-', write "
                                       "'vellumix -- %1' or 'vellumix ./%1'.")
                            .arg(arg);
            return out;
        }
        // Checked even after "--", so an empty argument is always an error.
        if (arg.isEmpty()) {
            out.error = QStringLiteral("an empty file name was given.");
            return out;
        }
        // For example, workingDir "/home/u/proj" and "../a.nsi" give "/home/u/a.nsi".
        const QString path = QDir::cleanPath(base.absoluteFilePath(arg));
        // Later files, including repeats of the first, all go to ignored.
        if (out.files.isEmpty())
            out.files << path;
        else
            out.ignored << path;
    }
    return out;
}

QString commandLineUsage()
{
    return QStringLiteral("Usage: vellumix [--] [FILE]\n"
                          "Opens FILE (an NSIS script) in the editor. While Vellumix runs, the file goes to\n"
                          "its window instead of a new one.\n"
                          "  -h, --help  show this text\n"
                          "  --          every later argument is a file, even one starting with '-'\n");
}
