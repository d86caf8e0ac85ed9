#pragma once
#include <QByteArray>
#include <QString>

// Script and text files are 8-bit text: UTF-8 when the whole file is valid UTF-8,
// otherwise one byte per character; or UTF-16 with its byte-order mark, as makensis also reads.
// Encoding back with the same kind gives the same bytes.
enum class TextEncoding { Utf8, Utf8Bom, Latin1, Utf16Le, Utf16Be };

// Starts with a UTF-16 byte-order mark and holds whole code units.
bool hasUtf16Bom(const QByteArray &bytes);
QString encodingName(TextEncoding encoding);

struct DecodedText {
    QString text;
    TextEncoding encoding = TextEncoding::Utf8;
};

bool isValidUtf8(const char *data, qsizetype size);
DecodedText decodeText(const QByteArray &bytes);
QByteArray encodeText(const QString &text, TextEncoding encoding);
