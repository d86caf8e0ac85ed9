/*
 * Passes the arguments after the program name to the converter, with stdout and stderr, and
 * returns its result.
 */
#include <QCoreApplication>

#include <cstdio>

#include "iss2nsi/ConverterProgram.h"

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return runIss2nsi(app.arguments().mid(1), stdout, stderr);
}
