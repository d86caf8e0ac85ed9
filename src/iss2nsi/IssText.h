#pragma once
#include <QByteArray>
#include <QString>

// How an .iss file's bytes were read. Scripts are UTF-8 (with or without BOM) or in the
// Windows ANSI code page (1252); UTF-16 with a BOM is taken too.
enum class IssEncoding { Utf8, Utf8Bom, Utf16, Ansi };

struct IssDecoded {
    QString text;
    IssEncoding encoding = IssEncoding::Utf8;
};

// True when the bytes cannot be script text: a NUL outside UTF-16.
bool looksBinary(const QByteArray &bytes);
IssDecoded decodeIss(const QByteArray &bytes);
QString encodingName(IssEncoding encoding);
