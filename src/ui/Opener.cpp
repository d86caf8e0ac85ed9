#include "ui/Opener.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

void DesktopOpener::openFile(const QString &path, const QString &workingDirectory)
{
    if (QFileInfo(path).suffix().compare(QLatin1String("exe"), Qt::CaseInsensitive) == 0) {
        const QString wine = QStandardPaths::findExecutable(QStringLiteral("wine"));
        if (!wine.isEmpty() && QProcess::startDetached(wine, {path}, workingDirectory))
            return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void DesktopOpener::openUrl(const QUrl &url)
{
    QDesktopServices::openUrl(url);
}
