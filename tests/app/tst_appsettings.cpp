/*
 * Tests for reading and writing the settings and language files: where options.ini is looked for,
 * which keys are read, how damaged, missing or odd content falls back to defaults, how the exit
 * write orders sections and keeps other keys, the language lookup and the recent list. Each test
 * gets a fresh temporary program folder, also used as the scratch config, so files one test writes
 * never reach the next. The settings-folder report is reset too, so each test may expect its one
 * message again.
 */
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

#include "app/AppSettings.h"
#include "app/RecentFiles.h"
#include "core/ProgramDir.h"
#include "lang/LocalMessages.h"
#include "support/ScratchConfig.h"

class TestAppSettings : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString path(const QString &name) const { return m_dir->filePath(name); }
    void write(const QString &name, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path(name)).absolutePath());
        QFile f(path(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray read(const QString &name)
    {
        QFile f(path(name));
        // A missing file reads as empty.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        setProgramDirOverride(m_dir->path());
        useScratchConfig(m_dir->path());
        // The cannot-create report is given once until it is reset; resetting here lets each test
        // see it afresh.
        resetSettingsFolderReport();
    }
    // m_dir is replaced in the next init, which removes the old folder.
    void cleanup() { setProgramDirOverride(QString()); }

    // Without options.ini beside the program the user's own is read, and created at exit.
    void userSettingsCreatedAtFirstExitAndReadBack()
    {
        // With no options.ini in the temporary folder, the user's path under the scratch config is
        // chosen; until the first exit write it does not exist, and the language defaults to
        // english.
        const QString user = path(QStringLiteral("config/vellumix/options.ini"));
        QCOMPARE(optionsPath(), user);
        QVERIFY(!optionsExist());
        QCOMPARE(GetSavedLang(), QStringLiteral("english"));
        QVERIFY(!readStartupSettings().present);
        QString error;
        // The geometry is raw bytes with an explicit length of 10 and the splitter the pair 320,
        // 90; both must come back unchanged from the file.
        const WindowPlace place{QByteArray("\x01\x02geometry", 10), {320, 90}};
        QVERIFY2(
            writeExitSettings(QStringLiteral("Liberation Mono"), 12, {QStringLiteral("/a b/c.nsi")}, &error, &place),
            qPrintable(error));
        QVERIFY(QFileInfo::exists(user));
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("options.ini"))));
        const StartupSettings s = readStartupSettings();
        QVERIFY(s.present);
        QCOMPARE(s.fontName, QStringLiteral("Liberation Mono"));
        QCOMPARE(s.fontSize.value_or(0), 12);
        QCOMPARE(s.recent.value(0), QStringLiteral("/a b/c.nsi"));
        QCOMPARE(s.place.geometry, place.geometry);
        QCOMPARE(s.place.splitter, place.splitter);
        // One beside the program wins from then on.
        write(QStringLiteral("options.ini"), "");
        QCOMPARE(optionsPath(), path(QStringLiteral("options.ini")));
        QVERIFY(!readStartupSettings().fontSize);
    }

    void damagedPlaceIsIgnored_data()
    {
        QTest::addColumn<QByteArray>("splitter");
        // A non-number, a negative size and an empty value each count as damaged.
        QTest::newRow("words") << QByteArray("big,small");
        QTest::newRow("negative") << QByteArray("300,-5");
        QTest::newRow("empty") << QByteArray("");
    }
    void damagedPlaceIsIgnored()
    {
        QFETCH(QByteArray, splitter);
        // Geometry=%%% is damaged as well; the place is dropped without an error message.
        write(QStringLiteral("options.ini"), "[Window]\nGeometry=%%%\nSplitter=" + splitter + "\n");
        const StartupSettings s = readStartupSettings();
        QVERIFY(s.error.isEmpty());
        QVERIFY(s.place.splitter.isEmpty());
    }

    // A settings folder that cannot be made (a file in its place, a read-only home) is told
    // once; the language choice and the exit that follow say nothing more.
    void unmakeableFolderToldOnce()
    {
        // A file named home makes home/config/vellumix impossible to create.
        write(QStringLiteral("home"), "a file, not a folder");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(path(QStringLiteral("home/config"))));
        QString error;
        // The first failing write reports both the reason and the folder's path.
        QVERIFY(!writeCurrentLang(QStringLiteral("german"), &error));
        QVERIFY2(error.contains(QStringLiteral("Cannot create the settings folder")), qPrintable(error));
        QVERIFY2(error.contains(path(QStringLiteral("home/config/vellumix"))), qPrintable(error));
        // The second failing write still returns false, but with an empty error, because the
        // folder was already told.
        QVERIFY(!writeExitSettings(QStringLiteral("Arial"), 10, {}, &error));
        QCOMPARE(error, QString());
    }

    void readsKeys_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("font");
        QTest::addColumn<int>("size"); // 0: none
        QTest::addColumn<bool>("error");
        QTest::newRow("all") << QByteArray("[Language]\nCurrentLang=german\n[Options]\nFontName=Arial\nFontSize=14\n")
                             << "german"
                             << "Arial" << 14 << false;
        // CRLF line ends are read like LF.
        QTest::newRow("only language") << QByteArray("[Language]\r\nCurrentLang=german\r\n") << "german"
                                       << "" << 0 << false;
        // Lower-case section and key names are still matched: fontsize=big gives an error, which
        // an ignored key would not.
        QTest::newRow("malformed size") << QByteArray("[options]\nfontsize=big\n") << ""
                                        << "" << 0 << true;
        // Zero is refused as a size, with an error.
        QTest::newRow("size zero") << QByteArray("[Options]\nFontSize=0\n") << ""
                                   << "" << 0 << true;
        // An empty file is present but sets nothing.
        QTest::newRow("empty file") << QByteArray() << ""
                                    << "" << 0 << false;
    }
    void readsKeys()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QString, lang);
        QFETCH(QString, font);
        QFETCH(int, size);
        QFETCH(bool, error);
        write(QStringLiteral("options.ini"), ini);
        const StartupSettings s = readStartupSettings();
        // present holds for every row, the empty file included, since the file exists.
        QVERIFY(s.present);
        QCOMPARE(s.currentLang, lang);
        QCOMPARE(s.fontName, font);
        QCOMPARE(s.fontSize.value_or(0), size);
        QCOMPARE(!s.error.isEmpty(), error);
        // GetSavedLang reads the same file, so it must agree with currentLang.
        QCOMPARE(GetSavedLang(), lang);
    }

    void exitWritesInOrderAndKeepsOtherKeys()
    {
        write(QStringLiteral("options.ini"), "[Language]\nCurrentLang=german\n");
        QString error;
        QVERIFY2(writeExitSettings(QStringLiteral("Liberation Mono"), 11,
                                   {QStringLiteral("/a.nsi"), QStringLiteral("/b.nsi")}, &error),
                 qPrintable(error));
        // The exit write keeps [Language] first, then adds [Options] and [MRU], each after a blank
        // line, and writes five MRU keys, the blank ones included.
        QCOMPARE(read(QStringLiteral("options.ini")),
                 QByteArray("[Language]\nCurrentLang=german\n\n[Options]\nFontName=Liberation Mono\nFontSize=11\n\n"
                            "[MRU]\n0=/a.nsi\n1=/b.nsi\n2=\n3=\n4=\n"));
        const StartupSettings s = readStartupSettings();
        // Reading back gives all five entries with the blanks kept; dropping blanks is left to
        // RecentFiles.
        QCOMPARE(s.recent, QStringList({"/a.nsi", "/b.nsi", "", "", ""}));
    }

    void unwritableOptionsReportsError()
    {
        QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("options.ini"))); // a folder in the file's place
        QString error;
        QVERIFY(!writeExitSettings(QStringLiteral("Arial"), 10, {}, &error));
        // The error names the file it could not write.
        QVERIFY2(error.contains(QStringLiteral("options.ini")), qPrintable(error));
    }

    void messagesAreReadWhenAsked()
    {
        // The file is German.lng but is asked for as german, so the language name is matched
        // regardless of case.
        write(QStringLiteral("Language/German.lng"),
              "[Messages]\n3=Skript speichern?\n[TForm1]\nFile=Datei\nMRUAct.Caption=Zuletzt\n");
        QCOMPARE(ReadLocalMessage(QStringLiteral("german"), 3), QStringLiteral("Skript speichern?"));
        // Only keys present in [Messages] give text; a missing key, an unknown language and an
        // empty language name all give an empty string.
        QCOMPARE(ReadLocalMessage(QStringLiteral("german"), 4), QString());
        QCOMPARE(ReadLocalMessage(QStringLiteral("french"), 3), QString());
        QCOMPARE(ReadLocalMessage(QString(), 3), QString());
        // Rewriting the file changes the next answer, so messages are read from disk on each call
        // rather than kept.
        write(QStringLiteral("Language/German.lng"), "[Messages]\n3=Geaendert\n");
        QCOMPARE(ReadLocalMessage(QStringLiteral("german"), 3), QStringLiteral("Geaendert"));
    }

    void malformedFilesGiveDefaults()
    {
        // Raw bytes with zeros and broken sections; the explicit length of 33 keeps the zeros in.
        const QByteArray junk("\x00\xff\xfe[Messages\n=\n3\n\x01\x02=x\r[TForm1]]\nFile", 33);
        write(QStringLiteral("Language/junk.lng"), junk);
        QCOMPARE(ReadLocalMessage(QStringLiteral("junk"), 3), QString());
        MenuCaptions c;
        // readMenuCaptions still reports success for this file and fills defaults such as &File.
        QVERIFY(readMenuCaptions(QStringLiteral("junk"), &c));
        QCOMPARE(c.file, QStringLiteral("&File"));
        // The same bytes as options.ini: the file is present, has no font size, and a later exit
        // write gives a file that reads back correctly.
        write(QStringLiteral("options.ini"), junk);
        const StartupSettings s = readStartupSettings();
        QVERIFY(s.present);
        QVERIFY(!s.fontSize);
        QString error;
        QVERIFY2(writeExitSettings(QStringLiteral("Arial"), 9, {}, &error), qPrintable(error));
        QCOMPARE(readStartupSettings().fontSize.value_or(0), 9);
    }

    void menuCaptions()
    {
        write(QStringLiteral("Language/german.lng"), "[TForm1]\nFile=Datei\nMRUAct.Caption=Zuletzt\n");
        MenuCaptions c;
        QVERIFY(readMenuCaptions(QStringLiteral("german"), &c));
        QCOMPARE(c.file, QStringLiteral("Datei"));
        // Keys found override, the others keep their defaults: &Edit, and Language without an
        // ampersand.
        QCOMPARE(c.edit, QStringLiteral("&Edit"));
        QCOMPARE(c.reopen, QStringLiteral("Zuletzt"));
        QCOMPARE(c.language, QStringLiteral("Language"));
        MenuCaptions untouched;
        untouched.file = QStringLiteral("kept");
        // A missing language file returns false and leaves the captions as they were.
        QVERIFY(!readMenuCaptions(QStringLiteral("french"), &untouched));
        QCOMPARE(untouched.file, QStringLiteral("kept"));
    }

    void languageManager()
    {
        LanguageManager m;
        m.setLangsDir(path(QStringLiteral("Language")));
        // An empty Language folder gives no current language.
        QCOMPARE(m.GetCurrentLang(), QString());
        write(QStringLiteral("Language/german.lng"), "");
        write(QStringLiteral("Language/french.lng"), "");
        // setLangsDir rescans on each call; with no english file, french becomes current, not
        // german, though german was written first.
        m.setLangsDir(path(QStringLiteral("Language")));
        QCOMPARE(m.GetCurrentLang(), QStringLiteral("french")); // no English: the first found
        write(QStringLiteral("Language/english.lng"), "");
        m.setLangsDir(path(QStringLiteral("Language")));
        // Once english.lng exists it is chosen, and reported as English with a capital.
        QCOMPARE(m.GetCurrentLang(), QStringLiteral("English"));
        // Unknown and empty names are refused; a known name in another case is taken and kept as
        // given; setting the current language again returns false, as nothing changed.
        QVERIFY(!m.SetCurrentLang(QStringLiteral("russian")));
        QVERIFY(!m.SetCurrentLang(QString()));
        QVERIFY(m.SetCurrentLang(QStringLiteral("GERMAN")));
        QCOMPARE(m.GetCurrentLang(), QStringLiteral("GERMAN"));
        QVERIFY(!m.SetCurrentLang(QStringLiteral("GERMAN")));
    }

    void recentFiles()
    {
        RecentFiles r;
        for (int i = 1; i <= 6; ++i)
            QVERIFY(r.add(QStringLiteral("/s/file%1.nsi").arg(i)));
        QCOMPARE(r.entries(),
                 QStringList({"/s/file6.nsi", "/s/file5.nsi", "/s/file4.nsi", "/s/file3.nsi", "/s/file2.nsi"}));
        // A case-different copy of file4 counts as a duplicate and an empty name is refused; both
        // return false, and file6 stays in front, so the duplicate was not moved up.
        QVERIFY(!r.add(QStringLiteral("/S/FILE4.NSI")));
        QVERIFY(!r.add(QString()));
        QCOMPARE(r.at(0), QStringLiteral("/s/file6.nsi"));
        // restore drops the blanks and the case-different /X.nsi, then toStored pads back to five.
        r.restore({"", "/x.nsi", "/X.nsi", "", "/y.nsi"});
        QCOMPARE(r.toStored(), QStringList({"/x.nsi", "/y.nsi", "", "", ""}));
    }

    // Names options.ini cannot hold exactly are left out: none writes a section of its own, and
    // what is read back names only the files that were opened.
    void oddNamesInTheRecentList_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("stored");
        QTest::newRow("ordinary") << "/s/a b.nsi" << true;
        // A line break would otherwise start a [Language] section of its own in options.ini;
        // currentLang must still read english afterwards.
        QTest::newRow("line break") << "/s/x\n[Language]\nCurrentLang=evil\n.nsi" << false;
        QTest::newRow("carriage return") << "/s/x\r.nsi" << false;
        QTest::newRow("trailing blank") << "/s/x.nsi " << false;
        QTest::newRow("leading blank") << " /s/x.nsi" << false;
        // A name of 2201 characters is left out as well.
        QTest::newRow("2200 characters") << "/" + QString(2200, QLatin1Char('d')) << false;
        // A name not starting with / is left out.
        QTest::newRow("relative") << "-X!system x.nsi" << false;
    }
    void oddNamesInTheRecentList()
    {
        QFETCH(QString, name);
        QFETCH(bool, stored);
        write(QStringLiteral("options.ini"), "[Language]\nCurrentLang=english\n");
        RecentFiles r;
        // The kept entry shows whether a refused name took others with it.
        r.restore({QStringLiteral("/s/kept.nsi")});
        r.add(name);
        QString error;
        QVERIFY2(writeExitSettings(QStringLiteral("Arial"), 9, r.toStored(), &error), qPrintable(error));
        const StartupSettings s = readStartupSettings();
        QCOMPARE(s.currentLang, QStringLiteral("english"));
        RecentFiles back;
        back.restore(s.recent);
        // A stored name comes back in front of the kept one.
        QCOMPARE(back.entries(), stored ? QStringList({name, "/s/kept.nsi"}) : QStringList({"/s/kept.nsi"}));
    }

    // A named pipe in place of a settings, language or keyword file is refused at once.
    void namedPipeSettingsDoNotBlock()
    {
        QVERIFY(QDir().mkpath(path(QStringLiteral("Language"))));
        // A FIFO blocks an ordinary open until a writer comes, so the test only finishes if the
        // reads refuse it first.
        for (const char *name : {"options.ini", "Language/german.lng"})
            QVERIFY(::mkfifo(QFile::encodeName(path(QString::fromLatin1(name))), 0644) == 0);
        const StartupSettings s = readStartupSettings();
        QVERIFY2(s.error.contains(QStringLiteral("not a regular file")), qPrintable(s.error));
        // The language file is refused too, giving an empty message.
        QCOMPARE(ReadLocalMessage(QStringLiteral("german"), 3), QString());
    }
};

// No QApplication is needed: these tests touch only files.
QTEST_GUILESS_MAIN(TestAppSettings)
#include "tst_appsettings.moc"
