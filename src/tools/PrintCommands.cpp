#include "tools/PrintCommands.h"

#include <Qsci/qsciprinter.h>
#include <Qsci/qsciscintilla.h>

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPrinterInfo>
#include <QWidget>

#include <vector>

#include "editor/ScriptEditor.h"
#include "lang/ResourceStrings.h"
#include "ui/MessageBoxes.h"
#include "ui/Prompter.h"
#include "ui/WindowHost.h"

namespace {
using SCI = QsciScintillaBase;

// Paper shows no line numbers: the editor's number margins are closed while it prints.
class NumberMarginsClosed
{
public:
    explicit NumberMarginsClosed(QsciScintilla *editor)
        : m_editor(editor)
    {
        for (int i = 0; i < editor->margins(); ++i)
            if (editor->marginType(i) == QsciScintilla::NumberMargin && editor->marginWidth(i) > 0) {
                m_widths.push_back({i, editor->marginWidth(i)});
                editor->setMarginWidth(i, 0);
            }
    }
    ~NumberMarginsClosed()
    {
        for (auto [margin, width] : m_widths)
            m_editor->setMarginWidth(margin, width);
    }

private:
    QsciScintilla *m_editor;
    std::vector<std::pair<int, int>> m_widths;
};
} // namespace

PrintCommands::PrintCommands(WindowHost &window, ScriptEditor &editor)
    : m_window(window)
    , m_editor(editor)
    , m_printerInstalled(&PrintCommands::systemHasPrinter)
{}

PrintCommands::~PrintCommands() = default;

bool PrintCommands::systemHasPrinter()
{
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

QsciPrinter &PrintCommands::sciPrinter()
{
    if (!m_printer)
        m_printer = std::make_unique<QsciPrinter>(QPrinter::HighResolution);
    return *m_printer;
}

QPrinter &PrintCommands::printer()
{
    return sciPrinter();
}

void PrintCommands::setPrinter(std::unique_ptr<QsciPrinter> printer)
{
    m_printer = std::move(printer);
}

void PrintCommands::setPrinterCheck(std::function<bool()> printerInstalled)
{
    m_printerInstalled = std::move(printerInstalled);
}

void PrintCommands::tellNoPrinter()
{
    MessageRequest box;
    box.text = resourceString(ResNoPrinter);
    box.caption = applicationTitle();
    box.icon = MsgIcon::Warning;
    box.owner = m_window.ownerWindow();
    m_window.prompter().message(box);
}

QString PrintCommands::askPdfFile()
{
    FileDialogRequest request;
    request.caption = resourceString(ResPdfCaption);
    request.filter = resourceString(ResPdfFilter);
    request.defaultSuffix = QStringLiteral("pdf");
    request.initialPath = m_lastPdf;
    const QString script = m_scriptName ? m_scriptName() : QString();
    if (request.initialPath.isEmpty() && !script.isEmpty()) {
        const QFileInfo info(script);
        request.initialPath = info.dir().filePath(info.completeBaseName() + QStringLiteral(".pdf"));
    }
    request.owner = m_window.ownerWindow();
    const QString file = m_window.prompter().saveFileName(request);
    if (!file.isEmpty())
        m_lastPdf = file;
    return file;
}

void PrintCommands::PrintActExecute()
{
    QsciPrinter &printer = sciPrinter();
    // A file named beforehand takes the pages as it is; else PDF output (chosen in Print Setup,
    // or all there is without a printer) asks where each print goes.
    if (!printer.outputFileName().isEmpty()) {
        print(printer);
        return;
    }
    const bool noPrinter = !m_printerInstalled();
    if (!noPrinter && printer.outputFormat() != QPrinter::PdfFormat) {
        print(printer);
        return;
    }
    const QString file = askPdfFile();
    if (file.isEmpty()) {
        if (noPrinter)
            tellNoPrinter();
        return;
    }
    const QPrinter::OutputFormat format = printer.outputFormat();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    print(printer);
    printer.setOutputFileName(QString());
    printer.setOutputFormat(format);
}

void PrintCommands::print(QsciPrinter &printer)
{
    QWidget *owner = m_window.ownerWindow();
    // The window's title without the unsaved mark's placeholder.
    printer.setDocName(owner ? owner->windowTitle().remove(QStringLiteral("[*]")) : QString());
    printer.setCopyCount(1);
    printer.setPrintRange(QPrinter::AllPages);
    printer.setFullPage(false);
    printer.setPageMargins(PageMargins, QPageLayout::Millimeter);
    printer.setWrapMode(QsciScintilla::WrapWord);
    printer.setMagnification(0);
    // Printing lays out the widget's own text and styles.
    QsciScintilla *editor = m_editor.widget();
    // The highlighter's colours on white paper; without a highlighter, black on white.
    editor->SendScintilla(SCI::SCI_SETPRINTCOLOURMODE,
                          editor->lexer() ? SCI::SC_PRINT_COLOURONWHITE : SCI::SC_PRINT_BLACKONWHITE);
    bool printed = false;
    {
        NumberMarginsClosed closed(editor);
        // The printer refuses a painter when it cannot start the job (an unwritable file, say).
        QPainter painter;
        // An empty script has no range to print: its page is the blank one the painter opened.
        if (painter.begin(&printer))
            printed = (m_editor.isEmpty() || printer.printRange(editor, painter) > 0) && painter.end();
    }
    if (!printed) {
        const QString where = printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
        m_window.showError(resourceString(ResNotPrinted).arg(where));
    }
}

void PrintCommands::PrintSetupActExecute()
{
    // Without a printer the set-up still offers PDF output; the message is for who declines it.
    const bool noPrinter = !m_printerInstalled();
    if (!m_window.prompter().printerSetup(sciPrinter(), m_window.ownerWindow()) && noPrinter)
        tellNoPrinter();
}
