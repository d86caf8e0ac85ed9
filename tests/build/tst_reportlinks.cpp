// Links in the output pane: which lines lead where, however the pane groups a large report.
#include <QCheckBox>
#include <QComboBox>
#include <QSignalSpy>
#include <QtTest>

#include "build/BuildReport.h"
#include "build/CompileOptionsForm.h"
#include "build/ReportLinks.h"
#include "build/ReportOutput.h"
#include "support/FakePrompter.h"
#include "support/LargeReport.h"
#include "ui/ReportPaneEdit.h"

// Drives the output pane and the compile-options dialog through their widgets. A generated report
// is shown in a ReportPaneEdit, read into a ReportReading and handed to ReportLinks, which is then
// probed line by line and by pressing Return. The dialog is filled field by field and accepted,
// and then either its arguments are compared or its refusal is checked. The pane must hold the
// report before ReportLinks gets the reading, since every link is checked against the pane's own
// text. Both tests are data-driven: each row runs once with its columns fetched by QFETCH.
class TestReportLinks : public QObject
{
    Q_OBJECT
private slots:
    // Every pane line maps back to its report line, in small reports (a block a line) and large
    // ones (PaneLinesPerBlock lines a block), so a link leads to its own problem.
    void paneLinesMapToReportLines_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("warnings");
        // 300 lines with 20 warnings keep one report line per pane block.
        QTest::newRow("small") << 300 << 20;
        // 85000 lines with 10000 warnings is also what largeReport in the reader tests expects
        // from MakeLargeReport's defaults, so here the pane groups lines into blocks.
        QTest::newRow("large, grouped") << 85000 << 10000;
    }
    void paneLinesMapToReportLines()
    {
        QFETCH(int, lines);
        QFETCH(int, warnings);
        // The blank in the folder name checks that a place with a space in its path is still read
        // and linked.
        const QString script = QStringLiteral("/tmp/big dir/setup.nsi");
        const QByteArray report = MakeLargeReport(script, lines, warnings);
        ReportPaneEdit pane;
        pane.resize(600, 300);
        showReportInPane(pane, report);
        ReportLinks links(pane);
        const ReportReading reading = readReport(report, script);
        // The count is checked before the links rely on it, because the problem indexes sampled
        // below assume exactly this many warnings.
        QCOMPARE(reading.warningCount(), warnings);
        links.setReport(reading);

        QSignalSpy activated(&links, &ReportLinks::problemActivated);
        const QStringList text = pane.toPlainText().split('\n');
        // Samples the first, middle and last problem. With 20 warnings these are 0, 10 and 19;
        // with 10000 they are 0, 5000 and 9999, so the last block of a grouped pane is reached
        // too.
        for (int problem : {0, warnings / 2, warnings - 1}) {
            for (qsizetype reportLine : reading.problems[problem].reportLines) {
                // paneLineCursor must select exactly one report line even when its block holds
                // many, and paneLineAt must turn that cursor back into the same index.
                const QTextCursor line = paneLineCursor(pane.document(), reportLine);
                QCOMPARE(line.selectedText(), text[reportLine]);
                QCOMPARE(paneLineAt(line), reportLine);
                QVERIFY(links.isLink(reportLine));
                pane.setTextCursor(line);
                // Return on a linked line emits problemActivated; takeLast removes the entry, so
                // each press is matched to its own problem index.
                QTest::keyClick(&pane, Qt::Key_Return);
                QCOMPARE(activated.takeLast().at(0).toInt(), problem);
            }
        }
        // Lines owned by no problem must not be links. Counted from the end, the warnings, two
        // more lines and the last line are skipped to reach the line shown as "Output:"; with 20
        // warnings and N pane lines that is index N - 23.
        QVERIFY(!links.isLink(0));
        QVERIFY(!links.isLink(text.size() - 1 - warnings - 2)); // "Output:"

        pane.appendPlainText("another report"); // the links belong to the text they were made for
        // Once the text has changed, a line that was a link before answers false.
        QVERIFY(!links.isLink(reading.problems[0].reportLines[0]));
    }

    // The dialog's fields as the compiler's arguments, or the reason they cannot be.
    void compileOptionsFormReadsItsFields_data()
    {
        QTest::addColumn<QString>("defines");
        QTest::addColumn<int>("verbosity");
        QTest::addColumn<QString>("charset");
        QTest::addColumn<QString>("commands");
        QTest::addColumn<QStringList>("arguments"); // empty: refused
        QTest::newRow("nothing") << "" << 0 << ""
                                 << "" << QStringList();
        // Blank lines are dropped and names trimmed, while quotes inside a value are kept.
        // Verbosity index 4 gives -V3, and the ticked box gives -WX. The order is verbosity,
        // charset, -WX, each define and then the commands.
        QTest::newRow("all") << "VERSION=2\n\n  DEBUG \nTITLE=My \"big\" app" << 4 << "cp1250"
                             << "SetCompressor lzma\n"
                             << QStringList({"-V3", "-INPUTCHARSET", "cp1250", "-WX", "-DVERSION=2", "-DDEBUG",
                                             "-DTITLE=My \"big\" app", "-XSetCompressor lzma"});
        // A blank inside a define's name makes the whole form refuse.
        QTest::newRow("a name with a blank") << "MY NAME=1" << 0 << ""
                                             << "" << QStringList();
        QTest::newRow("a value without a name") << "=1" << 0 << ""
                                                << "" << QStringList();
        // A charset the form does not know is refused like a bad define.
        QTest::newRow("unknown charset") << "" << 0 << "latin-9"
                                         << "" << QStringList();
    }
    void compileOptionsFormReadsItsFields()
    {
        QFETCH(QString, defines);
        QFETCH(int, verbosity);
        QFETCH(QString, charset);
        QFETCH(QString, commands);
        QFETCH(QStringList, arguments);
        FakePrompter prompter;
        CompileOptionsForm form(CompileOptions(), "a.nsi", prompter);
        form.DefinesMemo->setPlainText(defines);
        form.VerbosityBox->setCurrentIndex(verbosity);
        // The box is ticked only on rows that expect arguments, so an accepted empty row yields no
        // -WX.
        form.WarningsAsErrorsBox->setChecked(!arguments.isEmpty());
        form.CharsetBox->setCurrentText(charset);
        form.CommandsMemo->setPlainText(commands);
        // The form is shown first so that a refused accept can be seen leaving it open.
        form.show();
        form.accept();
        // A row with no expected arguments is a refusal unless both defines and charset are empty.
        // The "nothing" row is therefore accepted with an empty list.
        const bool refused = arguments.isEmpty() && !(defines.isEmpty() && charset.isEmpty());
        // A refused accept leaves the result at 0, the value of QDialog::Rejected.
        QCOMPARE(form.result(), refused ? 0 : int(QDialog::Accepted));
        // A refusal reports exactly one message through the prompter; an accepted form reports
        // none.
        QCOMPARE(prompter.messages.size(), refused ? 1 : 0);
        if (refused) {
            QVERIFY(form.isVisible());
            QCOMPARE(form.DefinesMemo->toPlainText(), defines); // nothing typed is lost
            return;
        }
        QCOMPARE(form.options().arguments(), arguments);
        // Shown again, the dialog holds what was chosen.
        CompileOptionsForm again(form.options(), "a.nsi", prompter);
        // A second form built from the chosen options reads back the same arguments, so options
        // survive a round trip through the fields.
        QCOMPARE(again.read(nullptr)->arguments(), arguments);
    }
};

QTEST_MAIN(TestReportLinks)
#include "tst_reportlinks.moc"
