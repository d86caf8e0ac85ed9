#include "templates/TemplateCommands.h"


#include "templates/TmpUnit.h"
#include "ui/Document.h"
#include "ui/ReportPane.h"
#include "ui/WindowHost.h"

TemplateCommands::TemplateCommands(WindowHost &window, Document &document, QWidget *dialogParent, QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_document(document)
    , m_form(new TTmpForm(window, dialogParent))
{}

TemplateCommands::~TemplateCommands()
{
    delete m_form; // already gone when the main window went first
}

void TemplateCommands::TmpActExecute()
{
    // Yes with no save behind it keeps the text: Accept would throw away what the user asked
    // to keep.
    if (!offerSaveBeforeReplacing(m_window, m_document))
        return;
    if (m_form->exec() == QDialog::Accepted)
        m_document.putUnsavedText(m_form->generatedScript().join(QLatin1Char('\n')));
    m_window.reportPane().clear();
}
