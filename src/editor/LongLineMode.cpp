/*
 * Picks word wrap or no wrap for newly loaded text, styles ahead when wrap is off, and stores the
 * choice as a dynamic property on the widget so that longLineModeOn can read it back.
 */
#include "editor/LongLineMode.h"

#include <Qsci/qsciscintilla.h>

#include "highlighter/LongLines.h"

namespace {
using SCI = QsciScintillaBase;
constexpr const char *ModeProperty = "vxLongLineMode";
} // namespace

bool applyLongLineMode(QsciScintilla *editor, const QByteArray &bytes)
{
    const long lastLong = lastLongLineEnd(bytes.constData(), bytes.size());
    // A negative end means there is no long line, so wrap stays on and nothing is styled ahead.
    const bool on = lastLong >= 0;
    editor->setProperty(ModeProperty, on);
    editor->setWrapMode(on ? QsciScintilla::WrapNone : QsciScintilla::WrapWord);
    if (on)
        editor->SendScintilla(SCI::SCI_COLOURISE, 0L, lastLong);
    return on;
}

bool longLineModeOn(const QsciScintilla *editor)
{
    return editor->property(ModeProperty).toBool();
}
