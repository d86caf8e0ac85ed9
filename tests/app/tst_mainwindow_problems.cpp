// The compile-and-fix loop as a user meets it: real makensis reports, links in the pane, marks in
// the script, F4, Go to line and the compile options.
#include <Qsci/qsciscintilla.h>

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolTip>
#include <QtTest>

#include "MainWindowFixture.h"
#include "build/BuildCommands.h"
#include "build/CompileOptionsForm.h"
#include "build/ProblemMarks.h"
#include "build/ProblemNavigator.h"
#include "build/ReportLinks.h"
#include "ui/ReportPaneEdit.h"

class TestMainWindowProblems : public MainWindowFixture
{
    Q_OBJECT

    ProblemNavigator &problems() const { return m_root->problems(); }
    QPlainTextEdit *pane() const { return m_form->outputPane(); }
    int caretLine() const
    {
        int line = 0, index = 0;
        editor()->getCursorPosition(&line, &index);
        return line;
    }
    void compile()
    {
        QTest::keyClick(editor(), Qt::Key_S, Qt::ControlModifier);
        waitForRun();
    }
    qsizetype paneLineContaining(const QString &text) const
    {
        const QStringList lines = pane()->toPlainText().split('\n');
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (lines[i].contains(text))
                return i;
        return -1;
    }
    void doubleClickPaneLine(qsizetype line)
    {
        QTextCursor c = paneLineCursor(pane()->document(), line);
        QVERIFY(!c.isNull());
        c.setPosition(c.selectionStart() + 2);
        pane()->setTextCursor(c);
        pane()->ensureCursorVisible();
        QTest::mouseDClick(pane()->viewport(), Qt::LeftButton, {}, pane()->cursorRect(c).center());
    }

private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable("makensis").isEmpty())
            QSKIP("makensis (Debian package nsis) is not installed");
    }
    void init() { setUpWindow(); }
    void cleanup() { tearDownWindow(); }

    // Double-click or Enter on a line naming a place: the script's line, a header's, or a message
    // in the status bar when the place has gone.
    void jumpFromThePane_data()
    {
        QTest::addColumn<QString>("lineText"); // of the pane line followed
        QTest::addColumn<bool>("useEnter");
        QTest::addColumn<QString>("afterCompile"); // done to the header before following
        QTest::addColumn<QString>("file");         // expected in the editor; relative to the folder
        QTest::addColumn<int>("line");             // from 0; -1: no jump
        QTest::addColumn<QString>("status");       // part of the status bar's text
        QTest::newRow("same file, double-click") << "!warning" << false << ""
                                                 << "my dir/ünï.nsi" << 1 << "Warning";
        QTest::newRow("same file, Enter") << "!warning" << true << ""
                                          << "my dir/ünï.nsi" << 1 << "Warning";
        QTest::newRow("header") << "Invalid command" << false << ""
                                << "my dir/inc/hdr.nsh" << 2 << "Error";
        QTest::newRow("missing header") << "Invalid command" << false << "delete"
                                        << "my dir/ünï.nsi" << -1 << "Cannot find";
        QTest::newRow("header shorter than the report says") << "Invalid command" << false << "shorten"
                                                             << "my dir/inc/hdr.nsh" << -1 << "has no line 3";
    }
    void jumpFromThePane()
    {
        QFETCH(QString, lineText);
        QFETCH(bool, useEnter);
        QFETCH(QString, afterCompile);
        QFETCH(QString, file);
        QFETCH(int, line);
        QFETCH(QString, status);
        const QString header = write("my dir/inc/hdr.nsh", "; header\n; more\nBogusCommand here\n");
        QByteArray body = "Name demo\n!warning \"check this\"\n!include \"inc/hdr.nsh\"\n";
        for (int i = 0; i < 80; ++i)
            body += "; filler so the jump must scroll\n";
        const QString script = write("my dir/ünï.nsi", body + "OutFile demo.exe\nSection\nSectionEnd\n");
        open(script);
        compile();
        const qsizetype paneLine = paneLineContaining(lineText);
        QVERIFY2(paneLine >= 0, qPrintable(pane()->toPlainText()));
        QVERIFY(m_root->build().links().isLink(paneLine));
        if (afterCompile == "delete")
            QFile::remove(header);
        else if (afterCompile == "shorten")
            write("my dir/inc/hdr.nsh", "; only a line\n");

        if (useEnter) {
            pane()->setFocus();
            pane()->setTextCursor(paneLineCursor(pane()->document(), paneLine));
            QTest::keyClick(pane(), Qt::Key_Return);
        } else {
            doubleClickPaneLine(paneLine);
        }
        QCOMPARE(doc().scriptFileName(), path(file));
        QVERIFY2(m_form->statusPanel(0).contains(status), qPrintable(m_form->statusPanel(0)));
        if (line < 0)
            return;
        QCOMPARE(caretLine(), line);
        QCOMPARE(editor()->selectedText(), editor()->text(line).trimmed());
        const int first = editor()->firstVisibleLine();
        const int rows = int(editor()->SendScintilla(QsciScintillaBase::SCI_LINESONSCREEN));
        QVERIFY2(line == 0 || (line > first && line < first + rows), qPrintable(QString::number(first)));
        QVERIFY(!pane()->toPlainText().isEmpty()); // the report stays for the next jump
    }

    // F4 walks the problems in report order, into headers and back, and wraps; Shift+F4 backwards.
    void nextAndPreviousProblem()
    {
        write("inc/warn.nsh", "; header\n!warning \"in the header\"\n");
        const QString script = write("walk.nsi", "Name x\n!warning one\n!include inc/warn.nsh\n!warning two\n"
                                                 "OutFile walk.exe\nSection\nSectionEnd\n");
        open(script);
        compile();
        QCOMPARE(problems().reading().warningCount(), 3);
        using Stop = QPair<QString, int>;
        QList<Stop> forward, backward;
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(editor(), Qt::Key_F4);
            forward << Stop(QFileInfo(doc().scriptFileName()).fileName(), caretLine());
        }
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(editor(), Qt::Key_F4, Qt::ShiftModifier);
            backward << Stop(QFileInfo(doc().scriptFileName()).fileName(), caretLine());
        }
        QCOMPARE(forward, QList<Stop>({{"walk.nsi", 1}, {"warn.nsh", 1}, {"walk.nsi", 3}, {"walk.nsi", 1}}));
        QCOMPARE(backward, QList<Stop>({{"walk.nsi", 3}, {"warn.nsh", 1}, {"walk.nsi", 1}}));
    }

    void goToLineAsksForTheLine()
    {
        editor()->setText(QString("line\n").repeated(200));
        m_prompter->numberAnswers.enqueue(150);
        QTest::keyClick(editor(), Qt::Key_G, Qt::ControlModifier);
        QCOMPARE(m_prompter->numberRequests.size(), 1);
        QCOMPARE(m_prompter->numberRequests[0].maximum, 201);
        QCOMPARE(caretLine(), 149);
        // The caret at the line's start, nothing selected: what is typed next goes in front.
        QVERIFY(!editor()->hasSelectedText());
        int line = 0, index = 0;
        editor()->getCursorPosition(&line, &index);
        QCOMPARE(index, 0);
        QTest::keyClick(editor(), Qt::Key_X);
        QCOMPARE(editor()->text(149), QString("xline\n"));
    }

    // Marks in a margin of their own with the message as tool tip; they follow edits and go at
    // the next compile.
    void marksFollowEditsAndGoAtTheNextCompile()
    {
        const QString script = write("marks.nsi", "Name x\n!warning \"look here\"\nOutFile m.exe\nBogus\n");
        open(script);
        compile();
        ProblemMarks &marks = problems().marks();
        QCOMPARE(marks.markedLines(true), QList<int>({3}));
        QCOMPARE(marks.markedLines(false), QList<int>({1}));
        QVERIFY(editor()->marginWidth(marks.margin()) > 0);
        // The underline runs from the start to the end of a marked line's text, and no further.
        auto underlined = [this](int line, int index) {
            const long pos = editor()->positionFromLineIndex(line, index);
            return editor()->SendScintilla(QsciScintillaBase::SCI_INDICATORALLONFOR, static_cast<unsigned long>(pos))
                   != 0;
        };
        QVERIFY(underlined(3, 0) && underlined(3, 4) && underlined(1, 0));
        QVERIFY(!underlined(0, 0) && !underlined(2, 0) && !underlined(2, 12));
        QVERIFY(m_form->statusPanel(0).startsWith("Failed: 1 error, 1 warning"));
        QVERIFY(pane()->toPlainText().endsWith(m_form->statusPanel(0)));

        // The tool tip of the marker's margin.
        const int x = editor()->marginWidth(0) + editor()->marginWidth(marks.margin()) / 2;
        const long pos = editor()->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, 3UL);
        const int y = int(editor()->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, pos)) + 3;
        QHelpEvent help(QEvent::ToolTip, QPoint(x, y), editor()->viewport()->mapToGlobal(QPoint(x, y)));
        QApplication::sendEvent(editor()->viewport(), &help);
        QVERIFY2(QToolTip::text().contains("Bogus"), qPrintable(QToolTip::text()));

        editor()->setCursorPosition(0, 0);
        editor()->insertAt("; two\n; new lines\n", 0, 0);
        QCOMPARE(marks.markedLines(true), QList<int>({5}));
        QCOMPARE(marks.markedLines(false), QList<int>({3}));

        // The pane is empty while the next compile runs, and its marks are gone after it. The
        // margin keeps its width until the report is read: hiding it re-wraps the whole text.
        editor()->setText("Name x\nOutFile m.exe\nSection\nSectionEnd\n");
        bool clearedAtStart = false;
        connect(&m_root->build(), &BuildCommands::compileStarting, this, [&] {
            clearedAtStart =
                pane()->toPlainText().isEmpty() && marks.isEmpty() && editor()->marginWidth(marks.margin()) > 0;
        });
        compile();
        QVERIFY(clearedAtStart);
        QVERIFY(marks.markedLines(true).isEmpty() && marks.markedLines(false).isEmpty());
        QCOMPARE(editor()->marginWidth(marks.margin()), 0);
        QVERIFY2(m_form->statusPanel(0).startsWith("Built m.exe ("), qPrintable(m_form->statusPanel(0)));
    }

    // Options chosen in the dialog reach the compiler before the script, and are remembered for
    // that script in the settings file.
    void compileOptionsReachTheCompiler()
    {
        write("options.ini", "[Language]\nCurrentLang=english\n");
        makeForm(); // a settings file beside the program is found at start
        const QString script = write("ver.nsi", "Name x\n!if \"${VERSION}\" != \"2\"\n!error \"VERSION is not 2\"\n"
                                                "!endif\nOutFile ver.exe\nSection\nSectionEnd\n");
        open(script);
        compile();
        QVERIFY(m_form->statusPanel(0).startsWith("Failed: 1 error"));

        QTimer::singleShot(0, this, [this] {
            auto *form = qobject_cast<CompileOptionsForm *>(QApplication::activeModalWidget());
            QVERIFY(form);
            QCOMPARE(form->objectName(), QString("CompileOptionsForm"));
            form->DefinesMemo->setPlainText("VERSION=2");
            form->accept();
        });
        act(Cmd::CompileOptionsAct)->trigger();
        act(Cmd::CompileAct)->trigger(); // the dialog took the window's activation with it
        waitForRun();
        QVERIFY2(m_form->statusPanel(0).startsWith("Built ver.exe ("), qPrintable(pane()->toPlainText()));

        makeForm(); // a new start reads them back
        open(script);
        compile();
        QVERIFY2(m_form->statusPanel(0).startsWith("Built ver.exe ("), qPrintable(pane()->toPlainText()));
    }
};

QTEST_MAIN(TestMainWindowProblems)
#include "tst_mainwindow_problems.moc"
