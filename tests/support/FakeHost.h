/*
 * Stands in for the main window by implementing WindowHost, Document and EditorBuffer on one
 * object, so a command under test gets all three from the same host. Only the report pane is real:
 * a ReportPaneEdit laid out in a private widget. The script is a plain string with a selection,
 * and every box goes to fakePrompter. Each call a command makes is appended to a public list or
 * counter for tests to read afterwards. Fields such as saveAsTarget and ScriptFileName are set
 * beforehand to choose what the calls answer.
 */
#pragma once
#include <QFile>
#include <QList>
#include <QPair>
#include <QStringList>
#include <QVBoxLayout>
#include <QWidget>

#include "support/FakePrompter.h"
#include "ui/CommandGate.h"
#include "ui/Document.h"
#include "ui/EditorBuffer.h"
#include "ui/ReportPaneEdit.h"
#include "ui/WindowHost.h"

// The main window as a command sees it: the real report pane, the script held as text with a
// selection, scripted boxes, and a record of everything asked of it.
class FakeHost : public WindowHost, public Document, public EditorBuffer
{
public:
    FakeHost()
    {
        m_window.resize(600, 300);
        auto *layout = new QVBoxLayout(&m_window);
        // The pane is a child of m_window, so it is deleted with the host; m_pane never owns it.
        m_pane = new ReportPaneEdit(&m_window);
        layout->addWidget(m_pane);
    }

    FakePrompter fakePrompter;
    QString editorText;
    QString ScriptFileName;
    int selStart = 0;
    int selLength = 0;
    bool modified = false;
    QStringList errors;
    QStringList statusTexts;
    QList<QPair<bool, QString>> busyCalls;
    bool busy = false;
    int writes = 0;
    int saveAsCalls = 0;
    QString saveAsTarget;  // what Save As picks; empty: cancelled
    QStringList undoSteps; // the text before each undo step
    // Nesting depth of undo groups; while it is above zero, replaceSelection records no step of
    // its own.
    int openGroups = 0;
    int focusCalls = 0;
    // Every open request with its reason, recorded even when the load then fails.
    QList<QPair<QString, OpenReason>> opens;
    CommandGate gate;
    // panels holds what addPanel registered and shownPanels what showPanel was asked for, each as
    // (id, title).
    QList<QPair<QString, QString>> panels, shownPanels; // id, title

    // WindowHost
    QWidget *ownerWindow() override { return &m_window; }
    Prompter &prompter() override { return fakePrompter; }
    QString localMessage(int key) override { return QStringLiteral("msg%1").arg(key); }
    ReportPane &reportPane() override { return *m_pane; }
    void showError(const QString &text) override { errors << text; }
    void setBusy(bool on, const QString &what) override
    {
        busy = on;
        busyCalls << qMakePair(on, what);
        // Keeps the gate's running flag in step with busy, so gate checks made during a run see it
        // running.
        gate.setRunning(on);
    }
    CommandGate &commandGate() override { return gate; }
    void addPanel(const QString &id, const QString &title, QWidget *widget, Qt::DockWidgetArea) override
    {
        // Reparented so the widget dies with the host; the dock area is ignored.
        widget->setParent(&m_window);
        panels << qMakePair(id, title);
    }
    void showPanel(const QString &id, const QString &title) override { shownPanels << qMakePair(id, title); }
    void showStatus(const QString &text) override { statusTexts << text; }

    // Document
    QString scriptFileName() const override { return ScriptFileName; }
    bool isEmpty() const override { return editorText.isEmpty(); }
    bool isModified() const override { return modified; }
    // Truncates and writes editorText as UTF-8 to ScriptFileName; writes counts successes only,
    // and modified is left as it was.
    bool write(QString *error) override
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
    // Counted even when cancelled; with an empty saveAsTarget nothing is written and
    // ScriptFileName keeps its value. The write error text is dropped, so a failed write shows
    // only as false.
    bool saveAs() override
    {
        ++saveAsCalls;
        if (saveAsTarget.isEmpty())
            return false;
        ScriptFileName = saveAsTarget;
        QString error;
        return write(&error);
    }
    // On success replaces text and name and clears modified; the selection and undoSteps are left
    // as they were.
    bool load(const QString &path, QString *error) override
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString());
            return false;
        }
        editorText = QString::fromUtf8(file.readAll());
        ScriptFileName = path;
        modified = false;
        return true;
    }
    bool open(const QString &path, OpenReason reason) override
    {
        opens << qMakePair(path, reason);
        QString error;
        if (load(path, &error))
            return true;
        // The load error goes to errors, the same list showError fills.
        errors << error;
        return false;
    }
    void putUnsavedText(const QString &text) override
    {
        editorText = text;
        selStart = selLength = 0;
        undoSteps.clear();
        // Empty text counts as unmodified: putUnsavedText("") leaves isEmpty true and isModified
        // false.
        modified = !text.isEmpty();
        ScriptFileName.clear();
    }

    // EditorBuffer
    QString text() const override { return editorText; }
    int selectionStart() const override { return selStart; }
    int selectionLength() const override { return selLength; }
    QString selectedText() const override { return editorText.mid(selStart, selLength); }
    // The caret sits at the selection end: start 4, length 3 gives 7.
    int caretPosition() const override { return selStart + selLength; }
    void setSelection(int start, int length) override
    {
        selStart = start;
        selLength = length;
    }
    void replaceSelection(const QString &text) override
    {
        // Outside a group, each replacement is its own undo step, so the text before it is
        // recorded.
        if (openGroups == 0)
            undoSteps << editorText;
        editorText.replace(selStart, selLength, text);
        // The caret lands after the inserted text: "abcdef" with selection (2, 2) replaced by
        // "XYZ" gives "abXYZef", start 5, length 0.
        selStart += text.size();
        selLength = 0;
        modified = true;
    }
    void beginUndoGroup() override
    {
        // Only the outermost begin records the text, so a whole group undoes as one step.
        if (openGroups++ == 0)
            undoSteps << editorText;
    }
    void endUndoGroup() override { --openGroups; }
    void focusEditor() override { ++focusCalls; }

    ReportPaneEdit *pane() const { return m_pane; }
    QWidget *widget() { return &m_window; }

private:
    QWidget m_window;
    ReportPaneEdit *m_pane;
};
