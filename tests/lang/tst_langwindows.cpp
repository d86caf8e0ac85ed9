/*
 * Drives the real main window, built by MainWindowFixture, with the shipped language files copied
 * into a scratch program folder, and checks what a change of language reaches. Triggering a
 * language action must translate menus, actions, shown items, the about and template windows, open
 * dialogs, messages sent through the recording prompter and build summaries, and the choice must
 * be saved to the options file. collectTexts turns the whole window tree into an ordered list, so
 * two states compare as equal lists or show where they differ. Other tests hand LangFile contents
 * straight to the translator and count the keys it applies, or feed it partial, damaged and huge
 * files. init builds a fresh folder and window for each test and cleanup tears the window down.
 */
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "app/AppSettings.h"
#include "app/LangCommands.h"
#include "app/MainWindowFixture.h"
#include "build/BuildCommands.h"
#include "build/BuildSummary.h"
#include "build/CompileOptionsForm.h"
#include "convert/ConvertCommands.h"
#include "convert/iss2nsiUnit.h"
#include "core/IniFile.h"
#include "help/AboutUnit.h"
#include "help/HelpCommands.h"
#include "lang/LangFile.h"
#include "lang/Translator.h"
#include "support/ScratchConfig.h"
#include "support/TestFiles.h"
#include "templates/TemplateCommands.h"
#include "templates/TmpUnit.h"
#include "tools/ReplaceDialog.h"
#include "ui/MessageBoxes.h"
#include "ui/QtPrompter.h"

namespace {
// Every text a window shows, in a fixed order, so two states of the windows compare as lists.
void collectTexts(QObject *object, const QString &path, QStringList &out)
{
    // Each entry's path adds the object's name to its parent's path and child index: a child at
    // index 1 named "Btn" under a root named "Form1" is recorded as "/Form11/Btn", so equal names
    // in different places stay apart.
    const QString at = path + QLatin1Char('/') + object->objectName();
    // Only the first matching kind is recorded; an action's status tip goes on the same entry
    // after a bar.
    if (auto *a = qobject_cast<QAction *>(object))
        out << at + QStringLiteral(" action ") + a->text() + QLatin1Char('|') + a->statusTip();
    else if (auto *b = qobject_cast<QAbstractButton *>(object))
        out << at + QStringLiteral(" button ") + b->text();
    else if (auto *l = qobject_cast<QLabel *>(object))
        out << at + QStringLiteral(" label ") + l->text();
    else if (auto *g = qobject_cast<QGroupBox *>(object))
        out << at + QStringLiteral(" group ") + g->title();
    else if (auto *m = qobject_cast<QMenu *>(object))
        out << at + QStringLiteral(" menu ") + m->title();
    else if (auto *c = qobject_cast<QComboBox *>(object))
        out << at + QStringLiteral(" combo ") + QString::number(c->count()) + c->currentText();
    else if (auto *item = qobject_cast<ActionItem *>(object))
        out << at + QStringLiteral(" item ") + item->caption();
    // A window's title is recorded in addition to whatever kind matched above.
    if (auto *w = qobject_cast<QWidget *>(object); w && w->isWindow())
        out << at + QStringLiteral(" title ") + w->windowTitle();
    const QObjectList children = object->children();
    // Children are visited in the order Qt keeps them, which makes the list order fixed.
    for (qsizetype i = 0; i < children.size(); ++i)
        collectTexts(children[i], at + QString::number(i), out);
}
} // namespace

class TestLangWindows : public MainWindowFixture
{
    Q_OBJECT

