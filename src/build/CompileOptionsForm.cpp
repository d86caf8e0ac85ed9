/*
 * A dialog that edits one script's CompileOptions. The constructor fills the fields from the given
 * options, with defines and commands shown one per line. Pressing OK runs read, which parses the
 * fields back, ignoring blank lines, and checks the symbol names and the charset. If a check
 * fails, a warning box is shown through the prompter and the dialog stays open. If all checks
 * pass, the result is stored in m_accepted before the dialog closes.
 */
#include "build/CompileOptionsForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "lang/ResourceStrings.h"
#include "ui/Prompter.h"

namespace {
QStringList nonBlankLines(const QString &text)
{
    QStringList lines;
    // Each kept line is trimmed at both ends, so a command loses its outer blanks and a define
    // value its trailing ones.
    for (const QString &line : text.split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty())
            lines << line.trimmed();
    return lines;
}
} // namespace

CompileOptionsForm::CompileOptionsForm(const CompileOptions &options, const QString &scriptName, Prompter &prompter,
                                       QWidget *parent, const QString &note)
    : QDialog(parent)
    , m_prompter(prompter)
    , m_accepted(options)
{
    setObjectName(QStringLiteral("CompileOptionsForm"));
    setWindowTitle(resourceString(ResCompileOptionsCaption).arg(scriptName));

    NoteLabel = new QLabel(note, this);
    NoteLabel->setObjectName(QStringLiteral("NoteLabel"));
    NoteLabel->setWordWrap(true);
    NoteLabel->setVisible(!note.isEmpty());

    DefinesMemo = new QPlainTextEdit(this);
    DefinesMemo->setObjectName(QStringLiteral("DefinesMemo"));
    DefinesMemo->setPlaceholderText(QStringLiteral("VERSION=1.2\nDEBUG"));
    DefinesMemo->setTabChangesFocus(true);
    QStringList defines;
    for (const CompileOptions::Define &d : options.defines)
        defines << (d.value.isEmpty() ? d.name : d.name + QLatin1Char('=') + d.value);
    DefinesMemo->setPlainText(defines.join(QLatin1Char('\n')));

    VerbosityBox = new QComboBox(this);
    VerbosityBox->setObjectName(QStringLiteral("VerbosityBox"));
    // Item data -1 stands for the compiler's own default, and read() leaves verbosity unset for
    // it.
    VerbosityBox->addItem(resourceString(ResVerbosityDefault), -1);
    VerbosityBox->addItem(resourceString(ResVerbosity0), 0);
    VerbosityBox->addItem(resourceString(ResVerbosity1), 1);
    VerbosityBox->addItem(resourceString(ResVerbosity2), 2);
    VerbosityBox->addItem(resourceString(ResVerbosity3), 3);
    VerbosityBox->addItem(resourceString(ResVerbosity4), 4);
    // Unset verbosity maps to -1, which selects the first item.
    VerbosityBox->setCurrentIndex(VerbosityBox->findData(options.verbosity.value_or(-1)));

    WarningsAsErrorsBox = new QCheckBox(resourceString(ResWarningsAsErrors), this);
    WarningsAsErrorsBox->setObjectName(QStringLiteral("WarningsAsErrorsBox"));
    WarningsAsErrorsBox->setChecked(options.warningsAsErrors);

    CharsetBox = new QComboBox(this);
    CharsetBox->setObjectName(QStringLiteral("CharsetBox"));
    CharsetBox->setEditable(true);
    // The empty first item lets the user pick no charset, leaving the choice to the compiler.
    CharsetBox->addItem(QString());
    CharsetBox->addItems(CompileOptions::knownCharsets());
    CharsetBox->lineEdit()->setPlaceholderText(resourceString(ResCharsetPlaceholder));
    // The box is editable, so a stored name that is not in the list is still shown as it is.
    CharsetBox->setCurrentText(options.inputCharset);

    CommandsMemo = new QPlainTextEdit(this);
    CommandsMemo->setObjectName(QStringLiteral("CommandsMemo"));
    CommandsMemo->setPlaceholderText(QStringLiteral("SetCompressor /FINAL lzma"));
    CommandsMemo->setTabChangesFocus(true);
    CommandsMemo->setPlainText(options.commands.join(QLatin1Char('\n')));

    auto *form = new QFormLayout;
    form->addRow(resourceString(ResDefinesLabel), DefinesMemo);
    form->addRow(resourceString(ResVerbosityLabel), VerbosityBox);
    form->addRow(QString(), WarningsAsErrorsBox);
    form->addRow(resourceString(ResCharsetLabel), CharsetBox);
    form->addRow(resourceString(ResCommandsLabel), CommandsMemo);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(resourceString(ResOk));
    buttons->button(QDialogButtonBox::Cancel)->setText(resourceString(ResCancel));
    connect(buttons, &QDialogButtonBox::accepted, this, &CompileOptionsForm::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(NoteLabel);
    layout->addLayout(form);
    layout->addWidget(buttons);
    resize(520, sizeHint().height());
}

std::optional<CompileOptions> CompileOptionsForm::read(QString *error) const
{
    // A name is one or more characters with no blank, '=' or double quote. "VERSION=1.2" passes
    // with the name VERSION; "MY VAR" fails.
    static const QRegularExpression symbolName(QStringLiteral("^[^\\s=\"]+$"));
    CompileOptions options;
    for (const QString &line : nonBlankLines(DefinesMemo->toPlainText())) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Without '=', eq is -1 and left(-1) returns the whole line, so the line becomes the name
        // with an empty value.
        CompileOptions::Define define{line.left(eq).trimmed(), eq < 0 ? QString() : line.mid(eq + 1)};
        if (!symbolName.match(define.name).hasMatch()) {
            *error = resourceString(ResBadSymbol).arg(line);
            return std::nullopt;
        }
        options.defines << define;
    }
    const int verbosity = VerbosityBox->currentData().toInt();
    if (verbosity >= 0)
        options.verbosity = verbosity;
    options.warningsAsErrors = WarningsAsErrorsBox->isChecked();
    // The charset is trimmed and checked only when it is not empty; empty lets the compiler
    // decide.
    options.inputCharset = CharsetBox->currentText().trimmed();
    if (!options.inputCharset.isEmpty() && !CompileOptions::isValidCharset(options.inputCharset)) {
        *error = resourceString(ResBadCharset).arg(options.inputCharset);
        return std::nullopt;
    }
    options.commands = nonBlankLines(CommandsMemo->toPlainText());
    return options;
}

void CompileOptionsForm::accept()
{
    QString error;
    const auto options = read(&error);
    // On a failed check the dialog keeps the fields as typed, so the user can correct them and
    // press OK again.
    if (!options) {
        MessageRequest box;
        box.text = error;
        box.caption = windowTitle();
        box.icon = MsgIcon::Warning;
        box.owner = this;
        m_prompter.message(box);
        return;
    }
    // m_accepted changes only here, so a cancelled dialog keeps the options it was constructed
    // with.
    m_accepted = *options;
    QDialog::accept();
}
