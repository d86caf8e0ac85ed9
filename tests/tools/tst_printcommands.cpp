/*
 * Checks PrintCommands' Print and Print Setup by printing the script to PDF files in a temporary
 * folder and reading them back with poppler-utils. The run helper calls pdftotext, pdfinfo and
 * pdftoppm, and the other helpers turn their output into page counts, words with boxes and a
 * raster image. These give checks on text, margins, wrapping, title and colours. FakeHost records
 * the save requests, printer setups, messages and errors the commands produce. The last test
 * drives the real QtPrompter set-up dialog through a timer instead.
 */
#include <Qsci/qsciprinter.h>
#include <Qsci/qsciscintilla.h>

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QLayout>
#include <QPrinterInfo>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "editor/ScriptEditor.h"
#include "highlighter/NsisLexer.h"
#include "support/FakeHost.h"
#include "tools/PrintCommands.h"
#include "ui/QtPrompter.h"

namespace {

// The colour the NSIS highlighter gives the first occurrence of word in script.
QColor highlightedColour(const QString &script, const QString &word)
{
    // A separate editor with the same lexer yields the colour to look for in the raster. UTF-8
    // mode makes Scintilla positions byte offsets, which is why the word is located in the UTF-8
    // encoding.
    QsciScintilla editor;
    editor.setUtf8(true);
    NsisLexer lexer{QString()};
    editor.setLexer(&lexer);
    editor.setText(script);
    // SCI_COLOURISE from 0 to -1 styles the whole document at once, so SCI_GETSTYLEAT returns the
    // lexer's style rather than the default.
    editor.SendScintilla(QsciScintilla::SCI_COLOURISE, 0L, -1L);
    const int style =
        int(editor.SendScintilla(QsciScintilla::SCI_GETSTYLEAT, long(script.toUtf8().indexOf(word.toUtf8()))));
    const QColor colour = lexer.color(style);
    // The lexer is a local declared after the editor, so it is destroyed first. Detaching it keeps
    // the editor from holding a pointer to a destroyed lexer.
    editor.setLexer(nullptr);
    return colour;
}

// A block whose DetailPrint line is long enough to wrap within the margins. It ends with omega
// twice, which lets the wrap be seen in the word boxes, and 40 blocks run over several pages.
QString blockOfScript()
{
    return QStringLiteral("; Demo installer script\n"
                          "!define DEMO\n"
                          "Name \"Demo\"\n"
                          "Section\n"
                          "  DetailPrint \"alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu nu xi "
                          "omicron pi rho sigma tau upsilon phi chi psi omega alpha beta gamma delta epsilon zeta eta "
                          "theta iota kappa lambda mu nu xi omicron pi rho sigma tau upsilon phi chi psi omega\"\n"
                          "SectionEnd\n");
}

// Returns an empty string if the tool does not finish within 60 seconds or exits with a non-zero
// code. Callers then fail on missing output instead of waiting.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// One word of pdftotext's output and its bounding box in points, measured from the page's top-left
// corner.
struct Word {
    QString text;
    QRectF box;
};
// Words with their boxes in points, and the page's size, from pdftotext -bbox.
QList<Word> wordsOfFirstPage(const QString &pdf, QSizeF *page)
{
    const QString html =
        run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                                          QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-")});
    const QRegularExpression pageRe(QStringLiteral("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\""));
    const auto p = pageRe.match(html);
    if (p.hasMatch())
        *page = QSizeF(p.captured(1).toDouble(), p.captured(2).toDouble());
    QList<Word> words;
    const QRegularExpression wordRe(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    for (auto it = wordRe.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        words << Word{m.captured(5), QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                            QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))};
    }
    return words;
}

// Reads the "Pages:" line of pdfinfo. Returns -1 when it is missing, for example when the file
// could not be read.
int pageCount(const QString &pdf)
{
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(run(QStringLiteral("pdfinfo"), {pdf}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// With -singlefile, pdftoppm writes exactly prefix.png, with no page number added, rendered at 150
// dpi.
QImage firstPage(const QString &pdf, const QString &prefix)
{
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QStringLiteral("150"), QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
         QStringLiteral("1"), QStringLiteral("-singlefile"), QStringLiteral("-png"), pdf, prefix});
    return QImage(prefix + QStringLiteral(".png"));
}

// Counts the pixels whose red, green and blue channels each lie within 39 of the given colour,
// which tolerates anti-aliasing.
int pixelsNear(const QImage &image, const QColor &color)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (qAbs(c.red() - color.red()) < 40 && qAbs(c.green() - color.green()) < 40
                && qAbs(c.blue() - color.blue()) < 40)
                ++count;
        }
    return count;
}