    TTmpForm *tmpForm() const { return m_root->templates().TmpForm(); }
    TAboutForm *aboutForm() const { return m_root->help().aboutForm(); }
    QStringList allTexts() const
    {
        QStringList out;
        collectTexts(m_form, QString(), out); // the dialogs are the main window's children
        return out;
    }
    QString itemCaption(const char *name) const
    {
        // The caption stored on the named item of the action manager, which can differ from what
        // its widget shows.
        return m_form->actionManager().item(QString::fromLatin1(name))->caption();
    }
    QString shownText(const char *name) const
    {
        // The text the named item shows, cut at the first tab so only the caption part is
        // compared: "Skript &öffnen" is taken from whatever follows it after a tab.
        return m_form->actionManager()
            .item(QString::fromLatin1(name))
            ->shown()
            ->text()
            .section(QLatin1Char('\t'), 0, 0);
    }
    QString savedLanguage() const
    {
        // Read from the options file on disk, so the test sees what was saved, not only the
        // window's current state.
        IniFile ini;
        ini.load(optionsPath());
        return ini.value(QStringLiteral("Language"), QStringLiteral("CurrentLang"));
    }
    void copyShippedLanguages()
    {
        const QString from = qEnvironmentVariable("VX_SOURCE_DIR") + QStringLiteral("/Language/");
        QDir().mkpath(path(QStringLiteral("Language")));
        for (const QString &f : QDir(from).entryList({QStringLiteral("*.lng")}, QDir::Files)) {
            // QFile::copy does not overwrite an existing file, so the old copy is removed first.
            QFile::remove(path(QStringLiteral("Language/") + f));
            QVERIFY(QFile::copy(from + f, path(QStringLiteral("Language/") + f)));
        }
    }

private slots:
    // The order matters: the scratch folder is the program folder and holds the config before the
    // languages are copied, and the window is made last so it starts with all six files in place.
    void init()
    {
        initVellumixResources();
        m_dir = std::make_unique<QTemporaryDir>();
        setProgramDirOverride(m_dir->path());
        useScratchConfig(m_dir->path());
        copyShippedLanguages();
        makeForm();
    }
    void cleanup() { tearDownWindow(); }

    // The converter window is snapshotted before the change and compared after it, so German must
    // leave it exactly as it was.
    void germanTranslatesEveryWindowAtOnce()
    {
        TForm2 *converter = m_root->convert().form2();
        QStringList converterTexts;
        collectTexts(converter, QString(), converterTexts);

        // One trigger must reach every window below; none is translated separately.
        act(Cmd::GerAct)->trigger();
        QCOMPARE(m_form->languages().GetCurrentLang(), QStringLiteral("german"));
        QCOMPARE(savedLanguage(), QStringLiteral("german"));
        QStringList bar;
        for (QAction *a : m_form->menuBar()->actions())
            bar << a->text();
        QCOMPARE(bar, QStringList({"&Datei", "&Bearbeiten", "&Ansicht", "&Extras", "&Optionen", "&Hilfe", "Beenden"}));
        QCOMPARE(m_form->reopenMenu()->title(), QStringLiteral("&Erneut öffnen"));
        QCOMPARE(itemCaption("LanguageMenu"), QStringLiteral("&Sprache"));
        QCOMPARE(act(Cmd::LoadAct)->text(), QStringLiteral("Skript öffnen"));
        QCOMPARE(act(Cmd::LoadAct)->statusTip(), QStringLiteral("Skript aus einer *.nsi-Datei laden"));
        QCOMPARE(shownText("LoadItem"), QStringLiteral("Skript &öffnen"));
        QCOMPARE(shownText("ColorItem"), QStringLiteral("Farbe einfügen")); // follows its action
        QCOMPARE(aboutForm()->findChild<QPushButton *>(QStringLiteral("BitBtn1"))->text(),
                 QStringLiteral("&Schließen"));
        QVERIFY(aboutForm()->findChild<QLabel *>(QStringLiteral("Label3"))->text().startsWith(QStringLiteral("Ein ")));
        QCOMPARE(tmpForm()->windowTitle(), QStringLiteral("Vorlage für ein NSIS-Skript erstellen"));
        QCOMPARE(tmpForm()->CheckBox10->text(), QStringLiteral("Deinstallationsprogramm hinzufügen"));
        QCOMPARE(tmpForm()->LabeledEdit4->editLabel()->text(), QStringLiteral("Website"));
        QCOMPARE(tmpForm()->LangBox->itemText(1), QStringLiteral("English")); // an NSIS name, never translated

        QStringList converterAfter;
        collectTexts(converter, QString(), converterAfter);
        QCOMPARE(converterAfter, converterTexts);

        // Typing makes the script modified, so closing asks to save; the question goes to the
        // recording prompter and its text and caption are checked.
        type(QStringLiteral("x"));
        act(Cmd::CloseAct)->trigger();
        QCOMPARE(m_prompter->messages.size(), 1);
        QCOMPARE(m_prompter->messages.first().text,
                 QStringLiteral("Das Skript wurde geändert. Möchten Sie es speichern?"));
        QCOMPARE(m_prompter->messages.first().caption, QStringLiteral("Achtung!"));
    }

