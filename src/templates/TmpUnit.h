#pragma once
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>

#include "templates/TemplateGenerator.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QSpinBox;
class WindowHost;

// An edit field with its caption to its left; the caption's right edge keeps 15 pixels from the
// field whatever its length.
class LabeledEdit : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(QLabel *EditLabel READ editLabel CONSTANT)
public:
    LabeledEdit(const QString &caption, QWidget *parent);
    QLabel *editLabel() const { return m_label; }

private:
    QLabel *m_label;
};

// The template dialog: made once and kept hidden between uses, so every control shows what the
// user last left in it.
class TTmpForm : public QDialog
{
    Q_OBJECT
public:
    explicit TTmpForm(WindowHost &host, QWidget *parent = nullptr);

    // What the controls hold now, as the generator reads it.
    TemplateChoices choices() const;
    // The script of the last Accept that closed the dialog.
    QStringList generatedScript() const { return m_script; }

    // Accept: a script, and the dialog closes with QDialog::Accepted; an empty Name is refused
    // with a message and the dialog stays open.
    void BitBtn1Click();
    void CheckBox1Click();
    void CheckBox2Click();
    void CheckBox4Click();
    void CheckBox5Click();
    void CheckBox6Click();
    void CheckBox14Click();

    // Places every control at its designed place, widened where its text needs more room; run
    // again whenever a caption or the font changes.
    void arrange();

    QGroupBox *GroupBox1;
    QCheckBox *CheckBox9;
    QCheckBox *CheckBox10;
    QCheckBox *CheckBox11;
    QCheckBox *CheckBox12;
    QCheckBox *CheckBox13;
    QComboBox *CompressorBox;
    QLabel *Label2;
    QComboBox *LangBox;
    QLabel *Label3;

    QGroupBox *GroupBox2;
    QCheckBox *CheckBox16;
    QCheckBox *CheckBox1;
    QRadioButton *RadioButton1;
    QRadioButton *RadioButton2;
    QRadioButton *RadioButton3;
    QCheckBox *CheckBox2;
    QSpinBox *SecCount;
    QLabel *Label1;
    QCheckBox *CheckBox3;
    QCheckBox *CheckBox14;
    QCheckBox *CheckBox15;
    QCheckBox *CheckBox4;
    QCheckBox *CheckBox5;
    QCheckBox *CheckBox7;
    QCheckBox *CheckBox6;
    QCheckBox *CheckBox8;
    QFrame *Bevel1;
    QFrame *Bevel2;
    QFrame *Bevel3;
    QFrame *Bevel4;
    QFrame *Bevel5;

    QGroupBox *GroupBox3;
    LabeledEdit *LabeledEdit1;
    LabeledEdit *LabeledEdit2;
    LabeledEdit *LabeledEdit3;
    LabeledEdit *LabeledEdit4;

    QPushButton *BitBtn1;
    QPushButton *BitBtn2;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // The list entry the compressor field stands for: typed names count by their text.
    int compressorIndex() const;

    WindowHost &m_host;
    QStringList m_script;
    bool m_arranging = false;
};
