/*
 * Reads the [Setup] section into m_model.setup and into the constant mapper's mode. readSetup
 * parses every line into a directive and first settles the ones other values depend on:
 * PrivilegesRequired, PrivilegesRequiredOverridesAllowed, ArchitecturesInstallIn64BitMode,
 * SourceDir and UninstallFilesDir. It then sets the mapper's mode and passes every directive, in
 * script order, to setupDirective, which fills the model and counts or reports each one.
 * finishSetup reads m_directives and the fields that pass set, so it needs readSetup done; it
 * fills defaults and turns the compression directives into compressor lines. compileTimePath and
 * resolveOutputFolder resolve file and folder names against SourceDir and m_sourcePrefix.
 */
#include <QRegularExpression>

#include "iss2nsi/InstallerReader.h"

namespace {
// Directives whose effect the converted installer already has, or that only tune Inno Setup's
// own compiler or wizard looks: nothing to write for them.
const QStringList &noCounterpartNeeded()
{
    // Built once, on the first call; the names are lowercase to match the lowered key that
    // setupDirective looks up.
    static const QStringList names = {
        QStringLiteral("internalcompresslevel"),
        QStringLiteral("lzmaalgorithm"),
        QStringLiteral("lzmamatchfinder"),
        QStringLiteral("lzmablocksize"),
        QStringLiteral("lzmanumblockthreads"),
        QStringLiteral("lzmanumfastbytes"),
        QStringLiteral("lzmausesseparateprocess"),
        QStringLiteral("compressionthreads"),
        QStringLiteral("usepreviousgroup"),
        QStringLiteral("usepreviouslanguage"),
        QStringLiteral("usepreviousprivileges"),
        QStringLiteral("useprevioussetuptype"),
        QStringLiteral("useprevioustasks"),
        QStringLiteral("useprevioususerinfo"),
        QStringLiteral("appenddefaultdirname"),
        QStringLiteral("appenddefaultgroupname"),
        QStringLiteral("alwaysshowcomponentslist"),
        QStringLiteral("alwaysshowdironreadypage"),
        QStringLiteral("alwaysshowgrouponreadypage"),
        QStringLiteral("flatcomponentslist"),
        QStringLiteral("showcomponentsizes"),
        QStringLiteral("showtaskstreelines"),
        QStringLiteral("disablereadypage"),
        QStringLiteral("disablereadymemo"),
        QStringLiteral("languagedetectionmethod"),
        QStringLiteral("uninstalllogmode"),
        QStringLiteral("wizardstyle"),
        QStringLiteral("wizardresizable"),
        QStringLiteral("wizardsizepercent"),
        QStringLiteral("wizardimagestretch"),
        QStringLiteral("wizardimagealphaformat"),
        QStringLiteral("wizardimagebackcolor"),
        QStringLiteral("wizardsmallimagebackcolor"),
        QStringLiteral("direxistswarning"),
        QStringLiteral("enabledirdoesntexistwarning"),
        QStringLiteral("allowrootdirectory"),
        QStringLiteral("allowuncpath"),
        QStringLiteral("allownetworkdrive"),
        QStringLiteral("restartifneededbyrun"),
        QStringLiteral("missingmessageswarning"),
        QStringLiteral("notrecognizedmessageswarning"),
        QStringLiteral("usesetupldr"),
        QStringLiteral("timestamprounding"),
        QStringLiteral("timestampsinutc"),
        QStringLiteral("aslrcompatible"),
        QStringLiteral("depcompatible"),
        QStringLiteral("terminalservicesaware"),
        QStringLiteral("disablestartupprompt"),
        QStringLiteral("allowcancelduringinstall"),
        QStringLiteral("setuparchitecture"),
        QStringLiteral("uninstallstyle"),
        QStringLiteral("showundisplayablelanguages"),
    };
    return names;
}

QString versionQuad(const QString &version)
{
    static const QRegularExpression numeric(QStringLiteral("^\\d+(\\.\\d+){0,3}$"));
    if (!numeric.match(version).hasMatch())
        return {};
    QStringList parts = version.split(QLatin1Char('.'));
    while (parts.size() < 4)
        parts.append(QStringLiteral("0"));
    return parts.join(QLatin1Char('.'));
}
} // namespace