    // The program's own dialogs, questions and status texts speak the language too; the find
    // dialog, left open, changes with it.
    void germanReachesDialogsQuestionsAndSummary()
    {
        // The find dialog is opened in English and left open, so the switch must change a window
        // that already exists.
        act(Cmd::FindAct)->trigger();
        auto *find = m_form->findChild<ReplaceDialog *>();
        QVERIFY(find);
        QCOMPARE(find->windowTitle(), QStringLiteral("Replace"));
        act(Cmd::GerAct)->trigger();
        QCOMPARE(find->windowTitle(), QStringLiteral("Ersetzen"));
        QCOMPARE(find->findNextButton()->text(), QStringLiteral("&Weitersuchen"));
        QCOMPARE(find->cancelButton()->text(), QStringLiteral("Abbrechen"));
        QCOMPARE(find->matchCaseBox()->text(), QStringLiteral("Groß-/&Kleinschreibung beachten"));
        find->close();

        // Built after the switch, so the options form must take German when it is constructed.
        CompileOptionsForm options(CompileOptions{}, QStringLiteral("a.nsi"), *m_prompter);
        QCOMPARE(options.windowTitle(), QStringLiteral("Kompilieroptionen für a.nsi"));
        QCOMPARE(options.WarningsAsErrorsBox->text(), QStringLiteral("Warnungen als Fehler behandeln"));
        QCOMPARE(options.VerbosityBox->itemText(0), QStringLiteral("Vorgabe des Compilers"));
        QStringList buttons;
        for (QPushButton *b : options.findChildren<QPushButton *>())
            buttons << b->text();
        QVERIFY2(buttons.contains(QStringLiteral("Abbrechen")), qPrintable(buttons.join(QLatin1Char(' '))));

        // The file is rewritten on disk behind the open script, so checkDiskChange asks one
        // question; its text must include the German line for the Cancel answer.
        const QString script = write(QStringLiteral("a.nsi"), "Name a\r\n");
        open(script);
        write(QStringLiteral("a.nsi"), "Name changed elsewhere\r\n");
        doc().checkDiskChange();
        QCOMPARE(m_prompter->messages.size(), 1);
        QVERIFY2(m_prompter->messages[0].text.contains(QStringLiteral("wurde von einem anderen Programm geändert")),
                 qPrintable(m_prompter->messages[0].text));
        QVERIFY(m_prompter->messages[0].text.contains(QStringLiteral("\nAbbrechen: beim Speichern entscheiden.")));

        // Go to line asks for a number through the prompter; only the caption of that request is
        // checked.
        act(Cmd::GotoLineAct)->trigger();
        QCOMPARE(m_prompter->numberRequests.size(), 1);
        QCOMPARE(m_prompter->numberRequests[0].caption, QStringLiteral("Gehe zu Zeile"));

        // buildSummary reads the current language on each call, so the same facts read differently
        // in German, Russian and English below.
        BuildFacts failed;
        failed.errors = 1;
        failed.warnings = 2;
        QCOMPARE(buildSummary(failed), QStringLiteral("Fehlgeschlagen: 1 Fehler, 2 Warnungen"));
        BuildFacts built;
        built.outcome = BuildOutcome::Built;
        built.installer = QStringLiteral("/tmp/setup.exe");
        built.installerSize = 100;
        built.elapsedMs = 1200;
        built.warnings = 1;
        // Installer size 100 and 1200 ms come out as "100 Bytes" and "1.2 s", with one warning in
        // the singular.
        QCOMPARE(buildSummary(built), QStringLiteral("Erstellt setup.exe (100 Bytes) in 1.2 s, 1 Warnung"));
        act(Cmd::RusAct)->trigger();
        QCOMPARE(buildSummary(failed), QStringLiteral("Ошибка сборки: 1 ошибка, предупреждений: 2"));

        act(Cmd::EngAct)->trigger();
        QCOMPARE(buildSummary(failed), QStringLiteral("Failed: 1 error, 2 warnings"));
        // Back in English, the find dialog, still alive after close, shows its English title
        // again.
        QCOMPARE(find->windowTitle(), QStringLiteral("Replace"));
    }

