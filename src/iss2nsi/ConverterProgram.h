#pragma once
#include <QStringList>

#include <cstdio>

// The iss2nsi command line: iss2nsi [--output FILE] [--stdout] SCRIPT.iss, and --help.
// Returns the exit status: 0 converted, 1 the script could not be read, converted or written,
// 2 a wrong command line.
int runIss2nsi(const QStringList &arguments, std::FILE *out, std::FILE *err);
