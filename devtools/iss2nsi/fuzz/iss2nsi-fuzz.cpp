// libFuzzer target for the converter's escaping: the input's text goes into one place of an .iss
// (the first byte picks which) followed by a marker; the marker must stay inside a comment or a
// quoted string of the NSIS script, so the text cannot have started a line or a command of its
// own. Line breaks reach the script only through the file name: an .iss line cannot hold one.
#include <QDir>
#include <QString>

#include <cstdio>
#include <cstdlib>

#include "support/HostileInput.h"
#include "support/NsisOracle.h"
#include "iss2nsi/Converter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    constexpr std::size_t places = std::size(hostilePlaces);
    const std::size_t pick = data[0] % (places + 1);
    QString text = QString::fromUtf8(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    text.remove(QStringLiteral("PWNED"), Qt::CaseInsensitive);
    text += QStringLiteral("PWNED");
    ConversionOptions options;
    QString iss;
    if (pick == places) {
        options.issPath = QDir::temp().filePath(text + QStringLiteral(".iss"));
        iss = QStringLiteral("[Setup]\nAppName=A\nAppVersion=1\nDefaultDirName={autopf}\\A\n");
    } else {
        text.remove(QLatin1Char('\n'));
        text.remove(QLatin1Char('\r'));
        options.issPath = QDir::temp().filePath(QStringLiteral("fuzz.iss"));
        iss = hostileIss(hostilePlaces[pick], text);
    }
    options.outputPath = QDir::temp().filePath(QStringLiteral("fuzz.nsi"));
    const ConversionResult r = convertInnoScript(iss.toUtf8(), options);
    if (!r.converted)
        return 0;
    const QStringList bad = markerOutsideText(QString::fromUtf8(r.script), QStringLiteral("PWNED"));
    if (!bad.isEmpty()) {
        std::fprintf(stderr, "input text left its place:\n%s\n", bad.join('\n').toUtf8().constData());
        std::abort();
    }
    return 0;
}
