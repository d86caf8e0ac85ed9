#include "MainUnit.h"

// Build, test, conversion and help commands: their work arrives with the build change.
void TForm1::CompileActExecute() {} // compile the script with makensis
void TForm1::TestActExecute() {}    // start the installer the last compile built
void TForm1::iss2nsiActExecute() {} // convert an Inno Setup script
void TForm1::HelpActExecute() {}    // open the editor's help
void TForm1::NsisHelpActExecute() {} // open the NSIS manual
void TForm1::WebActExecute() {}     // open the maker's web page
