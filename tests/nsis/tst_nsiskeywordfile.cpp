// The shipped NSIS.syn: it loads, it knows every instruction of the installed makensis, it keeps
// the built-in words in their lists, and the generator over the installed NSIS writes it again.
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "highlighter/SynHighlighterNSIS.h"

namespace {
QString shippedSyn()
{
    return QStringLiteral(VX_RESOURCES) + "/NSIS.syn";
}

NsisTokenKind lookup(const NsisKeywordTable &table, const QString &word)
{
    const QByteArray bytes = word.toLatin1();
    std::size_t run = 0;
    const NsisTokenKind kind = table.LookupKeyword(reinterpret_cast<const unsigned char *>(bytes.constData()),
                                                   std::size_t(bytes.size()), &run);
    return run == std::size_t(bytes.size()) ? kind : NsisTokenKind::Identifier;
}

// The instruction names of makensis -CMDHELP (the first word of each unindented line).
QStringList commandHelpNames(QString *version)
{
    QProcess p;
    p.start(QStringLiteral("makensis"), {QStringLiteral("-CMDHELP")});
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return {};
    QStringList names;
    for (const QByteArray &line : p.readAllStandardOutput().split('\n'))
        if (!line.isEmpty() && line.at(0) != ' ')
            names << QString::fromLatin1(line.split(' ').first());
    QProcess v;
    v.start(QStringLiteral("makensis"), {QStringLiteral("-VERSION")});
    v.waitForFinished(60000);
    *version = QString::fromLatin1(v.readAllStandardOutput()).trimmed();
    return names;
}

// Loads a keyword file as the editor does; a duplicate fails the test with the message.
std::unique_ptr<TSynNSISSyn> loadSyn(const QString &path)
{
    try {
        return std::make_unique<TSynNSISSyn>(path.toStdString());
    } catch (const std::exception &e) {
        qWarning("%s: %s", qPrintable(path), e.what());
        return nullptr;
    }
}
} // namespace

class TstNsisKeywordFile : public QObject
{
    Q_OBJECT
    QStringList m_names;
    QString m_version;

private slots:
    void initTestCase()
    {
        m_names = commandHelpNames(&m_version);
        if (m_names.isEmpty())
            QSKIP("makensis is not installed");
        QVERIFY(m_names.size() > 250);
    }

    void shippedFileKnowsEveryInstruction()
    {
        const auto syn = loadSyn(shippedSyn());
        QVERIFY(syn);
        QStringList missing;
        for (const QString &name : m_names) {
            const NsisTokenKind kind = lookup(syn->Keywords(), name);
            if (kind != NsisTokenKind::Key && kind != NsisTokenKind::Function && kind != NsisTokenKind::Directive)
                missing << name;
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(' ')));
    }

    // An old word keeps its colour: every built-in keyword after a blank (where parameters count)
    // is one token of its built-in kind; the file holds many more.
    void builtinWordsKeepTheirKind()
    {
        const auto syn = loadSyn(shippedSyn());
        QVERIFY(syn);
        TSynNSISSyn builtin;
        for (const NsisKeywordList &list : NsisKeywordLists) {
            for (const QString &w : QString::fromLatin1(list.builtin).split(',')) {
                const std::string line = " " + w.toStdString();
                syn->ClearRangeState();
                syn->StartLine(line, 0);
                syn->NextToken(); // the blank
                QCOMPARE(QString::fromLatin1(syn->TokenText().data(), qsizetype(syn->TokenText().size())), w);
                QVERIFY2(syn->GetTokenKind() == list.kind, qPrintable(w));
            }
        }
        QVERIFY(syn->Keywords().Count() > builtin.Keywords().Count() + 150);
    }

    // The generator over the installed NSIS gives a file that loads and knows every instruction;
    // when NSIS is the version the shipped file came from, it gives that file byte for byte.
    void generatorOverInstalledNsis()
    {
        QTemporaryDir out;
        QProcess gen;
        gen.start(QStringLiteral(NSIS_KEYWORDS_GEN), {out.path()});
        QVERIFY(gen.waitForFinished(120000));
        QVERIFY2(gen.exitCode() == 0, gen.readAllStandardError().constData());
        const auto syn = loadSyn(out.filePath("NSIS.syn"));
        QVERIFY(syn);
        for (const QString &name : m_names)
            QVERIFY2(lookup(syn->Keywords(), name) != NsisTokenKind::Identifier, qPrintable(name));

        QFile shipped(shippedSyn()), fresh(out.filePath("NSIS.syn"));
        QVERIFY(shipped.open(QIODevice::ReadOnly) && fresh.open(QIODevice::ReadOnly));
        const QByteArray shippedText = shipped.readAll();
        if (!shippedText.contains(m_version.toLatin1() + " "))
            QSKIP("the installed NSIS is not the one NSIS.syn was written from");
        QCOMPARE(fresh.readAll(), shippedText);
        QFile shippedWords(QStringLiteral(VX_RESOURCES) + "/NSIS.words"), freshWords(out.filePath("NSIS.words"));
        QVERIFY(shippedWords.open(QIODevice::ReadOnly) && freshWords.open(QIODevice::ReadOnly));
        QCOMPARE(freshWords.readAll(), shippedWords.readAll());
    }

    void generatorErrors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("no manual") << QStringList{"--docs", "/nonexistent"} << "no NSIS manual in /nonexistent";
        QTest::newRow("no makensis") << QStringList{"--makensis", "/nonexistent/makensis"} << "did not run";
        QTest::newRow("silent makensis") << QStringList{"--makensis", "/bin/true"} << "printed no instructions";
    }
    void generatorErrors()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        QTemporaryDir out;
        QProcess gen;
        gen.start(QStringLiteral(NSIS_KEYWORDS_GEN), args << out.path());
        QVERIFY(gen.waitForFinished(120000));
        QCOMPARE(gen.exitCode(), 1);
        const QString err = QString::fromLocal8Bit(gen.readAllStandardError());
        QVERIFY2(err.contains(message), qPrintable(err));
        QVERIFY(!QFile::exists(out.filePath("NSIS.syn")));
    }
};

QTEST_GUILESS_MAIN(TstNsisKeywordFile)
#include "tst_nsiskeywordfile.moc"
