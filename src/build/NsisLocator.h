#pragma once
#include <QString>

#include <memory>
#include <optional>

// Where the NSIS installation lives. On Linux there is no registry: the installation is the
// folder of the makensis that would run right now, so installing or moving NSIS while the
// editor is open is seen by the next lookup.
struct NsisInstall {
    QString dir;      // installation folder, no trailing separator
    QString makensis; // the compiler program inside it
};

class NsisLocator
{
public:
    virtual ~NsisLocator() = default;
    virtual std::optional<NsisInstall> find() const = 0;
};

// VELLUMIX_MAKENSIS names the compiler when set (a path, or a name looked up on PATH);
// otherwise "makensis" is looked up on PATH. Both are read at every call.
class PathNsisLocator : public NsisLocator
{
public:
    static constexpr const char *EnvVar = "VELLUMIX_MAKENSIS";
    std::optional<NsisInstall> find() const override;
};

#ifdef Q_OS_WIN
// The installation's own record: HKLM\SOFTWARE\NSIS, default value, 32-bit view.
class RegistryNsisLocator : public NsisLocator
{
public:
    std::optional<NsisInstall> find() const override;
};
#endif

// The platform's locator.
std::unique_ptr<NsisLocator> createNsisLocator();

// The compiler state the compile command keeps between runs: the working folder is the one
// first found (or the one found now, when that folder is gone), the program is looked up afresh
// each time.
class NsisLookup
{
public:
    // False when NSIS is not found; the state is then left as it was.
    bool lookupCompiler(const NsisLocator &locator);
    QString NsisDir;
    QString MakensisPath;
};

// The NSIS manual: NSIS.chm beside the compiler, else the HTML manual in docsDir
// (Debian's nsis-doc). Empty when NSIS is not found or neither exists.
inline constexpr const char *DebianNsisDocsDir = "/usr/share/doc/nsis/Docs";
QString nsisManualPath(const NsisLocator &locator, const QString &docsDir = QString::fromLatin1(DebianNsisDocsDir));
