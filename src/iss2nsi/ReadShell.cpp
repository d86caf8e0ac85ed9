/*
 * Turns the [Icons], [INI] and [Registry] entries of an Inno Setup script into NSIS instructions.
 * Each convert method walks its section's entries, checks their parameter names and maps their
 * text through m_mapper, which for Icons and INI also narrows a ShellScope. It then builds an
 * NsisCode body and an uninstall list and hands both to emitInstall and emitUninstall at the
 * entry's placement. Anything that cannot be carried over is logged in m_report as not converted
 * or partial. The helpers at the top translate hotkeys, registry roots and multi-string data into
 * NSIS forms.
 */
#include <QRegularExpression>

#include "iss2nsi/InstallerReader.h"

namespace {
// Inno Setup writes "ctrl+alt+k"; CreateShortcut wants "CONTROL|ALT|K".
QString hotKey(const QString &text, bool *ok)
{
    QStringList out;
    *ok = true;
    // Each '+' part becomes one NSIS key word. An unknown part sets *ok to false but the loop goes
    // on, so "ctrl+home" returns "CONTROL" with *ok false, while "ctrl+shift+f5" returns
    // "CONTROL|SHIFT|F5".
    for (const QString &part : text.toLower().split(QLatin1Char('+'), Qt::SkipEmptyParts)) {
        const QString p = part.trimmed();
        if (p == QLatin1String("ctrl") || p == QLatin1String("control"))
            out.append(QStringLiteral("CONTROL"));
        else if (p == QLatin1String("alt"))
            out.append(QStringLiteral("ALT"));
        else if (p == QLatin1String("shift"))
            out.append(QStringLiteral("SHIFT"));
        else if (p.size() == 1 && p[0].isLetterOrNumber())
            out.append(p.toUpper());
        else if (p.size() <= 3 && p.startsWith(QLatin1Char('f')) && p.mid(1).toInt() >= 1 && p.mid(1).toInt() <= 24)
            out.append(p.toUpper());
        else
            *ok = false;
    }
    return out.join(QLatin1Char('|'));
}

bool isUrl(const QString &s)
{
    // Any scheme with "://" counts, plus mailto: addresses, which have no slashes.
    return s.contains(QLatin1String("://")) || s.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive);
}

QString parentOf(const QString &path)
{
    // Text before the last backslash, for example "$SMPROGRAMS\App\Run" gives "$SMPROGRAMS\App". A
    // path with no backslash gives an empty string.
    const qsizetype cut = path.lastIndexOf(QLatin1Char('\\'));
    return cut < 0 ? QString() : path.left(cut);
}

// Registry roots; HKA is the install mode's root.
QString registryRoot(QString root, const SetupInfo &setup, QString *view)
{
    root = root.toUpper();
    view->clear();
    // A 32 or 64 suffix picks the registry view, for example "HKLM64" gives root "HKLM" and view
    // "64". The full name is mapped after the suffix is cut, so "HKEY_LOCAL_MACHINE64" also works.
    if (root.endsWith(QLatin1String("32")) || root.endsWith(QLatin1String("64"))) {
        *view = root.right(2);
        root.chop(2);
    }
    static const QHash<QString, QString> names = {{QStringLiteral("HKEY_LOCAL_MACHINE"), QStringLiteral("HKLM")},
                                                  {QStringLiteral("HKEY_CURRENT_USER"), QStringLiteral("HKCU")},
                                                  {QStringLiteral("HKEY_CLASSES_ROOT"), QStringLiteral("HKCR")},
                                                  {QStringLiteral("HKEY_USERS"), QStringLiteral("HKU")},
                                                  {QStringLiteral("HKEY_CURRENT_CONFIG"), QStringLiteral("HKCC")},
                                                  {QStringLiteral("HKEY_AUTO"), QStringLiteral("HKA")}};
    root = names.value(root, root);
    // multiUser is tested before admin, so a multi-user setup always gets SHCTX.
    if (root == QLatin1String("HKA"))
        return setup.multiUser ? QStringLiteral("SHCTX")
               : setup.admin   ? QStringLiteral("HKLM")
                               : QStringLiteral("HKCU");
    static const QStringList known = {QStringLiteral("HKLM"), QStringLiteral("HKCU"), QStringLiteral("HKCR"),
                                      QStringLiteral("HKU"), QStringLiteral("HKCC")};
    // An unknown root gives an empty string, which convertRegistry treats as not convertible.
    return known.contains(root) ? root : QString();
}

