/*
 * Turns [Files], [Dirs], [InstallDelete] and [UninstallDelete] entries into NSIS install and
 * uninstall code, placed through place, emitInstall and emitUninstall, with each body wrapped by
 * withScope for the shell scope its path mapped to. For a file, the install side writes File or
 * CopyFiles together with its overwrite, attribute, font and registration steps. The uninstall
 * side must name each installed file, so listSources expands wildcards and recursion while
 * converting, by walking the source folder under m_baseDir. When the sources cannot be listed, the
 * uninstaller removes the whole destination folder or the wildcard instead, and the report says
 * so.
 */
#include <QDir>
#include <QDirIterator>
#include <QRegularExpression>

#include <algorithm>

#include "iss2nsi/InstallerReader.h"

namespace {
// With more matching files than this, listSources gives up and the uninstall code falls back as if
// the sources could not be listed.
constexpr int maxListedFiles = 20000;

bool hasWildcard(const QString &s)
{
    return s.contains(QLatin1Char('*')) || s.contains(QLatin1Char('?'));
}

// A Windows wildcard as a case-insensitive expression; "*.*" matches names without a dot too.
QRegularExpression wildcard(const QString &pattern)
{
    // Each * becomes .*, each ? matches one character, and everything else is escaped; the whole
    // name must match. For example, "*.txt" becomes the anchored ".*\.txt".
    QString p = pattern == QLatin1String("*.*") ? QStringLiteral("*") : pattern;
    QString rx;
    for (const QChar c : p) {
        if (c == QLatin1Char('*'))
            rx += QLatin1String(".*");
        else if (c == QLatin1Char('?'))
            rx += QLatin1Char('.');
        else
            rx += QRegularExpression::escape(QString(c));
    }
    return QRegularExpression(QRegularExpression::anchoredPattern(rx), QRegularExpression::CaseInsensitiveOption);
}

QString fileAttributes(const QString &attribs, QStringList *unknown)
{
    // Known attribute words become SetFileAttributes names joined by "|", so "readonly hidden"
    // gives "READONLY|HIDDEN". Other words are added to unknown for the caller to report, and
    // empty input gives an empty string.
    QStringList out;
    for (const QString &a : attribs.toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (a == QLatin1String("readonly"))
            out.append(QStringLiteral("READONLY"));
        else if (a == QLatin1String("hidden"))
            out.append(QStringLiteral("HIDDEN"));
        else if (a == QLatin1String("system"))
            out.append(QStringLiteral("SYSTEM"));
        else
            unknown->append(a);
    }
    return out.join(QLatin1Char('|'));
}
} // namespace

