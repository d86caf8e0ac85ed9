#include "BuildReport.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include "TextCodec.h"

QString InstallerPathFromReport(const QStringList &lines)
{
    static const QString marker = QStringLiteral("Output:");
    QString candidate;
    for (const QString &line : lines) {
        const qsizetype at = line.indexOf(marker);
        if (at < 0)
            continue;
        // Skips "Output:", the blank and the opening quote, and drops the closing quote.
        const qsizetype start = at + 9;
        const qsizetype length = line.size() - 10;
        candidate = (start >= line.size() || length <= 0) ? QString() : line.mid(start, length);
    }
    return candidate;
}

QString ResolveInstallerPath(const QString &candidate, const QString &scriptFileName)
{
    if (candidate.isEmpty() || QDir::isAbsolutePath(candidate) || scriptFileName.isEmpty())
        return candidate;
    return QDir::cleanPath(QFileInfo(scriptFileName).absoluteDir().filePath(candidate));
}

QString ConvertedScriptPath(const QString &fieldText)
{
    static const QString ext = QStringLiteral("iss");
    QString part;
    const qsizetype quote = fieldText.indexOf(QLatin1Char('"'));
    if (quote >= 0) {
        const qsizetype end = fieldText.lastIndexOf(QStringLiteral("iss\""));
        if (end <= quote)
            return {};
        part = fieldText.mid(quote + 1, end - quote - 1);
    } else {
        const qsizetype end = fieldText.lastIndexOf(ext);
        if (end < 0)
            return {};
        part = fieldText.left(end);
    }
    return part + QStringLiteral("nsi");
}

QStringList SplitCommandLine(const QString &text)
{
    return QProcess::splitCommand(text);
}

QString ReportText(const QByteArray &output)
{
    QString text = DecodeText(output).text;
    if (output.contains('\r')) {
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    }
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}
