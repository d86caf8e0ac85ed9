#pragma once
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

// A language file loaded whole: its sections with their keys in file order. Section and key
// names match without regard to case; the first of two equal keys wins; a value is cut at 2047
// characters. A file that is not UTF-8 is read one byte per character, and only its first
// MaxBytes are read, so a damaged or huge file still loads what it can, quickly.
class LangFile
{
public:
    static constexpr qsizetype MaxBytes = 2 * 1024 * 1024;
    static constexpr int MaxValueLength = 2047;
    static constexpr int MaxKeyLength = 512;
    using Entry = QPair<QString, QString>;

    bool load(const QString &path);
    void parse(const QString &text);
    bool isEmpty() const { return m_sections.isEmpty(); }

    QList<Entry> section(const QString &name) const;
    bool hasKey(const QString &section, const QString &key) const;
    QString value(const QString &section, const QString &key) const;
    QStringList sectionNames() const;

private:
    struct Section {
        QString name;
        QList<Entry> entries;
        QHash<QString, qsizetype> index; // lower-case key -> entries
    };
    QHash<QString, Section> m_sections; // by lower-case name
};
