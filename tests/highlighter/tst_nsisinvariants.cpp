// Invariants over every script the NSIS packages install, and over bad input: the tokens of every
// line tile it, and each line rescanned alone from its stored start state gives the same tokens as
// the top-to-bottom scan; the same with CR LF line ends.
#include <QDirIterator>
#include <QProcess>
#include <QRandomGenerator>
#include <QtTest>

#include "support/ScanInvariants.h"
#include "core/TextCodec.h"

class TestNsisInvariants : public QObject
{
    Q_OBJECT
private slots:
    void installedScripts_data();
    void installedScripts();
    void badInput_data();
    void badInput();

private:
    static void check(const QByteArray &bytes);
};

// Each byte array goes through four checks: with variables inside strings highlighted and not, and
// each of those both as given and with CR LF line ends.
void TestNsisInvariants::check(const QByteArray &bytes)
{
    // The byte order mark is stripped only when the whole input is valid UTF-8; other input keeps
    // its first bytes and is scanned with UTF-8 off.
    const bool utf8 = isValidUtf8(bytes.constData(), bytes.size());
    std::string_view text(bytes.constData(), std::size_t(bytes.size()));
    if (utf8 && text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    for (bool vars : {true, false}) {
        // Both highlighters are declared inside the loop, so each setting starts from fresh ones
        // and no state carries over from the previous pass.
        TSynNSISSyn top, alone;
        for (TSynNSISSyn *hl : {&top, &alone}) {
            hl->SetUtf8(utf8);
            hl->SetHighlightVarsInsideStrings(vars);
        }
        std::string err = ScanCheck::CheckText(top, alone, text, utf8);
        QVERIFY2(err.empty(), err.c_str());
        // A non-empty result is the failure message; the CR LF pass adds a prefix so the two
        // passes can be told apart.
        err = ScanCheck::CheckText(top, alone, ScanCheck::WithCrLf(text), utf8);
        QVERIFY2(err.empty(), ("with CR LF: " + err).c_str());
    }
}

void TestNsisInvariants::installedScripts_data()
{
    QTest::addColumn<QString>("path");
    int n = 0;
    // Walks the three install folders and their subfolders, including gzip-compressed copies of
    // scripts.
    for (const char *root : {"/usr/share/nsis/Include", "/usr/share/nsis/Contrib", "/usr/share/doc/nsis/Examples"}) {
        QDirIterator it(
            QString::fromLatin1(root),
            {QStringLiteral("*.nsi"), QStringLiteral("*.nsh"), QStringLiteral("*.nsi.gz"), QStringLiteral("*.nsh.gz")},
            QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QTest::newRow(qPrintable(path)) << path;
            ++n;
        }
    }
    // With no rows found, the whole test is skipped rather than passing with nothing checked.
    if (n == 0)
        QSKIP("the Debian packages nsis and nsis-doc are not installed");
}

void TestNsisInvariants::installedScripts()
{
    QFETCH(QString, path);
    QByteArray bytes;
    // Compressed scripts are unpacked through the gzip command, which must finish within 30
    // seconds and exit 0.
    if (path.endsWith(QLatin1String(".gz"))) {
        QProcess gz;
        gz.start(QStringLiteral("gzip"), {QStringLiteral("-dc"), path});
        QVERIFY2(gz.waitForFinished(30000), "gzip did not finish");
        QCOMPARE(gz.exitCode(), 0);
        bytes = gz.readAllStandardOutput();
    } else {
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        bytes = f.readAll();
    }
    // An empty file would check nothing, so it fails here.
    QVERIFY(!bytes.isEmpty());
    check(bytes);
}

void TestNsisInvariants::badInput_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // A fixed seed makes the random rows the same on every run, so a failure can be replayed.
    QRandomGenerator rng(20240611);
    QByteArray random(64 * 1024, Qt::Uninitialized);
    for (char &c : random)
        c = char(rng.bounded(256));
    // Random picks from the characters that steer the scanner.
    const QByteArray steering("\"'`$\\{}/*#; \t\r\nax0:|!.\0", 23);
    QByteArray dense(64 * 1024, Qt::Uninitialized);
    for (char &c : dense)
        c = steering[int(rng.bounded(steering.size()))];

    QTest::newRow("binary") << random;
    QTest::newRow("steering characters") << dense;
    QTest::newRow("nul bytes") << QByteArray(1000, '\0');
    // The 16-byte piece repeated 65536 times gives one 1 MiB line with no line break.
    QTest::newRow("1 MB line of words") << QByteArray("File $INSTDIR\\x ").repeated(65536);
    // A string that never closes, holding 2^20 dollar signs.
    QTest::newRow("1 MB open string") << QByteArray("\"") + QByteArray(1 << 20, '$');
    QTest::newRow("1 MB of braces") << QByteArray("${") + QByteArray(1 << 20, '{');
    // Each repeat ends a comment line, a string line and a block-comment opener with a backslash
    // before the newline, so states carry across 3000 lines.
    QTest::newRow("continued lines") << QByteArray("; a \\\n\" b \\\n/* \\\n").repeated(1000);
}

void TestNsisInvariants::badInput()
{
    QFETCH(QByteArray, bytes);
    check(bytes);
}

QTEST_GUILESS_MAIN(TestNsisInvariants)
#include "tst_nsisinvariants.moc"
