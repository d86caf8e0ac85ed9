#include "core/TextCodec.h"

#include <algorithm>
#include <array>
#include <optional>

namespace {
// Length of the valid UTF-8 sequence at p (its code point in *cp), or 0 when the byte there
// starts none.
int utf8Sequence(const unsigned char *p, const unsigned char *end, char32_t *cp)
{
    const unsigned char c = *p;
    if (c < 0x80) {
        *cp = c;
        return 1;
    }
    int extra;
    char32_t v;
    if (c >= 0xC2 && c <= 0xDF) {
        extra = 1;
        v = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        extra = 2;
        v = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        extra = 3;
        v = c & 0x07;
    } else
        return 0;
    if (end - p <= extra)
        return 0;
    for (int i = 1; i <= extra; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        v = (v << 6) | (p[i] & 0x3F);
    }
    // Overlong forms, surrogates and code points past U+10FFFF would not round-trip.
    if ((extra == 2 && v < 0x800) || (extra == 3 && (v < 0x10000 || v > 0x10FFFF)) || (v >= 0xD800 && v <= 0xDFFF))
        return 0;
    *cp = v;
    return extra + 1;
}

struct Utf8Census {
    qsizetype invalidBytes = 0;
    qsizetype multiByte = 0;   // valid sequences of two bytes or more
    bool rawByteChars = false; // the text itself holds a character of the raw-byte block
};

Utf8Census utf8Census(const QByteArray &bytes)
{
    Utf8Census out;
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const auto *end = p + bytes.size();
    while (p < end) {
        if (*p < 0x80) {
            ++p;
            continue;
        }
        char32_t cp;
        const int n = utf8Sequence(p, end, &cp);
        if (n == 0) {
            ++out.invalidBytes;
            ++p;
            continue;
        }
        ++out.multiByte;
        out.rawByteChars = out.rawByteChars || isRawByteChar(cp);
        p += n;
    }
    return out;
}

QString fromUtf8KeepingRawBytes(const char *data, qsizetype size)
{
    QString text;
    text.reserve(size);
    const auto *p = reinterpret_cast<const unsigned char *>(data);
    const auto *end = p + size;
    while (p < end) {
        const unsigned char *run = p;
        char32_t cp;
        int n;
        while (p < end && (n = utf8Sequence(p, end, &cp)) > 0)
            p += n;
        text += QString::fromUtf8(reinterpret_cast<const char *>(run), p - run);
        for (; p < end && utf8Sequence(p, end, &cp) == 0; ++p)
            text += QString::fromUcs4(std::array{char32_t(RawByteBase + *p)}.data(), 1);
    }
    return text;
}

// UTF-8 with each character of the raw-byte block written as its byte.
QByteArray toUtf8WritingRawBytes(const QString &text)
{
    QByteArray out = text.toUtf8();
    // Block characters are F4 8F BA/BB xx; any other text is returned as it is.
    if (!out.contains("\xF4\x8F\xBA") && !out.contains("\xF4\x8F\xBB"))
        return out;
    qsizetype w = 0;
    const qsizetype n = out.size();
    char *d = out.data();
    for (qsizetype r = 0; r < n;) {
        const auto b = [d, r](int i) { return static_cast<unsigned char>(d[r + i]); };
        if (b(0) == 0xF4 && r + 3 < n && b(1) == 0x8F && (b(2) == 0xBA || b(2) == 0xBB)) {
            d[w++] = char(b(2) == 0xBA ? b(3) : b(3) + 0x40);
            r += 4;
        } else {
            d[w++] = d[r++];
        }
    }
    out.truncate(w);
    return out;
}
} // namespace

bool isValidUtf8(const char *data, qsizetype size)
{
    const auto *p = reinterpret_cast<const unsigned char *>(data);
    const auto *end = p + size;
    char32_t cp;
    while (p < end) {
        if (*p < 0x80) {
            ++p;
            continue;
        }
        const int n = utf8Sequence(p, end, &cp);
        if (n == 0)
            return false;
        p += n;
    }
    return true;
}

bool hasUtf16Bom(const QByteArray &bytes)
{
    return bytes.size() % 2 == 0 && (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"));
}

QString encodingName(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8: return QStringLiteral("UTF-8");
    case TextEncoding::Utf8Bom: return QStringLiteral("UTF-8 with BOM");
    case TextEncoding::Latin1: return QStringLiteral("Latin-1");
    case TextEncoding::Utf16Le: return QStringLiteral("UTF-16 LE");
    case TextEncoding::Utf16Be: return QStringLiteral("UTF-16 BE");
    case TextEncoding::Utf16LeNoBom: return QStringLiteral("UTF-16 LE without BOM");
    case TextEncoding::Utf16BeNoBom: return QStringLiteral("UTF-16 BE without BOM");
    }
    return QString();
}

