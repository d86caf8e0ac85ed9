/*
 * Keeps the recent-file list, at most Capacity paths and newest first, and converts it to and from
 * the fixed slots of the options file.
 */
#include "app/RecentFiles.h"

#include <QDir>

#include "core/IniFile.h"

bool RecentFiles::contains(const QString &path) const
{
    return m_entries.contains(path, Qt::CaseInsensitive);
}

bool RecentFiles::add(const QString &path)
{
    if (path.isEmpty() || contains(path))
        return false;
    m_entries.prepend(path);
    // The new path is at the front, so trimming drops the oldest; a sixth add removes the fifth
    // entry.
    while (m_entries.size() > Capacity)
        m_entries.removeLast();
    return true;
}

void RecentFiles::restore(const QStringList &paths)
{
    m_entries.clear();
    // The first of any repeats wins, and names past Capacity are dropped in stored order.
    for (const QString &p : paths)
        if (!p.isEmpty() && QDir::isAbsolutePath(p) && !contains(p) && m_entries.size() < Capacity)
            m_entries << p;
}

bool RecentFiles::storable(const QString &path)
{
    if (path.isEmpty() || path.size() > IniFile::MaxValueLength || path.trimmed() != path)
        return false;
    for (QChar ch : path)
        if (ch.category() == QChar::Other_Control || ch == QChar::LineSeparator || ch == QChar::ParagraphSeparator)
            return false;
    return true;
}

QStringList RecentFiles::toStored() const
{
    QStringList out;
    for (const QString &p : m_entries)
        out << (storable(p) ? p : QString());
    // Pads to Capacity, e.g. two entries become two names followed by three empty values.
    while (out.size() < Capacity)
        out << QString();
    return out;
}
