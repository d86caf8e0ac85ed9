/*
 * Opens files and web addresses for the user. A file whose suffix is exe, in any case, is started
 * detached under wine; any other file, and every address, goes to the desktop's handler through
 * QDesktopServices. Each call returns an empty string when the start succeeded, or else a
 * translated sentence naming what is missing, with the path in native separators.
 */
#include "ui/Opener.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QObject>
#include <QProcess>
#include <QStandardPaths>

#include "lang/ResourceStrings.h"

QString DesktopOpener::openFile(const QString &path, const QString &workingDirectory)
{
    const QString shown = QDir::toNativeSeparators(path);
    if (QFileInfo(path).suffix().compare(QLatin1String("exe"), Qt::CaseInsensitive) == 0) {
        // A desktop handler would at best show the file in an archive viewer.
        const QString wine = QStandardPaths::findExecutable(QStringLiteral("wine"));
        if (wine.isEmpty())
            return resourceString(ResNoWine).arg(shown);
        // The installer runs in the given working directory and is not waited for. Only a failure
        // to start is reported, naming both the file and the wine program that was found.
        if (!QProcess::startDetached(wine, {path}, workingDirectory))
            return resourceString(ResWineFailed).arg(shown, wine);
        return QString();
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        return resourceString(ResNoOpener).arg(shown);
    return QString();
}

QString DesktopOpener::openUrl(const QUrl &url)
{
    if (!QDesktopServices::openUrl(url))
        return resourceString(ResNoBrowser).arg(url.toDisplayString());
    return QString();
}

bool DesktopOpener::canShowPages() const
{
    // What Qt's desktop services try on a desktop without a portal.
    for (const char *var : {"BROWSER", "DEFAULT_BROWSER"})
        if (!qEnvironmentVariableIsEmpty(var))
            return true;
    // Finding any one of these programs on the search path is enough; whether it can really open a
    // page is not tested.
    for (const char *program :
         {"xdg-open", "kde-open", "kde-open5", "gnome-open", "x-www-browser", "firefox", "chromium", "opera"})
        if (!QStandardPaths::findExecutable(QLatin1String(program)).isEmpty())
            return true;
    return false;
}