namespace {
// Code units are taken as they are, unpaired surrogates included, so writing back is exact.
QString fromUtf16Bytes(const char *data, qsizetype size, bool bigEndian)
{
    QString text(size / 2, Qt::Uninitialized);
    const auto *p = reinterpret_cast<const unsigned char *>(data);
    for (qsizetype i = 0; i < text.size(); ++i, p += 2)
        text[i] = QChar(bigEndian ? char16_t((p[0] << 8) | p[1]) : char16_t(p[0] | (p[1] << 8)));
    return text;
}

QByteArray toUtf16Bytes(const QString &text, bool bigEndian, bool bom)
{
    QByteArray out((bom ? 2 : 0) + text.size() * 2, Qt::Uninitialized);
    char *p = out.data();
    auto put = [&p, bigEndian](char16_t u) {
        *p++ = char(bigEndian ? u >> 8 : u & 0xFF);
        *p++ = char(bigEndian ? u & 0xFF : u >> 8);
    };
    if (bom)
        put(0xFEFF);
    for (QChar ch : text)
        put(ch.unicode());
    return out;
}

// UTF-16 without a byte-order mark, as an editor on another system may write it: most
// characters of a script are below U+0100, so one byte of at least half the pairs is zero. The units
// must read as text: no NUL, no other control character than tab and line breaks, surrogates
// in pairs. nullopt when it is not such a file; otherwise whether it is big-endian.
std::optional<bool> bomlessUtf16(const QByteArray &bytes)
{
    const qsizetype units = bytes.size() / 2;
    if (units == 0 || bytes.size() % 2 != 0)
        return std::nullopt;
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    qsizetype zeroEven = 0, zeroOdd = 0;
    for (qsizetype i = 0; i < units; ++i) {
        zeroEven += p[2 * i] == 0;
        zeroOdd += p[2 * i + 1] == 0;
    }
    const bool big = zeroEven > zeroOdd;
    if (std::max(zeroEven, zeroOdd) * 2 < units)
        return std::nullopt;
    bool highPending = false;
    for (qsizetype i = 0; i < units; ++i) {
        const char16_t u = big ? char16_t((p[2 * i] << 8) | p[2 * i + 1]) : char16_t(p[2 * i] | (p[2 * i + 1] << 8));
        const bool low = u >= 0xDC00 && u <= 0xDFFF;
        if (low != highPending)
            return std::nullopt;
        highPending = u >= 0xD800 && u <= 0xDBFF;
        if ((u < 0x20 && u != '\t' && u != '\n' && u != '\r' && u != '\f') || u == 0xFFFE || u == 0xFFFF)
            return std::nullopt;
    }
    if (highPending)
        return std::nullopt;
    return big;
}
} // namespace

DecodedText decodeText(const QByteArray &bytes)
{
    DecodedText out;
    if (hasUtf16Bom(bytes)) {
        const bool big = bytes.startsWith("\xFE\xFF");
        out.encoding = big ? TextEncoding::Utf16Be : TextEncoding::Utf16Le;
        out.text = fromUtf16Bytes(bytes.constData() + 2, bytes.size() - 2, big);
        return out;
    }
    if (bytes.contains('\0')) {
        if (const std::optional<bool> big = bomlessUtf16(bytes)) {
            out.encoding = *big ? TextEncoding::Utf16BeNoBom : TextEncoding::Utf16LeNoBom;
            out.text = fromUtf16Bytes(bytes.constData(), bytes.size(), *big);
            return out;
        }
    }
    const Utf8Census census = utf8Census(bytes);
    // A few bad bytes in text that is otherwise UTF-8 (a stray byte pasted in) are kept as they
    // are; a file with more bad bytes than good sequences is one byte per character.
    if (!census.rawByteChars && census.invalidBytes <= census.multiByte) {
        const bool bom = bytes.startsWith("\xEF\xBB\xBF");
        out.encoding = bom ? TextEncoding::Utf8Bom : TextEncoding::Utf8;
        const char *data = bytes.constData() + (bom ? 3 : 0);
        const qsizetype size = bytes.size() - (bom ? 3 : 0);
        out.text = census.invalidBytes == 0 ? QString::fromUtf8(data, size) : fromUtf8KeepingRawBytes(data, size);
    } else {
        out.encoding = TextEncoding::Latin1;
        out.text = QString::fromLatin1(bytes);
    }
    return out;
}

bool fitsEncoding(const QString &text, TextEncoding encoding, QString *missing)
{
    if (encoding != TextEncoding::Latin1)
        return true;
    const QChar *d = text.constData();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (d[i].unicode() <= 0xFF)
            continue;
        const bool pair = d[i].isHighSurrogate() && i + 1 < n && d[i + 1].isLowSurrogate();
        if (pair && isRawByteChar(QChar::surrogateToUcs4(d[i], d[i + 1]))) {
            ++i;
            continue;
        }
        if (missing)
            *missing = QString(d + i, pair ? 2 : 1);
        return false;
    }
    return true;
}

QByteArray encodeText(const QString &text, TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Latin1: {
        // A character typed that one byte cannot hold must not turn into '?': write UTF-8 then.
        if (!fitsEncoding(text, encoding))
            return toUtf8WritingRawBytes(text);
        if (std::all_of(text.cbegin(), text.cend(), [](QChar ch) { return ch.unicode() <= 0xFF; }))
            return text.toLatin1();
        QByteArray out;
        out.reserve(text.size());
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t u = text.at(i).unicode();
            if (u <= 0xFF) {
                out += char(u);
            } else { // a raw byte, as fitsEncoding found
                out += char(QChar::surrogateToUcs4(u, text.at(i + 1).unicode()) - RawByteBase);
                ++i;
            }
        }
        return out;
    }
    case TextEncoding::Utf8Bom: return QByteArray("\xEF\xBB\xBF") + toUtf8WritingRawBytes(text);
    case TextEncoding::Utf16Le: return toUtf16Bytes(text, false, true);
    case TextEncoding::Utf16Be: return toUtf16Bytes(text, true, true);
    case TextEncoding::Utf16LeNoBom: return toUtf16Bytes(text, false, false);
    case TextEncoding::Utf16BeNoBom: return toUtf16Bytes(text, true, false);
    case TextEncoding::Utf8: break;
    }
    return toUtf8WritingRawBytes(text);
}
