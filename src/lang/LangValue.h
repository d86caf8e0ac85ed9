#pragma once
#include <QString>
#include <QStringList>

#include <optional>

// Values of translated properties: 'quoted' text with '' for a quote, #n for the character of
// code n, and plain text taken as it stands. A value of fewer than two characters, an unclosed
// quote or text after a closing quote (other than #n) is malformed: nullopt.
std::optional<QString> parseLangValue(const QString &raw);

// A string list as its comma-separated items, each optionally in single quotes. nullopt when an
// item is malformed or the list is empty.
std::optional<QStringList> parseLangList(const QString &raw);
