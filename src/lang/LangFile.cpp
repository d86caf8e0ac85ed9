/*
 * Loads a language file into LangFile's sections: load reads the file, caps its size, trims it to
 * whole lines and decodes it, and parse fills the sections. Every lookup lower-cases the section
 * and key names, so they match in any case.
 */
#include "lang/LangFile.h"

#include "core/IniText.h"
#include "core/SafeFile.h"
#include "core/TextCodec.h"

bool LangFile::load(const QString &path)
{
    m_sections.clear();
    // A named pipe in place of a language file must not hold the program.
    QByteArray bytes;
    QString why;
    // On a read failure the sections stay cleared and false is returned.
    if (!readRegularFile(path, MaxBytes, &bytes, &why))
        return false;
    // Cut a huge file at its last whole line, so the encoding is judged on whole characters.
    if (bytes.size() > MaxBytes) {
        bytes.truncate(MaxBytes);
        const qsizetype lastBreak = bytes.lastIndexOf('\n');
        if (lastBreak >= 0)
            bytes.truncate(lastBreak);
    }
    parse(decodeText(bytes).text);
    return true;
}

void LangFile::parse(const QString &text)
{
    m_sections.clear();
    Section *current = nullptr;
    IniLine::forEach(text, [&](const IniLine &line) {
        if (line.kind == IniLine::Header) {
            const QString name = line.name.toString();
            // Headers that differ only in case merge into one section, keeping the first spelling.
            Section &s = m_sections[name.toLower()];
            if (s.name.isEmpty())
                s.name = name;
            current = &s;
            return;
        }
        // Entries before any header are ignored.
        if (line.kind != IniLine::Entry || !current)
            return;
        const QString key = line.name.toString();
        const QString lower = key.toLower();
        // A repeated key, in any case, is ignored, so the first value wins.
        if (current->index.contains(lower))
            return;
        // index holds each key's position in entries, so file order is kept.
        current->index.insert(lower, current->entries.size());
        current->entries.append({key, line.value.toString()});
    });
}

QList<LangFile::Entry> LangFile::section(const QString &name) const
{
    const auto it = m_sections.constFind(name.toLower());
    return it == m_sections.constEnd() ? QList<Entry>() : it->entries;
}

bool LangFile::hasKey(const QString &section, const QString &key) const
{
    const auto it = m_sections.constFind(section.toLower());
    return it != m_sections.constEnd() && it->index.contains(key.toLower());
}

QString LangFile::value(const QString &section, const QString &key) const
{
    const auto it = m_sections.constFind(section.toLower());
    if (it == m_sections.constEnd())
        return QString();
    const auto k = it->index.constFind(key.toLower());
    return k == it->index.constEnd() ? QString() : it->entries[*k].second;
}

QStringList LangFile::sectionNames() const
{
    QStringList names;
    for (const Section &s : m_sections)
        names << s.name;
    return names;
}
