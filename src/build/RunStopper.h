#pragma once
#include <QMargins>
#include <QObject>
#include <QPointer>

class QPlainTextEdit;
class QPushButton;
class ProcessRunner;

// While a child runs: a Stop button in a column at the output pane's right and the Esc key,
// anywhere in the application, both stop it. Lives exactly as long as the run.
class RunStopper : public QObject
{
    Q_OBJECT
public:
    RunStopper(ProcessRunner &runner, QPlainTextEdit *pane);
    ~RunStopper() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();

    ProcessRunner &m_runner;
    QPointer<QPlainTextEdit> m_pane;
    QPointer<QPushButton> m_button;
    QMargins m_margins;
};
