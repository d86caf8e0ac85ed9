#pragma once
#include <QString>

namespace IssDirective {
// The directive word and what follows it, from a line starting with '#'.
void split(const QString &body, QString *word, QString *rest);
} // namespace IssDirective
