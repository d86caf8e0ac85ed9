// Replace All of a word found 10,000 times in a 40,000-line script, and printing that script to
// a PDF file, on a real editor. Built on demand, not part of the test run.
// Run: QT_QPA_PLATFORM=offscreen bench_tools [runs]
#include <Qsci/qsciprinter.h>
#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

#include "editor/ScriptEditor.h"
#include "highlighter/NsisLexer.h"
#include "support/BenchFigures.h"
#include "support/FakeHost.h"
#include "tools/EditCommands.h"
#include "tools/PrintCommands.h"
#include "tools/ReplaceDialog.h"

namespace {
// 40,000 lines; every fourth holds the word "target" once.
QString script()
{
    // CRLF line endings; the lines with i % 4 == 0 each hold "target" once, giving 10,000 matches.
    QString text;
    for (int i = 0; i < 40000; ++i) {
        switch (i % 4) {
        case 0: text += QStringLiteral("  DetailPrint \"copying target %1\"\r\n").arg(i); break;
        case 1: text += QStringLiteral("; step %1 of the installation\r\n").arg(i); break;
        case 2: text += QStringLiteral("Section \"Part %1\"\r\n").arg(i); break;
        default: text += QStringLiteral("SectionEnd\r\n"); break;
        }
    }
    return text;
}
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    const QString text = script();

    FakeHost host;
    host.widget()->resize(900, 700);
    ScriptEditor buffer(host.widget());
    QsciScintilla *editor = buffer.widget();
    host.widget()->layout()->addWidget(editor);
    // The lexer is built with an empty QString and lives on the stack for the whole run.
    NsisLexer lexer{QString()};
    editor->setLexer(&lexer);
    editor->setMarginType(0, QsciScintilla::NumberMargin);
    // The margin width is measured from the text "999999", and word wrap is on, so the timed
    // repaint covers wrapping as well.
    editor->setMarginWidth(0, QStringLiteral("999999"));
    editor->setWrapMode(QsciScintilla::WrapWord);
    host.widget()->show();
    EditCommands edit(host, buffer);
    edit.FindActExecute();
    // The find and replace texts are set once and reused by every run.
    edit.replaceDialog1()->findEdit()->setText(QStringLiteral("target"));
    edit.replaceDialog1()->replaceEdit()->setText(QStringLiteral("destination"));

    QList<double> handler, shown;
    bool oneStep = true;
    for (int i = 0; i < runs; ++i) {
        editor->setText(text);
        // With the undo buffer emptied, the undo check below proves that Replace All left exactly
        // one undo step.
        editor->SendScintilla(QsciScintilla::SCI_EMPTYUNDOBUFFER);
        buffer.setSelection(0, 0);
        // Work queued by setText is done here, outside the timed part.
        QCoreApplication::processEvents();
        QElapsedTimer clock;
        clock.start();
        edit.replaceDialog1()->replaceAllButton()->click();
        // The button's handler runs synchronously, so this time covers the command alone.
        handler << clock.nsecsElapsed() / 1e6;
        editor->viewport()->repaint(); // the lines in view, restyled and wrapped
        // The clock keeps running, so the shown time includes the command as well as the repaint.
        shown << clock.nsecsElapsed() / 1e6;
        if (editor->text().count(QStringLiteral("destination")) != 10000)
            std::printf("wrong result\n");
        editor->undo();
        // One undo must restore the exact text and leave nothing more to undo.
        oneStep = oneStep && editor->text() == text && !editor->isUndoAvailable();
    }
    std::printf("Replace All, 10,000 of 40,000 lines: %.1f ms in the command, %.1f ms shown (median of %d); "
                "one undo step: %s\n",
                median(handler), median(shown), runs, oneStep ? "yes" : "NO");

    QTemporaryDir tmp;
    PrintCommands print(host, buffer);
    QList<double> printing;
    editor->setText(text);
    for (int i = 0; i < std::min(runs, 3); ++i) {
        // A new printer for each run; setPrinter takes it over, and each run overwrites the same
        // PDF file.
        auto printer = std::make_unique<QsciPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(tmp.filePath(QStringLiteral("script.pdf")));
        print.setPrinter(std::move(printer));
        QElapsedTimer clock;
        clock.start();
        print.PrintActExecute();
        printing << clock.nsecsElapsed() / 1e6;
    }
    // Needs the pdfinfo program; without it the page count prints as empty.
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {tmp.filePath(QStringLiteral("script.pdf"))});
    info.waitForFinished();
    const QString pages = QString::fromUtf8(info.readAllStandardOutput())
                              .section(QStringLiteral("Pages:"), 1)
                              .section(QLatin1Char('\n'), 0, 0)
                              .trimmed();
    // At most three prints are timed, and the count given is the actual number of runs.
    std::printf("Print 40,000 lines to PDF: %.0f ms (median of %d), %s pages\n", median(printing), int(printing.size()),
                qPrintable(pages));
    return 0;
}
