/*
 * Hands the window's build and help handlers to command objects made on first use, both built with
 * the window and one shared opener.
 */
#include "app/MainUnit.h"

#include "build/BuildCommands.h"
#include "help/HelpCommands.h"
#include "ui/Opener.h"

// Build, test, conversion and help commands live in their own subsystems; the window lends them
// its editor, pane and boxes through BuildHost.

void TForm1::setOpener(Opener *opener)
{
    m_opener = opener;
}

Opener &TForm1::opener()
{
    // Without an opener set through setOpener, a DesktopOpener owned by the window is made once
    // and used from then on.
    if (!m_opener) {
        m_ownOpener = std::make_unique<DesktopOpener>();
        m_opener = m_ownOpener.get();
    }
    return *m_opener;
}

BuildCommands &TForm1::buildRunCommands()
{
    // Made once, on the first build command; later calls return the same object.
    if (!m_buildCommands)
        m_buildCommands = std::make_unique<BuildCommands>(*this, opener());
    return *m_buildCommands;
}

HelpCommands &TForm1::helpCommands()
{
    if (!m_helpCommands)
        m_helpCommands = std::make_unique<HelpCommands>(*this, opener());
    return *m_helpCommands;
}

void TForm1::CompileActExecute() { buildRunCommands().CompileActExecute(); }
void TForm1::TestActExecute() { buildRunCommands().TestActExecute(); }
void TForm1::iss2nsiActExecute() { buildRunCommands().iss2nsiActExecute(); }
void TForm1::HelpActExecute() { helpCommands().HelpActExecute(); }
void TForm1::NsisHelpActExecute() { helpCommands().NsisHelpActExecute(); }
void TForm1::WebActExecute() { helpCommands().WebActExecute(); }
