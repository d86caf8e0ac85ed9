/*
 * Collects notes of what was not converted or converted in part, counts them by kind, and renders
 * them as single report lines ordered by their place in the .iss.
 */
#include "iss2nsi/ConversionReport.h"

#include <algorithm>

namespace {
// One report line per note: a 1 MB line of input must not become a 1 MB report line.
QString shortened(const QString &text)
{
    // A longer text keeps its first 200 characters followed by "...".
    constexpr qsizetype limit = 200;
    QString flat = text;
    flat.replace(QLatin1Char('\t'), QLatin1Char(' '));
    flat.replace(QLatin1Char('\r'), QLatin1Char(' '));
    flat.replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (flat.size() <= limit)
        return flat;
    return flat.left(limit) + QStringLiteral("...");
}
} // namespace

QString ConversionReport::excerpt(const QString &text)
{
    constexpr qsizetype limit = 60;
    return text.size() <= limit ? text : text.left(limit) + QStringLiteral("...");
}

void ConversionReport::notConverted(const SourceRef &at, const QString &text)
{
    m_notes.append({at, Kind::NotConverted, text});
}

void ConversionReport::partial(const SourceRef &at, const QString &text)
{
    m_notes.append({at, Kind::Partial, text});
}

int ConversionReport::count(Kind kind) const
{
    return int(std::count_if(m_notes.cbegin(), m_notes.cend(), [kind](const Note &n) { return n.kind == kind; }));
}

QString ConversionReport::noteLine(const Note &note)
{
    QString where = QStringLiteral("Line %1").arg(note.at.line);
    if (!note.at.includedFile.isEmpty())
        where += QStringLiteral(" (%1 line %2)").arg(note.at.includedFile).arg(note.at.includedLine);
    const QString kind =
        note.kind == Kind::NotConverted ? QStringLiteral("not converted") : QStringLiteral("converted in part");
    return QStringLiteral("%1: %2: %3").arg(where, kind, shortened(note.text));
}

QStringList ConversionReport::lines(int limit) const
{
    QList<const Note *> sorted;
    sorted.reserve(m_notes.size());
    for (const Note &n : m_notes)
        sorted.append(&n);
    // stable_sort keeps notes on the same line in the order they were added; sorting pointers
    // avoids copying the notes.
    std::stable_sort(sorted.begin(), sorted.end(), [](const Note *a, const Note *b) {
        return a->at.line < b->at.line || (a->at.line == b->at.line && a->at.includedLine < b->at.includedLine);
    });
    QStringList out;
    const qsizetype shown = qMin<qsizetype>(sorted.size(), limit);
    for (qsizetype i = 0; i < shown; ++i)
        out.append(noteLine(*sorted[i]));
    // With 2005 notes and a limit of 2000, 2000 lines are shown and one more line says "... and 5
    // more".
    if (sorted.size() > shown)
        out.append(QStringLiteral("... and %1 more lines like these, not shown").arg(sorted.size() - shown));
    return out;
}
