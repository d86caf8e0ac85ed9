#pragma once
#include <QString>
#include <QUrl>

// The desktop's "open": documents, web pages and the built installer. Tests record instead.
class Opener
{
public:
    virtual ~Opener() = default;
    // Empty when a program took the file or address; otherwise what is missing, in a sentence
    // that says what to install. What the program does with it afterwards is not looked at.
    virtual QString openFile(const QString &path, const QString &workingDirectory) = 0;
    virtual QString openUrl(const QUrl &url) = 0;
    // False when nothing on the machine could show a web page, so asking would be in vain.
    virtual bool canShowPages() const { return true; }
};

// Installers are Windows programs: they go to wine; everything else to the desktop's handler.
class DesktopOpener : public Opener
{
public:
    QString openFile(const QString &path, const QString &workingDirectory) override;
    QString openUrl(const QUrl &url) override;
    bool canShowPages() const override;
};
