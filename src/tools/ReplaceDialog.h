#pragma once
#include <QDialog>

#include "tools/FindReplace.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The modeless Find / Replace dialog, ReplaceDialog1. It only collects what to look for and which
// button was pressed; the search itself belongs to the commands that listen to it.
class ReplaceDialog : public QDialog
{
    Q_OBJECT
public:
    static constexpr int MaxTextLength = 255;

    explicit ReplaceDialog(QWidget *parent = nullptr);

    QString findText() const;
    void setFindText(const QString &text); // cut to MaxTextLength
    QString replaceText() const;
    SearchOptions options() const;
    // Whether the last of Replace and Replace All pressed was Replace All.
    bool replaceAllPressed() const { return m_replaceAll; }

    void showNotFound();
    void clearMessage();
    QString message() const;

    QLineEdit *findEdit() const { return m_findEdit; }
    QLineEdit *replaceEdit() const { return m_replaceEdit; }
    QCheckBox *wholeWordBox() const { return m_wholeWord; }
    QCheckBox *matchCaseBox() const { return m_matchCase; }
    QPushButton *findNextButton() const { return m_findNext; }
    QPushButton *replaceButton() const { return m_replace; }
    QPushButton *replaceAllButton() const { return m_replaceAllButton; }
    QPushButton *cancelButton() const { return m_cancel; }

protected:
    void changeEvent(QEvent *event) override;

signals:
    void find();    // Find Next
    void replace(); // Replace or Replace All: see replaceAllPressed()

private:
    void updateButtons();
    void retranslate();

    QLabel *m_findLabel;
    QLabel *m_replaceLabel;
    QLineEdit *m_findEdit;
    QLineEdit *m_replaceEdit;
    QCheckBox *m_wholeWord;
    QCheckBox *m_matchCase;
    QPushButton *m_findNext;
    QPushButton *m_replace;
    QPushButton *m_replaceAllButton;
    QPushButton *m_cancel;
    QLabel *m_message;
    bool m_replaceAll = false;
};
