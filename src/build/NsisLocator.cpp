/*
 * Finds the NSIS compiler and its folder, and picks the manual beside it. On Windows the
 * registry's NSIS key gives the folder; elsewhere an environment variable or the PATH gives the
 * program, and installOf keeps a result only when it is an executable file. NsisLookup keeps the
 * first folder it found as the working folder while that folder exists.
 */
#include "build/NsisLocator.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtGlobal>

#ifdef Q_OS_WIN
#include <QSettings>
#endif

namespace {
// Empty, missing or non-executable programs give nothing; folder and program come back cleaned and
// absolute.
std::optional<NsisInstall> installOf(const QString &program)
{
    const QFileInfo info(program);
    if (program.isEmpty() || !info.isFile() || !info.isExecutable())
        return std::nullopt;
    return NsisInstall{QDir::cleanPath(info.absolutePath()), QDir::cleanPath(info.absoluteFilePath())};
}
} // namespace

std::optional<NsisInstall> PathNsisLocator::find() const
{
    const QString named = qEnvironmentVariable(EnvVar);
    if (!named.isEmpty()) {
        // A value without '/' is a name looked up on PATH, such as makensis-3; a set variable that
        // finds nothing gives nothing, without falling back to plain makensis.
        if (!named.contains(QLatin1Char('/')))
            return installOf(QStandardPaths::findExecutable(named));
        return installOf(named);
    }
    return installOf(QStandardPaths::findExecutable(QStringLiteral("makensis")));
}

#ifdef Q_OS_WIN
std::optional<NsisInstall> RegistryNsisLocator::find() const
{
    QSettings key(QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\NSIS"), QSettings::Registry32Format);
    // Without the NSIS key NSIS counts as not installed.
    if (key.childKeys().isEmpty() && key.childGroups().isEmpty())
        return std::nullopt;
    const QString dir = key.value(QStringLiteral("Default")).toString();
    return NsisInstall{dir, dir + QStringLiteral("\\makensis.exe")};
}
#endif

std::unique_ptr<NsisLocator> createNsisLocator()
{
#ifdef Q_OS_WIN
    return std::make_unique<RegistryNsisLocator>();
#else
    return std::make_unique<PathNsisLocator>();
#endif
}

bool NsisLookup::lookupCompiler(const NsisLocator &locator)
{
    const auto install = locator.find();
    if (!install)
        return false;
    // The first folder stays the working folder while it exists; once gone, running there can
    // only fail, so the folder of the compiler found now takes its place.
    if (MakensisPath.isEmpty() || !QFileInfo(NsisDir).isDir())
        NsisDir = install->dir;
    MakensisPath = install->makensis;
    return true;
}

QString nsisManualPath(const NsisLocator &locator, const QString &docsDir)
{
    const auto install = locator.find();
    if (!install)
        return {};
    // The help file beside the compiler comes first, then the HTML manual in docsDir.
    const QString chm = QDir(install->dir).filePath(QStringLiteral("NSIS.chm"));
    if (QFileInfo(chm).isFile())
        return chm;
    // Contents.html is the manual's table of contents; IndexPage.html is only its keyword index.
    const QString html = QDir(docsDir).filePath(QStringLiteral("Contents.html"));
    if (QFileInfo(html).isFile())
        return html;
    return {};
}
