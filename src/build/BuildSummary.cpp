#include "build/BuildSummary.h"

#include <QFileInfo>
#include <QLocale>
#include <QStringList>

namespace {
QString counted(int n, const char *one, const char *many)
{
    return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
}

QString sizeText(qint64 bytes)
{
    if (bytes < 1024)
        return counted(int(bytes), "byte", "bytes");
    return QLocale::c().formattedDataSize(bytes, 1);
}

QString timeText(qint64 ms)
{
    if (ms < 9950)
        return QStringLiteral("%1 s").arg(ms / 1000.0, 0, 'f', 1);
    const qint64 seconds = (ms + 500) / 1000;
    if (seconds < 60)
        return QStringLiteral("%1 s").arg(seconds);
    return QStringLiteral("%1 min %2 s").arg(seconds / 60).arg(seconds % 60);
}

QString countsText(const BuildFacts &facts, bool withErrors)
{
    QStringList parts;
    if (withErrors && facts.errors > 0)
        parts << counted(facts.errors, "error", "errors");
    if (facts.warnings > 0)
        parts << counted(facts.warnings, "warning", "warnings");
    return parts.join(QStringLiteral(", "));
}
} // namespace

BuildOutcome buildOutcomeOf(const ProcessRunner::Result &result)
{
    switch (result.outcome) {
    case ProcessRunner::Outcome::Stopped: return BuildOutcome::Stopped;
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
        QString text = QStringLiteral("Built");
        if (!facts.installer.isEmpty()) {
            text += QLatin1Char(' ') + QFileInfo(facts.installer).fileName();
            if (facts.installerSize >= 0)
                text += QStringLiteral(" (%1)").arg(sizeText(facts.installerSize));
        }
        if (facts.elapsedMs >= 0)
            text += QStringLiteral(" in ") + timeText(facts.elapsedMs);
        return counts.isEmpty() ? text : text + QStringLiteral(", ") + counts;
    }
    case BuildOutcome::Failed: return counts.isEmpty() ? QStringLiteral("Failed") : QStringLiteral("Failed: ") + counts;
    case BuildOutcome::Stopped: {
        QString text = QStringLiteral("Stopped");
        if (facts.elapsedMs >= 0)
            text += QStringLiteral(" after ") + timeText(facts.elapsedMs);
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
        if (!reading.installer.isEmpty() && info.isFile())
            facts.installerSize = info.size();
    }
    return facts;
}
