#pragma once
#include <QString>

namespace IssDirective {
// The directive word and what follows it, from a line starting with '#'.
void split(const QString &body, QString *word, QString *rest);
// Names the preprocessor itself gives a value (and its directive words).
bool isPreprocessorName(const QString &name);
} // namespace IssDirective