// Accepts yes/true/1 and no/false/0 in any case and with surrounding spaces; anything else is
// reported and false is returned with *value unchanged, so callers assign only on success.
bool InstallerReader::yesNo(const IssDirective &d, bool *value)
{
    const QString v = m_mapper.literal(d.value).trimmed().toLower();
    if (v == QLatin1String("yes") || v == QLatin1String("true") || v == QLatin1String("1")) {
        *value = true;
        return true;
    }
    if (v == QLatin1String("no") || v == QLatin1String("false") || v == QLatin1String("0")) {
        *value = false;
        return true;
    }
    m_report.notConverted(
        d.at, QStringLiteral("[Setup] %1=%2: expected yes or no").arg(d.key, ConversionReport::excerpt(d.value)));
    return false;
}

// Resolves a file the compiler reads into the path makensis will use. Empty text gives an empty
// path, and a compiler: path also gives an empty path, reported unless optional.
QString InstallerReader::compileTimePath(const QString &inno, const SourceRef &at, bool optional)
{
    const QString text = inno.trimmed();
    if (text.isEmpty())
        return {};
    if (text.startsWith(QLatin1String("compiler:"), Qt::CaseInsensitive)) {
        if (!optional)
            m_report.notConverted(at, QStringLiteral("\"%1\" is a file of the Inno Setup installation").arg(text));
        return {};
    }
    // A path that is rooted, has a drive letter or starts with an NSIS ${...} define counts as
    // absolute and is left as it is.
    const auto absolute = [](const QString &p) {
        return p.startsWith(QLatin1Char('\\')) || p.startsWith(QLatin1Char('/'))
               || (p.size() > 1 && p[1] == QLatin1Char(':')) || p.startsWith(QLatin1String("${"));
    };
    QString path = m_mapper.mapCompileTime(text, at);
    // A drive or a network share of the machine the script was written on: makensis elsewhere
    // cannot find it, which the user learns here rather than from the compiler.
    const bool foreign = (path.size() > 2 && path[0].isLetter() && path[1] == QLatin1Char(':'))
                         || path.startsWith(QLatin1String("\\\\"));
    // A drive path needs more than the two characters of a bare C: to count. Each such path is
    // reported once, compared without case; setupDirective pre-inserts the OutputDir path so it is
    // never reported here.
    if (foreign && !m_reportedForeignPaths.contains(path.toLower())) {
        m_reportedForeignPaths.insert(path.toLower());
        m_report.partial(at, QStringLiteral("\"%1\" is a path on the machine the script was written on; makensis "
                                            "finds it only where the same path exists")
                                 .arg(ConversionReport::excerpt(path)));
    }
    // Relative paths are joined under SourceDir first and then, if still relative, under
    // m_sourcePrefix: with SourceDir ..\src and prefix P, logo.bmp becomes P\..\src\logo.bmp.
    if (!absolute(path) && !m_model.setup.sourceDir.isEmpty())
        path = m_model.setup.sourceDir + QLatin1Char('\\') + path;
    if (!absolute(path) && !m_sourcePrefix.isEmpty())
        path = m_sourcePrefix + QLatin1Char('\\') + path;
    return path;
}

