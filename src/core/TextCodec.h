#pragma once
#include <QByteArray>
#include <QString>

// Script and text files are 8-bit text: UTF-8 when the file is UTF-8 but for a few invalid bytes,
// otherwise one byte per character; or UTF-16, with its byte-order mark or recognised by its zero
// bytes. Encoding back with the same kind gives the same bytes.
enum class TextEncoding { Utf8, Utf8Bom, Latin1, Utf16Le, Utf16Be, Utf16LeNoBom, Utf16BeNoBom };

// A byte that is not part of valid UTF-8 is kept as one character of a private-use block at the
// end of plane 16, so it survives the editor, search and replace as a single character and is
// written back as the same byte. The block is used for nothing else: a file whose own text holds
// one of its characters is read one byte per character instead, and the editor shows each as the
// byte it will write ("xE9"), so a pasted one is saved as exactly the byte it shows.
inline constexpr char32_t RawByteBase = 0x10FE00; // + the byte, 0x80..0xFF
inline bool isRawByteChar(char32_t cp)
{
    return cp >= RawByteBase + 0x80 && cp <= RawByteBase + 0xFF;
}

inline bool isUtf16(TextEncoding e)
{
    return e == TextEncoding::Utf16Le || e == TextEncoding::Utf16Be || e == TextEncoding::Utf16LeNoBom
           || e == TextEncoding::Utf16BeNoBom;
}

// Starts with a UTF-16 byte-order mark and holds whole code units.
bool hasUtf16Bom(const QByteArray &bytes);
QString encodingName(TextEncoding encoding);

struct DecodedText {
    QString text;
    TextEncoding encoding = TextEncoding::Utf8;
};

bool isValidUtf8(const char *data, qsizetype size);
DecodedText decodeText(const QByteArray &bytes);
// Latin-1 text with a character beyond one byte is written as UTF-8 instead (see fitsEncoding).
QByteArray encodeText(const QString &text, TextEncoding encoding);
// Whether every character of text has its own bytes in the encoding; the first one that has
// none in *missing.
bool fitsEncoding(const QString &text, TextEncoding encoding, QString *missing = nullptr);
