#include "app/AppSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "core/IniFile.h"
#include "core/ProgramDir.h"

namespace {
const QString kOptions = QStringLiteral("options.ini");
}

QString optionsPath()
{
    const QString dir = ProgramDir();
    if (QFileInfo(dir).isWritable())
        return dir + kOptions;
    QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    if (config.isEmpty())
        return dir + kOptions;
    return QDir(config).filePath(kOptions);
}

bool optionsExist()
{
    return QFileInfo::exists(optionsPath());
}

QString GetSavedLang()
{
    if (!optionsExist())
        return QStringLiteral("english");
    IniFile ini;
    ini.load(optionsPath());
    return ini.value(QStringLiteral("Language"), QStringLiteral("CurrentLang"));
}

StartupSettings readStartupSettings()
{
    StartupSettings s;
    const QString path = optionsPath();
    if (!QFileInfo::exists(path))
        return s;
    s.present = true;
    IniFile ini;
    if (!ini.load(path, &s.error))
        return s;
    s.currentLang = ini.value(QStringLiteral("Language"), QStringLiteral("CurrentLang"));
    s.fontName = ini.value(QStringLiteral("Options"), QStringLiteral("FontName"));
    for (int k = 0; k < 5; ++k)
        s.recent << ini.value(QStringLiteral("MRU"), QString::number(k));
    if (ini.hasKey(QStringLiteral("Options"), QStringLiteral("FontSize"))) {
        const QString raw = ini.value(QStringLiteral("Options"), QStringLiteral("FontSize"));
        bool ok = false;
        const int size = raw.toInt(&ok);
        if (ok && size > 0)
            s.fontSize = size;
        else
            s.error = QStringLiteral("'%1' is not a valid font size ([Options] FontSize in \"%2\").")
                          .arg(raw, QFileInfo(path).absoluteFilePath());
    }
    return s;
}

bool writeExitSettings(const QString &fontName, int fontSize, const QStringList &recent, QString *error)
{
    const QString path = optionsPath();
    if (!QFileInfo::exists(path))
        return true;
    IniFile ini;
    if (!ini.load(path, error))
        return false;
    ini.setValue(QStringLiteral("Options"), QStringLiteral("FontName"), fontName);
    ini.setValue(QStringLiteral("Options"), QStringLiteral("FontSize"), QString::number(fontSize));
    for (int k = 0; k < 5; ++k)
        ini.setValue(QStringLiteral("MRU"), QString::number(k), k < recent.size() ? recent[k] : QString());
    return ini.save(path, error);
}

bool writeCurrentLang(const QString &name, QString *error)
{
    const QString path = optionsPath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    IniFile ini;
    if (!ini.load(path, error))
        return false;
    ini.setValue(QStringLiteral("Language"), QStringLiteral("CurrentLang"), name);
    return ini.save(path, error);
}
