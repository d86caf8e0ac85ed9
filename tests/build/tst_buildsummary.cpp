/*
 * Table-driven tests of how a build's outcome, error and warning counts, installer size and
 * elapsed time become one line of summary text. They also cover how a process runner's result maps
 * to a build outcome, and how facts are gathered from a report reading. The summary rows build
 * BuildFacts with a helper and compare buildSummary's text. The outcome rows pass enums as int and
 * cast them back. factsOfReading checks buildFactsOf against a real file on disk.
 */
#include <QTemporaryDir>
#include <QtTest>

#include "build/BuildSummary.h"
#include "support/TestFiles.h"

Q_DECLARE_METATYPE(BuildFacts)

namespace {
// Size and time default to -1, which the summary treats as unknown and leaves out. The default
// installer sits in a directory with a space, and only its file name, setup.exe, appears in the
// text.
BuildFacts facts(BuildOutcome outcome, int errors, int warnings, qint64 size = -1, qint64 ms = -1,
                 const QString &installer = QStringLiteral("/home/u/my setups/setup.exe"))
{
    BuildFacts f;
    f.outcome = outcome;
    f.errors = errors;
    f.warnings = warnings;
    f.installerSize = size;
    f.elapsedMs = ms;
    f.installer = installer;
    return f;
}
} // namespace

class TstBuildSummary : public QObject
{
    Q_OBJECT
private slots:
    void summary_data()
    {
        QTest::addColumn<BuildFacts>("facts");
        QTest::addColumn<QString>("expected");
        using O = BuildOutcome;
        // 91612 bytes / 1024 = 89.46, shown as 89.5 KiB; 1234 ms is shown as 1.2 s; a warning
        // count of 0 errors adds no error part.
        QTest::newRow("built, warnings") << facts(O::Built, 0, 2, 91612, 1234)
                                         << "Built setup.exe (89.5 KiB) in 1.2 s, 2 warnings";
        // 5 * 1048576 + 300000 = 5542880 bytes, / 1048576 = 5.29, shown as 5.3 MiB; a count of one
        // takes the singular "warning".
        QTest::newRow("built, one warning")
            << facts(O::Built, 0, 1, 5 * 1024 * 1024 + 300000, 840) << "Built setup.exe (5.3 MiB) in 0.8 s, 1 warning";
        // One byte takes the singular, and 40 ms still prints a tenth: 0.0 s.
        QTest::newRow("built clean, small") << facts(O::Built, 0, 0, 1, 40) << "Built setup.exe (1 byte) in 0.0 s";
        QTest::newRow("bytes") << facts(O::Built, 0, 0, 1023, 9940) << "Built setup.exe (1023 bytes) in 9.9 s";
        // At 12.6 s the tenth is dropped and the value rounds to 13 s, while 9940 ms above still
        // reads 9.9 s.
        QTest::newRow("seconds") << facts(O::Built, 0, 0, 2048, 12600) << "Built setup.exe (2.0 KiB) in 13 s";
        // 125400 ms = 125.4 s, shown as 2 min 5 s.
        QTest::newRow("minutes") << facts(O::Built, 0, 3, 2048, 125400)
                                 << "Built setup.exe (2.0 KiB) in 2 min 5 s, 3 warnings";
        QTest::newRow("installer gone") << facts(O::Built, 0, 0, -1, 1000) << "Built setup.exe in 1.0 s";
        // An empty installer path drops the name entirely, not just the size.
        QTest::newRow("no installer line") << facts(O::Built, 0, 0, -1, 1000, "") << "Built in 1.0 s";
        QTest::newRow("time unknown") << facts(O::Built, 0, 0, 4096) << "Built setup.exe (4.0 KiB)";
        // A failed build shows counts only; the given size 4096 and time 300 ms do not appear.
        QTest::newRow("failed") << facts(O::Failed, 1, 2, 4096, 300) << "Failed: 1 error, 2 warnings";
        QTest::newRow("failed, errors only") << facts(O::Failed, 3, 0) << "Failed: 3 errors";
        QTest::newRow("failed, nothing read") << facts(O::Failed, 0, 0) << "Failed";
        // A stopped build puts the time after "after" and the counts after a colon.
        QTest::newRow("stopped") << facts(O::Stopped, 0, 1, -1, 3400) << "Stopped after 3.4 s: 1 warning";
        QTest::newRow("stopped at once") << facts(O::Stopped, 0, 0, -1, 100) << "Stopped after 0.1 s";
    }
    void summary()
    {
        QFETCH(BuildFacts, facts);
        QFETCH(QString, expected);
        QCOMPARE(buildSummary(facts), expected);
    }

    void outcome_data()
    {
        // Outcomes travel through the table as int and are cast back to their enums in outcome().
        QTest::addColumn<int>("runnerOutcome");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<int>("expected");
        using R = ProcessRunner::Outcome;
        QTest::newRow("exit 0") << int(R::Finished) << 0 << int(BuildOutcome::Built);
        // Any nonzero exit code of a finished process counts as a failed build.
        QTest::newRow("exit 1") << int(R::Finished) << 1 << int(BuildOutcome::Failed);
        QTest::newRow("stopped") << int(R::Stopped) << 0 << int(BuildOutcome::Stopped);
        // A process that never started is a failure whatever its exit code.
        QTest::newRow("not started") << int(R::FailedToStart) << -1 << int(BuildOutcome::Failed);
    }
    void outcome()
    {
        QFETCH(int, runnerOutcome);
        QFETCH(int, exitCode);
        QFETCH(int, expected);
        ProcessRunner::Result result;
        result.outcome = ProcessRunner::Outcome(runnerOutcome);
        result.exitCode = exitCode;
        QCOMPARE(int(buildOutcomeOf(result)), expected);
    }

    // Counts come from the reading; the size from the installer on disk, only when it was built.
    void factsOfReading()
    {
        QTemporaryDir tmp;
        // A 3000-byte file lets the size read from disk be checked exactly.
        writeFile(tmp.filePath("setup.exe"), QByteArray(3000, 'x'));
        ReportReading reading;
        reading.installer = tmp.filePath("setup.exe");
        // ScriptError and Error both count as errors, Warning and ScriptWarning as warnings,
        // giving 2 and 2.
        reading.problems.resize(4);
        reading.problems[0].kind = ReportProblem::Kind::ScriptError;
        reading.problems[1].kind = ReportProblem::Kind::Warning;
        reading.problems[2].kind = ReportProblem::Kind::ScriptWarning;
        reading.problems[3].kind = ReportProblem::Kind::Error;
        const BuildFacts built = buildFactsOf(BuildOutcome::Built, reading, 500);
        QCOMPARE(built.errors, 2);
        QCOMPARE(built.warnings, 2);
        QCOMPARE(built.installerSize, 3000);
        QCOMPARE(built.elapsedMs, 500);
        // Even though the installer file exists, a failed outcome drops its path and size.
        const BuildFacts failed = buildFactsOf(BuildOutcome::Failed, reading, 500);
        QVERIFY(failed.installer.isEmpty());
        QCOMPARE(failed.installerSize, -1);
    }
};

QTEST_GUILESS_MAIN(TstBuildSummary)
#include "tst_buildsummary.moc"