// 72 points per inch over 25.4 mm per inch is about 2.835 points per millimetre, so a 25 mm margin
// is about 70.9 points.
constexpr double PointsPerMm = 72.0 / 25.4;
} // namespace

class TstPrintCommands : public QObject
{
    Q_OBJECT

    QTemporaryDir *m_tmp = nullptr;
    FakeHost *m_host = nullptr;
    ScriptEditor *m_script = nullptr;
    QsciScintilla *m_editor = nullptr;
    NsisLexer *m_lexer = nullptr;
    PrintCommands *m_commands = nullptr;

    QString pdfPath(const QString &name = QStringLiteral("out.pdf")) const { return m_tmp->filePath(name); }

    // Gives the commands a high-resolution QsciPrinter that writes out.pdf. The printer is moved
    // into the commands, which then own it.
    void printToPdf()
    {
        auto printer = std::make_unique<QsciPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdfPath());
        m_commands->setPrinter(std::move(printer));
    }
    // The same PDF either way: through the printer, or, with none, as the file the one question picks.
    void printToPdf(bool noPrinter)
    {
        if (noPrinter) {
            m_commands->setPrinterCheck([] { return false; });
            m_host->fakePrompter.saveAnswers << pdfPath();
        } else {
            printToPdf();
        }
    }

