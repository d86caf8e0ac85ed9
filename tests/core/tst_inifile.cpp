/*
 * Checks that IniFile reads sections and keys without regard to case, keeps every untouched line
 * exactly when a value is edited, and copes with missing, unreadable and binary files. It also
 * checks that decodeText picks an encoding that encodeText turns back into the very same bytes,
 * and that fitsEncoding reports the first character an encoding cannot hold. Each test builds its
 * own objects, so no state passes between tests.
 */
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "core/IniFile.h"
#include "core/TextCodec.h"

class TstIniFile : public QObject
{
    Q_OBJECT
private slots:
    void readsCaseInsensitively()
    {
        IniFile ini;
        // The two spellings of the Messages section merge into one, and the first value of a
        // repeated key wins. Surrounding blanks are trimmed, the comment line is skipped, and the
        // section keeps its first spelling.
        ini.parse(QStringLiteral("; comment\n[Messages]\n 1 = Hello \n2=\n[messages]\n3=x\n1=second\n[Other]\nA=b\n"));
        QCOMPARE(ini.value("MESSAGES", "1"), QString("Hello"));
        // An empty value is still a value, so the default is not returned.
        QCOMPARE(ini.value("messages", "2", "def"), QString(""));
        QCOMPARE(ini.value("Messages", "3"), QString("x"));
        QCOMPARE(ini.value("Messages", "9", "def"), QString("def"));
        QCOMPARE(ini.keys("Messages"), QStringList({"1", "2", "3"}));
        QCOMPARE(ini.sectionNames(), QStringList({"Messages", "Other"}));
        QVERIFY(!ini.hasSection("Missing"));
        QVERIFY(ini.keys("Missing").isEmpty());
    }

    void cutsLongValues()
    {
        IniFile ini;
        ini.parse("[S]\nk=" + QString(5000, 'a') + "\n");
        // A value longer than the limit is cut to exactly MaxValueLength characters rather than
        // dropped.
        QCOMPARE(ini.value("S", "k").size(), IniFile::MaxValueLength);
    }

    void editKeepsOtherLines()
    {
        IniFile ini;
        ini.parse(
            QStringLiteral("[Language]\r\nCurrentLang=german\r\n\r\n; keep me\r\n[Options]\r\nFontName=Mono\r\n"));
        // The key is matched without regard to case, but its line keeps the stored spelling
        // FontName. A new key goes right after the section's last key, and a new section is added
        // at the end after a blank line, using the file's own CRLF breaks.
        ini.setValue("options", "fontname", "Courier");
        ini.setValue("Options", "FontSize", "12");
        ini.setValue("MRU", "0", "/tmp/a.nsi");
        QCOMPARE(ini.toText(), QStringLiteral("[Language]\r\nCurrentLang=german\r\n\r\n; keep me\r\n[Options]\r\n"
                                              "FontName=Courier\r\nFontSize=12\r\n\r\n[MRU]\r\n0=/tmp/a.nsi\r\n"));
    }

    void editKeepsCrOnlyBreaks()
    {
        IniFile ini;
        // With CR-only breaks, the new key still lands after the last key and before the trailing
        // comment, and it uses CR as well.
        ini.parse(QStringLiteral("[Options]\rFontName=Mono\r; note\r"));
        QCOMPARE(ini.value(QStringLiteral("Options"), QStringLiteral("FontName")), QStringLiteral("Mono"));
        ini.setValue(QStringLiteral("Options"), QStringLiteral("FontSize"), QStringLiteral("12"));
        QCOMPARE(ini.toText(), QStringLiteral("[Options]\rFontName=Mono\rFontSize=12\r; note\r"));
    }

