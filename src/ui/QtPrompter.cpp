#include "ui/QtPrompter.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrinter>

MsgResult QtPrompter::message(const MessageRequest &request)
{
    QMessageBox box(owner(request.owner));
    box.setWindowTitle(request.caption);
    box.setText(request.text);
    switch (request.icon) {
    case MsgIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MsgIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case MsgIcon::Error: box.setIcon(QMessageBox::Critical); break;
    case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
    }
    if (request.buttons == MsgButtons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
    } else if (request.buttons == MsgButtons::YesNoCancel) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::Cancel);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    if (request.systemModal)
        box.setWindowModality(Qt::ApplicationModal);
    const int answer = box.exec();
    switch (answer) {
    case QMessageBox::Yes: return MsgResult::Yes;
    case QMessageBox::No: return MsgResult::No;
    case QMessageBox::Ok: return MsgResult::Ok;
    case QMessageBox::Cancel: return MsgResult::Cancel;
    default: break;
    }
    // Escape or the close box: a question with Cancel is cancelled; a Yes/No one, as the
    // system's box, means No.
    switch (request.buttons) {
    case MsgButtons::YesNoCancel: return MsgResult::Cancel;
    case MsgButtons::YesNo: return MsgResult::No;
    case MsgButtons::Ok: break;
    }
    return MsgResult::Ok;
}

QString QtPrompter::fileName(const FileDialogRequest &request, bool save)
{
    QFileDialog dialog(owner(request.owner), request.caption);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Open too takes a name that does not exist: a missing file is reported when it is read.
    dialog.setFileMode(QFileDialog::AnyFile);
    if (save && !request.confirmOverwrite)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilters(request.filter.split(QStringLiteral(";;"), Qt::SkipEmptyParts));
    const QString key = (save ? QStringLiteral("save:") : QStringLiteral("open:")) + request.filter;
    if (m_chosenFilter.contains(key))
        dialog.selectNameFilter(m_chosenFilter.value(key));
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.initialPath.isEmpty())
        dialog.selectFile(request.initialPath);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    m_chosenFilter.insert(key, dialog.selectedNameFilter());
    return dialog.selectedFiles().first();
}

QString QtPrompter::openFileName(const FileDialogRequest &request)
{
    return fileName(request, false);
}

QString QtPrompter::saveFileName(const FileDialogRequest &request)
{
    return fileName(request, true);
}

std::optional<QColor> QtPrompter::color(const ColorRequest &request)
{
    const QColor chosen = QColorDialog::getColor(request.initial, owner(request.owner));
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}

std::optional<QFont> QtPrompter::font(const FontRequest &request)
{
    QFontDialog dialog(request.initial, owner(request.owner));
    if (request.scalableOnly)
        dialog.setOption(QFontDialog::ScalableFonts);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    QFont chosen = dialog.selectedFont();
    if (request.noEffects) {
        // Face and size are all the editor keeps.
        QFont plain(chosen.family());
        if (chosen.pointSizeF() > 0)
            plain.setPointSizeF(chosen.pointSizeF());
        plain.setStyleName(chosen.styleName());
        return plain;
    }
    return chosen;
}

bool QtPrompter::printerSetup(QPrinter &printer, QWidget *owner)
{
    QPageSetupDialog dialog(&printer, this->owner(owner));
    return dialog.exec() == QDialog::Accepted;
}
