#pragma once

#include <functional>

class QApplication;
class Prompter;
class TForm1;

// Compiled-in pictures (icons, banner); safe to call more than once.
void initVellumixResources();

// The start sequence: splash with its progress steps (10 ms each), the main window, then the
// event loop. Returns the program's exit code. A highlighter that cannot be built is reported
// in a box captioned "Application Error" and the program ends without its window.
// prompter: nullptr for the real boxes. shown: called once the window has been shown (benchmarks).
int runVellumix(QApplication &app, int splashSteps = 101, Prompter *prompter = nullptr,
                const std::function<void(TForm1 &)> &shown = {});
