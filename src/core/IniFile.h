#pragma once
#include <QString>
#include <QStringList>

#include <vector>

#include "core/IniText.h"
#include "core/TextCodec.h"

// INI files as the program's settings and keyword files use them, cut into lines and read as
// IniLine says; section and key names match without regard to case. Editing keeps every other
// line of the file, and its line breaks, as they were.
class IniFile
{
public:
    static constexpr int MaxValueLength = IniLine::MaxValueLength;
    static constexpr qint64 MaxFileBytes = 4 * 1024 * 1024; // read no further

    IniFile() = default;

    // A missing file reads as a file without sections and is no error. A file that exists but
    // cannot be read gives false with the reason in *error (and an empty IniFile).
    bool load(const QString &path, QString *error = nullptr);
    void parse(const QString &text);

    QStringList sectionNames() const;
    bool hasSection(const QString &section) const;
    // Key names of a section in file order, each once.
    QStringList keys(const QString &section) const;
    bool hasKey(const QString &section, const QString &key) const;
    // The first occurrence of the key wins.
    QString value(const QString &section, const QString &key, const QString &defaultValue = QString()) const;

    void setValue(const QString &section, const QString &key, const QString &value);

    QString toText() const;
    // Written so that a failure leaves the file as it was (see writeFileSafely).
    bool save(const QString &path, QString *error = nullptr) const;

private:
    struct Line {
        QString raw;     // the line as read (rewritten when set)
        QString section; // for a header: its name
        QString key;     // for key=value: the key
        QString value;
        enum Kind { Other, Header, Entry } kind = Other;
    };
    // Index of the header line of each section (several when a name repeats); -1: lines before any header.
    int findHeader(const QString &section) const;
    int findEntry(const QString &section, const QString &key) const;
    template <typename F>
    void forEachEntry(const QString &section, F &&f) const;

    std::vector<Line> m_lines;
    QString m_newline = QStringLiteral("\n");
    TextEncoding m_encoding = TextEncoding::Utf8;
};
