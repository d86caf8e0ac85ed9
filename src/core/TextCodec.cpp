#include "core/TextCodec.h"

bool isValidUtf8(const char *data, qsizetype size)
{
    const auto *p = reinterpret_cast<const unsigned char *>(data);
    const auto *end = p + size;
    while (p < end) {
        unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int extra;
        char32_t cp;
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            cp = c & 0x07;
        } else
            return false;
        if (end - p <= extra)
            return false;
        for (int i = 1; i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        // Overlong forms, surrogates and code points past U+10FFFF would not round-trip.
        if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF))
            || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        p += extra + 1;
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

QByteArray toUtf16Bytes(const QString &text, bool bigEndian)
{
    QByteArray out(2 + text.size() * 2, Qt::Uninitialized);
    char *p = out.data();
    auto put = [&p, bigEndian](char16_t u) {
        *p++ = char(bigEndian ? u >> 8 : u & 0xFF);
        *p++ = char(bigEndian ? u & 0xFF : u >> 8);
    };
    put(0xFEFF);
    for (QChar ch : text)
        put(ch.unicode());
    return out;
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
    if (isValidUtf8(bytes.constData(), bytes.size())) {
        if (bytes.startsWith("\xEF\xBB\xBF")) {
            out.encoding = TextEncoding::Utf8Bom;
            out.text = QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
        } else {
            out.encoding = TextEncoding::Utf8;
            out.text = QString::fromUtf8(bytes);
        }
    } else {
        out.encoding = TextEncoding::Latin1;
        out.text = QString::fromLatin1(bytes);
    }
    return out;
}

QByteArray encodeText(const QString &text, TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Latin1:
        // A character typed that one byte cannot hold must not turn into '?': write UTF-8 then.
        for (QChar ch : text)
            if (ch.unicode() > 0xFF)
                return text.toUtf8();
        return text.toLatin1();
    case TextEncoding::Utf8Bom: return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    case TextEncoding::Utf16Le: return toUtf16Bytes(text, false);
    case TextEncoding::Utf16Be: return toUtf16Bytes(text, true);
    case TextEncoding::Utf8: break;
    }
    return text.toUtf8();
}
