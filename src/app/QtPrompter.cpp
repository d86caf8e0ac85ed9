/*
 * Shows the application's message boxes and file dialogs through Qt widgets, turning each request
 * into a QMessageBox or QFileDialog and each outcome back into a MsgResult or a file name. Open
 * and Save share one dialog routine. That routine remembers, per mode and filter list, the filter
 * the user last accepted, so the next dialog of the same kind starts on it.
 */
#include "QtPrompter.h"

#include <QFileDialog>
#include <QMessageBox>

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
    // YesNo gets both buttons with Yes as the default; every other button set gets a single OK.
    if (request.buttons == MsgButtons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    if (request.systemModal)
        box.setWindowModality(Qt::ApplicationModal);
    const int answer = box.exec();
    // The exec result is a standard button value, so only the buttons set above map directly to a
    // MsgResult.
    switch (answer) {
    case QMessageBox::Yes: return MsgResult::Yes;
    case QMessageBox::No: return MsgResult::No;
    case QMessageBox::Ok: return MsgResult::Ok;
    default: break;
    }
    // Escape or the close box on a Yes/No question means No, as the system box has no Cancel.
    return request.buttons == MsgButtons::YesNo ? MsgResult::No : MsgResult::Ok;
}

QString QtPrompter::fileName(const FileDialogRequest &request, bool save)
{
    QFileDialog dialog(owner(request.owner), request.caption);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Open too takes a name that does not exist: a missing file is reported when it is read.
    dialog.setFileMode(QFileDialog::AnyFile);
    if (save)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilters(request.filter.split(QStringLiteral(";;"), Qt::SkipEmptyParts));
    // The key joins the mode and the whole filter list, e.g. "open:" followed by the filter text,
    // so Open and Save each remember their own choice.
    const QString key = (save ? QStringLiteral("save:") : QStringLiteral("open:")) + request.filter;
    if (m_chosenFilter.contains(key))
        dialog.selectNameFilter(m_chosenFilter.value(key));
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.initialPath.isEmpty())
        dialog.selectFile(request.initialPath);
    // Cancel or an empty selection returns an empty name and leaves the remembered filter
    // unchanged.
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
