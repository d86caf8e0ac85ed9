#pragma once
#include <QObject>
#include <QPointer>

#include "build/ReportReader.h"

class Document;
class ProblemMarks;
class ReportLinks;
class ScriptEditor;
class WindowHost;

// From the last compile's problems to the text: jumps from the report, the marks in the script,
// next and previous problem.
class ProblemNavigator : public QObject
{
    Q_OBJECT
public:
    ProblemNavigator(WindowHost &host, Document &document, ScriptEditor &editor, QObject *parent = nullptr);
    ~ProblemNavigator() override;

    void NextProblemActExecute();
    void PrevProblemActExecute();

    // A compile starts: its problems are not known yet.
    void clear();
    void setReading(const ReportReading &reading);
    // Another file is in the editor: its own problems get marks.
    void scriptLoaded();
    // The place of a problem; false when it could not be reached (said in the status bar).
    bool jumpTo(int problem);
    // Selects a line (from 0) of the script, scrolled into the middle of the view; a line the
    // script does not have is said in the status bar.
    bool goToLine(int line);

    const ReportReading &reading() const { return m_reading; }
    ProblemMarks &marks() const { return *m_marks; }
    int current() const { return m_current; }

private:
    void step(int direction);
    void markScript();

    WindowHost &m_host;
    Document &m_document;
    QPointer<ScriptEditor> m_editor;
    ProblemMarks *m_marks;
    ReportReading m_reading;
    int m_current = -1;
};
