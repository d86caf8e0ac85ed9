/*
 * Turns a finished compile into one localized summary line. buildOutcomeOf maps the runner's
 * result to Built, Failed or Stopped by its exit code. buildFactsOf adds the reading's error and
 * warning counts, and for a built compile the installer and its size on disk. buildSummary then
 * joins these facts into text, leaving the installer, size or time out when the facts mark them as
 * unknown.
 */
#include "build/BuildSummary.h"

#include <QFileInfo>
#include <QLocale>
#include <QStringList>

#include "lang/ResourceStrings.h"

namespace {
// The words come from the language in use; English when it has none.
QString counted(int n, ResourceId one, ResourceId many)
{
    // A count of one takes the singular text as it is; any other n, zero included, fills %1 of the
    // plural text.
    return n == 1 ? resourceString(one) : resourceString(many).arg(n);
}

QString sizeText(qint64 bytes)
{
    // Below 1024 bytes the exact count is spelled out; from 1024 up, the C locale's data-size
    // format with one decimal takes over.
    if (bytes < 1024)
        return counted(int(bytes), ResOneByte, ResBytes);
    return QLocale::c().formattedDataSize(bytes, 1);
}

QString timeText(qint64 ms)
{
    // Below 9950 ms one decimal is shown: 1234 gives 1.2. From there whole seconds are shown,
    // rounded half up: 9950 gives 10, 59499 gives 59, and 59500 gives 60, which moves into the
    // minute form.
    if (ms < 9950)
        return resourceString(ResSeconds).arg(ms / 1000.0, 0, 'f', 1);
    const qint64 seconds = (ms + 500) / 1000;
    if (seconds < 60)
        return resourceString(ResSeconds).arg(seconds);
    // Minutes and the remaining seconds fill %1 and %2: 125 s gives 2 and 5.
    return resourceString(ResMinutes).arg(seconds / 60).arg(seconds % 60);
}

QString countsText(const BuildFacts &facts, bool withErrors)
{
    QStringList parts;
    // buildSummary passes withErrors false only for Built, so a successful build never lists
    // errors, only warnings.
    if (withErrors && facts.errors > 0)
        parts << counted(facts.errors, ResOneError, ResErrors);
    if (facts.warnings > 0)
        parts << counted(facts.warnings, ResOneWarning, ResWarnings);
    return parts.join(QStringLiteral(", "));
}
} // namespace

BuildOutcome buildOutcomeOf(const ProcessRunner::Result &result)
{
    switch (result.outcome) {
    case ProcessRunner::Outcome::Stopped: return BuildOutcome::Stopped;
    // Only a finished run with exit code 0 counts as built. Failing to start, being busy and any
    // nonzero exit all fall through to Failed.
    case ProcessRunner::Outcome::Finished: return result.exitCode == 0 ? BuildOutcome::Built : BuildOutcome::Failed;
    case ProcessRunner::Outcome::FailedToStart:
    case ProcessRunner::Outcome::Busy: break;
    }
    return BuildOutcome::Failed;
}

QString buildSummary(const BuildFacts &facts)
{
    const QString counts = countsText(facts, facts.outcome != BuildOutcome::Built);
    switch (facts.outcome) {
    case BuildOutcome::Built: {
        QString text = resourceString(ResBuilt);
        if (!facts.installer.isEmpty()) {
            text += QLatin1Char(' ') + QFileInfo(facts.installer).fileName();
            if (facts.installerSize >= 0)
                text += QStringLiteral(" (%1)").arg(sizeText(facts.installerSize));
        }
        if (facts.elapsedMs >= 0)
            text += QLatin1Char(' ') + resourceString(ResBuiltIn).arg(timeText(facts.elapsedMs));
        return counts.isEmpty() ? text : text + QStringLiteral(", ") + counts;
    }
    case BuildOutcome::Failed: {
        const QString failed = resourceString(ResFailed);
        return counts.isEmpty() ? failed : failed + QStringLiteral(": ") + counts;
    }
    case BuildOutcome::Stopped: {
        QString text = resourceString(ResStopped);
        if (facts.elapsedMs >= 0)
            text += QLatin1Char(' ') + resourceString(ResStoppedAfter).arg(timeText(facts.elapsedMs));
        return counts.isEmpty() ? text : text + QStringLiteral(": ") + counts;
    }
    }
    return {};
}

BuildFacts buildFactsOf(BuildOutcome outcome, const ReportReading &reading, qint64 elapsedMs)
{
    BuildFacts facts;
    facts.outcome = outcome;
    facts.errors = reading.errorCount();
    facts.warnings = reading.warningCount();
    facts.elapsedMs = elapsedMs;
    if (outcome == BuildOutcome::Built) {
        facts.installer = reading.installer;
        const QFileInfo info(reading.installer);
        // Only a built compile looks on disk. An empty path, or one that is not a file, keeps the
        // size at -1, so the summary shows no size.
        if (!reading.installer.isEmpty() && info.isFile())
            facts.installerSize = info.size();
    }
    return facts;
}
