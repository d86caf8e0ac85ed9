/*
 * Finds, reads and writes the options.ini settings file through IniFile. optionsPath prefers a
 * file beside the program and otherwise uses the user's config folder. Every read and write asks
 * optionsPath again, so a file later placed beside the program takes over. Writers load the whole
 * file, change only their keys and save it back, which keeps every other key. A failure to make
 * the settings folder puts its reason in the error text only the first time, tracked by one
 * file-wide flag that tests can reset.
 */
#include "app/AppSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "core/IniFile.h"
#include "core/ProgramDir.h"
#include "lang/ResourceStrings.h"

namespace {
const QString kOptions = QStringLiteral("options.ini");
// Set after the first failure to make the folder; only resetSettingsFolderReport clears it.
bool folderFailureTold = false;

// The file's folder exists afterwards, or the reason is in *error (empty once it was told).
bool makeOptionsFolder(const QString &path, QString *error)
{
    const QString folder = QFileInfo(path).absolutePath();
    // mkpath also succeeds when the folder already exists, which is the usual case.
    if (QDir().mkpath(folder))
        return true;
    if (error) {
        // Later failures clear the reason rather than leave it as it was, so the caller gets false
        // with an empty text.
        if (folderFailureTold)
            error->clear();
        else
            *error = resourceString(ResSettingsFolder).arg(QDir::toNativeSeparators(folder));
    }
    // Set even when no error text was asked for, so a silent failure also counts as told.
    folderFailureTold = true;
    return false;
}

QString joinSizes(const QList<int> &sizes)
{
    QStringList parts;
    for (int v : sizes)
        parts << QString::number(v);
    // Sizes [300, 120] become "300,120", and an empty list gives an empty string.
    return parts.join(QLatin1Char(','));
}

QList<int> splitSizes(const QString &text)
{
    QList<int> sizes;
    // Empty parts are skipped, so "300,,120" gives [300, 120]. Any part that is not a whole number
    // or is negative, as in "300,x", empties the whole list, which means the designed split.
    for (const QString &part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int v = part.trimmed().toInt(&ok);
        if (!ok || v < 0)
            return {};
        sizes << v;
    }
    return sizes;
}
} // namespace

QString optionsPath()
{
    const QString beside = ProgramDir() + kOptions;
    if (QFileInfo::exists(beside))
        return beside;
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // With no known config location the path beside the program is returned even though no file is
    // there yet, so a write creates it there.
    if (config.isEmpty())
        return beside;
    return config + QStringLiteral("/vellumix/") + kOptions;
}

void resetSettingsFolderReport()
{
    folderFailureTold = false;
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
    // With no file, present stays false and every field keeps its default.
    if (!QFileInfo::exists(path))
        return s;
    s.present = true;
    IniFile ini;
    // An unreadable file returns with present true and the reason in error, and every other field
    // left empty.
    if (!ini.load(path, &s.error))
        return s;
    s.currentLang = ini.value(QStringLiteral("Language"), QStringLiteral("CurrentLang"));
    s.fontName = ini.value(QStringLiteral("Options"), QStringLiteral("FontName"));
    // Keys 0 to 4 of [MRU] are all read, whether or not each one is set.
    for (int k = 0; k < 5; ++k)
        s.recent << ini.value(QStringLiteral("MRU"), QString::number(k));
    s.place.geometry =
        QByteArray::fromBase64(ini.value(QStringLiteral("Window"), QStringLiteral("Geometry")).toLatin1());
    s.place.splitter = splitSizes(ini.value(QStringLiteral("Window"), QStringLiteral("Splitter")));
    s.place.panels = QByteArray::fromBase64(ini.value(QStringLiteral("Window"), QStringLiteral("Panels")).toLatin1());
    // A FontSize that is present but not a positive integer, such as "0" or "big", leaves fontSize
    // empty and sets error with the value and file; a missing key is no error.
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

bool writeExitSettings(const QString &fontName, int fontSize, const QStringList &recent, QString *error,
                       const WindowPlace *place)
{
    const QString path = optionsPath();
    // The folder is made before loading, so that the save at the end can create the file.
    if (!makeOptionsFolder(path, error))
        return false;
    IniFile ini;
    // Loading first keeps every section this write does not touch, such as [Language].
    if (!ini.load(path, error))
        return false;
    ini.setValue(QStringLiteral("Options"), QStringLiteral("FontName"), fontName);
    ini.setValue(QStringLiteral("Options"), QStringLiteral("FontSize"), QString::number(fontSize));
    // All five MRU keys are written each time, blank past the list's end, so entries from a longer
    // earlier list are cleared and names past the fifth are dropped.
    for (int k = 0; k < 5; ++k)
        ini.setValue(QStringLiteral("MRU"), QString::number(k), k < recent.size() ? recent[k] : QString());
    // Without a place, [Window] keeps whatever the file already holds.
    if (place) {
        ini.setValue(QStringLiteral("Window"), QStringLiteral("Geometry"),
                     QString::fromLatin1(place->geometry.toBase64()));
        ini.setValue(QStringLiteral("Window"), QStringLiteral("Splitter"), joinSizes(place->splitter));
        ini.setValue(QStringLiteral("Window"), QStringLiteral("Panels"), QString::fromLatin1(place->panels.toBase64()));
    }
    return ini.save(path, error);
}

bool writeCurrentLang(const QString &name, QString *error)
{
    const QString path = optionsPath();
    if (!makeOptionsFolder(path, error))
        return false;
    IniFile ini;
    if (!ini.load(path, error))
        return false;
    // Only CurrentLang changes; every other key is saved back as it was loaded.
    ini.setValue(QStringLiteral("Language"), QStringLiteral("CurrentLang"), name);
    return ini.save(path, error);
}