    void menuLettersFollowTheLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<char>("letter");
        QTest::addColumn<QString>("menu");
        // Each row names a language action, an Alt letter and the menu that letter must open;
        // French's d opens the Edit menu, not File.
        QTest::newRow("German Alt+D") << "GerAct" << 'd' << "FileMenu";
        QTest::newRow("French Alt+D") << "FraAct" << 'd' << "EditMenu";
        QTest::newRow("Spanish Alt+Y") << "SpaAct" << 'y' << "HelpMenu";
    }
    void menuLettersFollowTheLanguage()
    {
        QFETCH(QString, language);
        QFETCH(char, letter);
        QFETCH(QString, menu);
        actNamed(language)->trigger();
        // The key goes to the editor, and its text must stay empty afterwards, so the Alt letter
        // opened the menu without being typed.
        editor()->setFocus();
        QTest::keyClick(editor(), letter, Qt::AltModifier);
        QVERIFY(m_form->findChild<QMenu *>(menu)->isVisible());
        m_form->findChild<QMenu *>(menu)->close();
        QCOMPARE(m_root->document().text(), QString());
    }

    void englishRestoresEveryText()
    {
        // Snapshotted at start, before any switch, so English after German and Russian must equal
        // the window as first built.
        const QStringList english = allTexts();
        act(Cmd::GerAct)->trigger();
        const QStringList german = allTexts();
        act(Cmd::RusAct)->trigger();
        QCOMPARE(m_form->languages().GetCurrentLang(), QStringLiteral("russian"));
        act(Cmd::EngAct)->trigger();
        QCOMPARE(allTexts(), english);
        int changed = 0;
        for (qsizetype i = 0; i < english.size(); ++i)
            changed += english[i] != german.value(i);
        // More than 150 entries must differ in German, so the exact English match above is not
        // passing just because nothing was translated.
        QVERIFY2(changed > 150, qPrintable(QString::number(changed)));
    }

    void languageWithoutFileChangesNothing()
    {
        QFile::remove(path(QStringLiteral("Language/french.lng")));
        // The folder is set again after french.lng is removed; choosing French then leaves every
        // text, the current language and the saved one as German.
        m_form->languages().setLangsDir(path(QStringLiteral("Language")));
        act(Cmd::GerAct)->trigger();
        const QStringList before = allTexts();
        act(Cmd::FraAct)->trigger();
        QCOMPARE(allTexts(), before);
        QCOMPARE(m_form->languages().GetCurrentLang(), QStringLiteral("german"));
        QCOMPARE(savedLanguage(), QStringLiteral("german"));
    }

    // Keys the current file leaves out show the built-in English text, never the previous
    // language's or an empty one; so do the messages.
    void missingKeysShowBuiltInTexts()
    {
        // The partial file translates one caption and leaves message 3 empty; German is chosen
        // first, so every other text must fall back to English rather than stay German.
        write(QStringLiteral("Language/partial.lng"), "[TForm1]\nLoadAct.Caption='Laden'\n[Messages]\n3=\n");
        m_form->languages().setLangsDir(path(QStringLiteral("Language")));
        act(Cmd::GerAct)->trigger();
        QVERIFY(m_form->languages().SetCurrentLang(QStringLiteral("partial")));
        QCOMPARE(act(Cmd::LoadAct)->text(), QStringLiteral("Laden"));
        QCOMPARE(act(Cmd::CopyAct)->text(), QStringLiteral("Copy"));
        QCOMPARE(tmpForm()->CheckBox9->text(), QStringLiteral("Use Modern User Interface"));
        QCOMPARE(aboutForm()->findChild<QPushButton *>(QStringLiteral("BitBtn1"))->text(), QStringLiteral("&Close"));
        QCOMPARE(m_form->localMessage(3), QStringLiteral("The script has been modified. Do you want to save it?"));
        // Message 3's caption must be English too, although the partial file has a Messages
        // section.
        QCOMPARE(messageBoxFor(3, QString()).caption, QStringLiteral("Attention!"));
        // A form made after the switch also takes the built-in English for keys the file lacks.
        CompileOptionsForm options(CompileOptions{}, QStringLiteral("a.nsi"), *m_prompter);
        QCOMPARE(options.windowTitle(), QStringLiteral("Compile options for a.nsi"));
    }

    void startedFromAnotherFolder()
    {
        QTemporaryDir elsewhere;
        const QString before = QDir::currentPath();
        // The window is built while the working folder is elsewhere, so it must find its six
        // languages through the program folder alone.
        QVERIFY(QDir::setCurrent(elsewhere.path()));
        makeForm();
        // The folder is restored before the checks, so a failing check cannot leave later tests
        // running in the temporary one.
        QDir::setCurrent(before);
        QCOMPARE(m_form->languages().available().size(), 6);
        act(Cmd::RusAct)->trigger();
        QCOMPARE(act(Cmd::SaveAct)->text(), QStringLiteral("Сохранить скрипт"));
        QCOMPARE(m_form->localMessage(6), QStringLiteral("Файл справки не найден."));
    }

    void keysReachTheirItems_data()
    {
        QTest::addColumn<QString>("key");
        // The designed captions: LoadItem has a caption of its own, while the other four show
        // their action's text.
        QTest::addColumn<QStringList>("expected"); // LoadItem, LoadButton, ColorItem, ColorButton, LoadAct
        const QStringList designed{"&Open script", "Open script", "Insert color", "Insert color", "Open script"};
        // An action's caption reaches the action and the items that show it; LoadItem keeps its
        // own caption.
        QTest::newRow("action: items of their own keep theirs")
            << "LoadAct.Caption='Laden'"
            << QStringList{"&Open script", "Laden", "Insert color", "Insert color", "Laden"};
        QTest::newRow("action: items showing it follow")
            << "ColorAct.Caption='Farbe'"
            << QStringList{"&Open script", "Open script", "Farbe", "Farbe", "Open script"};
        // A layout path reaches only the item it names, here the first entry of the first menu of
        // bar 0.
        QTest::newRow("layout path: that item only")
            << "ActionManager1.ActionBars(0).Items(0).Items(0).Caption='&Laden'"
            << QStringList{"&Laden", "Open script", "Insert color", "Insert color", "Open script"};
        QTest::newRow("tool bar path") << "ActionManager1.ActionBars(1).Items(0).Caption='Laden'"
                                       << QStringList{"&Open script", "Laden", "Insert color", "Insert color",
                                                      "Open script"};
        // Paths past the end of a list or bar, keys naming nothing and Qt property names such as
        // enabled must leave every caption as designed.
        QTest::newRow("index out of range")
            << "ActionManager1.ActionBars(0).Items(0).Items(99).Caption='x y'" << designed;
        QTest::newRow("bar out of range") << "ActionManager1.ActionBars(7).Items(0).Caption='x y'" << designed;
        QTest::newRow("names nothing") << "NoSuchAct.Caption='x y'" << designed;
        QTest::newRow("Qt's own property") << "LoadAct.enabled=False" << designed;
    }

    void keysReachTheirItems()
    {
        QFETCH(QString, key);
        QFETCH(QStringList, expected);
        LangFile file;
        file.parse(QStringLiteral("[TForm1]\n") + key);
        // The parsed file goes straight to the translator, bypassing the language list and the
        // options file.
        m_root->translator().translate(m_form, file);
        QCOMPARE((QStringList{shownText("LoadItem"), shownText("LoadButton"), shownText("ColorItem"),
                              shownText("ColorButton"), act(Cmd::LoadAct)->text()}),
                 expected);
        // The enabled key must not reach the action's real property.
        QVERIFY(act(Cmd::LoadAct)->isEnabled());
    }

    // A translated list keeps the user's choice, and a name the user typed stays as typed.
    void listKeepsWhatTheUserTyped()
    {
        QComboBox *box = tmpForm()->CompressorBox;
        // The user's own entry is typed in before the list is replaced.
        box->setEditText(QStringLiteral("my-lzma"));
        LangFile file;
        file.parse(QStringLiteral("[TTmpForm]\nCompressorBox.Items.Strings='zlib','bzip2','lzma','extra'\n"
                                  "LangBox.Items.Strings=Russisch,Englisch\n"));
        // The return value counts applied keys, here both list keys.
        QCOMPARE(m_root->translator().translate(tmpForm(), file), 2);
        QCOMPARE(box->count(), 4);
        QCOMPARE(box->currentText(), QStringLiteral("my-lzma"));
        // LangBox's current item keeps its place in the list, so it now shows that item's German
        // name.
        QCOMPARE(tmpForm()->LangBox->currentText(), QStringLiteral("Englisch"));
    }

    // Every key english.lng gives a window reaches something there, so no key is dead.
    void shippedKeysReachSomething()
    {
        LangFile english;
        // english.lng is read from the scratch copy that init made.
        QVERIFY(english.load(path(QStringLiteral("Language/english.lng"))));
        const QList<QPair<QWidget *, QString>> windows = {{m_form, QStringLiteral("TForm1")},
                                                          {aboutForm(), QStringLiteral("TAboutForm")},
                                                          {tmpForm(), QStringLiteral("TTmpForm")}};
        // Keys the main window reads itself are skipped, since the translator is not expected to
        // apply them.
        const QStringList readByTheWindow = {"File", "Edit", "Tools", "Options", "Help", "Exit", "MRUAct.Caption"};
        QStringList dead;
        for (const auto &[window, section] : windows) {
            for (const LangFile::Entry &e : english.section(section)) {
                if (readByTheWindow.contains(e.first))
                    continue;
                LangFile one;
                // Each key is tried alone in a one-line file with its value as written; a count
                // other than 1 marks the key as dead.
                one.parse(QStringLiteral("[%1]\n%2=%3").arg(section, e.first, e.second));
                if (m_root->translator().translate(window, one) != 1)
                    dead << section + QLatin1Char('/') + e.first;
            }
        }
        QVERIFY2(dead.isEmpty(), qPrintable(dead.join(QLatin1Char(' '))));
    }

    void damagedFileAppliesWhatReads_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("loadCaption");
        const QByteArray good = "[TForm1]\nLoadAct.Caption='Laden'\n";
        // The cut last line is lost, but the good line before it still applies.
        QTest::newRow("truncated") << good + "SaveAct.Caption='Speich"
                                   << "Laden";
        // A value that is not valid UTF-8 still reads, as the expected caption shows.
        QTest::newRow("not UTF-8") << QByteArray("[TForm1]\nLoadAct.Caption='\xd6"
                                                 "ffnen'\n")
                                   << "Öffnen";
        // The length is given because the bytes hold zeros; nothing of this file applies, so the
        // Load caption stays English.
        QTest::newRow("binary") << QByteArray("\x00\x01[TForm1\xff\n=\n\x02=\x03\n", 14) << "Open script";
        // Keys naming the wrong kind of thing are ignored while the good line still applies.
        QTest::newRow("wrong kinds")
            << good
                   + "TmpForm.Caption='x y'\nLoadAct.Caption.Strings='a'\nMainMemo1.Caption='x y'\n"
                     "ActionManager1.Caption='x y'\nActionManager1.ActionBars(0).Items.Caption='x y'\n"
                     "Memo1.Items.Strings='a'\nmxStatusBar1.Hint.Caption='x'\n"
            << "Laden";
        QByteArray nonsense = good;
        // 20000 lines whose paths name nothing must not stop the good first line from applying.
        for (int i = 0; i < 20000; ++i)
            nonsense += "No" + QByteArray::number(i) + ".Such(" + QByteArray::number(i) + ").Path='x y'\n";
        QTest::newRow("paths that name nothing") << nonsense << "Laden";
    }

    void damagedFileAppliesWhatReads()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, loadCaption);
        write(QStringLiteral("Language/bad.lng"), bytes);
        // An empty file chosen first puts every text back to built-in English, giving the
        // baseline.
        write(QStringLiteral("Language/none.lng"), "");
        m_form->languages().setLangsDir(path(QStringLiteral("Language")));
        // Built-in texts all round: what the bad file cannot give stays (or becomes) one of them.
        QVERIFY(m_form->languages().SetCurrentLang(QStringLiteral("none")));
        const QStringList before = allTexts();
        QVERIFY(m_form->languages().SetCurrentLang(QStringLiteral("bad")));
        QCOMPARE(act(Cmd::LoadAct)->text(), loadCaption);
        const QStringList after = allTexts();
        QCOMPARE(after.size(), before.size());
        // An entry may differ only where Open script's caption shows: putting "Open script" back
        // for the new caption must restore it. For the binary row the caption is unchanged, so no
        // entry may differ.
        for (qsizetype i = 0; i < after.size(); ++i)
            if (after[i] != before[i]) // only what shows Open script's caption
                QCOMPARE(QString(after[i]).replace(loadCaption, QStringLiteral("Open script")), before[i]);
    }

    void hugeFileLoadsItsBeginning()
    {
        QFile f(path(QStringLiteral("Language/huge.lng")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[TForm1]\nLoadAct.Caption='Laden'\n");
        // Each line is 119 bytes, so about 440,000 copies fill 50 MiB; only the file's beginning
        // needs to be read for both checks.
        const QByteArray line = "CopyAct.Caption='" + QByteArray(100, 'k') + "'\n";
        for (qsizetype n = 0; n < 50 * 1024 * 1024; n += line.size())
            f.write(line);
        f.close();
        m_form->languages().setLangsDir(path(QStringLiteral("Language")));
        QVERIFY(m_form->languages().SetCurrentLang(QStringLiteral("huge")));
        QCOMPARE(act(Cmd::LoadAct)->text(), QStringLiteral("Laden"));
        QCOMPARE(act(Cmd::CopyAct)->text(), QString(100, QLatin1Char('k'))); // the first of equal keys
    }

    // What goes wrong is said in the language too: saving a script that has no name yet, and a
    // compiler that cannot be started.
    void failuresSpeakTheLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("noName");
        QTest::addColumn<QString>("notStarted");
        // Each row gives a language action, the message for saving an unnamed script and the
        // caption shown when the compiler cannot be started.
        QTest::newRow("German") << "GerAct"
                                << "Das Skript hat noch keinen Dateinamen. Speichern Sie es zuerst mit „Skript "
                                   "speichern unter...“."
                                << "Fehler beim Starten des Programms";
        QTest::newRow("Russian") << "RusAct"
                                 << "У скрипта ещё нет имени файла. Сначала сохраните его командой «Сохранить скрипт "
                                    "как...»."
                                 << "Ошибка запуска программы";
        QTest::newRow("English") << "EngAct"
                                 << "The script has no file name yet. Save it with \"Save script As...\" first."
                                 << "RunCaptured Error";
    }
    void failuresSpeakTheLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, noName);
        QFETCH(QString, notStarted);
        act(Cmd::GerAct)->trigger(); // English follows another language, not only the start
        actNamed(language)->trigger();
        type(QStringLiteral("Name x"));
        // The unnamed script cannot be saved, so one message explains it, and the typed text must
        // stay in the editor.
        act(Cmd::SaveAct)->trigger();
        QCOMPARE(m_prompter->messages.size(), 1);
        QCOMPARE(m_prompter->messages[0].text, noName);
        QCOMPARE(editor()->text(), QStringLiteral("Name x")); // the text stays

        // Executable, but its interpreter does not exist: the start itself fails.
        EnvGuard named("VELLUMIX_MAKENSIS");
        // The fake compiler is executable, but its first line names an interpreter that does not
        // exist.
        const QString compiler = write(QStringLiteral("fake/makensis"), "#!/nonexistent/interpreter\n");
        QFile(compiler).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The environment variable points the program at the fake compiler.
        qputenv("VELLUMIX_MAKENSIS", QFile::encodeName(compiler));
        m_prompter->messageAnswers.enqueue(MsgResult::No); // the unnamed text is not saved
        open(write(QStringLiteral("a.nsi"), "Name a\n"));
        // Earlier messages are cleared so only the compile failure is counted.
        m_prompter->messages.clear();
        act(Cmd::CompileAct)->trigger();
        // Compiling runs in the background, so the test waits up to 60 s for the command gate to
        // finish before counting messages.
        QTRY_VERIFY_WITH_TIMEOUT(!m_form->commandGate().isRunning(), 60000);
        QCOMPARE(m_prompter->messages.size(), 1);
        QCOMPARE(m_prompter->messages[0].caption, notStarted);
    }

    // In every language each View entry, the panels' too, has a hint and a letter no other
    // entry of the menu has.
    void viewEntriesKeepTheirLetters_data()
    {
        QTest::addColumn<QString>("language");
        // The language actions themselves are the rows, each tried after German.
        for (const char *language : {"BosAct", "EngAct", "FraAct", "GerAct", "RusAct", "SpaAct"})
            QTest::newRow(language) << QString::fromLatin1(language);
    }
    void viewEntriesKeepTheirLetters()
    {
        QFETCH(QString, language);
        act(Cmd::GerAct)->trigger();
        actNamed(language)->trigger();
        QStringList letters;
        QStringList captions;
        for (QAction *a : m_form->findChild<QMenu *>(QStringLiteral("ViewMenu"))->actions()) {
            if (a->isSeparator())
                continue;
            // The caption is cut at the first tab before its letter is taken.
            const QString caption = a->text().section(QLatin1Char('\t'), 0, 0);
            captions << caption;
            const qsizetype amp = caption.indexOf(QLatin1Char('&'));
            QVERIFY2(amp >= 0 && amp + 1 < caption.size() && caption.indexOf(QLatin1Char('&'), amp + 1) < 0,
                     qPrintable(caption));
            letters << caption.mid(amp + 1, 1).toLower();
            QVERIFY2(!a->statusTip().isEmpty(), qPrintable(caption));
        }
        // The View menu must show four entries, separators not counted.
        QCOMPARE(captions.size(), 4);
        letters.removeDuplicates();
        // The letters, after duplicates are dropped, must be as many as the entries, so no two
        // entries share a letter.
        QVERIFY2(letters.size() == captions.size(), qPrintable(captions.join(QLatin1Char(' '))));
    }

    // [ResourceStrings] names the buttons of the real boxes.
    void boxButtonsSpeakTheLanguage()
    {
        act(Cmd::GerAct)->trigger();
        QStringList buttons;
        // The box blocks in its own loop, so the timer is set before it opens; it fires inside
        // that loop, reads the buttons and rejects the box. If no modal box is up yet, nothing is
        // collected and the comparison fails.
        QTimer::singleShot(50, [&buttons] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            for (QAbstractButton *b : box->buttons())
                buttons << b->text();
            box->reject();
        });
        // The real prompter is used here instead of the recording one, so a real QMessageBox is
        // shown.
        QtPrompter real(m_form);
        real.message(messageBoxFor(3, m_form->localMessage(3)));
        // Sorted so the order the box lays out its buttons does not matter.
        buttons.sort();
        QCOMPARE(buttons, QStringList({"&Ja", "&Nein", "Abbrechen"}));
    }
};

QTEST_MAIN(TestLangWindows)
#include "tst_langwindows.moc"
