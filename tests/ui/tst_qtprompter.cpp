#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "ui/QtPrompter.h"

namespace {
const QString kFilter = QStringLiteral("NSIS Script (*.nsi);;NSIS Configure File (*.nsh);;All Files (*)");

// Answers the next file dialog: notes the filter it starts with, picks `filter` (when given)
// and `file`, then accepts or cancels.
void answerNextDialog(QString *startFilter, const QString &filter, const QString &file, bool accept)
{
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, timer, [=] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        timer->stop();
        timer->deleteLater();
        *startFilter = dialog->selectedNameFilter();

        if (!filter.isEmpty())
            dialog->selectNameFilter(filter);
        if (QWidget *typing = QApplication::focusWidget())
            typing->clearFocus(); // the dialog leaves a name field with the focus alone
        dialog->selectFile(file);
        if (accept)
            static_cast<QDialog *>(dialog)->accept(); // QFileDialog::accept, as the Open button runs it
        else
            dialog->reject();
    });
    timer->start(10);
}
} // namespace

class TestQtPrompter : public QObject
{
    Q_OBJECT
private slots:
    // Each dialog starts with the first filter and then keeps the one the user last picked in it.
    void dialogsKeepTheirChosenFilter()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("a.nsh"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        QtPrompter prompter;
        FileDialogRequest request;
        request.filter = kFilter;
        request.defaultSuffix = QStringLiteral("nsi");
        QString start;

        answerNextDialog(&start, QStringLiteral("All Files (*)"), file, false);
        QVERIFY(prompter.openFileName(request).isEmpty());
        QCOMPARE(start, QStringLiteral("NSIS Script (*.nsi)"));

        answerNextDialog(&start, QStringLiteral("All Files (*)"), file, false);
        prompter.openFileName(request);
        QCOMPARE(start, QStringLiteral("NSIS Script (*.nsi)")); // a cancelled pick is not kept

        answerNextDialog(&start, QStringLiteral("NSIS Configure File (*.nsh)"), file, true);
        QCOMPARE(prompter.openFileName(request), file);

        answerNextDialog(&start, QString(), file, true);
        QCOMPARE(prompter.openFileName(request), file);
        QCOMPARE(start, QStringLiteral("NSIS Configure File (*.nsh)"));

        answerNextDialog(&start, QString(), file, false);
        prompter.saveFileName(request);
        QCOMPARE(start, QStringLiteral("NSIS Script (*.nsi)")); // the save dialog is another dialog
    }

    // Escape on a question means what its buttons allow: Cancel where there is one, else No.
    void escapeOnQuestions_data()
    {
        QTest::addColumn<MsgButtons>("buttons");
        QTest::addColumn<MsgResult>("result");
        QTest::newRow("yes/no/cancel") << MsgButtons::YesNoCancel << MsgResult::Cancel;
        QTest::newRow("yes/no") << MsgButtons::YesNo << MsgResult::No;
        QTest::newRow("ok") << MsgButtons::Ok << MsgResult::Ok;
    }
    void escapeOnQuestions()
    {
        QFETCH(MsgButtons, buttons);
        QFETCH(MsgResult, result);
        QStringList shownButtons;
        auto *timer = new QTimer;
        QObject::connect(timer, &QTimer::timeout, timer, [&shownButtons, timer] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            timer->stop();
            timer->deleteLater();
            for (QAbstractButton *b : box->buttons())
                shownButtons << b->text();
            QTest::keyClick(box, Qt::Key_Escape);
        });
        timer->start(10);
        QtPrompter prompter;
        MessageRequest request;
        request.text = QStringLiteral("Save?");
        request.buttons = buttons;
        QCOMPARE(prompter.message(request), result);
        QCOMPARE(shownButtons.size(), buttons == MsgButtons::YesNoCancel ? 3 : buttons == MsgButtons::YesNo ? 2 : 1);
    }
};

QTEST_MAIN(TestQtPrompter)
#include "tst_qtprompter.moc"
