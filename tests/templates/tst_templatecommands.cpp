/*
 * Drives the Templates command against a FakeHost. It checks the save question asked before the
 * dialog, how each way of closing the dialog changes the editor and the report pane, the refusal
 * of an empty name, and that the dialog keeps its settings between uses. init gives each test a
 * fresh host and command object. runCommand starts the command while a zero-delay timer acts on
 * the modal dialog from inside the event loop that runs while it is shown. The steps run only when
 * the dialog was really shown modally, and afterwards the dialog is cancelled if still open, so no
 * test waits on it.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

#include "ChoiceNames.h"
#include "support/FakeHost.h"
#include "templates/TemplateCommands.h"
#include "templates/TmpUnit.h"

// QTest::addColumn and QFETCH need MsgResult registered as a metatype, because it is a column type
// in save_question_data.
Q_DECLARE_METATYPE(MsgResult)

class TstTemplateCommands : public QObject
{
    Q_OBJECT

    FakeHost *m_host = nullptr;
    TemplateCommands *m_commands = nullptr;

    // The dialog is reached through the command object; choices_persist_between_uses checks that
    // the same pointer comes back on every run.
    TTmpForm *form() const { return m_commands->TmpForm(); }

    // Runs the Templates command; steps act on the open dialog, which is then cancelled if it is
    // still open. True when the dialog was shown modally.
    bool runCommand(const std::function<void(TTmpForm *)> &steps = {})
    {
        bool opened = false;
        // A local timer: when the command returns without showing the dialog, the step dies with it.
        QTimer timer;
        timer.setSingleShot(true);
        // The lambda captures opened and steps by reference, which is valid only while runCommand
        // is still on the stack. That holds because the timer can fire only in an event loop run
        // by TmpActExecute, and the timer is destroyed before runCommand returns.
        connect(&timer, &QTimer::timeout, this, [&] {
            TTmpForm *dialog = form();
            // A dialog that is visible but not modal counts as not opened, and then the steps are
            // skipped.
            opened = dialog->isVisible() && dialog->isModal();
            if (opened && steps)
                steps(dialog);
            // The steps may already have closed the dialog. Otherwise the cancel button ends the
            // modal display so that TmpActExecute can return.
            if (dialog->isVisible())
                dialog->BitBtn2->click();
        });
        // With a zero delay the callback waits for the next pass of an event loop. That pass is
        // the one that runs while the command shows the dialog.
        timer.start(0);
        m_commands->TmpActExecute();
        return opened;
    }

private slots:
    void init()
    {
        // A single FakeHost is passed as both of the command's first two arguments and also
        // supplies the parent widget.
        m_host = new FakeHost;
        m_commands = new TemplateCommands(*m_host, *m_host, m_host->widget());
    }
    void cleanup()
    {
        // The command was constructed from references to the host, so it is deleted before the
        // host.
        delete m_commands;
        m_commands = nullptr;
        delete m_host;
        m_host = nullptr;
    }

    // The editor's text, the answer to "Save script?", what Save As picks (empty: cancelled).
    void save_question_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<MsgResult>("answer");
        QTest::addColumn<bool>("pickFile");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("opened");
        // A null text is the only row that is not asked. The "\n" row shows that an editor is
        // treated as empty only when its text has no characters at all, not even a line break.
        QTest::newRow("empty editor (one empty line)") << QString() << MsgResult::No << false << false << true;
        QTest::newRow("two empty lines") << QStringLiteral("\n") << MsgResult::No << false << true << true;
        QTest::newRow("text, No") << QStringLiteral("Name x") << MsgResult::No << false << true << true;
        QTest::newRow("text, Yes, saved") << QStringLiteral("Name x") << MsgResult::Yes << true << true << true;
        // This is the only row where the command stops: the question is answered Yes, but Save As
        // picks nothing, so the dialog never opens.
        QTest::newRow("text, Yes, Save As cancelled")
            << QStringLiteral("Name x") << MsgResult::Yes << false << true << false;
    }
    void save_question()
    {
        QFETCH(QString, text);
        QFETCH(MsgResult, answer);
        QFETCH(bool, pickFile);
        QFETCH(bool, asked);
        QFETCH(bool, opened);
        QTemporaryDir dir;
        m_host->editorText = text;
        // The queued answer is consumed by the first message box, which is the save question.
        m_host->fakePrompter.messageAnswers << answer;
        // Without a target, the host's Save As picks nothing.
        if (pickFile)
            m_host->saveAsTarget = dir.filePath(QStringLiteral("kept.nsi"));
        // The pane is preloaded so that the command clearing it can be told apart from a pane that
        // was never touched.
        m_host->pane()->setPlainText(QStringLiteral("old report"));

        QCOMPARE(runCommand(), opened);
        QCOMPARE(m_host->fakePrompter.messages.size(), asked ? 1 : 0);
        if (asked) {
            const MessageRequest &box = m_host->fakePrompter.messages.first();
            QCOMPARE(box.text, QStringLiteral("msg8"));
            QCOMPARE(box.caption, QStringLiteral("Save script?"));
            QCOMPARE(box.icon, MsgIcon::Question);
            QCOMPARE(box.buttons, MsgButtons::YesNo);
            // The save question has no owner, unlike the empty-name message in
            // empty_name_keeps_the_dialog_open, whose owner is the dialog.
            QCOMPARE(box.owner, nullptr);
        }
        // Save As is called exactly when the answer is Yes, whether or not it then picks a file.
        QCOMPARE(m_host->saveAsCalls, answer == MsgResult::Yes ? 1 : 0);
        if (pickFile)
            QVERIFY(QFile::exists(m_host->saveAsTarget));
        // Neither the question nor saving changes the editor text.
        QCOMPARE(m_host->editorText, text);
        // A stopped command leaves the pane as it was.
        QCOMPARE(m_host->pane()->toPlainText().isEmpty(), opened);
    }

    // How the dialog is closed: only Accept replaces the text; the pane is cleared either way.
    void closing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("Accept") << QStringLiteral("accept") << true;
        QTest::newRow("Cancel") << QStringLiteral("cancel") << false;
        QTest::newRow("close box") << QStringLiteral("close") << false;
        QTest::newRow("Escape") << QStringLiteral("escape") << false;
    }
    void closing()
    {
        QFETCH(QString, how);
        QFETCH(bool, replaced);
        // Builds "old text" by inserting " text" at position 3. This leaves one undo step and,
        // after the next line, an unmodified editor, so each effect of Accept can be seen.
        m_host->editorText = QStringLiteral("old");
        m_host->ScriptFileName = QStringLiteral("/scripts/old.nsi");
        m_host->selStart = 3;
        m_host->replaceSelection(QStringLiteral(" text")); // something to undo
        m_host->modified = false;
        // No to the save question lets the command continue to the dialog without calling Save As.
        m_host->fakePrompter.messageAnswers << MsgResult::No;
        m_host->pane()->setPlainText(QStringLiteral("old report"));

        TemplateChoices shown;
        QVERIFY(runCommand([&](TTmpForm *dialog) {
            dialog->LabeledEdit1->setText(QStringLiteral("Demo"));
            dialog->CheckBox9->click();
            // The choices are read after the edits and before closing, so the expected template
            // below comes from exactly what the dialog held.
            shown = dialog->choices();
            if (how == QLatin1String("accept"))
                dialog->BitBtn1->click();
            else if (how == QLatin1String("cancel"))
                dialog->BitBtn2->click();
            else if (how == QLatin1String("close"))
                dialog->close();
            else
                QTest::keyClick(dialog, Qt::Key_Escape);
            // Every closing route must hide the dialog by itself, before runCommand's own cancel
            // could.
            QVERIFY(!dialog->isVisible());
        }));

        QVERIFY(m_host->pane()->toPlainText().isEmpty());
        // The template is a new script: saving it must not overwrite the file that was open.
        QCOMPARE(m_host->ScriptFileName, replaced ? QString() : QStringLiteral("/scripts/old.nsi"));
        if (replaced) {
            // The editor holds the generated lines joined with '\n', with no trailing line break.
            QCOMPARE(m_host->editorText, generateTemplate(shown).lines.join(QLatin1Char('\n')));
            QCOMPARE(m_host->editorText.count(QLatin1Char('\n')), 19); // the 20 lines of the modern form
            QVERIFY(m_host->isModified());
            // Accepting leaves nothing to undo, not even the earlier insertion.
            QVERIFY(m_host->undoSteps.isEmpty()); // Undo has nothing to undo
            QCOMPARE(m_host->caretPosition(), 0);
        } else {
            // Cancel, the close box and Escape all leave the text, the modified flag and the
            // single undo step untouched.
            QCOMPARE(m_host->editorText, QStringLiteral("old text"));
            QVERIFY(!m_host->isModified());
            QCOMPARE(m_host->undoSteps.size(), 1);
        }
    }

    // The name field starts empty here, so Accept is refused. The refusal message, owned by the
    // dialog, is the second message after the save question. The checkbox and the language typed
    // before the refusal must survive it, and the editor keeps its text.
    void empty_name_keeps_the_dialog_open()
    {
        m_host->editorText = QStringLiteral("keep me");
        m_host->fakePrompter.messageAnswers << MsgResult::No;
        QVERIFY(runCommand([&](TTmpForm *dialog) {
            dialog->CheckBox10->click();
            dialog->LangBox->setEditText(QStringLiteral("German"));
            dialog->BitBtn1->click();
            QVERIFY(dialog->isVisible());
            QCOMPARE(m_host->fakePrompter.messages.size(), 2);
            const MessageRequest &box = m_host->fakePrompter.messages.last();
            QCOMPARE(box.text, QStringLiteral("msg7"));
            QCOMPARE(box.caption, QStringLiteral("Vellumix"));
            QCOMPARE(box.icon, MsgIcon::None);
            QCOMPARE(box.buttons, MsgButtons::Ok);
            QCOMPARE(box.owner, dialog);
            QVERIFY(dialog->CheckBox10->isChecked());
            QCOMPARE(dialog->LangBox->currentText(), QStringLiteral("German"));
            QCOMPARE(m_host->editorText, QStringLiteral("keep me"));

            // Blanks are a name.
            dialog->LabeledEdit1->setText(QStringLiteral(" "));
            dialog->BitBtn1->click();
            QVERIFY(!dialog->isVisible());
        }));
        // After acceptance the template replaces the editor text. It carries the blank name in
        // quotes as typed and the typed language in the .nlf file name.
        QVERIFY(m_host->editorText.startsWith(QLatin1String(";This is just a template.")));
        QVERIFY(m_host->editorText.contains(QLatin1String("!define PRODUCT_NAME \" \"")));
        QVERIFY(m_host->editorText.contains(QLatin1String("German.nlf")));
    }

    void choices_persist_between_uses()
    {
        // The dialog already exists before the first run.
        TTmpForm *const first = form();
        QCOMPARE(first->parentWidget(), m_host->widget()); // centred on the main window
        QVERIFY(runCommand([](TTmpForm *dialog) {
            dialog->CheckBox1->click();
            dialog->RadioButton3->click();
            dialog->CheckBox4->click();
            dialog->CheckBox5->click();
            dialog->CompressorBox->setCurrentIndex(2);
            dialog->LabeledEdit1->setText(QStringLiteral("Demo"));
            dialog->LabeledEdit4->setText(QStringLiteral("https://example.org"));
            dialog->BitBtn1->click();
        }));
        // The choices accepted in the first run are the reference that the second run must show
        // again.
        const TemplateChoices before = first->choices();
        QVERIFY(runCommand([&](TTmpForm *dialog) {
            QCOMPARE(dialog, first);
            // The second run checks both the values and the enabled states of the controls that
            // were set in the first run.
            QVERIFY(dialog->RadioButton3->isChecked() && dialog->RadioButton3->isEnabled());
            QVERIFY(dialog->CheckBox7->isEnabled());
            QCOMPARE(dialog->CompressorBox->currentText(), QStringLiteral("lzma"));
            QCOMPARE(dialog->LabeledEdit4->text(), QStringLiteral("https://example.org"));
            QCOMPARE(optionsOn(dialog->choices()), optionsOn(before));
            // This edit is followed by runCommand's cancel, which the third run then observes.
            dialog->LabeledEdit2->setText(QStringLiteral("2.0"));
        })); // cancelled: what was typed stays too
        QVERIFY(runCommand([](TTmpForm *dialog) { QCOMPARE(dialog->LabeledEdit2->text(), QStringLiteral("2.0")); }));
    }
};

// QTEST_MAIN with widget headers included creates a QApplication, which the dialog needs.
QTEST_MAIN(TstTemplateCommands)
#include "tst_templatecommands.moc"