void InstallerReader::readSetup()
{
    // all keeps every directive in script order for the second pass; m_directives is keyed by the
    // lowercase name for lookups.
    QList<IssDirective> all;
    for (const IssSection *s : sections("setup")) {
        for (const IssSourceLine &line : s->lines) {
            IssDirective d;
            QString error;
            // A line that does not parse as a directive is reported and left out of both
            // collections.
            if (!parseDirective(line, &d, &error)) {
                m_report.notConverted(line.at, QStringLiteral("[Setup] \"%1\": %2").arg(line.text, error));
                continue;
            }
            all.append(d);
            m_directives.insert(d.key.toLower(), d);
        }
    }
    // The install mode decides what {autopf} and HKA mean, so it is read first.
    ConstantMapper::Mode mode;
    // lowest or none turns admin off; admin and poweruser leave the mode's default, and any other
    // value is reported and also leaves the default.
    if (m_directives.contains(QStringLiteral("privilegesrequired"))) {
        const IssDirective &d = m_directives[QStringLiteral("privilegesrequired")];
        const QString v = m_mapper.literal(d.value).trimmed().toLower();
        if (v == QLatin1String("lowest") || v == QLatin1String("none"))
            mode.admin = false;
        else if (v != QLatin1String("admin") && v != QLatin1String("poweruser"))
            m_report.notConverted(
                d.at, QStringLiteral("[Setup] PrivilegesRequired=%1: expected admin or lowest").arg(d.value));
    }
    if (m_directives.contains(QStringLiteral("privilegesrequiredoverridesallowed"))) {
        const IssDirective &d = m_directives[QStringLiteral("privilegesrequiredoverridesallowed")];
        // The value is a space-separated list. dialog enables the mode page, and either dialog or
        // commandline makes the installer multi-user; unknown words are reported but do not cancel
        // the known ones.
        const QStringList ways =
            m_mapper.literal(d.value).trimmed().toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (const QString &w : ways) {
            if (w != QLatin1String("dialog") && w != QLatin1String("commandline"))
                m_report.notConverted(d.at, QStringLiteral("[Setup] PrivilegesRequiredOverridesAllowed: %1: expected "
                                                           "dialog or commandline")
                                                .arg(w));
        }
        m_model.setup.multiUserPage = ways.contains(QLatin1String("dialog"));
        m_model.setup.multiUser = m_model.setup.multiUserPage || ways.contains(QLatin1String("commandline"));
        mode.multiUser = m_model.setup.multiUser;
    }
    if (m_directives.contains(QStringLiteral("architecturesinstallin64bitmode"))) {
        const IssDirective &d = m_directives[QStringLiteral("architecturesinstallin64bitmode")];
        const QString v = m_mapper.literal(d.value).trimmed();
        QString error;
        // An empty value asks for no 64-bit mode and is not reported.
        if (v.isEmpty()) {
        } else if (parseCondition(v, &m_model.setup.x64Mode, &error)) {
            // After a successful parse the condition gets the a: tag, and 64-bit mode is switched
            // on in the model, in the mapper's mode and in the model's needs.
            m_model.setup.x64Mode = tagged(m_model.setup.x64Mode, QStringLiteral("a:"));
            m_model.setup.has64BitMode = true;
            mode.x64 = true;
            m_model.needs.x64 = true;
        } else {
            m_report.notConverted(d.at, QStringLiteral("[Setup] ArchitecturesInstallIn64BitMode=%1: %2").arg(v, error));
        }
    }
    // The model keeps the same admin choice that finishSetup uses for the default install folder.
    m_model.setup.admin = mode.admin;
    if (m_directives.contains(QStringLiteral("sourcedir"))) {
        QString dir = m_mapper.mapCompileTime(m_directives[QStringLiteral("sourcedir")].value,
                                              m_directives[QStringLiteral("sourcedir")].at);
        // Trailing backslashes are removed so that later joins with one backslash give ..\src\file
        // and not ..\src\\file; the untouched literal is kept apart for resolveOutputFolder.
        while (dir.endsWith(QLatin1Char('\\')))
            dir.chop(1);
        m_model.setup.sourceDir = dir;
        m_sourceDirLiteral = m_mapper.literal(m_directives[QStringLiteral("sourcedir")].value).trimmed();
    }
    if (m_directives.contains(QStringLiteral("uninstallfilesdir"))) {
        const IssDirective &d = m_directives[QStringLiteral("uninstallfilesdir")];
        // Mapped as run-time text, unlike SourceDir, which is resolved at compile time.
        m_model.setup.uninstallDir = m_mapper.map(d.value, d.at);
    }
    // The uninstaller sits in the UninstallFilesDir folder, or in whatever uninstallDir already
    // held when the directive is absent.
    mode.uninstallExe = m_model.setup.uninstallDir + QStringLiteral("\\Uninstall.exe");
    // Set before the default output folder and the second pass, so all of their mapping sees the
    // final mode.
    m_mapper.setMode(mode);
    // Inno Setup's default output folder, beside the script like every relative name.
    m_model.setup.outputDir = compileTimePath(QStringLiteral("Output"), {});
    m_outputDirLiteral = QStringLiteral("Output");
    // The second pass sees every directive in script order: a repeated directive is applied again,
    // so the last one stays in assigned fields, while lists such as uninstallValues get one entry
    // per occurrence.
    for (const IssDirective &d : all)
        setupDirective(d);
}

