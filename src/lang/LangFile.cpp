#include "lang/LangFile.h"

#include <QFile>
#include <QStringView>

#include "core/TextCodec.h"

bool LangFile::load(const QString &path)
{
    m_sections.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = file.read(MaxBytes);
    // Cut a huge file at its last whole line, so the encoding is judged on whole characters.
    if (!file.atEnd()) {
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
    qsizetype start = 0;
    while (start <= text.size()) {
        qsizetype end = start;
        while (end < text.size() && text[end] != QLatin1Char('\n') && text[end] != QLatin1Char('\r'))
            ++end;
        const QStringView line = QStringView(text).mid(start, end - start).trimmed();
        start = end + 1;
        if (line.isEmpty() || line[0] == QLatin1Char(';') || line[0] == QLatin1Char('#'))
            continue;
        if (line[0] == QLatin1Char('[')) {
            const qsizetype close = line.indexOf(QLatin1Char(']'));
            const QString name = line.mid(1, close < 0 ? -1 : close - 1).trimmed().toString();
            Section &s = m_sections[name.toLower()];
            if (s.name.isEmpty())
                s.name = name;
            current = &s;
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (!current || eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed().toString();
        if (key.isEmpty() || key.size() > MaxKeyLength)
            continue;
        const QString lower = key.toLower();
        if (current->index.contains(lower))
            continue;
        current->index.insert(lower, current->entries.size());
        current->entries.append({key, line.mid(eq + 1).trimmed().left(MaxValueLength).toString()});
    }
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
