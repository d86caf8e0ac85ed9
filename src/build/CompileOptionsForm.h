#pragma once
#include <QDialog>

#include "build/CompileOptions.h"

class Prompter;
class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;

// Tools > Compile options...: what one script's compiles add to the compiler's command line.
class CompileOptionsForm : public QDialog
{
    Q_OBJECT
public:
    // note: a line above the fields, such as whose options these are; empty: none.
    CompileOptionsForm(const CompileOptions &options, const QString &scriptName, Prompter &prompter,
                       QWidget *parent = nullptr, const QString &note = QString());

    // The fields as options; nullopt with the reason when one cannot be passed on as it stands.
    std::optional<CompileOptions> read(QString *error) const;
    CompileOptions options() const { return m_accepted; }

    QLabel *NoteLabel; // hidden without a note
    QPlainTextEdit *DefinesMemo;
    QComboBox *VerbosityBox;
    QCheckBox *WarningsAsErrorsBox;
    QComboBox *CharsetBox;
    QPlainTextEdit *CommandsMemo;

public slots:
    // Keeps the dialog open, with everything typed, when a field is wrong.
    void accept() override;

private:
    Prompter &m_prompter;
    CompileOptions m_accepted;
};
