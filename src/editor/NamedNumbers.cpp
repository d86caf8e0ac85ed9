/*
 * Hands out numbers from a fixed range by name, keeping each name's number in a hash so that
 * asking again returns the same one.
 */
#include "editor/NamedNumbers.h"

#include <stdexcept>

NamedNumbers::NamedNumbers(const char *kind, int first, int last)
    : m_kind(kind)
    , m_first(first)
    , m_last(last)
    , m_next(first)
{}

int NamedNumbers::take(const QString &name)
{
    if (const auto found = m_numbers.constFind(name); found != m_numbers.cend())
        return *found;
    // m_next only grows, so once it passes last any new name throws, while names already taken
    // still resolve.
    if (m_next > m_last)
        throw std::length_error(QStringLiteral("no %1 left for \"%2\": %3 to %4 are all taken")
                                    .arg(QLatin1String(m_kind), name)
                                    .arg(m_first)
                                    .arg(m_last)
                                    .toStdString());
    m_numbers.insert(name, m_next);
    return m_next++;
}