// Applies one directive to the model. Handled keys end in countConverted, keys in
// noCounterpartNeeded are counted without writing anything, and keys with no branch are reported
// and not counted.
void InstallerReader::setupDirective(const IssDirective &d)
{
    const QString key = d.key.toLower();
    // text maps the value only when called, so branches that do not use it map nothing.
    const auto text = [&] { return m_mapper.map(d.value, d.at); };
    bool b = false;
    if (key == QLatin1String("appname")) {
        m_model.setup.appName = text();
    } else if (key == QLatin1String("appversion")) {
        m_model.setup.appVersion = text();
        m_model.setup.uninstallValues.append({QStringLiteral("DisplayVersion"), m_model.setup.appVersion});
        // AppVersion fills productVersion only while it is still empty, and VersionInfoVersion
        // overwrites it unconditionally, so VersionInfoVersion wins in either order. AppVersion
        // 3.1 on its own gives 3.1.0.0.
        if (m_model.setup.productVersion.isEmpty())
            m_model.setup.productVersion = versionQuad(m_mapper.literal(d.value).trimmed());
    } else if (key == QLatin1String("appvername")) {
        m_model.setup.verName = text();
    } else if (key == QLatin1String("apppublisher")) {
        m_model.setup.publisher = text();
        m_model.setup.uninstallValues.append({QStringLiteral("Publisher"), m_model.setup.publisher});
    } else if (key == QLatin1String("apppublisherurl")) {
        m_model.setup.uninstallValues.append({QStringLiteral("URLInfoAbout"), text()});
    } else if (key == QLatin1String("appsupporturl")) {
        m_model.setup.uninstallValues.append({QStringLiteral("HelpLink"), text()});
    } else if (key == QLatin1String("appupdatesurl")) {
        m_model.setup.uninstallValues.append({QStringLiteral("URLUpdateInfo"), text()});
    } else if (key == QLatin1String("appcontact")) {
        m_model.setup.uninstallValues.append({QStringLiteral("Contact"), text()});
    } else if (key == QLatin1String("appsupportphone")) {
        m_model.setup.uninstallValues.append({QStringLiteral("HelpTelephone"), text()});
    } else if (key == QLatin1String("appcomments")) {
        m_model.setup.uninstallValues.append({QStringLiteral("Comments"), text()});
    } else if (key == QLatin1String("appreadmefile")) {
        m_model.setup.uninstallValues.append({QStringLiteral("Readme"), text()});
    } else if (key == QLatin1String("appmodifypath")) {
        m_model.setup.uninstallValues.append({QStringLiteral("ModifyPath"), text()});
    } else if (key == QLatin1String("appcopyright")) {
        m_model.setup.copyright = text();
    } else if (key == QLatin1String("appid")) {
        m_model.setup.appId = text();
    } else if (key == QLatin1String("defaultdirname")) {
        m_model.setup.installDir = text();
        // MultiUser.nsh puts the folder below the chosen mode's program files.
        static const QRegularExpression autopf(QStringLiteral("^\\{autopf\\}\\\\(.+)$"),
                                               QRegularExpression::CaseInsensitiveOption);
        // The raw value is matched: {autopf}\My App yields My App for the multi-user folder. This
        // needs multiUser, which readSetup settled before this pass.
        const QRegularExpressionMatch m = autopf.match(d.value.trimmed());
        if (m_model.setup.multiUser && m.hasMatch())
            m_model.setup.multiUserInstDir = m_mapper.map(m.captured(1), d.at);
    } else if (key == QLatin1String("defaultgroupname")) {
        m_model.setup.groupName = text();
    } else if (key == QLatin1String("disableprogramgrouppage")) {
        // auto keeps the model's default, yes hides the page and no shows it; any other value is
        // reported by yesNo.
        const QString v = m_mapper.literal(d.value).trimmed().toLower();
        if (v != QLatin1String("auto") && yesNo(d, &b))
            m_model.setup.groupPage = !b;
    } else if (key == QLatin1String("allownoicons")) {
        if (yesNo(d, &b))
            m_model.setup.allowNoIcons = b;
    } else if (key == QLatin1String("disabledirpage")) {
        // Same rule as for DisableProgramGroupPage.
        const QString v = m_mapper.literal(d.value).trimmed().toLower();
        if (v != QLatin1String("auto") && yesNo(d, &b))
            m_model.setup.dirPage = !b;
    } else if (key == QLatin1String("disablewelcomepage")) {
        if (yesNo(d, &b))
            m_model.setup.welcomePage = !b;
    } else if (key == QLatin1String("disablefinishedpage")) {
        if (yesNo(d, &b))
            m_model.setup.finishPage = !b;
    } else if (key == QLatin1String("outputdir")) {
        QString v = d.value.trimmed();
        if (v.startsWith(QLatin1String("userdocs:"), Qt::CaseInsensitive)) {
            // userdocs: is 9 characters long; dropping it leaves the rest as a path beside the
            // script.
            v = v.mid(9);
            m_report.partial(d.at,
                             QStringLiteral("[Setup] OutputDir: \"userdocs:\" is not known to makensis; the folder "
                                            "is taken beside the script"));
        }
        // The output path joins the set of already reported paths before compileTimePath runs, so
        // a drive or share given here gets no foreign-path note there; resolveOutputFolder has its
        // own notes for this folder.
        m_reportedForeignPaths.insert(m_mapper.mapCompileTime(v.trimmed(), d.at).toLower());
        m_model.setup.outputDir = compileTimePath(v, d.at);
        // resolveOutputFolder later works from this unmapped literal and its location.
        m_outputDirLiteral = m_mapper.literal(v).trimmed();
        m_outputDirAt = d.at;
    } else if (key == QLatin1String("outputbasefilename")) {
        m_model.setup.outFile = m_mapper.mapCompileTime(d.value, d.at);
    } else if (key == QLatin1String("compression") || key == QLatin1String("solidcompression")
               || key == QLatin1String("lzmadictionarysize")) {
        // Read together in finishSetup().
    } else if (key == QLatin1String("licensefile")) {
        m_model.setup.licenseFile = compileTimePath(d.value, d.at);
    } else if (key == QLatin1String("infobeforefile")) {
        m_model.setup.infoBefore = compileTimePath(d.value, d.at);
    } else if (key == QLatin1String("infoafterfile")) {
        m_model.setup.infoAfter = compileTimePath(d.value, d.at);
    } else if (key == QLatin1String("setupiconfile")) {
        m_model.setup.icon = compileTimePath(d.value, d.at);
    } else if (key == QLatin1String("wizardimagefile") || key == QLatin1String("wizardsmallimagefile")) {
        // Only the first comma-separated image is used, and an empty list leaves the image path
        // empty.
        const QStringList files = d.value.split(QLatin1Char(','), Qt::SkipEmptyParts);
        if (files.size() > 1)
            m_report.partial(d.at, QStringLiteral("[Setup] %1: only the first of the images is used").arg(d.key));
        const QString path = files.isEmpty() ? QString() : compileTimePath(files.first(), d.at);
        (key == QLatin1String("wizardimagefile") ? m_model.setup.wizardImage : m_model.setup.wizardSmallImage) = path;
    } else if (key == QLatin1String("uninstalldisplayicon")) {
        m_model.setup.uninstallValues.append({QStringLiteral("DisplayIcon"), text()});
    } else if (key == QLatin1String("uninstalldisplayname")) {
        m_model.setup.uninstallValues.append({QStringLiteral("DisplayName"), text()});
    } else if (key == QLatin1String("uninstalldisplaysize")) {
        bool ok = false;
        // Bytes become KB, rounded down: 1536000 gives 1500.
        const qint64 bytes = m_mapper.literal(d.value).trimmed().toLongLong(&ok);
        if (ok)
            m_model.setup.estimatedSizeKb = bytes / 1024;
        else
            m_report.notConverted(d.at, QStringLiteral("[Setup] UninstallDisplaySize=%1: not a number").arg(d.value));
    } else if (key == QLatin1String("privilegesrequired") || key == QLatin1String("architecturesinstallin64bitmode")
               || key == QLatin1String("sourcedir") || key == QLatin1String("uninstallfilesdir")) {
        // Read first, in readSetup().
    } else if (key == QLatin1String("privilegesrequiredoverridesallowed")) {
        // Read first, in readSetup().
    } else if (key == QLatin1String("architecturesallowed")) {
        const QString v = m_mapper.literal(d.value).trimmed();
        QString error;
        // An empty value, or one that fails to parse, leaves architectures unset; only a parse
        // failure is reported.
        if (!v.isEmpty() && parseCondition(v, &m_model.setup.architectures, &error)) {
            m_model.setup.architectures = tagged(m_model.setup.architectures, QStringLiteral("a:"));
            m_model.setup.hasArchitectures = true;
            m_model.setup.architecturesText = nsisEscape(v);
            m_model.needs.x64 = true;
        } else if (!v.isEmpty()) {
            m_report.notConverted(d.at, QStringLiteral("[Setup] ArchitecturesAllowed=%1: %2").arg(v, error));
        }
    } else if (key == QLatin1String("uninstallable")) {
        const QString v = m_mapper.literal(d.value).trimmed();
        // A value starting with { or containing ( is treated as script code, and the model's
        // uninstallable setting is then left as it was.
        if (v.startsWith(QLatin1Char('{')) || v.contains(QLatin1Char('('))) {
            m_report.partial(d.at, QStringLiteral("[Setup] Uninstallable=%1 is decided by Pascal script; the installer "
                                                  "always writes an uninstaller")
                                       .arg(v));
        } else if (yesNo(d, &b)) {
            m_model.setup.uninstallable = b;
        }
    } else if (key == QLatin1String("createuninstallregkey")) {
        if (yesNo(d, &b))
            m_model.setup.uninstallRegKey = b;
    } else if (key == QLatin1String("showlanguagedialog")) {
        const QString v = m_mapper.literal(d.value).trimmed().toLower();
        // Any value other than no, false or 0 turns the dialog on, auto included.
        m_model.setup.languageDialog =
            v != QLatin1String("no") && v != QLatin1String("false") && v != QLatin1String("0");
    } else if (key == QLatin1String("changesassociations")) {
        if (yesNo(d, &b))
            m_model.setup.changesAssociations = b;
    } else if (key == QLatin1String("changesenvironment")) {
        if (yesNo(d, &b))
            m_model.setup.changesEnvironment = b;
    } else if (key == QLatin1String("alwaysrestart")) {
        if (yesNo(d, &b))
            m_model.setup.alwaysRestart = b;
    } else if (key == QLatin1String("usepreviousappdir")) {
        if (yesNo(d, &b))
            m_model.setup.usePreviousAppDir = b;
    } else if (key == QLatin1String("createappdir")) {
        if (yesNo(d, &b))
            m_model.setup.createAppDir = b;
        // Checked after yesNo, so a bad value keeps the earlier setting and gives the note only
        // when that setting is no.
        if (!m_model.setup.createAppDir)
            m_report.partial(d.at,
                             QStringLiteral("[Setup] CreateAppDir=no: the installer still has an installation folder "
                                            "for its uninstaller"));
    } else if (key == QLatin1String("extradiskspacerequired")) {
        bool ok = false;
        // Bytes become KB, rounded up: 1025 gives 2 and 1024 gives 1.
        const qint64 bytes = m_mapper.literal(d.value).trimmed().toLongLong(&ok);
        if (ok)
            m_model.setup.extraDiskKb = (bytes + 1023) / 1024;
        else
            m_report.notConverted(d.at, QStringLiteral("[Setup] ExtraDiskSpaceRequired=%1: not a number").arg(d.value));
    } else if (key == QLatin1String("versioninfoversion")) {
        // Overwrites any value AppVersion set. A value that is not one to four numbers leaves
        // productVersion empty and is reported.
        m_model.setup.productVersion = versionQuad(m_mapper.literal(d.value).trimmed());
        if (m_model.setup.productVersion.isEmpty())
            m_report.notConverted(d.at, QStringLiteral("[Setup] VersionInfoVersion=%1: not a version of up to four "
                                                       "numbers")
                                            .arg(d.value));
    } else if (key.startsWith(QLatin1String("versioninfo"))) {
        // Maps each VersionInfo directive to its version-resource key; ProductVersion and
        // ProductTextVersion both append an entry under ProductVersion.
        static const QHash<QString, QString> keys = {
            {QStringLiteral("versioninfocompany"), QStringLiteral("CompanyName")},
            {QStringLiteral("versioninfodescription"), QStringLiteral("FileDescription")},
            {QStringLiteral("versioninfocopyright"), QStringLiteral("LegalCopyright")},
            {QStringLiteral("versioninfoproductname"), QStringLiteral("ProductName")},
            {QStringLiteral("versioninfoproductversion"), QStringLiteral("ProductVersion")},
            {QStringLiteral("versioninfoproducttextversion"), QStringLiteral("ProductVersion")},
            {QStringLiteral("versioninfotextversion"), QStringLiteral("FileVersion")},
            {QStringLiteral("versioninfooriginalfilename"), QStringLiteral("OriginalFilename")},
        };
        if (keys.contains(key))
            m_model.setup.versionKeys.append({keys.value(key), text()});
        else
            m_report.notConverted(d.at, QStringLiteral("[Setup] the unknown directive %1").arg(d.key));
    } else if ((key == QLatin1String("minversion") || key == QLatin1String("onlybelowversion"))
               && !windowsAtLeastTest(m_mapper.literal(d.value)).isEmpty()) {
        (key == QLatin1String("minversion") ? m_model.setup.minVersion : m_model.setup.onlyBelowVersion) =
            m_mapper.literal(d.value).trimmed();
        (key == QLatin1String("minversion") ? m_model.setup.minVersionTest : m_model.setup.onlyBelowVersionTest) =
            windowsAtLeastTest(m_mapper.literal(d.value));
        // Only a value windowsAtLeastTest can turn into a test gets here. Any other MinVersion or
        // OnlyBelowVersion falls through to the not-converted branch, with its reason from the
        // table below.
        m_model.needs.winVer = true;
    } else if (noCounterpartNeeded().contains(key)) {
        // Counted as converted though nothing is written; the return skips the final count so the
        // directive is not counted twice.
        m_report.countConverted();
        return;
    } else {
        // Reasons for directives listed here; any other unhandled key gets the generic reason.
        static const QHash<QString, QString> reasons = {
            {QStringLiteral("signtool"), QStringLiteral("the installer is not signed")},
            {QStringLiteral("signeduninstaller"), QStringLiteral("the uninstaller is not signed")},
            {QStringLiteral("password"), QStringLiteral("the installer asks for no password")},
            {QStringLiteral("encryption"), QStringLiteral("the files are not encrypted")},
            {QStringLiteral("diskspanning"), QStringLiteral("the installer is one file")},
            {QStringLiteral("minversion"), QStringLiteral("the Windows version is not one NSIS tests")},
            {QStringLiteral("onlybelowversion"), QStringLiteral("the Windows version is not one NSIS tests")},
            {QStringLiteral("appmutex"), QStringLiteral("the installer does not look for the running program")},
            {QStringLiteral("closeapplications"),
             QStringLiteral("running programs are not closed; to do it, add to .onInit a test for the program's "
                            "window (FindWindow) or process (a process plug-in) and ask the user to close it")},
            {QStringLiteral("userinfopage"), QStringLiteral("there is no user information page")},
            {QStringLiteral("setuplogging"), QStringLiteral("the installer writes no log")},
        };
        const QString why = reasons.value(key, QStringLiteral("no counterpart in the converted script"));
        m_report.notConverted(d.at,
                              QStringLiteral("[Setup] %1=%2: %3").arg(d.key, ConversionReport::excerpt(d.value), why));
        // Returns before countConverted, so the directive counts only as not converted.
        return;
    }
    m_report.countConverted();
}