// REG_MULTI_SZ data in the hex form of WriteRegMultiStr /REGEDIT5: UTF-16LE strings, each
// ended by a null, and a final null.
QString multiStringHex(const QStringList &strings)
{
    QStringList bytes;
    const auto add = [&](char16_t c) {
        // Each UTF-16 unit becomes two lower-case hex bytes, low byte first. So {"ab"} gives
        // "61,00,62,00,00,00,00,00", and an empty list gives "00,00".
        bytes.append(QStringLiteral("%1").arg(c & 0xFF, 2, 16, QLatin1Char('0')));
        bytes.append(QStringLiteral("%1").arg(c >> 8, 2, 16, QLatin1Char('0')));
    };
    for (const QString &s : strings) {
        for (const QChar c : s)
            add(c.unicode());
        add(0);
    }
    add(0);
    return bytes.join(QLatin1Char(','));
}
} // namespace

void InstallerReader::convertIcons()
{
    // Parameter names that checkParams accepts for an [Icons] entry.
    static const QStringList known = {
        QStringLiteral("name"),           QStringLiteral("filename"),
        QStringLiteral("parameters"),     QStringLiteral("workingdir"),
        QStringLiteral("hotkey"),         QStringLiteral("comment"),
        QStringLiteral("iconfilename"),   QStringLiteral("iconindex"),
        QStringLiteral("appusermodelid"), QStringLiteral("appusermodeltoastactivatorclsid"),
        QStringLiteral("flags")};
    for (const IssEntry &e : entries("icons")) {
        checkParams(e, known, "Icons");
        ShellScope scope = ShellScope::Any;
        // The same scope variable is passed to every map call of this entry, and withScope later
        // wraps the code with the scope they leave.
        const QString name = m_mapper.map(e.value(QLatin1StringView("name")), e.at, &scope);
        const QString targetText = e.value(QLatin1StringView("filename"));
        // Name is tested after mapping, but Filename is tested as raw text.
        if (name.isEmpty() || targetText.isEmpty()) {
            m_report.notConverted(e.at, QStringLiteral("[Icons] an entry needs Name and Filename"));
            continue;
        }
        if (!knownPath(name, e, "Icons"))
            continue;
        const QString target = m_mapper.map(targetText, e.at, &scope);
        const QStringList fl = flags(e);
        QString show = QStringLiteral("SW_SHOWNORMAL");
        bool keep = false;
        bool onlyIfExists = false;
        // Flags are read in order, so if both runminimized and runmaximized are given, the later
        // one wins.
        for (const QString &f : fl) {
            if (f == QLatin1String("runminimized"))
                show = QStringLiteral("SW_SHOWMINIMIZED");
            else if (f == QLatin1String("runmaximized"))
                show = QStringLiteral("SW_SHOWMAXIMIZED");
            else if (f == QLatin1String("uninsneveruninstall"))
                keep = true;
            else if (f == QLatin1String("createonlyiffileexists"))
                onlyIfExists = true;
            else if (f == QLatin1String("closeonexit") || f == QLatin1String("dontcloseonexit"))
                continue; // only MS-DOS programs' shortcuts had this setting
            else if (f == QLatin1String("foldershortcut") || f == QLatin1String("excludefromshowinnewinstall")
                     || f == QLatin1String("preventpinning") || f == QLatin1String("useapppaths"))
                reportFlag(e, f, "Icons", QStringLiteral("a plain shortcut is made"));
            else
                reportFlag(e, f, "Icons");
        }
        // The entry is still converted; only the application id is dropped.
        if (e.has(QLatin1StringView("appusermodelid")) || e.has(QLatin1StringView("appusermodeltoastactivatorclsid")))
            m_report.partial(e.at, QStringLiteral("[Icons] AppUserModelID: the shortcut has no application id"));

        NsisCode body;
        QString link;
        const QString folder = parentOf(name);
        // A folder is created only when it has a backslash itself. "$DESKTOP\App" has folder
        // "$DESKTOP", so nothing is created, but "$SMPROGRAMS\App\Run" creates "$SMPROGRAMS\App".
        if (folder.contains(QLatin1Char('\\')))
            body.append(NsisLine("CreateDirectory").text(folder));
        // The URL test runs on the literal source text, not on the mapped target.
        if (isUrl(m_mapper.literal(targetText))) {
            // A web address gets an Internet shortcut, as Inno Setup makes.
            link = name + QStringLiteral(".url");
            body.append(NsisLine("WriteINIStr")
                            .text(link)
                            .text(QStringLiteral("InternetShortcut"))
                            .text(QStringLiteral("URL"))
                            .text(target));
        } else {
            link = name + QStringLiteral(".lnk");
            const QString workingDir = e.value(QLatin1StringView("workingdir"));
            if (!workingDir.isEmpty()) {
                // CreateShortcut takes its working directory from the current output path, so it
                // is set first. m_outPath is cleared because that path has now changed.
                body.append(NsisLine("SetOutPath").text(m_mapper.map(workingDir, e.at, &scope)));
                m_outPath.clear();
            }
            QString keys;
            if (e.has(QLatin1StringView("hotkey"))) {
                bool ok = false;
                keys = hotKey(m_mapper.literal(e.value(QLatin1StringView("hotkey"))), &ok);
                // An unreadable hotkey is reported and dropped entirely, rather than keeping the
                // keys that were understood.
                if (!ok) {
                    m_report.partial(e.at, QStringLiteral("[Icons] HotKey: %1 is not a key NSIS knows")
                                               .arg(e.value(QLatin1StringView("hotkey"))));
                    keys.clear();
                }
            }
            QString icon = e.value(QLatin1StringView("iconfilename"));
            icon = icon.isEmpty() ? QString() : m_mapper.map(icon, e.at, &scope);
            QString index = m_mapper.literal(e.value(QLatin1StringView("iconindex"))).trimmed();
            bool isNumber = false;
            index.toInt(&isNumber);
            // An empty or non-numeric index falls back to "0" in the CreateShortcut line.
            if (!index.isEmpty() && !isNumber) {
                m_report.partial(e.at, QStringLiteral("[Icons] IconIndex: %1 is not a number; the first icon is used")
                                           .arg(ConversionReport::excerpt(index)));
                index.clear();
            }
            // Argument order: link, target, parameters, icon file, icon index, show mode, hotkey,
            // description.
            body.append(NsisLine("CreateShortcut")
                            .text(link)
                            .text(target)
                            .text(m_mapper.map(e.value(QLatin1StringView("parameters")), e.at, &scope))
                            .text(icon)
                            .word(index.isEmpty() ? QStringLiteral("0") : index)
                            .word(show)
                            .text(keys)
                            .text(m_mapper.map(e.value(QLatin1StringView("comment")), e.at, &scope)));
        }
        // This check also wraps Internet shortcuts, and it tests the mapped target path.
        if (onlyIfExists)
            body = NsisCode{NsisLine("${If}").word("${FileExists}").text(target)} + indented(body)
                   + NsisCode{NsisLine("${EndIf}")};
        // With AllowNoIcons the start menu page has a box that skips the Start menu folder.
        if (m_model.setup.allowNoIcons && m_model.setup.groupPage
            && e.value(QLatin1StringView("name")).trimmed().startsWith(QLatin1String("{group}"), Qt::CaseInsensitive)) {
            m_model.needs.noIconsTest = true;
            body = NsisCode{NsisLine("${IfNot}").word("$NoIcons").word("=").word("1")} + indented(body)
                   + NsisCode{NsisLine("${EndIf}")};
        }
        const Placement p = place(e, true, false);
        NsisCode wrapped;
        withScope(scope, e.at, &wrapped, body);
        emitInstall(p, wrapped);
        // With uninsneveruninstall the shortcut and its folder are left on uninstall.
        if (!keep) {
            NsisCode undo;
            withScope(scope, e.at, &undo, {NsisLine("Delete").text(link)});
            emitUninstall(p, undo, false);
            // Only folders of the program's own are removed, not a shell folder left empty.
            if (folder.contains(QLatin1String("$StartMenuFolder")) || folder.startsWith(QLatin1String("$INSTDIR\\")))
                noteDir(folder);
        }
        m_report.countConverted();
    }
}

