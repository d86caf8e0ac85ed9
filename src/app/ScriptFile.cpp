/*
 * Loads and saves scripts. readScriptFile checks the path with stat, reads at most MaxScriptBytes
 * plus one byte, decodes the bytes and notes the encoding, the line break style and whether the
 * text ends with a break. scriptBytes uses those notes to turn the editor's text back into bytes,
 * and writeScriptFile passes them to writeFileSafely. Both read and write errors name the absolute
 * path and then give a reason.
 */
#include "app/ScriptFile.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include "core/SafeFile.h"
#include "lang/ResourceStrings.h"

// One pass over the text, where a CR directly followed by LF counts as one CR LF break and the LF
// is skipped. For example, "a\r\nb\n" sets crlf and lf, which gives CrLf; "a\rb\r" gives Cr; an
// empty text sets nothing and gives CrLf.
LineBreakStyle detectLineBreakStyle(const QString &text)
{
    bool lf = false, cr = false, crlf = false;
    const qsizetype n = text.size();
    const QChar *d = text.constData();
    for (qsizetype i = 0; i < n; ++i) {
        if (d[i] == QLatin1Char('\r')) {
            if (i + 1 < n && d[i + 1] == QLatin1Char('\n')) {
                crlf = true;
                ++i;
            } else {
                cr = true;
            }
        } else if (d[i] == QLatin1Char('\n')) {
            lf = true;
        }
    }
    if (lf && !cr && !crlf)
        return LineBreakStyle::Lf;
    if (cr && !lf && !crlf)
        return LineBreakStyle::Cr;
    return LineBreakStyle::CrLf;
}

QString lineBreakText(LineBreakStyle style)
{
    // CrLf leaves the switch, so every value of the enum reaches a return.
    switch (style) {
    case LineBreakStyle::Lf: return QStringLiteral("\n");
    case LineBreakStyle::Cr: return QStringLiteral("\r");
    case LineBreakStyle::CrLf: break;
    }
    return QStringLiteral("\r\n");
}

namespace {
QString megabytes(qint64 bytes, int decimals = 1)
{
    // Binary megabytes: 16777216 bytes gives "16.0" with one decimal.
    return QString::number(double(bytes) / (1024.0 * 1024.0), 'f', decimals);
}

// "17.3 MB; the limit is 16.0 MB", with as many decimals as it takes for the two to differ.
QString sizeBeyondLimit(qint64 size, qint64 limit)
{
    // Example: a limit of 16777216 and a size one byte over it agree up to five decimals, then
    // read "16.000001" and "16.000000" at six. The bytes form is used only when six decimals still
    // agree.
    for (int decimals = 1; decimals <= 6; ++decimals)
        if (megabytes(size, decimals) != megabytes(limit, decimals))
            return QStringLiteral("%1 MB; the limit is %2 MB")
                .arg(megabytes(size, decimals), megabytes(limit, decimals));
    return QStringLiteral("%1 bytes; the limit is %2 bytes").arg(size).arg(limit);
}
} // namespace

bool readScriptFile(const QString &path, ScriptText *out, QString *error)
{
    // The absolute path shows up in every message, even when the caller passed a relative one.
    const QString shown = QFileInfo(path).absoluteFilePath();
    auto fail = [&](const QString &why) {
        if (error)
            *error = QStringLiteral("Cannot open file \"%1\". %2").arg(shown, why);
        return false;
    };
    // By its bytes: a name that is not valid UTF-8 is still the user's file.
    struct stat st;
    // Any stat failure is reported as a missing file.
    if (::stat(pathBytes(path).constData(), &st) != 0)
        return fail(QStringLiteral("The file does not exist."));
    if (S_ISDIR(st.st_mode))
        return fail(QStringLiteral("It is a folder, not a file."));
    // Only regular files are judged by st_size here; other kinds of file are left to
    // readRegularFile.
    if (S_ISREG(st.st_mode) && st.st_size > MaxScriptBytes)
        return fail(
            QStringLiteral("The file is too large to edit (%1).").arg(sizeBeyondLimit(st.st_size, MaxScriptBytes)));
    // One byte past the limit is read: the file may have grown since it was looked at.
    QByteArray bytes;
    QString why;
    if (!readRegularFile(path, MaxScriptBytes, &bytes, &why))
        return fail(why);
    // Here the limit is checked against what was actually read, which catches a file that grew
    // after stat.
    if (bytes.size() > MaxScriptBytes)
        return fail(
            QStringLiteral("The file is too large to edit (the limit is %1 MB).").arg(megabytes(MaxScriptBytes)));
    DecodedText decoded = decodeText(bytes);
    // In UTF-16 most characters carry a zero byte, so NUL bytes count as binary only in other
    // encodings.
    if (!isUtf16(decoded.encoding) && bytes.contains('\0'))
        return fail(QStringLiteral("It is a binary file, not a script."));
    out->text = std::move(decoded.text);
    out->encoding = decoded.encoding;
    out->lineBreaks = detectLineBreakStyle(out->text);
    // An empty file counts as ending with a break, so saving it adds nothing.
    out->finalBreak =
        out->text.isEmpty() || out->text.endsWith(QLatin1Char('\n')) || out->text.endsWith(QLatin1Char('\r'));
    return true;
}

QByteArray scriptBytes(const QString &editorText, const ScriptText &format)
{
    QString text = editorText;
    // A break is added only when the text is not empty and ends with neither LF nor CR. For
    // example, "a\nb" with Lf style becomes "a\nb\n".
    if (format.finalBreak && !text.isEmpty() && !text.endsWith(QLatin1Char('\n')) && !text.endsWith(QLatin1Char('\r')))
        text += lineBreakText(format.lineBreaks);
    return encodeText(text, format.encoding);
}

bool writeScriptFile(const QString &path, const QByteArray &bytes, QString *error)
{
    const QString shown = QFileInfo(path).absoluteFilePath();
    auto fail = [&](const QString &why) {
        if (error)
            *error = QStringLiteral("Cannot create file \"%1\". %2").arg(shown, why);
        return false;
    };
    // An empty path is refused before anything is written, with its own message and without the
    // "Cannot create file" prefix.
    if (path.isEmpty()) {
        if (error)
            *error = resourceString(ResNoFileNameYet);
        return false;
    }
    QString why;
    if (!writeFileSafely(path, bytes, &why))
        return fail(why);
    return true;
}
