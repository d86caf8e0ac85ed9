#pragma once
#include <QString>

// The folder the program's own files live in (Language/, NSIS.syn, options.ini, help,
// iss2nsi/): the directory of the running executable, with a trailing '/'.
QString ProgramDir();

// Tests run the program against a scratch folder; an empty path restores the default.
void setProgramDirOverride(const QString &dir);