// Returns false when the folder part holds a wildcard, when the folder does not exist, or when
// more than maxListedFiles files match; files may already hold entries in that case. The returned
// paths are relative to the source folder, use backslashes and are sorted ignoring case.
bool InstallerReader::listSources(const QString &source, bool recurse, bool emptyDirs, const QStringList &excludes,
                                  QStringList *files, QStringList *dirs) const
{
    // The source is taken relative to m_sourceDirLiteral when one is set, and the result relative
    // to m_baseDir. Backslashes become slashes for QDir.
    QString path = m_sourceDirLiteral.isEmpty() ? source : m_sourceDirLiteral + QLatin1Char('\\') + source;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Only the last path component may be a wildcard: "bin\*.dll" lists folder "bin" against
    // "*.dll", and a source without a folder uses ".".
    const qsizetype cut = path.lastIndexOf(QLatin1Char('/'));
    const QString dirPart = cut < 0 ? QString() : path.left(cut);
    const QRegularExpression match = wildcard(path.mid(cut + 1));
    const QDir root(QDir(m_baseDir).filePath(dirPart.isEmpty() ? QStringLiteral(".") : dirPart));
    if (hasWildcard(dirPart) || !root.exists())
        return false;
    QList<QRegularExpression> excluded;
    // Excludes get backslashes with no leading ones, so they compare against the relative paths
    // built below.
    for (const QString &x : excludes) {
        QString pattern = x.trimmed();
        pattern.replace(QLatin1Char('/'), QLatin1Char('\\'));
        while (pattern.startsWith(QLatin1Char('\\')))
            pattern = pattern.mid(1);
        if (!pattern.isEmpty())
            excluded.append(wildcard(pattern));
    }
    // A pattern excludes a path when it matches either the bare name or the whole relative path.
    // For example, "*.pdb" excludes "sub\x.pdb" by its name.
    const auto isExcluded = [&](const QString &relative) {
        const QString name = relative.mid(relative.lastIndexOf(QLatin1Char('\\')) + 1);
        return std::any_of(excluded.cbegin(), excluded.cend(), [&](const QRegularExpression &rx) {
            return rx.match(name).hasMatch() || rx.match(relative).hasMatch();
        });
    };
    QDirIterator it(root.absolutePath(), QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    recurse ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
    QSet<QString> usedDirs;
    QStringList allDirs;
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        QString relative = root.relativeFilePath(info.absoluteFilePath());
        relative.replace(QLatin1Char('/'), QLatin1Char('\\'));
        // An excluded folder takes everything below it along.
        bool skip = false;
        // Tests each prefix of the path, from the full path back to its first folder. For
        // "a\b\c.txt" these are "a\b\c.txt", then "a\b", then "a".
        for (qsizetype end = relative.size(); end > 0 && !skip; end = relative.lastIndexOf(QLatin1Char('\\'), end - 1))
            skip = isExcluded(relative.left(end));
        if (skip)
            continue;
        // Folders are collected without the name pattern; whether they are returned is decided
        // after the walk.
        if (info.isDir()) {
            allDirs.append(relative);
            continue;
        }
        // The pattern is matched against the file name only, so with recursion "x.dll" is found in
        // every subfolder.
        if (!match.match(info.fileName()).hasMatch())
            continue;
        files->append(relative);
        if (files->size() > maxListedFiles)
            return false;
        // Marks every ancestor folder of a listed file as used: for "a\b\c.txt" that is "a\b" and
        // then "a".
        for (QString d = relative.section(QLatin1Char('\\'), 0, -2); !d.isEmpty() && d != relative;
             d = d.contains(QLatin1Char('\\')) ? d.section(QLatin1Char('\\'), 0, -2) : QString())
            usedDirs.insert(d);
    }
    // With createallsubdirs every walked folder is returned. Otherwise only folders that hold a
    // listed file somewhere below them are returned.
    for (const QString &d : allDirs) {
        if (emptyDirs || usedDirs.contains(d))
            dirs->append(d);
    }
    files->sort(Qt::CaseInsensitive);
    dirs->sort(Qt::CaseInsensitive);
    return true;
}

