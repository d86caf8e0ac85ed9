/*
 * Builds the modeless find and replace dialog: two length-limited fields, whole-word and
 * match-case boxes, four buttons and a message line. Find Next emits find(); Replace and Replace
 * All both emit replace() after recording in m_replaceAll which one was pressed, so listeners read
 * replaceAllPressed() before acting. Editing the find text or toggling either box clears the
 * not-found message. The three action buttons stay disabled while the find field is empty.
 * retranslate() sets every caption from resource strings and runs again on each language change.
 */
#include "tools/ReplaceDialog.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "lang/ResourceStrings.h"

ReplaceDialog::ReplaceDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ReplaceDialog1"));
    setModal(false);

    m_findEdit = new QLineEdit(this);
    m_findEdit->setObjectName(QStringLiteral("findEdit"));
    m_findEdit->setMaxLength(MaxTextLength);
    m_replaceEdit = new QLineEdit(this);
    m_replaceEdit->setObjectName(QStringLiteral("replaceEdit"));
    m_replaceEdit->setMaxLength(MaxTextLength);
    auto *findLabel = m_findLabel = new QLabel(this);
    findLabel->setBuddy(m_findEdit);
    auto *replaceLabel = m_replaceLabel = new QLabel(this);
    replaceLabel->setBuddy(m_replaceEdit);

    m_wholeWord = new QCheckBox(this);
    m_wholeWord->setObjectName(QStringLiteral("wholeWordBox"));
    m_matchCase = new QCheckBox(this);
    m_matchCase->setObjectName(QStringLiteral("matchCaseBox"));
    m_matchCase->setChecked(true);

    m_findNext = new QPushButton(this);
    m_findNext->setObjectName(QStringLiteral("findNextButton"));
    // Find Next is the default button, so Enter in either field triggers it. The other buttons
    // give up auto-default, so focusing one does not let it take Enter.
    m_findNext->setDefault(true);
    m_replace = new QPushButton(this);
    m_replace->setObjectName(QStringLiteral("replaceButton"));
    m_replaceAllButton = new QPushButton(this);
    m_replaceAllButton->setObjectName(QStringLiteral("replaceAllButton"));
    m_cancel = new QPushButton(this);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    for (QPushButton *b : {m_replace, m_replaceAllButton, m_cancel})
        b->setAutoDefault(false);

    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("messageLabel"));
    // retranslate runs before the layouts are built, so every label and button already holds its
    // text. m_message is still empty here, so it does not fill in the not-found line.
    retranslate();
    // The line keeps its room while empty, so the dialog does not jump when it fills.
    m_message->setMinimumHeight(m_message->fontMetrics().height());

    auto *fields = new QGridLayout;
    fields->addWidget(findLabel, 0, 0);
    fields->addWidget(m_findEdit, 0, 1);
    fields->addWidget(replaceLabel, 1, 0);
    fields->addWidget(m_replaceEdit, 1, 1);
    // Gives the field column room for about 32 average characters, though each field takes up to
    // MaxTextLength (255) characters.
    fields->setColumnMinimumWidth(1, m_findEdit->fontMetrics().averageCharWidth() * 32);

    auto *left = new QVBoxLayout;
    left->addLayout(fields);
    left->addSpacing(6);
    left->addWidget(m_wholeWord);
    left->addWidget(m_matchCase);
    left->addStretch();
    left->addWidget(m_message);

    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {m_findNext, m_replace, m_replaceAllButton, m_cancel})
        buttons->addWidget(b);
    buttons->addStretch();

    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addSpacing(6);
    layout->addLayout(buttons);
    // Sized to its fields, as a find dialog is; long texts scroll inside them.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_findEdit, &QLineEdit::textChanged, this, [this] {
        updateButtons();
        clearMessage();
    });
    connect(m_wholeWord, &QCheckBox::toggled, this, &ReplaceDialog::clearMessage);
    connect(m_matchCase, &QCheckBox::toggled, this, &ReplaceDialog::clearMessage);
    connect(m_findNext, &QPushButton::clicked, this, &ReplaceDialog::find);
    connect(m_replace, &QPushButton::clicked, this, [this] {
        m_replaceAll = false;
        emit replace();
    });
    connect(m_replaceAllButton, &QPushButton::clicked, this, [this] {
        m_replaceAll = true;
        emit replace();
    });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Runs once here because the find field starts empty and textChanged has not fired yet, which
    // leaves the action buttons disabled.
    updateButtons();
}

void ReplaceDialog::retranslate()
{
    setWindowTitle(resourceString(ResReplaceCaption));
    m_findLabel->setText(resourceString(ResFindWhat));
    m_replaceLabel->setText(resourceString(ResReplaceWith));
    m_wholeWord->setText(resourceString(ResWholeWord));
    m_matchCase->setText(resourceString(ResMatchCase));
    m_findNext->setText(resourceString(ResFindNext));
    m_replace->setText(resourceString(ResReplace));
    m_replaceAllButton->setText(resourceString(ResReplaceAll));
    m_cancel->setText(resourceString(ResCancel));
    // A message already on screen is re-read in the new language; an empty one stays empty.
    if (!m_message->text().isEmpty())
        showNotFound();
}

void ReplaceDialog::changeEvent(QEvent *event)
{
    // The dialog stays open while the user picks another language.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    // Passed on to QDialog so its own change handling still runs.
    QDialog::changeEvent(event);
}

QString ReplaceDialog::findText() const
{
    return m_findEdit->text();
}

void ReplaceDialog::setFindText(const QString &text)
{
    // QString lengths count UTF-16 units, so cutting at 255 can split a surrogate pair. A high
    // surrogate left at the end is dropped, leaving 254 units instead of half a character.
    QString cut = text.left(MaxTextLength);
    if (cut.size() == MaxTextLength && cut.back().isHighSurrogate())
        cut.chop(1);
    m_findEdit->setText(cut);
}

QString ReplaceDialog::replaceText() const
{
    return m_replaceEdit->text();
}

SearchOptions ReplaceDialog::options() const
{
    // Match case is braced first and whole word second, so they fill SearchOptions' first two
    // members in that order.
    return {m_matchCase->isChecked(), m_wholeWord->isChecked()};
}

void ReplaceDialog::showNotFound()
{
    m_message->setText(resourceString(ResNotFound));
}

void ReplaceDialog::clearMessage()
{
    m_message->clear();
}

QString ReplaceDialog::message() const
{
    return m_message->text();
}

void ReplaceDialog::updateButtons()
{
    // Empty find text disables Find Next, Replace and Replace All; Cancel stays enabled.
    const bool any = !m_findEdit->text().isEmpty();
    for (QPushButton *b : {m_findNext, m_replace, m_replaceAllButton})
        b->setEnabled(any);
}
