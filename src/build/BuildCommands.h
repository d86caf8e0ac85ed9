#pragma once
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

#include "NsisLocator.h"
#include "ProcessRunner.h"

class BuildHost;
class Opener;
class QPlainTextEdit;
class TForm2;

// Compile, Test and the Inno Setup conversion, for whichever window implements BuildHost.
class BuildCommands : public QObject
{
    Q_OBJECT
public:
    BuildCommands(BuildHost &host, Opener &opener, std::unique_ptr<NsisLocator> locator = CreateNsisLocator(),
                  QObject *parent = nullptr);
    ~BuildCommands() override;

    void CompileActExecute();
    void TestActExecute();
    void iss2nsiActExecute();
    void SpeedButton1Click();

    // Made on first use with the host's window as parent, then kept.
    TForm2 *form2();

    bool isRunning() const { return m_runner.isRunning(); }
    void stop() { m_runner.stop(); }
    ProcessRunner &runner() { return m_runner; }
    const NsisLookup &nsis() const { return m_nsis; }

    static QString converterDir();
    static QString converterProgram();

    static const QString StoppedLine;

private:
    ProcessRunner::Outcome runCaptured(const QString &workingDirectory, const QString &program,
                                       const QStringList &arguments, const QString &what);
    void deleteConverterHeader();

    BuildHost &m_host;
    Opener &m_opener;
    std::unique_ptr<NsisLocator> m_locator;
    NsisLookup m_nsis;
    QString m_compiledScript; // whose report the pane shows, for a relative OutFile
    ProcessRunner m_runner;
    TForm2 *m_form2 = nullptr;
};

// The whole report at once, scrolled so its last lines are in view.
void ShowInPane(QPlainTextEdit *pane, const QString &text);
// A child's output, decoded piece by piece straight into the pane, then the extra lines.
void ShowReportInPane(QPlainTextEdit *pane, const QByteArray &output, const QStringList &extraLines = {});
inline constexpr int PaneGroupingFrom = 4096; // lines; below this, one block per line
inline constexpr int PaneLinesPerBlock = 64;

// Caption of the plain box: the program file's name without its extension.
QString ApplicationTitle();