void InstallerReader::convertFiles()
{
    static const QStringList known = {QStringLiteral("source"),      QStringLiteral("destdir"),
                                      QStringLiteral("destname"),    QStringLiteral("excludes"),
                                      QStringLiteral("attribs"),     QStringLiteral("permissions"),
                                      QStringLiteral("fontinstall"), QStringLiteral("strongassemblyname"),
                                      QStringLiteral("flags"),       QStringLiteral("externalsize")};
    // Flags that change nothing the converted installer does.
    static const QStringList noEffect = {QStringLiteral("ignoreversion"),
                                         QStringLiteral("replacesameversion"),
                                         QStringLiteral("allowunsafefiles"),
                                         QStringLiteral("sortfilesbyextension"),
                                         QStringLiteral("sortfilesbyname"),
                                         QStringLiteral("solidbreak"),
                                         QStringLiteral("noencryption"),
                                         QStringLiteral("dontverifychecksum"),
                                         QStringLiteral("noregerror"),
                                         QStringLiteral("nocompression"),
                                         QStringLiteral("32bit"),
                                         QStringLiteral("64bit")};
    // These flags are reported as partial with the reason given. Flags in none of the three lists
    // get reportFlag's default report.
    static const QHash<QString, QString> partly = {
        {QStringLiteral("confirmoverwrite"), QStringLiteral("existing files are replaced without asking")},
        {QStringLiteral("promptifolder"), QStringLiteral("existing files are replaced without asking")},
        {QStringLiteral("restartreplace"), QStringLiteral("a file in use is not replaced at restart")},
        {QStringLiteral("regtypelib"), QStringLiteral("the type library is not registered")},
        {QStringLiteral("sharedfile"), QStringLiteral("the shared-file count is not kept")},
        {QStringLiteral("uninsnosharedfileprompt"), QStringLiteral("the shared-file count is not kept")},
        {QStringLiteral("gacinstall"), QStringLiteral("the assembly is not put into the global assembly cache")},
        {QStringLiteral("setntfscompression"), QStringLiteral("NTFS compression is not changed")},
        {QStringLiteral("unsetntfscompression"), QStringLiteral("NTFS compression is not changed")},
        {QStringLiteral("touch"), QStringLiteral("the file keeps its own time stamp")},
        {QStringLiteral("sign"), QStringLiteral("the file is not signed")},
        {QStringLiteral("signonce"), QStringLiteral("the file is not signed")},
        {QStringLiteral("issigverify"), QStringLiteral("the signature is not verified")},
    };
    // This function handles these flags further down, so they are not reported here.
    static const QStringList handled = {QStringLiteral("recursesubdirs"),
                                        QStringLiteral("createallsubdirs"),
                                        QStringLiteral("onlyifdoesntexist"),
                                        QStringLiteral("comparetimestamp"),
                                        QStringLiteral("skipifsourcedoesntexist"),
                                        QStringLiteral("external"),
                                        QStringLiteral("isreadme"),
                                        QStringLiteral("deleteafterinstall"),
                                        QStringLiteral("uninsneveruninstall"),
                                        QStringLiteral("uninsrestartdelete"),
                                        QStringLiteral("uninsremovereadonly"),
                                        QStringLiteral("regserver"),
                                        QStringLiteral("fontisnttruetype"),
                                        QStringLiteral("dontcopy"),
                                        QStringLiteral("overwritereadonly"),
                                        QStringLiteral("onlyifdestfileexists")};

    for (const IssEntry &e : entries("files")) {
        checkParams(e, known, "Files");
        const QStringList fl = flags(e);
        const QString source = e.value(QLatin1StringView("source"));
        const QString sourceLiteral = m_mapper.literal(source).trimmed();
        // An entry without Source or DestDir is not converted. With dontcopy, the report names
        // that flag instead.
        if (source.trimmed().isEmpty() || !e.has(QLatin1StringView("destdir"))) {
            if (fl.contains(QLatin1String("dontcopy")))
                m_report.notConverted(
                    e.at, QStringLiteral("[Files] %1: flag dontcopy, a file for Pascal script only").arg(source));
            else
                m_report.notConverted(e.at, QStringLiteral("[Files] an entry needs Source and DestDir"));
            continue;
        }
        // dontcopy files are left out of the installer completely.
        if (fl.contains(QLatin1String("dontcopy"))) {
            m_report.notConverted(
                e.at, QStringLiteral("[Files] %1: flag dontcopy, a file for Pascal script only").arg(source));
            continue;
        }
        for (const QString &f : fl) {
            if (partly.contains(f))
                reportFlag(e, f, "Files", partly.value(f));
            else if (!noEffect.contains(f) && !handled.contains(f))
                reportFlag(e, f, "Files");
        }
        if (e.has(QLatin1StringView("permissions")))
            m_report.partial(e.at,
                             QStringLiteral("[Files] Permissions: the file's access rights are left as they are"));
        if (e.has(QLatin1StringView("strongassemblyname")))
            m_report.partial(
                e.at,
                QStringLiteral("[Files] StrongAssemblyName: the assembly is not put into the global assembly cache"));

        // scope is set by mapping DestDir and may be changed again when DestName is mapped. It
        // later chooses the withScope wrapping for both the install and the uninstall code.
        ShellScope scope = ShellScope::Any;
        const QString dest = m_mapper.map(e.value(QLatin1StringView("destdir")), e.at, &scope);
        if (!knownPath(dest, e, "Files"))
            continue;
        const Placement p = place(e, true, false);
        const bool external = fl.contains(QLatin1String("external"));
        const bool recurse = fl.contains(QLatin1String("recursesubdirs"));
        const bool wild = hasWildcard(sourceLiteral);
        QString destName = e.has(QLatin1StringView("destname"))
                               ? m_mapper.map(e.value(QLatin1StringView("destname")), e.at, &scope)
                               : QString();
        // With a wildcard, DestName is dropped and reported, because every matched file keeps its
        // own name.
        if (wild && !destName.isEmpty()) {
            m_report.partial(
                e.at, QStringLiteral("[Files] DestName does not go with a wildcard; the files keep their names"));
            destName.clear();
        }
        // The last path component of the source, so "bin\*.dll" gives "*.dll". It is the installed
        // name when DestName is empty.
        QString sourceName = sourceLiteral.mid(
            qMax(sourceLiteral.lastIndexOf(QLatin1Char('\\')), sourceLiteral.lastIndexOf(QLatin1Char('/'))) + 1);
        // A name holding a define makensis knows ({#Name} of the command line) is written as ${Name}.
        const QString mappedName = m_mapper.mapCompileTime(sourceName, e.at);
        const QString installedName = destName.isEmpty() ? mappedName : destName;
        const QString target = dest + QLatin1Char('\\') + installedName;

        NsisCode body;
        // onlyifdoesntexist takes precedence over comparetimestamp when both are given.
        // SetOverwrite is turned back on after the file step further down.
        if (fl.contains(QLatin1String("onlyifdoesntexist")))
            body.append(NsisLine("SetOverwrite").word("off"));
        else if (fl.contains(QLatin1String("comparetimestamp")))
            body.append(NsisLine("SetOverwrite").word("ifnewer"));
        // A single read-only target has its attributes reset before it is replaced. Wildcard
        // targets cannot be named one by one, so for them the flag is only reported.
        if (fl.contains(QLatin1String("overwritereadonly"))) {
            if (wild)
                reportFlag(e, QStringLiteral("overwritereadonly"), "Files",
                           QStringLiteral("read-only files among the wildcard's are not replaced"));
            else
                body.append(NsisLine("SetFileAttributes").text(target).word("NORMAL"));
        }
        // External files are copied from the mapped source path when the installer runs. Without
        // DestName the copy goes into the folder; with it, to the named target.
        if (external) {
            ShellScope sourceScope = ShellScope::Any;
            const QString from = m_mapper.map(source, e.at, &sourceScope);
            body.append(NsisLine("CreateDirectory").text(dest));
            body.append(NsisLine("CopyFiles").word("/SILENT").text(from).text(destName.isEmpty() ? dest : target));
        } else {
            setOutPath(body, p, dest);
            NsisLine file("File");
            if (fl.contains(QLatin1String("skipifsourcedoesntexist")))
                file.word("/nonfatal");
            if (recurse)
                file.word("/r");
            // Each exclude becomes a /x option, with leading backslashes stripped and NSIS
            // escaping applied.
            for (const QString &x :
                 m_mapper.literal(e.value(QLatin1StringView("excludes"))).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                QString pattern = x.trimmed();
                while (pattern.startsWith(QLatin1Char('\\')))
                    pattern = pattern.mid(1);
                if (!pattern.isEmpty())
                    file.word("/x").text(nsisEscape(pattern));
            }
            if (!destName.isEmpty())
                file.text(QStringLiteral("/oname=") + destName);
            // The source path is added after every option.
            body.append(file.text(compileTimePath(source, e.at)));
        }
        if (fl.contains(QLatin1String("onlyifdoesntexist")) || fl.contains(QLatin1String("comparetimestamp")))
            body.append(NsisLine("SetOverwrite").word("on"));
        if (fl.contains(QLatin1String("onlyifdestfileexists"))) {
            if (wild) {
                reportFlag(e, QStringLiteral("onlyifdestfileexists"), "Files",
                           QStringLiteral("the wildcard's files are always installed"));
            } else {
                // Wraps everything built so far in an ${If} ${FileExists} test. The entry for
                // p.code in m_outPath is removed, as the SetOutPath now sits inside the condition.
                body = NsisCode{NsisLine("${If}").word("${FileExists}").text(target)} + indented(body)
                       + NsisCode{NsisLine("${EndIf}")};
                m_outPath.remove(p.code);
            }
        }
        const QString attribs = e.value(QLatin1StringView("attribs"));
        if (!attribs.isEmpty()) {
            QStringList unknown;
            const QString nsisAttribs = fileAttributes(m_mapper.literal(attribs), &unknown);
            // With a wildcard, attributes are never set, because the individual files cannot be
            // named. Unknown words are reported as not set either way.
            if (!unknown.isEmpty() || wild)
                m_report.partial(e.at, QStringLiteral("[Files] Attribs: %1 not set")
                                           .arg(wild ? QStringLiteral("attributes of wildcard files are")
                                                     : unknown.join(QLatin1Char(' '))));
            if (!nsisAttribs.isEmpty() && !wild)
                body.append(NsisLine("SetFileAttributes").text(target).word(nsisAttribs));
        }
        if (fl.contains(QLatin1String("regserver")))
            body.append(NsisLine("RegDLL").text(target));

        NsisCode undo;
        const QString fontName = e.value(QLatin1StringView("fontinstall"));
        if (!fontName.isEmpty()) {
            // Fonts are registered under HKLM for admin installs and under HKCU otherwise.
            // Installing "myfont.ttf" into $FONTS with FontInstall "My Font" gives value "My Font
            // (TrueType)" with data "myfont.ttf". Outside $FONTS the data is the full target path.
            const QString root = m_model.setup.admin ? QStringLiteral("HKLM") : QStringLiteral("HKCU");
            const QString valueName =
                m_mapper.map(fontName, e.at)
                + (fl.contains(QLatin1String("fontisnttruetype")) ? QString() : QStringLiteral(" (TrueType)"));
            const QString data =
                dest.compare(QLatin1String("$FONTS"), Qt::CaseInsensitive) == 0 ? installedName : target;
            const QString fontsKey = QStringLiteral("SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts");
            body.append(NsisLine("WriteRegStr").word(root).text(fontsKey).text(valueName).text(data));
            // The path goes to the system call through a register: inside the call's own text a
            // quote or parenthesis of the file name would end the argument.
            body.append(NsisLine("StrCpy").word("$R0").text(target));
            body.append(NsisLine("System::Call").text(QStringLiteral("gdi32::AddFontResource(t R0) i")));
            // The uninstall steps mirror the install ones: the font resource is removed, then its
            // registry value deleted.
            undo.append(NsisLine("StrCpy").word("$R0").text(target));
            undo.append(NsisLine("System::Call").text(QStringLiteral("gdi32::RemoveFontResource(t R0) i")));
            undo.append(NsisLine("DeleteRegValue").word(root).text(fontsKey).text(valueName));
        }
        // isreadme files become finish-page actions, placed in front of those already collected.
        if (fl.contains(QLatin1String("isreadme"))) {
            FinishAction a;
            a.readme = true;
            a.code.append(NsisLine("ExecShell").text(QStringLiteral("open")).text(target));
            a.at = e.at;
            m_finish.prepend(a);
        }
        NsisCode wrapped;
        withScope(scope, e.at, &wrapped, body);
        emitInstall(p, wrapped);

        // deleteafterinstall files are deleted at the end of installation and get no uninstall
        // code, and uninsneveruninstall files get none either. With a wildcard, the delete uses
        // the destination folder plus the source's name pattern.
        if (fl.contains(QLatin1String("deleteafterinstall"))) {
            m_model.install.cleanup.append(
                NsisLine("Delete").text(wild ? dest + QLatin1Char('\\') + mappedName : target));
        } else if (!fl.contains(QLatin1String("uninsneveruninstall"))) {
            const bool rebootOk = fl.contains(QLatin1String("uninsrestartdelete"));
            const bool readOnly = fl.contains(QLatin1String("uninsremovereadonly"));
            if (fl.contains(QLatin1String("regserver")))
                undo.prepend(NsisLine("UnRegDLL").text(target));
            QStringList files, dirs;
            const QStringList excludes =
                m_mapper.literal(e.value(QLatin1StringView("excludes"))).split(QLatin1Char(','), Qt::SkipEmptyParts);
            // A plain file, marked by one empty entry, is deleted by its target path. Wildcards or
            // recursion need the listed source files, and external files are never listed.
            if (!wild && !recurse) {
                files.append(QString());
            } else if (!external
                       && listSources(sourceLiteral, recurse, fl.contains(QLatin1String("createallsubdirs")), excludes,
                                      &files, &dirs)) {
            } else if (recurse
                       && dest.startsWith(m_model.setup.uninstallDir + QLatin1Char('\\'), Qt::CaseInsensitive)) {
                undo.append(NsisLine("RMDir").word("/r").text(dest));
                m_report.partial(e.at,
                                 QStringLiteral("[Files] %1: the source files could not be listed; the uninstaller "
                                                "removes the folder %2 with all it holds")
                                     .arg(source, dest));
            } else {
                // Otherwise "*" stands for the source's name pattern in dest, so only matches in
                // the top folder are deleted.
                files.append(QStringLiteral("*"));
                m_report.partial(e.at,
                                 QStringLiteral("[Files] %1: the source files could not be listed; the uninstaller "
                                                "deletes \"%2\" in %3%4")
                                     .arg(source, sourceName, dest,
                                          recurse ? QStringLiteral(", not in its subfolders") : QString()));
            }
            // Each listed file is deleted under dest, so "sub\a.txt" gives dest\sub\a.txt.
            // UnRegDLL was prepended, so a registered DLL is unregistered before any delete runs.
            for (const QString &f : files) {
                const QString path = f.isEmpty()               ? target
                                     : f == QLatin1String("*") ? dest + QLatin1Char('\\') + mappedName
                                                               : dest + QLatin1Char('\\') + nsisEscape(f);
                if (readOnly)
                    undo.append(NsisLine("SetFileAttributes").text(path).word("NORMAL"));
                NsisLine del("Delete");
                if (rebootOk)
                    del.word("/REBOOTOK");
                undo.append(del.text(path));
            }
            // Listed folders go to noteDir rather than being removed here.
            for (const QString &d : dirs)
                noteDir(dest + QLatin1Char('\\') + nsisEscape(d));
            NsisCode undoWrapped;
            withScope(scope, e.at, &undoWrapped, undo);
            emitUninstall(p, undoWrapped, false);
        }
        // The destination folder is noted for every converted entry, including deleteafterinstall
        // and uninsneveruninstall ones.
        noteDir(dest);
        m_report.countConverted();
    }
}

