#pragma once
#include <QString>
#include <QStringView>

// How the program's INI files (settings, language and keyword files) are cut into lines and
// read: CR LF, LF and a lone CR end a line, a final break starts no line. A trimmed line that
// begins with '[' names a section, up to ']' or the line's end; one that begins with ';' or '#'
// is a comment; otherwise the first '=' parts key from value, both trimmed. An empty key, or one
// over MaxKeyLength characters, makes no entry; a value is cut at MaxValueLength characters.
struct IniLine {
    static constexpr int MaxKeyLength = 512;
    static constexpr int MaxValueLength = 2047;

    enum Kind { Other, Header, Entry };
    Kind kind = Other;
    QStringView text;  // the line without its break
    QStringView name;  // a header's section name or an entry's key
    QStringView value; // an entry's value

    static IniLine read(QStringView line);

    // Calls f(IniLine) for every line of text, in order.
    template <typename F>
    static void forEach(QStringView text, F &&f)
    {
        qsizetype start = 0;
        while (start < text.size()) {
            qsizetype end = start;
            while (end < text.size() && text[end] != u'\n' && text[end] != u'\r')
                ++end;
            f(read(text.mid(start, end - start)));
            if (end + 1 < text.size() && text[end] == u'\r' && text[end + 1] == u'\n')
                ++end;
            start = end + 1;
        }
    }

    // The break a rewritten file keeps: CR LF when the text has one, else a lone CR when it has
    // one, else LF.
    static QString lineBreakOf(QStringView text);
};
