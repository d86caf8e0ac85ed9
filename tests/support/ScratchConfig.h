#pragma once
#include <QDir>
#include <QFile>

// The user's settings folder inside a test's scratch folder, so what one test's window writes
// at exit is not what the next one reads at start.
inline QString useScratchConfig(const QString &scratch)
{
    const QString config = QDir(scratch).filePath(QStringLiteral("config"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
    return config;
}