void InstallerReader::finishSetup()
{
    const auto directive = [this](const char *key) { return m_directives.value(QLatin1String(key)); };
    if (m_model.setup.appName.isEmpty()) {
        m_model.setup.appName = QStringLiteral("Setup");
        const SourceRef at = m_script.sections.isEmpty() ? SourceRef{1, {}, 0} : m_script.sections.first().at;
        m_report.notConverted(at, QStringLiteral("[Setup] has no AppName; the installer is called \"Setup\""));
    }
    if (m_model.setup.appId.isEmpty())
        m_model.setup.appId = m_model.setup.appName;
    // The default folder is $PROGRAMFILES\Name for an admin install and
    // $LOCALAPPDATA\Programs\Name otherwise.
    if (m_model.setup.installDir.isEmpty())
        m_model.setup.installDir =
            (m_model.setup.admin ? QStringLiteral("$PROGRAMFILES") : QStringLiteral("$LOCALAPPDATA\\Programs"))
            + QLatin1Char('\\') + m_model.setup.appName;
    if (m_model.setup.outFile.isEmpty())
        m_model.setup.outFile = QStringLiteral("mysetup");
    // A group name is given only when m_mapper.usesGroup() is true.
    if (m_model.setup.groupName.isEmpty() && m_mapper.usesGroup())
        m_model.setup.groupName = m_model.setup.appName;

    // Compression: Inno Setup's default is LZMA, so a script without the directive gets it too.
    const IssDirective compression = directive("compression");
    // An absent Compression directive gives an empty method, which picks LZMA below.
    const QString method = m_mapper.literal(compression.value).trimmed().toLower();
    bool solid = false;
    if (m_directives.contains(QStringLiteral("solidcompression"))) {
        const IssDirective s = directive("solidcompression");
        // A SolidCompression value that yesNo rejects leaves solid off.
        yesNo(s, &solid);
    }
    // Only the part before / counts, so lzma2/ultra64 gives lzma2, its level is dropped, and
    // NSIS's lzma is used.
    const QString family = method.section(QLatin1Char('/'), 0, 0);
    QString compressor;
    if (family.isEmpty() || family == QLatin1String("lzma") || family == QLatin1String("lzma2"))
        compressor = QStringLiteral("lzma");
    else if (family == QLatin1String("zip"))
        compressor = QStringLiteral("zlib");
    else if (family == QLatin1String("bzip"))
        compressor = QStringLiteral("bzip2");
    // none turns compression off, while an unknown family is reported and no compressor line is
    // written.
    if (family == QLatin1String("none")) {
        m_model.setup.compressor.append(NsisLine("SetCompress").word("off"));
    } else if (compressor.isEmpty()) {
        m_report.notConverted(compression.at, QStringLiteral("[Setup] Compression=%1: unknown method; NSIS's default "
                                                             "is used")
                                                  .arg(compression.value));
    } else {
        NsisLine set("SetCompressor");
        if (solid)
            set.word("/SOLID");
        m_model.setup.compressor.append(set.word(compressor));
        // LZMADictionarySize is in KB and SetCompressorDictSize takes MB, so the value is divided
        // down and anything under 1024 KB is dropped: 65536 gives 64.
        if (m_directives.contains(QStringLiteral("lzmadictionarysize")) && compressor == QLatin1String("lzma")) {
            bool ok = false;
            const qint64 kb = m_mapper.literal(directive("lzmadictionarysize").value).trimmed().toLongLong(&ok);
            if (ok && kb >= 1024)
                m_model.setup.compressor.append(NsisLine("SetCompressorDictSize").word(QString::number(kb / 1024)));
        }
    }
}

