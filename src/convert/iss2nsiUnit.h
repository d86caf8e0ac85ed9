#pragma once
#include <QDialog>
#include <QWidget>

class Prompter;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// A line edit with a browse button that offers Inno Setup scripts.
class FilenameEdit : public QWidget
{
    Q_OBJECT
public:
    FilenameEdit(Prompter &prompter, QWidget *parent = nullptr);
    QString text() const;
    void setText(const QString &text);
    QLineEdit *lineEdit() const { return m_edit; }
    QToolButton *button() const { return m_button; }
    void browse();

private:
    Prompter &m_prompter;
    QLineEdit *m_edit;
    QToolButton *m_button;
};

// The conversion dialog: made once and reused, so the field keeps the last name.
class TForm2 : public QDialog
{
    Q_OBJECT
public:
    explicit TForm2(Prompter &prompter, QWidget *parent = nullptr);

    // While the converter runs the dialog cannot be closed and its buttons are off.
    void setBusy(bool busy);
    void reject() override;

    QLabel *Label1;
    FilenameEdit *FilenameEdit1;
    QPushButton *SpeedButton1;
    QPushButton *BitBtn1;

private:
    bool m_busy = false;
};
