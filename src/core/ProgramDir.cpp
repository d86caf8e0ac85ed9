/*
 * Gives the override when one is set, else the executable's folder once a QCoreApplication exists,
 * else the current folder. Each result ends in '/'.
 */
#include "core/ProgramDir.h"

#include <QCoreApplication>
#include <QDir>

namespace {
QString &overrideDir()
{
    static QString dir;
    return dir;
}

QString withSlash(QString dir)
{
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}
} // namespace

QString ProgramDir()
{
    if (!overrideDir().isEmpty())
        return withSlash(overrideDir());
    if (QCoreApplication::instance())
        return withSlash(QCoreApplication::applicationDirPath());
    return withSlash(QDir::currentPath());
}

void setProgramDirOverride(const QString &dir)
{
    overrideDir() = dir;
}
