#pragma once
#include <QMarginsF>
#include <QObject>

#include <functional>
#include <memory>

class QsciPrinter;
class QPrinter;
class ScriptEditor;
class WindowHost;

// Print and Print Setup.
class PrintCommands : public QObject
{
    Q_OBJECT
public:
    PrintCommands(WindowHost &window, ScriptEditor &editor);
    ~PrintCommands() override;

    void PrintActExecute();
    void PrintSetupActExecute();

    // The printer every print of the run goes to; Print Setup changes it. Made on first use.
    QPrinter &printer();
    // Tests print to a PDF file this way; output to a named file needs no printer and no question.
    void setPrinter(std::unique_ptr<QsciPrinter> printer);
    // Whether the system has a printer; tests replace the question.
    void setPrinterCheck(std::function<bool()> printerInstalled);
    static bool systemHasPrinter();
    // The script's file, so a PDF is first offered beside it under its name.
    void setScriptName(std::function<QString()> scriptName) { m_scriptName = std::move(scriptName); }

    // Millimetres: left, top, right, bottom.
    static constexpr QMarginsF PageMargins{25, 25, 15, 25};

private:
    QsciPrinter &sciPrinter();
    void print(QsciPrinter &printer);
    QString askPdfFile(); // empty when cancelled
    void tellNoPrinter();

    WindowHost &m_window;
    ScriptEditor &m_editor;
    std::unique_ptr<QsciPrinter> m_printer;
    std::function<bool()> m_printerInstalled;
    std::function<QString()> m_scriptName;
    QString m_lastPdf;
};