// Works out, from the literal OutputDir text, the folder the converter should create. An empty
// result means there is none to create, and a note says why.
QString InstallerReader::resolveOutputFolder()
{
    // makensis does not make the output folder; the converter makes it now, from the literal
    // text, so nothing of the script ever reaches a shell.
    QString dir = m_outputDirLiteral;
    // Unlike the test in compileTimePath, a ${ start does not count as absolute here.
    const auto absolute = [](const QString &p) {
        return p.startsWith(QLatin1Char('\\')) || p.startsWith(QLatin1Char('/'))
               || (p.size() > 1 && p[1] == QLatin1Char(':'));
    };
    // A value makensis reads (an environment variable) is a folder of its own, not one below
    // SourceDir.
    if (dir.startsWith(QLatin1String("{#"))) {
        // No folder is returned, because its name exists only when makensis runs and the converter
        // cannot create it.
        m_report.partial(m_outputDirAt,
                         QStringLiteral("[Setup] OutputDir=%1: the folder is known when makensis runs (%2); it "
                                        "must exist then, as makensis does not make it")
                             .arg(ConversionReport::excerpt(dir), ConversionReport::excerpt(m_model.setup.outputDir)));
        return {};
    }
    // Uses the same joins as compileTimePath, but on the literal SourceDir text: Output with
    // SourceDir ..\build and no prefix gives ..\build\Output.
    if (!absolute(dir) && !m_sourceDirLiteral.isEmpty())
        dir = m_sourceDirLiteral + QLatin1Char('\\') + dir;
    if (!absolute(dir) && !m_sourcePrefix.isEmpty())
        dir = m_sourcePrefix + QLatin1Char('\\') + dir;
    // A constant left or a Windows drive: no folder of this machine.
    if (dir.contains(QLatin1Char('{')) || (dir.size() > 1 && dir[1] == QLatin1Char(':'))) {
        m_report.partial(m_outputDirAt,
                         QStringLiteral("[Setup] OutputDir=%1: create this folder before compiling; makensis does "
                                        "not make it")
                             .arg(ConversionReport::excerpt(dir)));
        return {};
    }
    // Backslashes become forward slashes, so ..\build\Output is returned as ../build/Output.
    dir.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return dir;
}
