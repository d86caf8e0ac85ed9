#include "build/BuildReport.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>

#include "core/TextCodec.h"

QString installerPathFromReport(const QStringList &lines)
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

QString resolveInstallerPath(const QString &candidate, const QString &scriptFileName)
{
    if (candidate.isEmpty() || QDir::isAbsolutePath(candidate) || scriptFileName.isEmpty())
        return candidate;
    return QDir::cleanPath(QFileInfo(scriptFileName).absoluteDir().filePath(candidate));
}

QString convertedScriptPath(const QString &fieldText, const QString &converterFolder)
{
    // Read as the converter reads the arguments it is given.
    const QStringList words = converterArguments(fieldText);
    QString input, output;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString &a = words[i];
        if (!optionsEnded && (a == QLatin1String("-o") || a == QLatin1String("--output"))) {
            output = words.value(++i);
        } else if (!optionsEnded && a.startsWith(QLatin1String("--output="))) {
            output = a.mid(9);
        } else if (!optionsEnded && a == QLatin1String("--stdout")) {
            return {};
        } else if (!optionsEnded && a == QLatin1String("--")) {
            optionsEnded = true;
        } else if (!optionsEnded && a.startsWith(QLatin1Char('-')) && a.size() > 1) {
            continue;
        } else if (input.isEmpty()) {
            input = a;
        }
    }
    QString path = output;
    if (path.isEmpty() && !input.isEmpty()) {
        path = input;
        const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
        if (dot > path.lastIndexOf(QLatin1Char('/')) + 1)
            path.truncate(dot);
        path += QStringLiteral(".nsi");
    }
    if (path.isEmpty() || converterFolder.isEmpty() || QDir::isAbsolutePath(path))
        return path;
    return QDir::cleanPath(QDir(converterFolder).filePath(path));
}

QStringList splitCommandLine(const QString &text)
{
    return QProcess::splitCommand(text);
}

QStringList converterArguments(const QString &fieldText)
{
    QStringList arguments = splitCommandLine(fieldText);
    for (QString &a : arguments)
        if (a.endsWith(QLatin1String(".iss"), Qt::CaseInsensitive) && QDir::isRelativePath(a))
            a = QFileInfo(a).absoluteFilePath();
    return arguments;
}

QString longLineMark(qint64 bytes)
{
    return QStringLiteral(" [... %1 more bytes of this line left out]").arg(QLocale::c().toString(bytes));
}

namespace {
// One line's bytes: UTF-8 when they are valid UTF-8, else one byte per character, so one stray
// byte garbles only its own line. A line too long for the pane keeps its start and a mark.
void appendReportLine(QString &out, const char *data, qsizetype size)
{
    qsizetype shown = size;
    if (size > MaxReportLineBytes) {
        shown = MaxReportLineBytes;
        // Back to the start of a UTF-8 sequence, so the cut does not turn the head into Latin-1.
        while (shown > 0 && (static_cast<unsigned char>(data[shown]) & 0xC0) == 0x80)
            --shown;
    }
    const QByteArrayView bytes(data, shown);
    out += isValidUtf8(data, shown) ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
    if (shown < size)
        out += longLineMark(size - shown);
}

// The common case, decoded in one go: valid UTF-8 with no line over the limit. Lines are
// measured between line feeds only (memchr is fast); lone CRs just make it take the slow way.
bool isPlainPiece(const char *data, qsizetype size)
{
    const QByteArrayView all(data, size);
    for (qsizetype lineStart = 0; lineStart < size;) {
        qsizetype lf = all.indexOf('\n', lineStart);
        if (lf < 0)
            lf = size;
        if (lf - lineStart > MaxReportLineBytes)
            return false;
        lineStart = lf + 1;
    }
    return isValidUtf8(data, size);
}
} // namespace

void forEachReportPiece(const QByteArray &output, const std::function<void(const QString &)> &take,
                        qsizetype pieceBytes)
{
    const char *data = output.constData();
    qsizetype pos = output.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    // The break after the last line is not a line of its own.
    qsizetype end = output.size();
    if (end > pos && data[end - 1] == '\n')
        --end;
    if (end > pos && data[end - 1] == '\r')
        --end;
    pieceBytes = qMax<qsizetype>(pieceBytes, 1);
    while (pos < end) {
        // Cut after a line feed: neither a CR LF pair nor a UTF-8 sequence is split there.
        qsizetype next = qMin(pos + pieceBytes, end);
        if (next < end) {
            const QByteArrayView window(data + pos, next - pos);
            qsizetype lf = window.lastIndexOf('\n');
            // Output that ends its lines in CR alone (progress counters) is cut after a CR that
            // no LF follows, or it would come as one piece of many megabytes.
            if (lf < 0) {
                lf = window.lastIndexOf('\r');
                if (lf >= 0 && pos + lf + 1 < end && data[pos + lf + 1] == '\n')
                    ++lf;
            }
            if (lf >= 0) {
                next = pos + lf + 1;
            } else {
                const QByteArrayView rest(data + next, end - next);
                qsizetype after = rest.indexOf('\n');
                const qsizetype cr = rest.first(after < 0 ? rest.size() : after).indexOf('\r');
                if (cr >= 0)
                    after = cr + 1 < rest.size() && rest[cr + 1] == '\n' ? cr + 1 : cr;
                next = after < 0 ? end : next + after + 1;
            }
        }
        const QByteArrayView bytes(data + pos, next - pos);
        QString piece;
        if (isPlainPiece(bytes.data(), bytes.size())) {
            piece = QString::fromUtf8(bytes);
            if (bytes.contains('\r')) {
                piece.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
                piece.replace(QLatin1Char('\r'), QLatin1Char('\n'));
            }
        } else {
            qsizetype lineStart = pos;
            for (qsizetype i = pos; i < next; ++i) {
                if (data[i] != '\n' && data[i] != '\r')
                    continue;
                appendReportLine(piece, data + lineStart, i - lineStart);
                piece += QLatin1Char('\n');
                if (data[i] == '\r' && i + 1 < next && data[i + 1] == '\n')
                    ++i;
                lineStart = i + 1;
            }
            if (lineStart < next)
                appendReportLine(piece, data + lineStart, next - lineStart);
        }
        take(piece);
        pos = next;
    }
}

QString ReportText(const QByteArray &output)
{
    QString text;
    forEachReportPiece(output, [&text](const QString &piece) { text += piece; });
    return text;
}
