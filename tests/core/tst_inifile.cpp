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
        ini.parse(QStringLiteral("; comment\n[Messages]\n 1 = Hello \n2=\n[messages]\n3=x\n1=second\n[Other]\nA=b\n"));
        QCOMPARE(ini.value("MESSAGES", "1"), QString("Hello"));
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
        QCOMPARE(ini.value("S", "k").size(), IniFile::MaxValueLength);
    }

    void editKeepsOtherLines()
    {
        IniFile ini;
        ini.parse(
            QStringLiteral("[Language]\r\nCurrentLang=german\r\n\r\n; keep me\r\n[Options]\r\nFontName=Mono\r\n"));
        ini.setValue("options", "fontname", "Courier");
        ini.setValue("Options", "FontSize", "12");
        ini.setValue("MRU", "0", "/tmp/a.nsi");
        QCOMPARE(ini.toText(), QStringLiteral("[Language]\r\nCurrentLang=german\r\n\r\n; keep me\r\n[Options]\r\n"
                                              "FontName=Courier\r\nFontSize=12\r\n\r\n[MRU]\r\n0=/tmp/a.nsi\r\n"));
    }

    void editKeepsCrOnlyBreaks()
    {
        IniFile ini;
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
        QVERIFY(ini.load(dir.filePath("absent.ini"), &error));
        QVERIFY(ini.sectionNames().isEmpty());
        QVERIFY(!ini.load(dir.path(), &error)); // a directory
        QVERIFY(!error.isEmpty());

        QFile bin(dir.filePath("bin.ini"));
        QVERIFY(bin.open(QIODevice::WriteOnly));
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
        QVERIFY(!ini.save(dir.filePath("no/such/dir/o.ini"), &error));
    }

    void textCodecRoundTrips_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("encoding");
        QTest::newRow("ascii") << QByteArray("Name x\r\n") << int(TextEncoding::Utf8);
        QTest::newRow("utf8") << QByteArray("Caption \"K\xc3\xa4se\"\n") << int(TextEncoding::Utf8);
        QTest::newRow("bom") << QByteArray("\xef\xbb\xbfName x\n") << int(TextEncoding::Utf8Bom);
        QTest::newRow("latin1") << QByteArray("Caption \"K\xe4se\"\n") << int(TextEncoding::Latin1);
        QTest::newRow("overlong") << QByteArray("\xc0\xaf") << int(TextEncoding::Latin1);
        QTest::newRow("surrogate") << QByteArray("\xed\xa0\x80") << int(TextEncoding::Latin1);
        QTest::newRow("truncated") << QByteArray("ab\xe2\x82") << int(TextEncoding::Latin1);
        QTest::newRow("nul") << QByteArray("a\0b", 3) << int(TextEncoding::Utf8);
    }
    void textCodecRoundTrips()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, encoding);
        const DecodedText d = decodeText(bytes);
        QCOMPARE(int(d.encoding), encoding);
        QCOMPARE(encodeText(d.text, d.encoding), bytes);
    }

    void latin1FileKeepsCharactersItCannotHold()
    {
        const QString text = QString::fromUtf8("K\u00e4se \u20ac");
        QCOMPARE(QString::fromUtf8(encodeText(text, TextEncoding::Latin1)), text);
    }
};

QTEST_GUILESS_MAIN(TstIniFile)
#include "tst_inifile.moc"
