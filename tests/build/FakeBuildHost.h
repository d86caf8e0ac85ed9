/*
 * Stands in for the main window when build commands run. The script lives in a string but is
 * written and read through real files. Each box, error and busy change is recorded so a test can
 * check it afterwards. The output pane is a real read-only QPlainTextEdit named Memo1 inside a
 * real widget, so reading text and scrolling behave as they do in a window.
 */
#pragma once
#include <QFile>
#include <QList>
#include <QPair>
#include <QPlainTextEdit>
#include <QStringList>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

#include "BuildHost.h"
#include "FakePrompter.h"
#include "Opener.h"
#include "RecordingOpener.h"

// The main window as the build commands see it: a real read-only pane, an editor held as text,
// scripted boxes, and a record of everything asked of it.
class FakeBuildHost : public BuildHost
{
public:
    FakeBuildHost()
    {
        m_window.resize(600, 300);
        auto *layout = new QVBoxLayout(&m_window);
        m_pane = new QPlainTextEdit(&m_window);
        m_pane->setObjectName(QStringLiteral("Memo1"));
        m_pane->setReadOnly(true);
        layout->addWidget(m_pane);
    }

    FakePrompter fakePrompter;
    QString editorText;
    QString ScriptFileName;
    QStringList errors;
    QList<QPair<bool, QString>> busyCalls;
    bool busy = false;
    int writes = 0;
    int saveAsCalls = 0;
    QString saveAsTarget; // what Save As picks; empty: cancelled

    Prompter &prompter() override { return fakePrompter; }
    QWidget *window() override { return &m_window; }
    // Returns "msg" plus the key, so a test can tell which message was asked for: key 4 gives
    // "msg4".
    QString localMessage(int key) override { return QStringLiteral("msg%1").arg(key); }
    QString scriptFileName() const override { return ScriptFileName; }
    bool editorIsEmpty() const override { return editorText.isEmpty(); }
    // Writes the editor text as UTF-8 over ScriptFileName, truncating what was there. writes
    // counts only successful saves; a failed open fills error with the file name and Qt's reason.
    bool writeScript(QString *error) override
    {
        QFile file(ScriptFileName);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            *error = QStringLiteral("Cannot create file \"%1\". %2").arg(ScriptFileName, file.errorString());
            return false;
        }
        file.write(editorText.toUtf8());
        ++writes;
        return true;
    }
    // An empty saveAsTarget plays a cancelled dialog and returns false without writing. Otherwise
    // the target becomes the script name before writeScript runs, and writeScript's error text is
    // dropped.
    bool saveScriptAs() override
    {
        ++saveAsCalls;
        if (saveAsTarget.isEmpty())
            return false;
        ScriptFileName = saveAsTarget;
        QString error;
        return writeScript(&error);
    }
    // On success the editor text and the script name both switch to the file; on failure neither
    // changes.
    bool loadScript(const QString &path, QString *error) override
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString());
            return false;
        }
        editorText = QString::fromUtf8(file.readAll());
        ScriptFileName = path;
        return true;
    }
    QPlainTextEdit *outputPane() override { return m_pane; }
    void showError(const QString &text) override { errors << text; }
    // Every call is appended in order, so a test can check both that busy was set and cleared and
    // what it was set for.
    void setBusy(bool on, const QString &what) override
    {
        busy = on;
        busyCalls << qMakePair(on, what);
    }

    QPlainTextEdit *pane() const { return m_pane; }
    QWidget *widget() { return &m_window; }

private:
    QWidget m_window;
    QPlainTextEdit *m_pane;
};
