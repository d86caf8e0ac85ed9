// Built by the guard test only: a display-free library that reaches for a widget header.
#include <QtCore/QString>
#include <QtWidgets/QWidget>