// Each [Dirs] entry creates its folder and may set its attributes. On uninstall, a folder mapped
// to Common scope gets its own guarded RMDir, and any other folder goes to noteDir.
// uninsneveruninstall and deleteafterinstall keep the folder out of the uninstaller.
void InstallerReader::convertDirs()
{
    for (const IssEntry &e : entries("dirs")) {
        checkParams(
            e,
            {QStringLiteral("name"), QStringLiteral("attribs"), QStringLiteral("permissions"), QStringLiteral("flags")},
            "Dirs");
        ShellScope scope = ShellScope::Any;
        const QString dir = m_mapper.map(e.value(QLatin1StringView("name")), e.at, &scope);
        // The empty-name test looks at the raw Name value, not at the mapped path.
        if (e.value(QLatin1StringView("name")).isEmpty()) {
            m_report.notConverted(e.at, QStringLiteral("[Dirs] an entry without a Name"));
            continue;
        }
        if (!knownPath(dir, e, "Dirs"))
            continue;
        const QStringList fl = flags(e);
        NsisCode body{NsisLine("CreateDirectory").text(dir)};
        const QString attribs = e.value(QLatin1StringView("attribs"));
        if (!attribs.isEmpty()) {
            QStringList unknown;
            const QString nsisAttribs = fileAttributes(m_mapper.literal(attribs), &unknown);
            if (!unknown.isEmpty())
                m_report.partial(e.at,
                                 QStringLiteral("[Dirs] Attribs: %1 not set").arg(unknown.join(QLatin1Char(' '))));
            if (!nsisAttribs.isEmpty())
                body.append(NsisLine("SetFileAttributes").text(dir).word(nsisAttribs));
        }
        if (e.has(QLatin1StringView("permissions")))
            m_report.partial(e.at,
                             QStringLiteral("[Dirs] Permissions: the folder's access rights are left as they are"));
        bool keep = false;
        // uninsalwaysuninstall is accepted without a report, because removal on uninstall is
        // already the default here. deleteafterinstall adds an RMDir to the install cleanup.
        for (const QString &f : fl) {
            if (f == QLatin1String("uninsneveruninstall"))
                keep = true;
            else if (f == QLatin1String("deleteafterinstall"))
                m_model.install.cleanup.append(NsisLine("RMDir").text(dir));
            else if (f == QLatin1String("setntfscompression") || f == QLatin1String("unsetntfscompression"))
                reportFlag(e, f, "Dirs", QStringLiteral("NTFS compression is not changed"));
            else if (f != QLatin1String("uninsalwaysuninstall"))
                reportFlag(e, f, "Dirs");
        }
        const Placement p = place(e, true, false);
        NsisCode wrapped;
        withScope(scope, e.at, &wrapped, body);
        emitInstall(p, wrapped);
        if (!keep && !fl.contains(QLatin1String("deleteafterinstall"))) {
            // Only Common-scope folders get a direct RMDir wrapped in their scope. Every other
            // folder is left to noteDir.
            if (scope == ShellScope::Common) {
                NsisCode undo;
                withScope(scope, e.at, &undo, {NsisLine("RMDir").text(dir)});
                emitUninstall(p, undo, false);
            } else
                noteDir(dir);
        }
        m_report.countConverted();
    }
}

