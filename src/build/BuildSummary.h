#pragma once
#include <QString>

#include "build/ProcessRunner.h"
#include "build/ReportReader.h"

enum class BuildOutcome { Built, Failed, Stopped };

// The compiler's exit code decides: a report may hold lines that only look like errors (the
// script's own !echo), the exit code does not.
BuildOutcome buildOutcomeOf(const ProcessRunner::Result &result);

struct BuildFacts {
    BuildOutcome outcome = BuildOutcome::Failed;
    int errors = 0;
    int warnings = 0;
    QString installer;         // its name is shown; empty when the report named none
    qint64 installerSize = -1; // bytes; -1 when unknown
    qint64 elapsedMs = -1;     // -1 when unknown
};

// One line for the status bar and the pane's end:
//   Built setup.exe (88.9 KiB) in 1.2 s, 2 warnings
//   Failed: 1 error, 2 warnings
//   Stopped after 3.4 s: 1 warning
QString buildSummary(const BuildFacts &facts);

// The facts of a compile: counts from the reading, the installer and its size on disk.
BuildFacts buildFactsOf(BuildOutcome outcome, const ReportReading &reading, qint64 elapsedMs);
