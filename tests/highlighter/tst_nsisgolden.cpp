// Golden files: every tests/golden/X.nsi (or .nsh) run through nsis-tokens must give X.tokens
// byte for byte. A mismatch writes X.tokens.new beside it; after reading the diff, the build
// target update-golden rewrites the expected files.
#include <QDir>
#include <QProcess>
#include <QtTest>

#include "support/TestFiles.h"

class TestNsisGolden : public QObject
{
    Q_OBJECT
private slots:
    void samplesPresent();
    void sample_data();
    void sample();
    void duplicateKeywordFails();
    void unreadableFileFails();
};

// Requires at least five samples, so a wrong or empty GOLDEN_DIR cannot pass with no data rows at
// all.
void TestNsisGolden::samplesPresent()
{
    const QDir dir(QStringLiteral(GOLDEN_DIR));
    QVERIFY(dir.entryList({QStringLiteral("*.nsi"), QStringLiteral("*.nsh")}, QDir::Files).size() >= 5);
}

void TestNsisGolden::sample_data()
{
    QTest::addColumn<QString>("name");
    const QDir dir(QStringLiteral(GOLDEN_DIR));
    // The samples are sorted by name, giving one data row per sample file with the file name as
    // the row tag.
    const QStringList samples =
        dir.entryList({QStringLiteral("*.nsi"), QStringLiteral("*.nsh")}, QDir::Files, QDir::Name);
    for (const QString &s : samples)
        QTest::newRow(qPrintable(s)) << s;
}

void TestNsisGolden::sample()
{
    QFETCH(QString, name);
    const QDir dir(QStringLiteral(GOLDEN_DIR));
    const QString base = QFileInfo(name).completeBaseName();

    QStringList args;
    // An optional X.args file beside the sample adds command-line words, split at any whitespace
    // with empty pieces dropped; the sample name always goes last.
    QFile argsFile(dir.filePath(base + QStringLiteral(".args")));
    if (argsFile.open(QIODevice::ReadOnly))
        args =
            QString::fromUtf8(argsFile.readAll()).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    args << name;

    QProcess p;
    // The sample name is passed relative to the golden folder, so the tool must run in that
    // folder.
    p.setWorkingDirectory(dir.path());
    p.start(QStringLiteral(NSIS_TOKENS), args);
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 0);
    const QByteArray actual = p.readAllStandardOutput();

    QFile expectedFile(dir.filePath(base + QStringLiteral(".tokens")));
    // A missing X.tokens reads as empty, so a new sample fails and gets its X.tokens.new written.
    const QByteArray expected = expectedFile.open(QIODevice::ReadOnly) ? expectedFile.readAll() : QByteArray();
    const QString newPath = dir.filePath(base + QStringLiteral(".tokens.new"));
    if (actual == expected) {
        // On a match, any X.tokens.new left from an earlier failure is removed.
        QFile::remove(newPath);
        return;
    }
    QFile out(newPath);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(actual);
    const QList<QByteArray> a = actual.split('\n'), e = expected.split('\n');
    int line = 0;
    while (line < a.size() && line < e.size() && a[line] == e[line])
        ++line;
    QFAIL(qPrintable(
        QStringLiteral("%1 differs from %2.tokens at line %3; see %4").arg(name, base).arg(line + 1).arg(newPath)));
}

// A keyword file that lists the same word in two cases must make the tool fail before it prints
// any tokens.
void TestNsisGolden::duplicateKeywordFails()
{
    QTemporaryDir tmp;
    const QString syn = tmp.filePath(QStringLiteral("NSIS.syn"));
    const QString script = tmp.filePath(QStringLiteral("a.nsi"));
    writeFile(syn, "[Parameter]\n1=on,ON\n");
    writeFile(script, "Name x\n");

    QProcess p;
    p.start(QStringLiteral(NSIS_TOKENS), {QStringLiteral("--keywords"), syn, script});
    QVERIFY(p.waitForFinished(30000));
    QVERIFY(p.exitCode() != 0);
    QVERIFY(p.readAllStandardOutput().isEmpty());
    QVERIFY(p.readAllStandardError().contains("Keyword \"on\" already in list"));
}

void TestNsisGolden::unreadableFileFails()
{
    QProcess p;
    p.start(QStringLiteral(NSIS_TOKENS), {QStringLiteral("/nonexistent/x.nsi")});
    QVERIFY(p.waitForFinished(30000));
    // A path that cannot be read gives exit code 2 and a "cannot read" message on standard error.
    QCOMPARE(p.exitCode(), 2);
    QVERIFY(p.readAllStandardError().contains("cannot read"));
}

QTEST_GUILESS_MAIN(TestNsisGolden)
#include "tst_nsisgolden.moc"