// One function serves both [InstallDelete] and [UninstallDelete]: key picks the section and
// uninstall decides where the code goes. Install deletes are emitted in place, while uninstall
// ones go to m_model.uninstall.deletes through uninstallGuarded.
void InstallerReader::convertDeletes(const char *key, bool uninstall)
{
    const char *shown = uninstall ? "UninstallDelete" : "InstallDelete";
    for (const IssEntry &e : entries(key)) {
        checkParams(e, {QStringLiteral("type"), QStringLiteral("name")}, shown);
        ShellScope scope = ShellScope::Any;
        const QString name = m_mapper.map(e.value(QLatin1StringView("name")), e.at, &scope);
        const QString type = m_mapper.literal(e.value(QLatin1StringView("type"))).trimmed().toLower();
        NsisCode body;
        if (e.value(QLatin1StringView("name")).isEmpty()) {
            m_report.notConverted(e.at, QStringLiteral("[%1] an entry without a Name").arg(QLatin1String(shown)));
            continue;
        }
        if (!knownPath(name, e, shown))
            continue;
        // The Type value, ignoring case and surrounding spaces, picks the NSIS steps. An unknown
        // type is reported and the entry skipped.
        if (type == QLatin1String("files")) {
            body.append(NsisLine("Delete").text(name));
        } else if (type == QLatin1String("filesandordirs")) {
            // filesandordirs removes a named folder recursively and also deletes files of that
            // name. With a wildcard, only the matching files are deleted, and the skipped folders
            // are reported.
            if (hasWildcard(name))
                m_report.partial(e.at, QStringLiteral("[%1] %2: folders matching the wildcard are not removed")
                                           .arg(QLatin1String(shown), name));
            else
                body.append(NsisLine("RMDir").word("/r").text(name));
            body.append(NsisLine("Delete").text(name));
        } else if (type == QLatin1String("dirifempty")) {
            body.append(NsisLine("RMDir").text(name));
        } else {
            m_report.notConverted(e.at, QStringLiteral("[%1] Type: %2: expected files, filesandordirs or dirifempty")
                                            .arg(QLatin1String(shown), type));
            continue;
        }
        NsisCode wrapped;
        withScope(scope, e.at, &wrapped, body);
        if (uninstall) {
            m_model.uninstall.deletes.append(uninstallGuarded(place(e, false, true), wrapped));
        } else {
            emitInstall(place(e, true, false), wrapped);
        }
        m_report.countConverted();
    }
}
