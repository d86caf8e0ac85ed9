#pragma once
#include <QString>
#include <QUrl>

// The desktop's "open": documents, web pages and the built installer. Tests record instead.
class Opener
{
public:
    virtual ~Opener() = default;
    // The result is not looked at: a document nobody handles is not an error of ours.
    virtual void openFile(const QString &path, const QString &workingDirectory) = 0;
    virtual void openUrl(const QUrl &url) = 0;
};

// Installers are Windows programs: they go to wine when it is installed, everything else to the
// desktop's handler.
class DesktopOpener : public Opener
{
public:
    void openFile(const QString &path, const QString &workingDirectory) override;
    void openUrl(const QUrl &url) override;
};
