#pragma once
#include <QStringView>

#include <cstdint>

#include "highlighter/NsisKeywords.h"

// What a word of a script stands for.
enum class NsisWordKind : std::uint8_t {
    None,      // no word here
    Name,      // any other name: a function, label, section, user variable, file name...
    Attribute, // installer attributes and the structure words (Section, Function, Page...)
    Instruction,
    Parameter,      // page names, flags, registry roots, message-box flags
    Switch,         // /words
    CompileCommand, // !words
    Variable,       // $0, $INSTDIR, $myVar
    Define,         // ${...}
    Callback,       // .onInit, un.onInit
    PluginCall,     // name::function
    Number,
    Constant, // no keyword list holds these; they come with the NSIS knowledge
};

// The kind a keyword of the given token kind stands for; Name for Identifier.
NsisWordKind nsisWordKindOf(NsisTokenKind kind);

struct NsisWordSpan {
    qsizetype start = 0;
    qsizetype end = 0; // one past the last character
    NsisWordKind kind = NsisWordKind::None;

    bool isEmpty() const { return start == end; }
    friend bool operator==(const NsisWordSpan &, const NsisWordSpan &) = default;
};

// The word at pos (UTF-16 offset into text), cut as the scanner cuts its words: names run over
// letters, digits and _ ! / . : up to a '$' ("un.onInit", ".onInit", "!define", "/r",
// "nsDialogs::Create", "setup.exe"); "$name" stops where an upper-case built-in variable of the
// table ends; "${...}" runs to its matching brace; numbers are digits or 0x and hex digits.
// Letters beyond ASCII join a name too (the scanner, reading bytes, leaves them out).
// The word holding the character at pos wins; else the one ending at pos; else an empty span
// at pos. Only the line of pos is read.
NsisWordSpan nsisWordAt(QStringView text, qsizetype pos, const NsisKeywordTable &keywords);
// The same with the built-in keyword lists.
NsisWordSpan nsisWordAt(QStringView text, qsizetype pos);

// The kind of a whole word by the table alone, wherever it stands.
NsisWordKind nsisKindOfWord(QStringView word, const NsisKeywordTable &keywords);
