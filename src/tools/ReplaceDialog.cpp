#include "tools/ReplaceDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

ReplaceDialog::ReplaceDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ReplaceDialog1"));
    setWindowTitle(tr("Replace"));
    setModal(false);

    m_findEdit = new QLineEdit(this);
    m_findEdit->setObjectName(QStringLiteral("findEdit"));
    m_findEdit->setMaxLength(MaxTextLength);
    m_replaceEdit = new QLineEdit(this);
    m_replaceEdit->setObjectName(QStringLiteral("replaceEdit"));
    m_replaceEdit->setMaxLength(MaxTextLength);
    auto *findLabel = new QLabel(tr("Fi&nd what:"), this);
    findLabel->setBuddy(m_findEdit);
    auto *replaceLabel = new QLabel(tr("Re&place with:"), this);
    replaceLabel->setBuddy(m_replaceEdit);

    m_wholeWord = new QCheckBox(tr("Match &whole word only"), this);
    m_wholeWord->setObjectName(QStringLiteral("wholeWordBox"));
    m_matchCase = new QCheckBox(tr("Match &case"), this);
    m_matchCase->setObjectName(QStringLiteral("matchCaseBox"));
    m_matchCase->setChecked(true);

    m_findNext = new QPushButton(tr("&Find Next"), this);
    m_findNext->setObjectName(QStringLiteral("findNextButton"));
    m_findNext->setDefault(true);
    m_replace = new QPushButton(tr("&Replace"), this);
    m_replace->setObjectName(QStringLiteral("replaceButton"));
    m_replaceAllButton = new QPushButton(tr("Replace &All"), this);
    m_replaceAllButton->setObjectName(QStringLiteral("replaceAllButton"));
    m_cancel = new QPushButton(tr("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    for (QPushButton *b : {m_replace, m_replaceAllButton, m_cancel})
        b->setAutoDefault(false);

    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("messageLabel"));
    // The line keeps its room while empty, so the dialog does not jump when it fills.
    m_message->setMinimumHeight(m_message->fontMetrics().height());

    auto *fields = new QGridLayout;
    fields->addWidget(findLabel, 0, 0);
    fields->addWidget(m_findEdit, 0, 1);
    fields->addWidget(replaceLabel, 1, 0);
    fields->addWidget(m_replaceEdit, 1, 1);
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
    updateButtons();
}

QString ReplaceDialog::findText() const
{
    return m_findEdit->text();
}

void ReplaceDialog::setFindText(const QString &text)
{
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
    return {m_matchCase->isChecked(), m_wholeWord->isChecked()};
}

void ReplaceDialog::showNotFound()
{
    m_message->setText(tr("Search text not found."));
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
    const bool any = !m_findEdit->text().isEmpty();
    for (QPushButton *b : {m_findNext, m_replace, m_replaceAllButton})
        b->setEnabled(any);
}
