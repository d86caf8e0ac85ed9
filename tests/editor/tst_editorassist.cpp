// The editor's completion list, usage tip and hover text, driven by keys as a user types.
#include <Qsci/qsciscintilla.h>

#include <QtTest>

#include "editor/EditorAssist.h"
#include "editor/ScriptEditor.h"
#include "nsis/NsisKnowledge.h"
#include "nsis/NsisLanguage.h"

class TstEditorAssist : public QObject
{
    Q_OBJECT
    NsisKnowledge m_knowledge;
    // The editor and the assist are rebuilt for every test in init and torn down in cleanup.
    std::unique_ptr<ScriptEditor> m_script;
    QsciScintilla *m_editor = nullptr;
    std::unique_ptr<EditorAssist> m_assist;

    // True while Scintilla's completion list is open.
    bool listShown() const { return m_editor->SendScintilla(QsciScintilla::SCI_AUTOCACTIVE) != 0; }

private slots:
    // The word list is loaded once, and every test's completions, tips and hover text come from
    // it.
    void initTestCase() { QVERIFY(m_knowledge.load(QStringLiteral(VX_RESOURCES) + "/NSIS.words")); }

    void init()
    {
        m_script = std::make_unique<ScriptEditor>();
        m_editor = m_script->widget();
        // The assist reaches the word list through the callback, which returns a pointer to the
        // member loaded in initTestCase.
        m_assist = std::make_unique<EditorAssist>(*m_script, std::make_shared<const NsisLanguage>(nullptr),
                                                  [this] { return &m_knowledge; });
        // The editor must be shown, exposed and focused, or the simulated key presses would not
        // reach it.
        m_editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_editor));
        m_editor->setFocus();
    }
    void cleanup()
    {
        // The assist was built on a reference to the script, so it is destroyed first.
        m_assist.reset();
        m_script.reset();
    }

    void chooseFromList_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("ctrlSpace");
        QTest::addColumn<QString>("after");
        // Completion matches without regard to case and writes the word in the list's own case.
        // The list holds compile commands, variables, callbacks, and the functions and defines
        // that the text itself declares; a define is completed inside ${ }.
        QTest::newRow("instruction") << ""
                                     << "RequestE" << false << "RequestExecutionLevel";
        QTest::newRow("case of the list") << ""
                                          << "requeste" << false << "RequestExecutionLevel";
        QTest::newRow("compile command") << ""
                                         << "!insertm" << false << "!insertmacro";
        QTest::newRow("variable") << "StrCpy $0 "
                                  << "$INST" << false << "StrCpy $0 $INSTDIR";
        QTest::newRow("callback") << "Function "
                                  << ".onIni" << false << "Function .onInit";
        QTest::newRow("own function") << "Function MyHelper\nFunctionEnd\nCall "
                                      << "MyHe" << false << "Function MyHelper\nFunctionEnd\nCall MyHelper";
        QTest::newRow("own define") << "!define APPNAME x\nName "
                                    << "${APP" << false << "!define APPNAME x\nName ${APPNAME}";
        // Two typed characters open no list on their own; Ctrl+Space opens one anyway.
        QTest::newRow("two letters, Ctrl+Space") << "Function Mh_Setup\nFunctionEnd\nCall "
                                                 << "Mh" << true << "Function Mh_Setup\nFunctionEnd\nCall Mh_Setup";
    }
    void chooseFromList()
    {
        QFETCH(QString, before);
        QFETCH(QString, typed);
        QFETCH(bool, ctrlSpace);
        QFETCH(QString, after);
        m_editor->setText(before);
        m_editor->SendScintilla(QsciScintilla::SCI_DOCUMENTEND);
        // Clearing the undo history makes setText impossible to undo, so the single undo below can
        // only revert the chosen word.
        m_editor->SendScintilla(QsciScintilla::SCI_EMPTYUNDOBUFFER);
        QTest::keyClicks(m_editor, typed);
        if (ctrlSpace) {
            QVERIFY(!listShown()); // fewer than three characters
            QTest::keyClick(m_editor, Qt::Key_Space, Qt::ControlModifier);
        }
        QVERIFY(listShown());
        QTest::keyClick(m_editor, Qt::Key_Return);
        // Return both inserts the choice and closes the list.
        QVERIFY(!listShown());
        QCOMPARE(m_editor->text(), after);
        // The choice is one step: undo brings back what was typed.
        m_editor->undo();
        QCOMPARE(m_editor->text(), before + typed);
    }

    void escapeClosesList()
    {
        QTest::keyClicks(m_editor, "Requ");
        QVERIFY(listShown());
        QTest::keyClick(m_editor, Qt::Key_Escape);
        QVERIFY(!listShown());
        // Escape closes the list and leaves the typed prefix unchanged.
        QCOMPARE(m_editor->text(), QStringLiteral("Requ"));
    }

    void noListForUnknownWord()
    {
        QTest::keyClicks(m_editor, "Zqxw");
        QVERIFY(!listShown());
        QCOMPARE(m_editor->text(), QStringLiteral("Zqxw"));
    }

    void usageTipAfterInstruction_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("tip");
        // A tip appears only when a known instruction is the first word on its line, and
        // indentation before it is allowed.
        QTest::newRow("instruction") << "RequestExecutionLevel " << true;
        QTest::newRow("indented") << "  SetOutPath " << true;
        QTest::newRow("not the first word") << "Name RequestExecutionLevel " << false;
        QTest::newRow("unknown word") << "Zqxw " << false;
    }
    void usageTipAfterInstruction()
    {
        QFETCH(QString, typed);
        QFETCH(bool, tip);
        // Auto-indent is turned off so that the editor's text stays exactly what was typed.
        m_editor->setAutoIndent(false);
        for (QChar c : typed) {
            // Characters are typed one at a time so that any list opened along the way can be
            // closed before the next key.
            QTest::keyClicks(m_editor, QString(c));
            // A list opened on the way is left by going on typing; close it so the blank is typed.
            if (c != u' ' && listShown())
                m_editor->SendScintilla(QsciScintilla::SCI_AUTOCCANCEL);
        }
        QCOMPARE(m_editor->SendScintilla(QsciScintilla::SCI_CALLTIPACTIVE) != 0, tip);
        QCOMPARE(m_editor->text(), typed);
    }

    void hoverText_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("at");
        QTest::addColumn<QString>("startsWith");
        // at is a column inside the word. Hover text starts with the word's usage line and a
        // newline. Parameters and names the script declares itself have no hover text.
        QTest::newRow("instruction") << "RequestExecutionLevel admin" << 3
                                     << "RequestExecutionLevel none|user|highest|admin\n";
        QTest::newRow("compile command") << "!include x.nsh" << 2 << "!include ";
        QTest::newRow("callback") << "Function .onInit" << 11 << ".onInit\n";
        QTest::newRow("parameter") << "RequestExecutionLevel admin" << 24 << "";
        QTest::newRow("own name") << "Call MyHelper" << 7 << "";
    }
    void hoverText()
    {
        QFETCH(QString, line);
        QFETCH(int, at);
        QFETCH(QString, startsWith);
        m_editor->setText(line);
        const QString text = m_assist->hoverText({0, at});
        if (startsWith.isEmpty())
            QCOMPARE(text, QString());
        else
            QVERIFY2(text.startsWith(startsWith) && text.size() > startsWith.size(), qPrintable(text));
    }
};

QTEST_MAIN(TstEditorAssist)
#include "tst_editorassist.moc"