    void missingUnreadableAndBinaryFiles()
    {
        QTemporaryDir dir;
        IniFile ini;
        QString error;
        // A missing file counts as an empty file and loads successfully, while a directory fails
        // and fills in the error text.
        QVERIFY(ini.load(dir.filePath("absent.ini"), &error));
        QVERIFY(ini.sectionNames().isEmpty());
        QVERIFY(!ini.load(dir.path(), &error)); // a directory
        QVERIFY(!error.isEmpty());

        QFile bin(dir.filePath("bin.ini"));
        QVERIFY(bin.open(QIODevice::WriteOnly));
        // A NUL and bytes that are not text come before the section, yet parsing goes on and still
        // finds key k.
        bin.write(QByteArray("\x00\xff\xfe\x00\n[S]\nk=\x01\x02v\n", 16));
        bin.close();
        QVERIFY(ini.load(bin.fileName(), &error));
        QCOMPARE(ini.keys("S"), QStringList({"k"}));
    }

    void saveRoundTrip()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("o.ini");
        IniFile ini;
        ini.setValue("Options", "FontName", QString::fromUtf8("Dëja Vu"));
        QString error;
        QVERIFY2(ini.save(path, &error), qPrintable(error));
        IniFile back;
        QVERIFY(back.load(path));
        QCOMPARE(back.value("Options", "FontName"), QString::fromUtf8("Dëja Vu"));
        // Saving into a directory that does not exist fails.
        QVERIFY(!ini.save(dir.filePath("no/such/dir/o.ini"), &error));
    }

    void textCodecRoundTrips_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("encoding");
        // Plain ASCII and valid UTF-8 read as Utf8, and a leading BOM is recognised. Overlong,
        // surrogate and truncated sequences turn the whole text into Latin1, but a NUL alone does
        // not.
        QTest::newRow("ascii") << QByteArray("Name x\r\n") << int(TextEncoding::Utf8);
        QTest::newRow("utf8") << QByteArray("Caption \"K\xc3\xa4se\"\n") << int(TextEncoding::Utf8);
        QTest::newRow("bom") << QByteArray("\xef\xbb\xbfName x\n") << int(TextEncoding::Utf8Bom);
        QTest::newRow("latin1") << QByteArray("Caption \"K\xe4se\"\n") << int(TextEncoding::Latin1);
        QTest::newRow("overlong") << QByteArray("\xc0\xaf") << int(TextEncoding::Latin1);
        QTest::newRow("surrogate") << QByteArray("\xed\xa0\x80") << int(TextEncoding::Latin1);
        QTest::newRow("truncated") << QByteArray("ab\xe2\x82") << int(TextEncoding::Latin1);
        QTest::newRow("nul") << QByteArray("a\0b", 3) << int(TextEncoding::Utf8);
        // A few stray bytes in otherwise valid UTF-8 keep it Utf8, but once bad bytes outnumber
        // good sequences the text is read as Latin1 instead.
        QTest::newRow("utf-8, one stray byte") << QByteArray("Caf\xc3\xa9\xe9!") << int(TextEncoding::Utf8);
        QTest::newRow("bom, stray bytes")
            << QByteArray("\xef\xbb\xbf\xc3\xa9\xff\xe2\x82\xac\xe2\x82") << int(TextEncoding::Utf8Bom);
        QTest::newRow("more bad bytes than good") << QByteArray("\xc3\xa9 \xe9\xe8") << int(TextEncoding::Latin1);
        // The file's own text holds a character we use for kept bytes: it must not become one.
        QTest::newRow("raw-byte lookalike") << QByteArray("\xf4\x8f\xbb\xa9\xc3\xa9") << int(TextEncoding::Latin1);
        QTest::newRow("lookalike and a stray byte")
            << QByteArray("\xf4\x8f\xbb\xa9\xc3\xa9\xe9") << int(TextEncoding::Latin1);
        // UTF-16 without a BOM is recognised from its zero bytes. The three rows below show zero
        // bytes that do not count as UTF-16: a NUL unit, a control unit or a lone surrogate.
        QTest::newRow("utf-16 le, no bom") << QByteArray("K\0\xe4\0s\0e\0\n\0", 10) << int(TextEncoding::Utf16LeNoBom);
        QTest::newRow("utf-16 be, no bom, pair")
            << QByteArray("\0K\xd8\x3d\xde\x00\0\n", 8) << int(TextEncoding::Utf16BeNoBom);
        QTest::newRow("zeros, not utf-16 (nul unit)") << QByteArray("K\0\0\0", 4) << int(TextEncoding::Utf8);
        QTest::newRow("zeros, not utf-16 (control)") << QByteArray("K\0\x01\0", 4) << int(TextEncoding::Utf8);
        QTest::newRow("zeros, not utf-16 (lone surrogate)")
            << QByteArray("K\0\x00\xd8", 4) << int(TextEncoding::Latin1);
    }
    void textCodecRoundTrips()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, encoding);
        const DecodedText d = decodeText(bytes);
        QCOMPARE(int(d.encoding), encoding);
        // The encoding found must write the decoded text back to exactly the original bytes.
        QCOMPARE(encodeText(d.text, d.encoding), bytes);
    }

    // A kept byte is one character of its own, which a typed one of the same kind writes too.
    void strayBytesAreSingleCharacters()
    {
        const DecodedText d = decodeText(QByteArray("Caf\xc3\xa9\xe9!"));
        // A stray byte is kept as RawByteBase plus the byte's value, one character per byte.
        const char32_t kept = RawByteBase + 0xE9;
        QCOMPARE(d.text, QStringLiteral("Caf\u00e9") + QString::fromUcs4(&kept, 1) + QLatin1Char('!'));
        // The kept byte is written back as its single byte, while the appended character is
        // encoded normally as UTF-8.
        QCOMPARE(encodeText(d.text + QStringLiteral("\u20ac"), TextEncoding::Utf8),
                 QByteArray("Caf\xc3\xa9\xe9!\xe2\x82\xac"));
        QCOMPARE(encodeText(QString::fromUcs4(&kept, 1) + QStringLiteral("\u00e9"), TextEncoding::Latin1),
                 QByteArray("\xe9\xe9"));
    }

    void fitsEncoding_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("encoding");
        QTest::addColumn<QString>("missing");
        const char32_t kept = RawByteBase + 0x80;
        QTest::newRow("latin-1 letters") << QStringLiteral("K\u00e4se") << int(TextEncoding::Latin1) << QString();
        QTest::newRow("kept byte") << QString::fromUcs4(&kept, 1) << int(TextEncoding::Latin1) << QString();
        QTest::newRow("euro") << QStringLiteral("K\u00e4se \u20ac \u2013") << int(TextEncoding::Latin1)
                              << QStringLiteral("\u20ac");
        QTest::newRow("outside the bmp") << QStringLiteral("a\U0001F600") << int(TextEncoding::Latin1)
                                         << QStringLiteral("\U0001F600");
        QTest::newRow("utf-8 holds all") << QStringLiteral("\u20ac") << int(TextEncoding::Utf8) << QString();
    }
    void fitsEncoding()
    {
        QFETCH(QString, text);
        QFETCH(int, encoding);
        QFETCH(QString, missing);
        QString found;
        // The result is true only when nothing is missing. found holds just the first character
        // that does not fit, so the euro row reports the euro and not the dash after it, and a
        // character outside the BMP is reported whole, as both of its UTF-16 units.
        QCOMPARE(::fitsEncoding(text, TextEncoding(encoding), &found), missing.isEmpty());
        QCOMPARE(found, missing);
    }

    void latin1FileKeepsCharactersItCannotHold()
    {
        const QString text = QString::fromUtf8("K\u00e4se \u20ac");
        // The whole result must decode as UTF-8 back to the same text, so even the letter that
        // Latin-1 can hold is not written as its one Latin-1 byte.
        QCOMPARE(QString::fromUtf8(encodeText(text, TextEncoding::Latin1)), text);
    }
};

// These tests need no GUI, so the application runs without one.
QTEST_GUILESS_MAIN(TstIniFile)
#include "tst_inifile.moc"
