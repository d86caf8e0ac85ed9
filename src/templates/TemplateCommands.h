#pragma once
#include <QObject>
#include <QPointer>

class Document;
class TTmpForm;
class WindowHost;
class QWidget;

// The Templates command. Its dialog is made with the command and kept for the whole run, so it
// shows the choices of the last use.
class TemplateCommands : public QObject
{
    Q_OBJECT
public:
    // dialogParent: the window the dialog is centred on and deleted with (the main window).
    TemplateCommands(WindowHost &window, Document &document, QWidget *dialogParent, QObject *parent = nullptr);
    ~TemplateCommands() override;

    void TmpActExecute();

    TTmpForm *TmpForm() const { return m_form; }

private:
    WindowHost &m_window;
    Document &m_document;
    QPointer<TTmpForm> m_form;
};
