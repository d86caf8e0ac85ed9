#pragma once
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

#include "core/IniText.h"

// A language file loaded whole: its sections with their keys in file order, its lines read as
// IniLine says (as the settings file's are). Section and key names match without regard to case;
// the first of two equal keys wins; keys before any section are not read. A file that is not
// UTF-8 is read one byte per character, and only its first MaxBytes are read, so a damaged or
// huge file still loads what it can, quickly.
class LangFile
{
public:
    static constexpr qsizetype MaxBytes = 2 * 1024 * 1024;
    static constexpr int MaxValueLength = IniLine::MaxValueLength;
    static constexpr int MaxKeyLength = IniLine::MaxKeyLength;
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
