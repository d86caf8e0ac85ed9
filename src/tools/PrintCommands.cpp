#include "tools/PrintCommands.h"

#include <Qsci/qsciprinter.h>
#include <Qsci/qsciscintilla.h>

#include <QPainter>
#include <QPrinterInfo>
#include <QWidget>

#include <vector>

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

PrintCommands::PrintCommands(WindowHost &window, QsciScintilla *editor, FontSource editorFont, FontSink applyFont)
    : m_window(window)
    , m_editor(editor)
    , m_editorFont(std::move(editorFont))
    , m_applyFont(std::move(applyFont))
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

bool PrintCommands::printerAvailable()
{
    if (m_printer && m_printer->outputFormat() == QPrinter::PdfFormat)
        return true;
    if (m_printerInstalled())
        return true;
    MessageRequest box;
    box.text = QObject::tr("There is no printer on this computer. Add a printer to the system, then try again.");
    box.caption = applicationTitle();
    box.icon = MsgIcon::Warning;
    box.owner = m_window.ownerWindow();
    m_window.prompter().message(box);
    return false;
}

void PrintCommands::PrintActExecute()
{
    if (!m_editor || !printerAvailable())
        return;
    QsciPrinter &printer = sciPrinter();
    QWidget *owner = m_window.ownerWindow();
    // The window's title without the unsaved mark's placeholder.
    printer.setDocName(owner ? owner->windowTitle().remove(QStringLiteral("[*]")) : QString());
    printer.setCopyCount(1);
    printer.setPrintRange(QPrinter::AllPages);
    printer.setFullPage(false);
    printer.setPageMargins(PageMargins, QPageLayout::Millimeter);
    printer.setWrapMode(QsciScintilla::WrapWord);
    printer.setMagnification(0);
    // The highlighter's colours on white paper; without a highlighter, black on white.
    m_editor->SendScintilla(SCI::SCI_SETPRINTCOLOURMODE,
                            m_editor->lexer() ? SCI::SC_PRINT_COLOURONWHITE : SCI::SC_PRINT_BLACKONWHITE);
    bool printed = false;
    {
        NumberMarginsClosed closed(m_editor);
        // The printer refuses a painter when it cannot start the job (an unwritable file, say).
        QPainter painter;
        if (painter.begin(&printer))
            printed = printer.printRange(m_editor, painter) > 0 && painter.end();
    }
    if (!printed) {
        const QString where = printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
        m_window.showError(QObject::tr("The script could not be printed on \"%1\"").arg(where));
    }
}

void PrintCommands::PrintSetupActExecute()
{
    if (!printerAvailable())
        return;
    m_window.prompter().printerSetup(sciPrinter(), m_window.ownerWindow());
}

void PrintCommands::FontActExecute()
{
    FontRequest request;
    request.initial = m_editorFont();
    request.scalableOnly = true;
    request.noEffects = true;
    request.owner = m_window.ownerWindow();
    if (const std::optional<QFont> chosen = m_window.prompter().font(request))
        m_applyFont(*chosen);
}
