#include "app/RecentFiles.h"

bool RecentFiles::contains(const QString &path) const
{
    return m_entries.contains(path, Qt::CaseInsensitive);
}

bool RecentFiles::add(const QString &path)
{
    if (path.isEmpty() || contains(path))
        return false;
    m_entries.prepend(path);
    while (m_entries.size() > Capacity)
        m_entries.removeLast();
    return true;
}

void RecentFiles::restore(const QStringList &paths)
{
    m_entries.clear();
    for (const QString &p : paths)
        if (!p.isEmpty() && !contains(p) && m_entries.size() < Capacity)
            m_entries << p;
}

QStringList RecentFiles::toStored() const
{
    QStringList out = m_entries;
    while (out.size() < Capacity)
        out << QString();
    return out;
}