void InstallerReader::convertIni()
{
    for (const IssEntry &e : entries("ini")) {
        checkParams(e,
                    {QStringLiteral("filename"), QStringLiteral("section"), QStringLiteral("key"),
                     QStringLiteral("string"), QStringLiteral("flags")},
                    "INI");
        ShellScope scope = ShellScope::Any;
        const QString file = m_mapper.map(e.value(QLatin1StringView("filename")), e.at, &scope);
        const QString section = m_mapper.map(e.value(QLatin1StringView("section")), e.at, &scope);
        // Filename is tested as raw text, Section after mapping.
        if (e.value(QLatin1StringView("filename")).isEmpty() || section.isEmpty()) {
            m_report.notConverted(e.at, QStringLiteral("[INI] an entry needs Filename and Section"));
            continue;
        }
        if (!knownPath(file, e, "INI"))
            continue;
        // hasKey tells a missing Key apart from one that is present but maps to empty text.
        const bool hasKey = e.has(QLatin1StringView("key"));
        const QString key = m_mapper.map(e.value(QLatin1StringView("key")), e.at, &scope);
        const QString value = m_mapper.map(e.value(QLatin1StringView("string")), e.at, &scope);
        const QStringList fl = flags(e);
        NsisCode body, undo;
        const NsisLine write = NsisLine("WriteINIStr").text(file).text(section).text(key).text(value);
        // With no Key, the body stays empty, so the skip at 246 also drops any uninstall lines,
        // such as uninsdeletesection.
        if (!hasKey) {
            m_report.partial(e.at, QStringLiteral("[INI] an entry without Key: the empty section is not written"));
        } else if (fl.contains(QLatin1String("createkeyifdoesntexist"))) {
            // ReadINIStr sets the error flag when the key is absent, so the write runs only then.
            // $R0 is used only as a scratch register.
            body << NsisLine("ClearErrors") << NsisLine("ReadINIStr").word("$R0").text(file).text(section).text(key)
                 << NsisLine("${If}").word("${Errors}") << indented({write}) << NsisLine("${EndIf}");
        } else {
            body << write;
        }
        for (const QString &f : fl) {
            // Without a Key, uninsdeleteentry matches neither this branch nor the last one, so it
            // is dropped without a report.
            if (f == QLatin1String("uninsdeleteentry") && hasKey)
                undo.append(NsisLine("DeleteINIStr").text(file).text(section).text(key));
            else if (f == QLatin1String("uninsdeletesection"))
                undo.append(NsisLine("DeleteINISec").text(file).text(section));
            else if (f == QLatin1String("uninsdeletesectionifempty"))
                reportFlag(e, f, "INI", QStringLiteral("the section is left in place"));
            else if (f != QLatin1String("createkeyifdoesntexist") && f != QLatin1String("uninsdeleteentry"))
                reportFlag(e, f, "INI");
        }
        if (body.isEmpty())
            continue;
        const Placement p = place(e, true, false);
        NsisCode wrapped, undoWrapped;
        withScope(scope, e.at, &wrapped, body);
        emitInstall(p, wrapped);
        // Uninstall code is emitted only when some uninsdelete flag added lines.
        if (!undo.isEmpty()) {
            withScope(scope, e.at, &undoWrapped, undo);
            emitUninstall(p, undoWrapped, true);
        }
        m_report.countConverted();
    }
}

