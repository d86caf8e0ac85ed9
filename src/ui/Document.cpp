/*
 * Non-empty text prompts the save question; false only when Yes's Save As fails.
 */
#include "ui/Document.h"

#include "ui/MessageBoxes.h"
#include "ui/WindowHost.h"

bool offerSaveBeforeReplacing(WindowHost &window, Document &document)
{
    if (document.isEmpty())
        return true;
    return showMessage(window, 8) != MsgResult::Yes || document.saveAs();
}
