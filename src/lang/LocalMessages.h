#pragma once
#include <QString>
#include <QStringList>

#include "lang/LangManager.h"

// The language file of a language name: Language/<name>.lng beside the program. The name is
// matched without regard to case, as the files were made on a system that ignores it.
QString languageFilePath(const QString &name);

// Key 1..8 of [Messages] of that language's file, read afresh each time; empty when the file
// or the key is missing.
QString ReadLocalMessage(const QString &language, int key);
// The English text of a message, shown when the language file has none: never an empty box.
QString builtInMessage(int key);

// The captions the main window sets itself from [TForm1] when the window is shown.
struct MenuCaptions {
    QString file = QStringLiteral("&File");
    QString edit = QStringLiteral("&Edit");
    QString tools = QStringLiteral("&Tools");
    QString options = QStringLiteral("&Options");
    QString help = QStringLiteral("&Help");
    QString exit = QStringLiteral("Exit");
    QString language = QStringLiteral("Language"); // LangAct.Caption
    QString reopen = QStringLiteral("Reopen...");  // MRUAct.Caption
};
// False when the language has no file: the captions are then left as they are. A key that is
// missing or empty gives the English default.
bool readMenuCaptions(const QString &language, MenuCaptions *out);