void InstallerReader::convertRegistry()
{
    for (const IssEntry &e : entries("registry")) {
        checkParams(e,
                    {QStringLiteral("root"), QStringLiteral("subkey"), QStringLiteral("valuetype"),
                     QStringLiteral("valuename"), QStringLiteral("valuedata"), QStringLiteral("permissions"),
                     QStringLiteral("flags")},
                    "Registry");
        QString view;
        // The root is read as literal text, and a 32 or 64 suffix fills view.
        const QString rootText = m_mapper.literal(e.value(QLatin1StringView("root"))).trimmed();
        const QString root = registryRoot(rootText, m_model.setup, &view);
        // Subkey and value name are mapped without a scope, so registry code is not wrapped by
        // withScope.
        const QString subkey = m_mapper.map(e.value(QLatin1StringView("subkey")), e.at);
        if (root.isEmpty() || subkey.isEmpty()) {
            m_report.notConverted(e.at, QStringLiteral("[Registry] Root \"%1\" and Subkey are needed").arg(rootText));
            continue;
        }
        const QStringList fl = flags(e);
        // A 32bit or 64bit flag overrides a view taken from the root suffix; the last such flag
        // wins.
        for (const QString &f : fl) {
            if (f == QLatin1String("32bit") || f == QLatin1String("64bit"))
                view = f.left(2);
        }
        const QString type = m_mapper.literal(e.value(QLatin1StringView("valuetype"))).trimmed().toLower();
        const QString valueName = m_mapper.map(e.value(QLatin1StringView("valuename")), e.at);
        const QString rawData = e.value(QLatin1StringView("valuedata"));
        // {olddata} is looked for in the raw data, ignoring case, and olddata is passed to the
        // string mapping below.
        const bool olddata = rawData.contains(QLatin1String("{olddata}"), Qt::CaseInsensitive);
        // An instruction on the entry's key, and on its value.
        const auto onKey = [&](const char *instruction) { return NsisLine(instruction).word(root).text(subkey); };
        const auto onValue = [&](const char *instruction) { return onKey(instruction).text(valueName); };
        if (e.has(QLatin1StringView("permissions")))
            m_report.partial(e.at,
                             QStringLiteral("[Registry] Permissions: the key's access rights are left as they are"));

        NsisCode body;
        // Deletes come first in the body, before any write of the same key or value.
        if (fl.contains(QLatin1String("deletekey")))
            body.append(onKey("DeleteRegKey"));
        if (fl.contains(QLatin1String("deletevalue")))
            body.append(onValue("DeleteRegValue"));
        // An empty NsisLine means nothing is written; writes at 352 tests its argument list.
        NsisLine write; // no arguments: nothing to write
        const char *readBack = "ReadRegStr";
        if (type.isEmpty() || type == QLatin1String("none")) {
            // NSIS cannot create a bare key; writing and removing a value makes it.
            if (!fl.contains(QLatin1String("deletekey")) && !fl.contains(QLatin1String("deletevalue"))) {
                body.append(onKey("WriteRegDWORD").text(QStringLiteral("iss2nsi-created")).word("0"));
                body.append(onKey("DeleteRegValue").text(QStringLiteral("iss2nsi-created")));
            }
        } else if (type == QLatin1String("string") || type == QLatin1String("expandsz")) {
            write = onValue(type == QLatin1String("string") ? "WriteRegStr" : "WriteRegExpandStr")
                        .text(m_mapper.map(rawData, e.at, nullptr, olddata));
        } else if (type == QLatin1String("dword")) {
            // Inno Setup's "$1F" form becomes "0x1F", and a decimal number passes unchanged.
            QString number = m_mapper.literal(rawData).trimmed();
            if (number.startsWith(QLatin1Char('$')))
                number = QStringLiteral("0x") + number.mid(1);
            write = onValue("WriteRegDWORD").text(m_mapper.map(number, e.at));
            readBack = "ReadRegDWORD";
        } else if (type == QLatin1String("binary")) {
            QString hex = m_mapper.literal(rawData);
            // Spaces are removed, so "00 ff 12" becomes "00ff12". Only hex digits and commas may
            // remain.
            hex.remove(QLatin1Char(' '));
            static const QRegularExpression hexBytes(QStringLiteral("^[0-9A-Fa-f,]*$"));
            if (!hexBytes.match(hex).hasMatch()) {
                m_report.notConverted(e.at, QStringLiteral("[Registry] ValueData: %1 is not hexadecimal bytes")
                                                .arg(ConversionReport::excerpt(hex)));
                continue;
            }
            write = onValue("WriteRegBin");
            // Empty binary data is passed as an empty quoted argument instead of a bare word.
            if (hex.isEmpty())
                write.text(QString());
            else
                write.word(hex);
        } else if (type == QLatin1String("multisz")) {
            // {break} is removed before the constant test, so only real constants block the value.
            // No continue follows, so deletes and uninstall flags of the entry still apply, as
            // they also do for qword.
            if (m_mapper.hasRuntimeConstant(rawData.toLower().replace(QLatin1String("{break}"), QString()))) {
                m_report.notConverted(e.at,
                                      QStringLiteral("[Registry] a multisz value with constants: NSIS writes only "
                                                     "fixed text there"));
            } else {
                const QStringList parts =
                    m_mapper.literal(rawData).split(QStringLiteral("{break}"), Qt::KeepEmptyParts, Qt::CaseInsensitive);
                write = NsisLine("WriteRegMultiStr")
                            .word("/REGEDIT5")
                            .word(root)
                            .text(subkey)
                            .text(valueName)
                            .word(multiStringHex(parts));
            }
        } else if (type == QLatin1String("qword")) {
            m_report.notConverted(e.at, QStringLiteral("[Registry] ValueType: qword: NSIS writes no 64-bit values"));
        } else {
            m_report.notConverted(e.at, QStringLiteral("[Registry] ValueType: %1 is not a registry type").arg(type));
            continue;
        }
        // With deletevalue the entry only deletes, whatever its type.
        if (fl.contains(QLatin1String("deletevalue")))
            write = NsisLine();
        const bool writes = !write.args.isEmpty();
        if (writes && olddata && type != QLatin1String("string") && type != QLatin1String("expandsz"))
            m_report.partial(e.at, QStringLiteral("[Registry] {olddata} works only in string values here"));
        // Reads the current value into $R0 ahead of the write.
        if (writes && olddata)
            body.append(NsisLine("ReadRegStr").word("$R0").word(root).text(subkey).text(valueName));
        // readBack matches the type (ReadRegDWORD for dword, ReadRegStr otherwise), so a missing
        // value sets the error flag and only then is it written.
        if (writes && fl.contains(QLatin1String("createvalueifdoesntexist"))) {
            body << NsisLine("ClearErrors") << NsisLine(readBack).word("$R1").word(root).text(subkey).text(valueName)
                 << NsisLine("${If}").word("${Errors}") << indented({write}) << NsisLine("${EndIf}");
        } else if (writes) {
            body << write;
        }
        if (fl.contains(QLatin1String("dontcreatekey"))) {
            // EnumRegKey on index 0 of the subkey is used as an existence test. The whole body,
            // deletes included, runs only if no error is set.
            body = NsisCode{NsisLine("ClearErrors"), NsisLine("EnumRegKey").word("$R1").word(root).text(subkey).word("0"),
                            NsisLine("${IfNot}").word("${Errors}")}
                   + indented(body) + NsisCode{NsisLine("${EndIf}")};
        }
        NsisCode undo;
        // Only the uninstall flags add lines here; flags already handled above are skipped without
        // a report.
        for (const QString &f : fl) {
            if (f == QLatin1String("uninsdeletekey"))
                undo.append(onKey("DeleteRegKey"));
            else if (f == QLatin1String("uninsdeletekeyifempty"))
                undo.append(NsisLine("DeleteRegKey").word("/ifempty").word(root).text(subkey));
            else if (f == QLatin1String("uninsdeletevalue"))
                undo.append(onValue("DeleteRegValue"));
            else if (f == QLatin1String("uninsclearvalue"))
                undo.append(onValue("WriteRegStr").text(QString()));
            else if (f == QLatin1String("preservestringtype"))
                reportFlag(e, f, "Registry", QStringLiteral("the value is written with the entry's own type"));
            else if (f == QLatin1String("noerror"))
                continue; // NSIS never stops on a registry error
            else if (f != QLatin1String("deletekey") && f != QLatin1String("deletevalue")
                     && f != QLatin1String("createvalueifdoesntexist") && f != QLatin1String("dontcreatekey")
                     && f != QLatin1String("32bit") && f != QLatin1String("64bit"))
                reportFlag(e, f, "Registry");
        }
        // Another registry view for one entry, then back to the installer's own.
        const auto inView = [&](const NsisCode &lines) {
            // With no view, or nothing to wrap, the lines are returned unchanged, so no SetRegView
            // pair is emitted.
            if (view.isEmpty() || lines.isEmpty())
                return lines;
            NsisCode out{NsisLine("SetRegView").word(view)};
            out.append(lines);
            out.append(NsisLine("SetRegView").word("lastused"));
            return out;
        };
        // An entry with neither install nor uninstall code is skipped and not counted.
        if (body.isEmpty() && undo.isEmpty())
            continue;
        const Placement p = place(e, true, false);
        emitInstall(p, inView(body));
        // Called even when undo is empty; inView then returns the empty list unchanged.
        emitUninstall(p, inView(undo), true);
        m_report.countConverted();
    }
}
