// Completion words: the typed part before the caret, the script's own names, and the matches.
#include <QtTest>

#include "nsis/NsisCompletion.h"
#include "nsis/NsisKnowledge.h"
#include "nsis/NsisLanguage.h"

class TstNsisCompletion : public QObject
{
    Q_OBJECT
private slots:
    // Each row pairs a line, with the caret at its end, with the word the prefix routine must pick
    // out. The rows expect a leading $, ${, dot, un., ! and a plug-in's :: to stay part of the
    // word. A quote or a blank ends it, so "Name " gives an empty word.
    void prefix_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("typed");
        QTest::newRow("instruction") << "  Req"
                                     << "Req";
        QTest::newRow("compile command") << "!def"
                                         << "!def";
        QTest::newRow("variable") << "StrCpy $0 $INS"
                                  << "$INS";
        QTest::newRow("define") << "${If} ${Fi"
                                << "${Fi";
        QTest::newRow("callback") << "Function .onI"
                                  << ".onI";
        QTest::newRow("uninstaller callback") << "Function un.onG"
                                              << "un.onG";
        QTest::newRow("plug-in call") << "nsDialogs::Cr"
                                      << "nsDialogs::Cr";
        QTest::newRow("after a quote") << "DetailPrint \"Inst"
                                       << "Inst";
        QTest::newRow("nothing") << "Name "
                                 << "";
    }
    void prefix()
    {
        QFETCH(QString, line);
        QFETCH(QString, typed);
        // The caret sits at the end of the line, so the word must start where the typed text
        // begins. For "  Req", 5 characters long, with "Req" 3 long, start must be 2.
        const NsisCompletionPrefix p = nsisCompletionPrefix(line, line.size());
        QCOMPARE(p.text, typed);
        QCOMPARE(p.start, line.size() - typed.size());
    }

    // The expected list shows how each kind of name is given back. Defines come back wrapped as
    // ${NAME}, even after /ifndef or a \r\n ending. Variables come back with a leading $, even
    // after /GLOBAL. Macros give only their name, without parameters. The lowercase quoted
    // function, the ;-commented line and the bare Var add nothing.
    void scriptNames()
    {
        const QString script = QStringLiteral("Function MyHelper\nFunctionEnd\n"
                                              "  function \"Quoted Name\"\n" // a name a list cannot give back
                                              "!macro  SetUp a b\n!macroend\n"
                                              "!define /ifndef VERSION 1.0\n"
                                              "!define APP\r\n"
                                              "Var /GLOBAL counter\n"
                                              "Var flag\n"
                                              "; Function Commented\n"
                                              "FunctionEnd\n"
                                              "Var\n");
        const QStringList expected{"${APP}", "${VERSION}", "$counter", "$flag", "MyHelper", "SetUp"};
        QStringList got = nsisScriptNames(script).words;
        // Both lists are sorted the same way so that the check ignores the order in which
        // nsisScriptNames returns its words.
        got.sort(Qt::CaseInsensitive);
        QStringList want = expected;
        want.sort(Qt::CaseInsensitive);
        QCOMPARE(got, want);
    }

    // Each row gives a word that must be offered for the typed text and one that must not; an
    // empty notOffered skips that check. "req" still offers RequestExecutionLevel, so matching
    // ignores case. ".onIn" must not offer "un.onInit", so only the start of a word counts.
    void matches_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("offered");
        QTest::addColumn<QString>("notOffered");
        QTest::newRow("instruction") << "req"
                                     << "RequestExecutionLevel"
                                     << "Rename";
        QTest::newRow("NSIS 3 word") << "Manif"
                                     << "ManifestDPIAware"
                                     << "";
        QTest::newRow("compile command") << "!inc"
                                         << "!include"
                                         << "!define";
        QTest::newRow("variable") << "$INS"
                                  << "$INSTDIR"
                                  << "$OUTDIR";
        QTest::newRow("constant") << "$PROGRAMF"
                                  << "$PROGRAMFILES"
                                  << "";
        QTest::newRow("callback") << ".onIn"
                                  << ".onInit"
                                  << "un.onInit";
        QTest::newRow("script function") << "MyH"
                                         << "MyHelper"
                                         << "";
        QTest::newRow("script define") << "${VER"
                                       << "${VERSION}"
                                       << "";
        QTest::newRow("script variable") << "$coun"
                                         << "$counter"
                                         << "";
    }
    void matches()
    {
        QFETCH(QString, typed);
        QFETCH(QString, offered);
        QFETCH(QString, notOffered);
        // Words come from three sources. One is the built-in list of a language made without a
        // parent, another is NSIS.words loaded from the resource folder, and the last is the
        // script's own names passed with each call.
        NsisKnowledge knowledge;
        QVERIFY(knowledge.load(QStringLiteral(VX_RESOURCES) + "/NSIS.words"));
        NsisCompletionWords words;
        words.addLanguage(NsisLanguage(nullptr));
        words.addKnowledge(knowledge);
        const NsisScriptNames own = nsisScriptNames(u"Function MyHelper\n!define VERSION 1\nVar counter\n");
        const QStringList got = words.matches(typed, own);
        QVERIFY2(got.contains(offered), qPrintable(got.join(u' ')));
        if (!notOffered.isEmpty())
            QVERIFY(!got.contains(notOffered));
        // Besides the row's own words, every offered word must begin with the typed text ignoring
        // case.
        for (const QString &w : got)
            QVERIFY(w.startsWith(typed, Qt::CaseInsensitive));
        // A set drops repeats, so equal sizes mean no word is offered twice, even when a source
        // lists it more than once.
        QCOMPARE(got.size(), QSet<QString>(got.begin(), got.end()).size());
    }

    // A keyword file of 50,000 words and one of 10,000 characters: the list stays bounded.
    void hugeWordList()
    {
        // The 50,000 "WordN" words all match "Word", so that answer must be cut to exactly
        // MaxMatches. "Word4999" matches 11 words, which come back in the order shown, with the
        // exact match first. The single 10,000-character word still matches "WWW" once.
        QStringList many;
        for (int i = 0; i < 50000; ++i)
            many << QStringLiteral("Word%1").arg(i);
        many << QString(10000, u'W');
        NsisCompletionWords words;
        words.add(many);
        // This call is made without script names, so only the added list is searched.
        QCOMPARE(words.matches(u"Word").size(), NsisCompletionWords::MaxMatches);
        QCOMPARE(words.matches(u"Word4999"),
                 (QStringList{"Word4999", "Word49990", "Word49991", "Word49992", "Word49993", "Word49994", "Word49995",
                              "Word49996", "Word49997", "Word49998", "Word49999"}));
        QCOMPARE(words.matches(u"WWW").size(), 1);
        QVERIFY(words.matches(u"Nothing").isEmpty());
    }
};

QTEST_APPLESS_MAIN(TstNsisCompletion)
#include "tst_nsiscompletion.moc"
