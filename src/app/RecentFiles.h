#pragma once
#include <QString>
#include <QStringList>

// The five recent-file entries, newest first. Entries are compared over the whole path without
// regard to case.
class RecentFiles
{
public:
    static constexpr int Capacity = 5;

    bool contains(const QString &path) const;
    // Pushes the path to the top unless it is already listed; true when the list changed.
    bool add(const QString &path);
    // From [MRU] "0".."4"; empty values, repeats and names that are not absolute (a hand-edited
    // file) are skipped.
    void restore(const QStringList &paths);
    // Whether options.ini can hold the name and give it back exactly: no line breaks, no blanks
    // at either end (the reader trims them), not longer than a value may be.
    static bool storable(const QString &path);
    QStringList entries() const { return m_entries; }
    // Five values, empty ones included, as [MRU] stores them; a name that cannot be stored
    // leaves its place empty rather than name another file.
    QStringList toStored() const;
    int count() const { return int(m_entries.size()); }
    QString at(int i) const { return m_entries.value(i); }

private:
    QStringList m_entries;
};
