#pragma once
#include <QObject>

class ProcessRunner;
class ReportPane;

// While a child runs: the report pane's Stop button and the Esc key, anywhere in the
// application, both stop it. Lives exactly as long as the run.
class RunStopper : public QObject
{
    Q_OBJECT
public:
    RunStopper(ProcessRunner &runner, ReportPane &pane);
    ~RunStopper() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ProcessRunner &m_runner;
    ReportPane &m_pane;
};
