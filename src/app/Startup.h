#pragma once

class QApplication;
class Prompter;

// Compiled-in pictures (icons, banner); safe to call more than once.
void InitVellumixResources();

// The start sequence: splash with its progress steps (10 ms each), the main window, then the
// event loop. Returns the program's exit code. A highlighter that cannot be built is reported
// in a box captioned "Application Error" and the program ends without its window.
// prompter: nullptr for the real boxes.
int RunVellumix(QApplication &app, int splashSteps = 101, Prompter *prompter = nullptr);
