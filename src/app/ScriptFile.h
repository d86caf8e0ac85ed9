#pragma once
#include <QString>

#include "core/TextCodec.h"

// How a script's lines end. Noted when a file is read; typed line breaks and the break added
// after a last line that has none use it.
enum class LineBreakStyle { CrLf, Lf, Cr };

// LF when every break is a lone LF, CR when every break is a lone CR, CR LF otherwise
// (CR LF breaks, mixed breaks, no break at all).
LineBreakStyle detectLineBreakStyle(const QString &text);
QString lineBreakText(LineBreakStyle style);

struct ScriptText {
    QString text; // exactly as in the file, line breaks untouched
    TextEncoding encoding = TextEncoding::Utf8;
    LineBreakStyle lineBreaks = LineBreakStyle::CrLf;
    // Whether saving adds a break after a last line that lacks one: a file read without a
    // final break is written back without one, so an unedited file keeps its bytes.
    bool finalBreak = true;
};

// Scripts larger than this are refused with a message instead of being loaded.
inline constexpr qint64 MaxScriptBytes = 16 * 1024 * 1024;

// False with a message for the user in *error: missing or unreadable file, a directory,
// a named pipe or device, a binary file (NUL bytes outside UTF-16), a file over MaxScriptBytes.
bool readScriptFile(const QString &path, ScriptText *out, QString *error);

// The bytes Save writes for the editor's text.
QByteArray scriptBytes(const QString &editorText, const ScriptText &format);

// Replaces the file's content, keeping its owner, mode and links: on failure the file on
// disk is as it was.
bool writeScriptFile(const QString &path, const QByteArray &bytes, QString *error);
