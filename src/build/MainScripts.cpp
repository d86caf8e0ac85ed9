/*
 * Tracks, for the open file, which script Compile goes through, drawing on three layers: the main
 * script brought by the way the file was opened, this session's choices, and the settings file.
 * choiceFor asks them in that order, and remembered loads a file's entry from the settings on its
 * first lookup and caches it. remember drops the opening's choice for that file, updates the cache
 * and writes the settings only when something changed. compileTarget and the Main script command
 * ask the user through ask, and each change ends with refresh, which emits the status text.
 */
#include "build/MainScripts.h"

#include <QDir>
#include <QFileInfo>

#include "core/SafeFile.h"
#include "lang/ResourceStrings.h"
#include "ui/MessageBoxes.h"
#include "ui/Prompter.h"
#include "ui/WindowHost.h"

namespace {
const QString kScriptFilter = QStringLiteral("NSIS Script (*.nsi);;NSIS Configure File (*.nsh);;All Files (*)");

QString absolute(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

QString fileName(const QString &path)
{
    return QFileInfo(path).fileName();
}

// The main script as seen from the open file: beside it or near it by a relative path, else whole.
QString shortName(const QString &main, const QString &file)
{
    // For main /p/inst/main.nsi seen from /p/inst/inc/a.nsh, "../main.nsi" is shorter and is
    // shown; a relative path climbing many folders can be longer than the absolute one, which is
    // then shown instead.
    const QString relative = QDir(QFileInfo(file).absolutePath()).relativeFilePath(main);
    return QDir::toNativeSeparators(relative.size() < main.size() ? relative : main);
}
} // namespace

MainScripts::MainScripts(WindowHost &host, Document &document, std::function<QString()> text, QObject *parent)
    : QObject(parent)
    , m_host(host)
    , m_document(document)
    , m_text(std::move(text))
{}

MainScriptChoice MainScripts::remembered(const QString &file) const
{
    const QString key = absolute(file);
    // A lookup that found nothing is cached too, as Kind::None, so the settings file is read once
    // per file in a session; the cache is mutable so const lookups can fill it.
    auto it = m_choices.constFind(key);
    if (it == m_choices.cend())
        it = m_choices.insert(key, loadMainScript(m_settingsFile, key));
    return *it;
}

MainScriptChoice MainScripts::choiceFor(const QString &file) const
{
    if (file.isEmpty())
        return {};
    // The opening's choice applies only to the file as it was opened, and only while it holds
    // something.
    if (m_openedMain.kind != MainScriptChoice::Kind::None && isSameFile(file, m_openedFile))
        return m_openedMain;
    return remembered(file);
}

QString MainScripts::compiledScript(const QString &file) const
{
    const MainScriptChoice choice = choiceFor(file);
    // A main script that is gone or names the file itself falls back to the file.
    if (choice.kind == MainScriptChoice::Kind::Script && QFileInfo(choice.script).isFile()
        && !isSameFile(choice.script, file))
        return absolute(choice.script);
    return file;
}

void MainScripts::remember(const QString &file, const MainScriptChoice &choice)
{
    // The opening's own main script gives way to what the user chose or compiled.
    if (isSameFile(file, m_openedFile))
        m_openedMain = {};
    const QString key = absolute(file);
    // value() gives Kind::None for a file not yet cached; the write is skipped only when the
    // session and the settings file both already hold this choice.
    if (m_choices.value(key) == choice && loadMainScript(m_settingsFile, key) == choice)
        return;
    m_choices.insert(key, choice);
    QString error;
    // A failed save only shows a status line; the session keeps the choice anyway.
    if (!saveMainScript(m_settingsFile, key, choice, &error))
        m_host.showStatus(resourceString(ResMainScriptNotKept).arg(error));
}

void MainScripts::scriptOpened(const QString &path, OpenReason reason, const QString &from)
{
    // A reload is the same opening.
    if (reason == OpenReason::Reload && isSameFile(path, m_openedFile)) {
        refresh();
        return;
    }
    // What the file left behind compiles: its main script, or itself when it compiles alone. A
    // header whose main script is not known leads nowhere.
    QString origin;
    // From a script main, the origin is that main if it still exists, else none; from a file
    // compiling alone or a non-header, the file itself; from a header with nothing known, none.
    if (reason == OpenReason::Jump && !from.isEmpty()) {
        const MainScriptChoice before = choiceFor(from);
        if (before.kind == MainScriptChoice::Kind::Script)
            origin = QFileInfo(before.script).isFile() ? absolute(before.script) : QString();
        else if (before.kind == MainScriptChoice::Kind::Alone || !isHeaderFile(from))
            origin = absolute(from);
    }
    // Any earlier opening's choice is dropped before the new one is decided.
    m_openedFile = absolute(path);
    m_openedMain = {};
    // A script with sections or an installer of its own compiles alone, however it was reached.
    if (!origin.isEmpty() && !isSameFile(origin, path)
        && (isHeaderFile(path) || !scriptStandsAlone(m_text ? m_text() : QString())))
        m_openedMain = MainScriptChoice::of(origin);
    refresh();
}

void MainScripts::scriptSavedAs(const QString &path, const QString &from)
{
    // Without both names, or when the name did not change, nothing moves.
    if (from.isEmpty() || path.isEmpty() || isSameFile(path, from)) {
        refresh();
        return;
    }
    // Computed before remember, which clears m_openedMain when its file is the opened one.
    const bool openedWithIt = m_openedMain.kind != MainScriptChoice::Kind::None && isSameFile(from, m_openedFile);
    const MainScriptChoice before = choiceFor(from);
    // Saved over its own main script, the file is that script now.
    if (before.kind == MainScriptChoice::Kind::Script && isSameFile(before.script, path)) {
        refresh();
        return;
    }
    // A choice kept for an earlier file of the new name is not this one's. What a jump brought
    // stays the opening's: kept once a compile goes through it, as before the save.
    remember(path, openedWithIt ? MainScriptChoice() : before);
    if (openedWithIt)
        m_openedFile = absolute(path);
    refresh();
}

QString MainScripts::statusText() const
{
    // An unnamed document shows no status.
    const QString file = m_document.scriptFileName();
    if (file.isEmpty())
        return {};
    const MainScriptChoice choice = choiceFor(file);
    switch (choice.kind) {
    case MainScriptChoice::Kind::Script: return resourceString(ResMainScriptShown).arg(shortName(choice.script, file));
    // A script compiling alone is the normal case and shows nothing; only a header says so.
    case MainScriptChoice::Kind::Alone: return isHeaderFile(file) ? resourceString(ResMainScriptAlone) : QString();
    case MainScriptChoice::Kind::None: break;
    }
    return isHeaderFile(file) ? resourceString(ResMainScriptUnknown) : QString();
}

void MainScripts::refresh()
{
    emit statusChanged(statusText());
}

std::optional<QString> MainScripts::compileTarget(const QString &script)
{
    MainScriptChoice choice = choiceFor(script);
    QString preface;
    // A main script that is gone makes the compile ask, with a preface naming it.
    if (choice.kind == MainScriptChoice::Kind::Script && !QFileInfo(choice.script).isFile()) {
        preface = resourceString(ResMainScriptGone).arg(fileName(script), QDir::toNativeSeparators(choice.script));
        choice = {};
    } else if (choice.kind == MainScriptChoice::Kind::Script && isSameFile(choice.script, script)) {
        choice = MainScriptChoice::alone();
    }
    if (choice.kind == MainScriptChoice::Kind::None) {
        // A non-header with nothing known simply compiles itself, unasked, and nothing is
        // remembered.
        if (!isHeaderFile(script) && preface.isEmpty())
            return script;
        if (preface.isEmpty())
            preface = resourceString(ResHeaderCompiledAlone).arg(fileName(script));
        const std::optional<MainScriptChoice> asked = ask(script, preface, true);
        if (!asked)
            return std::nullopt;
        choice = *asked;
    }
    // What a compile went through is what the file compiles next time, also after a restart.
    remember(script, choice);
    refresh();
    return choice.kind == MainScriptChoice::Kind::Script ? choice.script : script;
}

std::optional<MainScriptChoice> MainScripts::ask(const QString &file, const QString &preface, bool compiling)
{
    MessageRequest box;
    box.caption = applicationTitle();
    box.icon = MsgIcon::Question;
    box.buttons = MsgButtons::YesNoCancel;
    box.owner = m_host.ownerWindow();
    box.text = preface + QStringLiteral("\n\n") + resourceString(ResMainScriptChoices).arg(fileName(file))
               + QLatin1Char('\n') + resourceString(compiling ? ResCancelCompile : ResCancelKeep);
    // Yes leads to choosing a script, No compiles alone, and any other answer cancels.
    switch (m_host.prompter().message(box)) {
    case MsgResult::Yes: break;
    case MsgResult::No: return MainScriptChoice::alone();
    default: return std::nullopt;
    }
    FileDialogRequest request;
    request.caption = resourceString(ResChooseMainCaption).arg(fileName(file));
    request.filter = kScriptFilter;
    const MainScriptChoice now = choiceFor(file);
    // The dialog starts at the current main script when it still exists, else in the file's
    // folder.
    request.initialPath = now.kind == MainScriptChoice::Kind::Script && QFileInfo(now.script).isFile()
                              ? now.script
                              : QFileInfo(file).absolutePath();
    request.owner = m_host.ownerWindow();
    // A name whose bytes are not UTF-8 comes back from the dialog with replacement marks.
    const QString chosen = resolveShownName(m_host.prompter().openFileName(request));
    // An empty name means the dialog was cancelled.
    if (chosen.isEmpty())
        return std::nullopt;
    if (!QFileInfo(chosen).isFile()) {
        m_host.showError(resourceString(ResMainScriptNoFile).arg(QDir::toNativeSeparators(chosen)));
        return std::nullopt;
    }
    // Choosing the file itself counts as compiling alone, with a status line saying so.
    if (isSameFile(chosen, file)) {
        m_host.showStatus(resourceString(ResMainScriptIsItself).arg(fileName(file)));
        return MainScriptChoice::alone();
    }
    return MainScriptChoice::of(absolute(chosen));
}

void MainScripts::MainScriptActExecute()
{
    const QString file = m_document.scriptFileName();
    // A choice is kept per file name, so an unnamed document cannot have one.
    if (file.isEmpty()) {
        m_host.showError(resourceString(ResMainScriptNeedsName));
        return;
    }
    const MainScriptChoice now = choiceFor(file);
    QString preface;
    if (now.kind == MainScriptChoice::Kind::Script)
        preface = QFileInfo(now.script).isFile()
                      ? resourceString(ResMainScriptNow).arg(fileName(file), QDir::toNativeSeparators(now.script))
                      : resourceString(ResMainScriptGone).arg(fileName(file), QDir::toNativeSeparators(now.script));
    else if (now.kind == MainScriptChoice::Kind::Alone || !isHeaderFile(file))
        preface = resourceString(ResMainScriptNowAlone).arg(fileName(file));
    else
        preface = resourceString(ResHeaderCompiledAlone).arg(fileName(file));
    // A cancelled question leaves the choice unchanged.
    if (const std::optional<MainScriptChoice> chosen = ask(file, preface, false)) {
        remember(file, *chosen);
        refresh();
    }
}
