// The editor's own commands: Go to line and Select Font, with scripted answers to their dialogs.
#include <Qsci/qsciscintilla.h>

#include <QCheckBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QGroupBox>
#include <QLayout>
#include <QTimer>
#include <QtTest>

#include "editor/EditorCommands.h"
#include "editor/ScriptEditor.h"
#include "support/FakeHost.h"
#include "ui/QtPrompter.h"

class TstEditorCommands : public QObject
{
    Q_OBJECT

    FakeHost *m_host = nullptr;
    ScriptEditor *m_editor = nullptr;
    EditorCommands *m_commands = nullptr;

private slots:
    void init()
    {
        m_host = new FakeHost;
        m_editor = new ScriptEditor(m_host->widget());
        m_host->widget()->layout()->addWidget(m_editor->widget());
        m_commands = new EditorCommands(*m_host, *m_editor);
        m_host->widget()->show();
    }
    void cleanup()
    {
        delete m_commands;
        delete m_editor;
        delete m_host;
    }

    // The dialog offers the script's lines and starts on the caret's; the caret goes to the
    // start of the chosen line with nothing selected, so typing does not replace it.
    void goToLine_data()
    {
        QTest::addColumn<TextPosition>("caret");
        QTest::addColumn<int>("answer"); // 0: cancelled
        QTest::addColumn<TextPosition>("after");
        QTest::newRow("a line further down") << TextPosition{3, 2} << 150 << TextPosition{149, 0};
        QTest::newRow("the last line") << TextPosition{0, 0} << 201 << TextPosition{200, 0};
        QTest::newRow("cancelled") << TextPosition{3, 2} << 0 << TextPosition{3, 2};
    }
    void goToLine()
    {
        QFETCH(TextPosition, caret);
        QFETCH(int, answer);
        QFETCH(TextPosition, after);
        m_editor->setText(QStringLiteral("line\n").repeated(200));
        m_editor->setCaret(caret);
        m_host->fakePrompter.numberAnswers.enqueue(answer ? std::optional<int>(answer) : std::nullopt);
        m_commands->GotoLineActExecute();
        QCOMPARE(m_host->fakePrompter.numberRequests.size(), 1);
        const NumberRequest request = m_host->fakePrompter.numberRequests[0];
        QCOMPARE(request.value, caret.line + 1);
        QCOMPARE(request.minimum, 1);
        QCOMPARE(request.maximum, 201);
        QVERIFY(request.label.contains(QStringLiteral("201")));
        QCOMPARE(request.owner, m_host->widget());
        QCOMPARE(m_editor->caret(), after);
        QVERIFY(m_editor->selection().isEmpty());
    }

    void fontDialogStartsFromTheEditorFont()
    {
        m_editor->setFont(QFont(QStringLiteral("DejaVu Sans Mono"), 12));
        QFont bold(QStringLiteral("DejaVu Sans Mono"), 14);
        bold.setBold(true);
        m_host->fakePrompter.fontAnswers << bold << std::nullopt;

        m_commands->FontActExecute();
        QCOMPARE(m_host->fakePrompter.fontRequests.size(), 1);
        const FontRequest request = m_host->fakePrompter.fontRequests[0];
        QCOMPARE(request.initial, QFont(QStringLiteral("DejaVu Sans Mono"), 12));
        QVERIFY(request.scalableOnly);
        QVERIFY(request.noEffects);
        QCOMPARE(request.owner, m_host->widget());
        QCOMPARE(m_editor->font(), bold); // bold for the rest of the run

        m_commands->FontActExecute(); // cancelled
        QCOMPARE(m_editor->font(), bold);
        QCOMPARE(m_host->fakePrompter.fontRequests[1].initial, bold);
    }

    // A face that is not installed shows as a substitute; the dialog, which lists installed faces
    // only, opens on that one, and OK without a change leaves the editor's font alone.
    void fontDialogStartsFromTheFaceShown_data()
    {
        QTest::addColumn<QString>("family");
        QTest::newRow("designed face, substituted where missing") << "Courier New";
        QTest::newRow("a face nowhere installed") << "Vellumix No Such Face";
    }
    void fontDialogStartsFromTheFaceShown()
    {
        QFETCH(QString, family);
        QFont designed(family, 11);
        designed.setStyleHint(QFont::TypeWriter);
        m_editor->setFont(designed);
        m_host->fakePrompter.fontChoice = [](const FontRequest &request) { return request.initial; };

        m_commands->FontActExecute();
        const QFont initial = m_host->fakePrompter.fontRequests.value(0).initial;
        QVERIFY2(QFontDatabase::families().contains(initial.family()), qPrintable(initial.family()));
        QCOMPARE(initial.family(), QFontInfo(designed).family());
        QCOMPARE(initial.pointSize(), 11);
        QCOMPARE(m_editor->font(), designed); // as named, not the face shown for it
    }

    // The real dialog: no effects to pick; it opens on the editor's face (not the family's first)
    // and a bold face comes back bold, without effects.
    void fontDialogOffersFaceAndSizeOnly_data()
    {
        QTest::addColumn<bool>("pickBold");
        QTest::newRow("accepted as it opened") << false;
        QTest::newRow("bold and underline picked") << true;
    }
    void fontDialogOffersFaceAndSizeOnly()
    {
        QFETCH(bool, pickBold);
        QtPrompter prompter(m_host->widget());
        FontRequest request;
        request.initial = QFont(QStringLiteral("DejaVu Sans Mono"), 10);
        bool effectsShown = true;
        auto *timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [&] {
            auto *dialog = qobject_cast<QFontDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            timer->stop();
            effectsShown = false;
            for (QGroupBox *box : dialog->findChildren<QGroupBox *>())
                if (box->isVisible() && !box->findChildren<QCheckBox *>().isEmpty())
                    effectsShown = true;
            if (pickBold) {
                QFont chosen(QStringLiteral("DejaVu Sans Mono"), 11);
                chosen.setBold(true);
                chosen.setUnderline(true);
                dialog->setCurrentFont(chosen);
            }
            dialog->accept();
        });
        timer->start(10);
        const std::optional<QFont> font = prompter.font(request);
        QVERIFY(font.has_value());
        QVERIFY(!effectsShown);
        QCOMPARE(font->family(), QStringLiteral("DejaVu Sans Mono"));
        QCOMPARE(font->pointSize(), pickBold ? 11 : 10);
        QCOMPARE(QFontInfo(*font).bold(), pickBold);
        QVERIFY(!QFontInfo(*font).italic());
        QVERIFY(!font->underline());
    }
};

QTEST_MAIN(TstEditorCommands)
#include "tst_editorcommands.moc"
