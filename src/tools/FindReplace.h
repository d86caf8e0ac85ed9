#pragma once
#include <QChar>
#include <QList>
#include <QString>

// What whole-word search takes as a word character: "$", "_", ASCII letters and digits, and
// letters beyond ASCII.
bool isWordChar(QChar c);

struct SearchOptions {
    bool matchCase = true;
    bool wholeWord = false;
};

// A forward search for a typed text in a text whose line breaks are CR LF (see CrLfText). The
// search text's own line breaks count as CR LF too, so a pasted line break finds one.
class TextSearch
{
public:
    TextSearch(const QString &typed, SearchOptions options);

    const QString &pattern() const { return m_pattern; }
    int length() const { return int(m_pattern.size()); }
    bool isEmpty() const { return m_pattern.isEmpty(); }

    // Start of the first occurrence at or after from; -1 when there is none. Never wraps.
    int find(const QString &text, int from) const;
    // Start of the last occurrence that starts before `before`; -1 when there is none.
    int findLast(const QString &text, int before) const;
    // Whether text[start, start + length) is an occurrence, as a selection Replace may replace.
    bool isOccurrenceAt(const QString &text, int start, int length) const;

    // Replace All from a selection: the occurrences replaced, in text's offsets. The selection
    // itself when it is one, then each occurrence found after the previous replacement, as
    // pressing Replace again and again would; the text before the selection is not searched.
    QList<int> replaceAllStarts(const QString &text, int selectionStart, int selectionLength,
                                const QString &replacement) const;

private:
    // before: the character in front of from when a replacement stands there instead of text's own.
    int find(const QString &text, int from, const QChar *before) const;
    bool wholeWordAt(const QString &text, int start, const QChar *before) const;

    QString m_pattern;
    SearchOptions m_options;
};