private slots:
    void initTestCase()
    {
        // Fails the whole run at once when pdftotext is not installed, since every PDF check
        // depends on poppler-utils.
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(), "poppler-utils is needed");
    }
    void init()
    {
        m_tmp = new QTemporaryDir;
        m_host = new FakeHost;
        // The window title is expected to become the PDF's title, as titledWithTheWindowCaption
        // checks.
        m_host->widget()->setWindowTitle(QStringLiteral("demo.nsi - Vellumix"));
        m_script = new ScriptEditor(m_host->widget());
        m_editor = m_script->widget();
        m_lexer = new NsisLexer(QString());
        m_editor->setLexer(m_lexer);
        // A line-number margin wide enough for "99999" is set up so that the test can check the
        // printout has no numbers and that the margin width is unchanged after printing.
        m_editor->setMarginType(0, QsciScintilla::NumberMargin);
        m_editor->setMarginWidth(0, QStringLiteral("99999"));
        // Word wrap is on so that the long DetailPrint line wraps on paper and in the editor
        // alike.
        m_editor->setWrapMode(QsciScintilla::WrapWord);
        m_host->widget()->layout()->addWidget(m_editor);
        m_commands = new PrintCommands(*m_host, *m_script);
        m_host->widget()->show();
    }
    void cleanup()
    {
        // The commands hold references to the script and the host, so they go first. The lexer is
        // deleted only after the editor that uses it.
        delete m_commands;
        delete m_script;
        delete m_host;
        delete m_lexer;
        delete m_tmp;
    }

    // A pages value of -1 means "more than two pages", for scripts long enough that the exact
    // count depends on fonts.
    void printsTheScriptInItsColours_data()
    {
        QTest::addColumn<int>("blocks");
        QTest::addColumn<bool>("highlighted");
        QTest::addColumn<int>("pages");
        QTest::addColumn<bool>("noPrinter");
        QTest::newRow("one page, highlighted") << 1 << true << 1 << false;
        QTest::newRow("one page, no highlighter") << 1 << false << 1 << false;
        QTest::newRow("several pages") << 40 << true << -1 << false;
        QTest::newRow("no printer: a PDF file chosen") << 1 << true << 1 << true;
        QTest::newRow("no printer: several pages") << 40 << true << -1 << true;
    }
    void printsTheScriptInItsColours()
    {
        QFETCH(int, blocks);
        QFETCH(bool, highlighted);
        QFETCH(int, pages);
        QFETCH(bool, noPrinter);
        // FirstLine and LastLine mark the first and last pages. Both must appear in the text
        // extracted from those pages.
        QString script = QStringLiteral("; FirstLine\n");
        for (int i = 0; i < blocks; ++i)
            script += blockOfScript();
        script += QStringLiteral("; LastLine");
        m_editor->setText(script);
        // Without a lexer the text prints in black only, and the colour checks below expect no
        // keyword or string colours.
        if (!highlighted)
            m_editor->setLexer(nullptr);
        const int marginWidth = m_editor->marginWidth(0);
        printToPdf(noPrinter);

        m_commands->PrintActExecute();

        // Straight to the printer, or to the file the one question chose.
        QVERIFY(m_host->fakePrompter.messages.isEmpty());
        // Only the printer-less case asks where to save, and it asks once. Print Setup is never
        // shown by Print.
        QCOMPARE(m_host->fakePrompter.saveRequests.size(), noPrinter ? 1 : 0);
        QCOMPARE(m_host->fakePrompter.printerSetups, 0);
        QVERIFY(m_host->errors.isEmpty());
        QVERIFY(QFileInfo::exists(pdfPath()));

        const int printed = pageCount(pdfPath());
        if (pages > 0)
            QCOMPARE(printed, pages);
        else
            QVERIFY2(printed > 2, qPrintable(QString::number(printed)));
        // -l 1 extracts page 1 only, and -f with the page count extracts from the last page
        // onwards.
        const QString firstText = run(QStringLiteral("pdftotext"),
                                      {QStringLiteral("-l"), QStringLiteral("1"), pdfPath(), QStringLiteral("-")});
        const QString lastText = run(QStringLiteral("pdftotext"),
                                     {QStringLiteral("-f"), QString::number(printed), pdfPath(), QStringLiteral("-")});
        QVERIFY(firstText.contains(QStringLiteral("FirstLine")));
        QVERIFY(firstText.contains(QStringLiteral("DetailPrint \"alpha beta")));
        QVERIFY(lastText.contains(QStringLiteral("LastLine")));
        // No line numbers: the script has no digits.
        QVERIFY(!QRegularExpression(QStringLiteral("\\d")).match(firstText + lastText).hasMatch());
        QCOMPARE(m_editor->marginWidth(0), marginWidth);

        // Margins of 25, 25, 15 and 25 mm; the long line wrapped inside them.
        QSizeF page;
        const QList<Word> words = wordsOfFirstPage(pdfPath(), &page);
        QVERIFY(!words.isEmpty());
        // The union of all word boxes is the area the text actually uses on page 1.
        QRectF used = words.first().box;
        QSet<int> omegaRows;
        for (const Word &w : words) {
            used |= w.box;
            // The top edge of each omega word is rounded to the nearest point, so words on the
            // same row count once. Two distinct rows show that the long line wrapped.
            if (w.text.startsWith(QStringLiteral("omega")))
                omegaRows << qRound(w.box.top());
        }
        // The left text edge must lie within 3 points of 25 mm, about 70.9 points. The top may be
        // off by up to 4 points for the line's ascent.
        QVERIFY2(qAbs(used.left() - 25 * PointsPerMm) < 3, qPrintable(QString::number(used.left())));
        QVERIFY2(qAbs(used.top() - 25 * PointsPerMm) < 4, qPrintable(QString::number(used.top())));
        // The right and bottom text edges must stay inside margins of 15 mm and 25 mm, with 1
        // point of slack.
        QVERIFY(used.right() <= page.width() - 15 * PointsPerMm + 1);
        QVERIFY(used.bottom() <= page.height() - 25 * PointsPerMm + 1);
        QVERIFY(omegaRows.size() >= 2); // both omegas of each long line stand on rows of their own

        const QImage image = firstPage(pdfPath(), m_tmp->filePath(QStringLiteral("page")));
        QVERIFY(!image.isNull());
        // A white corner pixel shows that the page background is not painted in the editor's
        // colours.
        QCOMPARE(image.pixelColor(2, 2), QColor(Qt::white));
        // The keyword and string colours come from the same lexer, so the raster is compared with
        // what the highlighter produces.
        const QColor keyword = highlightedColour(script, QStringLiteral("!define"));
        const QColor string = highlightedColour(script, QStringLiteral("\"Demo\""));
        QVERIFY(keyword != string);
        // More than 20 pixels near each highlight colour must appear exactly when a lexer is set.
        // Black text is expected either way.
        QCOMPARE(pixelsNear(image, keyword) > 20, highlighted);
        QCOMPARE(pixelsNear(image, string) > 20, highlighted);
        QVERIFY(pixelsNear(image, Qt::black) > 20);
    }

    // One document titled as the window, also for an empty script: one blank page, no complaint.
    void titledWithTheWindowCaption_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<bool>("noPrinter");
        QTest::newRow("a script") << "Section" << false;
        QTest::newRow("an empty script") << "" << false;
        QTest::newRow("no printer: a script") << "Section" << true;
        QTest::newRow("no printer: an empty script") << "" << true;
    }
    void titledWithTheWindowCaption()
    {
        QFETCH(QString, script);
        QFETCH(bool, noPrinter);
        m_editor->setText(script);
        printToPdf(noPrinter);
        m_commands->PrintActExecute();
        QVERIFY2(m_host->errors.isEmpty(), qPrintable(m_host->errors.join(QLatin1Char('\n'))));
        QVERIFY(m_host->fakePrompter.messages.isEmpty());
        // Even an empty script gives exactly one page and raises no error.
        QCOMPARE(pageCount(pdfPath()), 1);
        // pdfinfo's output must contain the window title, which the commands use as the document's
        // title.
        QVERIFY(run(QStringLiteral("pdfinfo"), {pdfPath()}).contains(QStringLiteral("demo.nsi - Vellumix")));
        // The extracted text, trimmed, must equal the script, so an empty script prints a blank
        // page.
        QCOMPARE(run(QStringLiteral("pdftotext"), {pdfPath(), QStringLiteral("-")}).trimmed(), script);
    }

    // What Print Setup picks is where and how the next print goes.
    void printSetupChangesTheNextPrint()
    {
        m_editor->setText(QStringLiteral("Section\nSectionEnd"));
        printToPdf();
        const QString other = pdfPath(QStringLiteral("chosen.pdf"));
        m_host->fakePrompter.printerSetupAnswers << true;
        // The lambda captures other by reference. It runs within PrintSetupActExecute, while other
        // is still alive.
        m_host->fakePrompter.printerSetupChoice = [&](QPrinter &printer) {
            printer.setOutputFileName(other);
            printer.setPageOrientation(QPageLayout::Landscape);
        };
        m_commands->PrintSetupActExecute();
        // The set-up dialog must receive the commands' own printer, so that its choices carry over
        // to the next Print.
        QCOMPARE(m_host->fakePrompter.printerSetupPrinters, QList<QPrinter *>{&m_commands->printer()});
        m_commands->PrintActExecute();
        // out.pdf is never written, because the output went to the file chosen in setup.
        QVERIFY(!QFileInfo::exists(pdfPath()));
        QSizeF page;
        QVERIFY(!wordsOfFirstPage(other, &page).isEmpty());
        // A landscape page is wider than it is tall in the PDF's page size.
        QVERIFY(page.width() > page.height());
    }

    // Without a printer both commands offer PDF output; who declines it is told why nothing printed.
    void noPrinterDeclinedSaysSo()
    {
        m_editor->setText(QStringLiteral("Section"));
        m_commands->setPrinterCheck([] { return false; });
        // Only the last suffix is swapped for .pdf, so "demo.setup.nsi" gives "demo.setup.pdf" in
        // the same folder.
        m_commands->setScriptName([] { return QStringLiteral("/scripts/demo.setup.nsi"); });
        // No save answer is queued, so the PDF question is declined.
        m_commands->PrintActExecute();
        QCOMPARE(m_host->fakePrompter.saveRequests.size(), 1);
        const FileDialogRequest asked = m_host->fakePrompter.saveRequests[0];
        QCOMPARE(asked.initialPath, QStringLiteral("/scripts/demo.setup.pdf"));
        QVERIFY(asked.filter.contains(QStringLiteral("*.pdf")));
        QCOMPARE(asked.defaultSuffix, QStringLiteral("pdf"));
        QVERIFY(asked.caption.contains(QStringLiteral("PDF")));
        QCOMPARE(asked.owner, m_host->widget());
        // Without a printer, Print Setup still opens its dialog once. Declining it adds a second
        // warning, so two messages in all.
        m_commands->PrintSetupActExecute();
        QCOMPARE(m_host->fakePrompter.printerSetups, 1);
        QCOMPARE(m_host->fakePrompter.messages.size(), 2);
        for (const MessageRequest &box : m_host->fakePrompter.messages) {
            QVERIFY(box.text.contains(QStringLiteral("no printer")));
            QCOMPARE(box.icon, MsgIcon::Warning);
            QCOMPARE(box.buttons, MsgButtons::Ok);
        }
        QVERIFY(m_host->errors.isEmpty());
        // Nothing may be written when both offers are declined.
        QVERIFY(QDir(m_tmp->path()).isEmpty());
    }

    // PDF output picked in Print Setup: each print asks for its file, starting from the last one.
    void pdfPickedInPrintSetup()
    {
        m_editor->setText(QStringLiteral("Section\nSectionEnd"));
        // A printer exists, so any save question comes only from the PDF output picked in setup.
        m_commands->setPrinterCheck([] { return true; });
        m_host->fakePrompter.printerSetupAnswers << true;
        m_host->fakePrompter.printerSetupChoice = [](QPrinter &printer) {
            // PDF output with an empty file name is what makes each Print ask for a file.
            printer.setOutputFileName(QString());
            printer.setOutputFormat(QPrinter::PdfFormat);
        };
        m_commands->PrintSetupActExecute();
        m_host->fakePrompter.saveAnswers << pdfPath();
        m_commands->PrintActExecute();
        QCOMPARE(run(QStringLiteral("pdftotext"), {pdfPath(), QStringLiteral("-")}).simplified(),
                 QStringLiteral("Section SectionEnd"));
        // No answer is queued, so this second save question is cancelled.
        m_commands->PrintActExecute(); // cancelled: a printer exists, nothing to say
        QCOMPARE(m_host->fakePrompter.saveRequests.size(), 2);
        // The second question starts from the file chosen the first time.
        QCOMPARE(m_host->fakePrompter.saveRequests[1].initialPath, pdfPath());
        QVERIFY(m_host->fakePrompter.messages.isEmpty());
        QVERIFY(m_host->errors.isEmpty());
        // After printing, the printer's file name is empty again, so the next Print asks once
        // more.
        QCOMPARE(m_commands->printer().outputFileName(), QString());
    }

    void printFailureIsReported()
    {
        m_editor->setText(QStringLiteral("Section"));
        auto printer = std::make_unique<QsciPrinter>();
        printer->setOutputFormat(QPrinter::PdfFormat);
        // The folder does not exist, so writing the PDF fails. The single error must name the
        // path.
        printer->setOutputFileName(m_tmp->filePath(QStringLiteral("no/such/folder/out.pdf")));
        m_commands->setPrinter(std::move(printer));
        m_commands->PrintActExecute();
        QCOMPARE(m_host->errors.size(), 1);
        QVERIFY(m_host->errors[0].contains(QStringLiteral("no/such/folder/out.pdf")));
    }

    // The real set-up dialog: paper, orientation and PDF output land in the printer, unless cancelled.
    void printSetupDialog_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<bool>("pickPdf");
        QTest::newRow("OK") << true << false;
        QTest::newRow("Cancel") << false << false;
        QTest::newRow("OK, PDF file") << true << true;
        QTest::newRow("Cancel, PDF file") << false << true;
    }
    void printSetupDialog()
    {
        QFETCH(bool, accept);
        QFETCH(bool, pickPdf);
        QtPrompter prompter(m_host->widget());
        QPrinter printer;
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(QPageLayout::Portrait);
        const QString named = pdfPath(QStringLiteral("named.pdf"));
        if (pickPdf)
            printer.setOutputFileName(named);
        // printerSetup blocks in the dialog's own event loop, so a timer polls every 10 ms until
        // the modal dialog shows up, then works it and stops.
        auto *timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [&] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            timer->stop();
            auto *paper = dialog->findChild<QComboBox *>(QStringLiteral("paperBox"));
            QCOMPARE(paper->currentText(), QPageSize(QPageSize::A4).name());
            auto *printers = dialog->findChild<QComboBox *>(QStringLiteral("printerBox"));
            // The PDF file entry is the last one in the printer box.
            const int pdf = printers->count() - 1;
            QCOMPARE(printers->itemText(pdf), QStringLiteral("PDF file"));
            // The PDF entry is preselected when the printer already has a file name or when the
            // system has no printers.
            if (pickPdf || QPrinterInfo::availablePrinterNames().isEmpty())
                QCOMPARE(printers->currentIndex(), pdf);
            if (pickPdf)
                printers->setCurrentIndex(pdf);
            // The changes are A5 and landscape, so the checks below can tell an accepted dialog
            // from a cancelled one.
            paper->setCurrentIndex(paper->findText(QPageSize(QPageSize::A5).name()));
            dialog->findChild<QRadioButton *>(QStringLiteral("landscapeButton"))->setChecked(true);
            accept ? dialog->accept() : dialog->reject();
        });
        timer->start(10);
        // printerSetup returns true only when the dialog was accepted.
        QCOMPARE(prompter.printerSetup(printer, nullptr), accept);
        QCOMPARE(printer.pageLayout().pageSize().id(), accept ? QPageSize::A5 : QPageSize::A4);
        QCOMPARE(printer.pageLayout().orientation(), accept ? QPageLayout::Landscape : QPageLayout::Portrait);
        if (pickPdf) {
            // The file is asked for at each print.
            QCOMPARE(printer.outputFormat(), QPrinter::PdfFormat);
            // Accepting PDF output clears the file name so that each print asks for one.
            // Cancelling keeps named.
            QCOMPARE(printer.outputFileName(), accept ? QString() : named);
        }
    }
};

QTEST_MAIN(TstPrintCommands)
#include "tst_printcommands.moc"
