#pragma once
#include <QHash>
#include <QString>

// Numbers of one kind (markers, indicators, margins) handed out by name, so that features never
// pick a number of their own: the same name gets the same number, two names never share one.
class NamedNumbers
{
public:
    // Hands out first..last in order; kind names them in the failure.
    NamedNumbers(const char *kind, int first, int last);

    // Throws std::length_error, naming the kind and the name, when every number is taken: a
    // feature asking for one too many is a mistake of the program, found at its first start.
    int take(const QString &name);
    // -1 for a name never taken.
    int find(const QString &name) const { return m_numbers.value(name, -1); }
    int first() const { return m_first; }
    int last() const { return m_last; }

private:
    const char *m_kind;
    int m_first;
    int m_last;
    int m_next;
    QHash<QString, int> m_numbers;
};
