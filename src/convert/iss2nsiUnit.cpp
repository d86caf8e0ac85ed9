/*
 * Builds the converter dialog: a bold label, a file field with a browse button, and Convert and
 * Close buttons at fixed positions in a fixed-size window. The browse button asks the Prompter for
 * an .iss file and writes it back into the field. setBusy turns all three controls off and makes
 * reject do nothing, so Esc, Close and the title bar's close box, which all end in reject, leave
 * the dialog open while it is busy.
 */
#include "convert/iss2nsiUnit.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "build/BuildReport.h"
#include "ui/Prompter.h"

FilenameEdit::FilenameEdit(Prompter &prompter, QWidget *parent)
    : QWidget(parent)
    , m_prompter(prompter)
    , m_edit(new QLineEdit(this))
    , m_button(new QToolButton(this))
{
    m_edit->setObjectName(QStringLiteral("FilenameEdit1Edit"));
    m_button->setObjectName(QStringLiteral("FilenameEdit1Button"));
    m_button->setText(QStringLiteral("..."));
    m_button->setToolTip(QStringLiteral("Browse"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_button);
    connect(m_button, &QToolButton::clicked, this, &FilenameEdit::browse);
}

QString FilenameEdit::text() const
{
    return m_edit->text();
}

void FilenameEdit::setText(const QString &text)
{
    m_edit->setText(text);
}

void FilenameEdit::browse()
{
    FileDialogRequest request;
    request.caption = QStringLiteral("Open");
    request.filter = QStringLiteral("Inno Setup files (*.iss)");
    // The field's first word, as splitCommandLine cuts it, is where the file dialog starts. With
    // no words it starts with no initial path.
    const QStringList words = splitCommandLine(text());
    if (!words.isEmpty())
        request.initialPath = words.first();
    request.owner = window();
    const QString name = m_prompter.openFileName(request);
    // An empty name means the user cancelled, so the field keeps its text.
    if (name.isEmpty())
        return;
    // The field is a command line for the converter: a blank would split the name.
    setText(name.contains(QLatin1Char(' ')) ? QLatin1Char('"') + name + QLatin1Char('"') : name);
}

TForm2::TForm2(Prompter &prompter, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("iss to nsi converter"));
    // A fixed frame: a title and a close box, nothing to minimise or maximise.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(321, 105);

    Label1 = new QLabel(QStringLiteral("Choose location of *.iss file"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    Label1->move(8, 16);
    Label1->adjustSize();

    FilenameEdit1 = new FilenameEdit(prompter, this);
    FilenameEdit1->setObjectName(QStringLiteral("FilenameEdit1"));
    FilenameEdit1->setGeometry(8, 32, 305, 21);

    SpeedButton1 = new QPushButton(QStringLiteral("Convert"), this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setGeometry(144, 72, 75, 25);
    // Neither button is auto-default, so Enter pressed in the field presses neither of them.
    SpeedButton1->setAutoDefault(false);

    BitBtn1 = new QPushButton(QStringLiteral("Close"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(232, 72, 75, 25);
    BitBtn1->setAutoDefault(false);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm2::reject);
}

void TForm2::setBusy(bool busy)
{
    // reject consults this flag, so the flag and the enabled states must change together.
    m_busy = busy;
    FilenameEdit1->setEnabled(!busy);
    SpeedButton1->setEnabled(!busy);
    BitBtn1->setEnabled(!busy);
}

void TForm2::reject()
{
    if (!m_busy)
        QDialog::reject();
}
