#pragma once

#include <QStringList>

#include <functional>
#include <optional>

#include "ui/Document.h"

class AppRoot;
class InstanceLink;
class QApplication;
class Prompter;
class TForm1;

// Compiled-in pictures (icons, banner); safe to call more than once.
void initVellumixResources();

// The start sequence: splash with its progress steps (10 ms each), the main window, then the
// event loop. Returns the program's exit code. A highlighter that cannot be built is reported
// in a box captioned "Application Error" and the program ends without its window.
// prompter: nullptr for the real boxes. shown: called once the window has been shown (benchmarks).
// files: opened once the window shows, as the Open command would. link: the running
// instance's socket; files handed over through it open in this window.
int runVellumix(QApplication &app, int splashSteps = 101, Prompter *prompter = nullptr,
                const std::function<void(TForm1 &)> &shown = {}, const QStringList &files = {},
                InstanceLink *link = nullptr);

// The program's own start, before any application object: the command line, then the hand-over
// to a window already running, under QtCore alone so a second start opens no display. A wrong
// command line is told on standard error (exit code 2). Returns the exit code when this process
// is done; otherwise fills files and the caller makes the application and calls startVellumix.
std::optional<int> handOverStart(int &argc, char **argv, InstanceLink &link, QStringList &files);
// Becomes the running instance (when none is) and runs the window with files.
int startVellumix(QApplication &app, const QStringList &files, InstanceLink &link);

// Opens the first of paths for reason (CommandLine or OtherInstance): the save question, the
// recent list, the error box for a file that cannot be read. From another instance the window
// comes to the front first; a file that arrives while a compile runs waits for its end.
void applyArguments(AppRoot &root, const QStringList &paths, OpenReason reason);
