/*
 * Turns the raw bytes of an .iss file into text, trying encodings in a fixed order. A UTF-16
 * byte-order mark wins first. Otherwise UTF-8 is tried, with or without its mark, and Windows-1252
 * is used when UTF-8 decoding reports any error. The chosen encoding is returned with the text, so
 * encodingName can report it. looksBinary shares the UTF-16 mark test, so UTF-16 text, which holds
 * NUL bytes, is not taken for binary.
 */
#include "iss2nsi/IssText.h"

#include <QStringDecoder>

namespace {
// Code page 1252 differs from Latin-1 only in 0x80..0x9F; the five unassigned bytes keep
// their Latin-1 value so nothing is lost.
constexpr char16_t cp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                     0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                     0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                     0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

bool hasUtf16Bom(const QByteArray &bytes)
{
    return bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
}

QString decodeAnsi(const QByteArray &bytes)
{
    // Every byte maps to exactly one UTF-16 unit, so the string has the same length as the input
    // and is filled in place.
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        // Bytes below 0x80 and from 0xA0 up equal their Latin-1 code point. Only the 32 bytes in
        // between are looked up, at index b - 0x80.
        out[i] = (b >= 0x80 && b < 0xA0) ? QChar(cp1252High[b - 0x80]) : QChar(b);
    }
    return text;
}
} // namespace

bool looksBinary(const QByteArray &bytes)
{
    return !hasUtf16Bom(bytes) && bytes.contains('\0');
}

IssDecoded decodeIss(const QByteArray &bytes)
{
    IssDecoded out;
    if (hasUtf16Bom(bytes)) {
        QStringDecoder decoder(bytes.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
                               QStringConverter::Flag::Stateless);
        // The two mark bytes are dropped before decoding. Decoding errors are not checked on this
        // path.
        out.text = decoder(bytes.mid(2));
        out.encoding = IssEncoding::Utf16;
        return out;
    }
    const bool bom = bytes.startsWith("\xEF\xBB\xBF");
    const QByteArray body = bom ? bytes.mid(3) : bytes;
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = decoder(body);
    // A single invalid UTF-8 sequence anywhere sends the whole file to the ANSI path. A stripped
    // UTF-8 mark stays stripped there.
    if (!decoder.hasError()) {
        out.text = std::move(text);
        out.encoding = bom ? IssEncoding::Utf8Bom : IssEncoding::Utf8;
        return out;
    }
    out.text = decodeAnsi(body);
    out.encoding = IssEncoding::Ansi;
    return out;
}

QString encodingName(IssEncoding encoding)
{
    switch (encoding) {
    case IssEncoding::Utf8: return QStringLiteral("UTF-8");
    case IssEncoding::Utf8Bom: return QStringLiteral("UTF-8 with BOM");
    case IssEncoding::Utf16: return QStringLiteral("UTF-16");
    case IssEncoding::Ansi: break;
    }
    // Ansi leaves the switch to share this return, which also covers any value the switch does not
    // name.
    return QStringLiteral("ANSI (Windows-1252)");
}
