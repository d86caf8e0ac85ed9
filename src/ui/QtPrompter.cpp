/*
 * Shows the real Qt boxes and dialogs behind the Prompter requests. A request without an owner
 * falls back to the main window set on the object. Captions and button labels come from the
 * current language's resource strings, with English text for missing ones. Results are mapped back
 * to the program's own types: the clicked button becomes a MsgResult, a cancelled dialog becomes
 * an empty string or nullopt, and the print setup is written into the QPrinter it was given. Apart
 * from the main window, the only state kept is the name filter last picked in each file dialog.
 */
#include "ui/QtPrompter.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "lang/ResourceStrings.h"

namespace {
// The buttons of a box in the current language.
void nameButtons(QMessageBox &box)
{
    // Each standard button maps to its resource string id and to the English text used when that
    // string is missing. A button that is not in the box is skipped.
    const std::pair<QMessageBox::StandardButton, std::pair<int, const char *>> names[] = {
        {QMessageBox::Ok, {ResOk, "OK"}},
        {QMessageBox::Cancel, {ResCancel, "Cancel"}},
        {QMessageBox::Yes, {ResYes, "&Yes"}},
        {QMessageBox::No, {ResNo, "&No"}},
        {QMessageBox::Close, {ResClose, "&Close"}}};
    for (const auto &[which, name] : names)
        if (QAbstractButton *b = box.button(which))
            b->setText(resourceString(name.first, QString::fromLatin1(name.second)));
}
} // namespace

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
    // Yes is the default, so Enter answers yes. When Cancel is present, Escape returns Cancel.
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
    nameButtons(box);
    if (request.systemModal)
        box.setWindowModality(Qt::ApplicationModal);
    // exec runs a modal loop and returns the value of the standard button that was clicked.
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
    // A plain OK box reports Ok however it was closed.
    return MsgResult::Ok;
}

QString QtPrompter::fileName(const FileDialogRequest &request, bool save)
{
    QFileDialog dialog(owner(request.owner), request.caption);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Open too takes a name that does not exist: a missing file is reported when it is read.
    dialog.setFileMode(QFileDialog::AnyFile);
    // Overwrite confirmation only exists in save dialogs, so the flag is ignored for open.
    if (save && !request.confirmOverwrite)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // Several filters in one string are separated by ";;", as QFileDialog expects. For example,
    // "NSIS scripts (*.nsi);;All files (*)" gives two entries, and empty pieces are dropped.
    dialog.setNameFilters(request.filter.split(QStringLiteral(";;"), Qt::SkipEmptyParts));
    // The remembered filter is keyed by direction and by the full filter string. The open and save
    // dialogs for one file type therefore remember their choices separately, and dialogs with
    // different filter lists never share one.
    const QString key = (save ? QStringLiteral("save:") : QStringLiteral("open:")) + request.filter;
    if (m_chosenFilter.contains(key))
        dialog.selectNameFilter(m_chosenFilter.value(key));
    dialog.setDefaultSuffix(request.defaultSuffix);
    // Qt's own dialog takes these names; a desktop's dialog speaks the desktop's language.
    dialog.setLabelText(QFileDialog::LookIn, resourceString(ResLookIn, QStringLiteral("Look in:")));
    dialog.setLabelText(QFileDialog::FileName, resourceString(ResFileName, QStringLiteral("File name:")));
    dialog.setLabelText(QFileDialog::FileType, resourceString(ResFileType, QStringLiteral("Files of type:")));
    dialog.setLabelText(QFileDialog::Accept, save ? resourceString(ResSave, QStringLiteral("&Save"))
                                                  : resourceString(ResOpen, QStringLiteral("&Open")));
    dialog.setLabelText(QFileDialog::Reject, resourceString(ResCancel, QStringLiteral("Cancel")));
    if (!request.initialPath.isEmpty())
        dialog.selectFile(request.initialPath);
    // A cancelled dialog, or one with no selected file, leaves the remembered filter unchanged.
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
    // QColorDialog returns an invalid colour when cancelled, and that becomes nullopt.
    const QColor chosen = QColorDialog::getColor(request.initial, owner(request.owner));
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}

std::optional<QFont> QtPrompter::font(const FontRequest &request)
{
    // The dialog finds the face by its style name; a font without one (say DejaVu's "Book")
    // would start on the family's first face, often an oblique one.
    QFont initial = request.initial;
    if (initial.styleName().isEmpty()) {
        // QFontInfo gives the family actually resolved, which is the one whose styles the dialog
        // will list.
        const QString family = QFontInfo(initial).family();
        for (const QString &style : QFontDatabase::styles(family)) {
            // The size 10 only builds a face to compare against; only weight and italic style
            // decide the match. If no style matches, the font is passed on without a style name.
            const QFont face = QFontDatabase::font(family, style, 10);
            if (face.weight() == initial.weight() && face.style() == initial.style()) {
                initial.setStyleName(style);
                break;
            }
        }
    }
    QFontDialog dialog(initial, owner(request.owner));
    if (request.scalableOnly)
        dialog.setOption(QFontDialog::ScalableFonts);
    if (request.noEffects) {
        // Qt's own dialog, whose effects box (underline, strike-out) can be hidden; a native one
        // would offer choices the editor drops. The sample keeps the height the row had.
        dialog.setOption(QFontDialog::DontUseNativeDialog);
        // Any group box that holds check boxes is taken as the effects box. The other group boxes
        // get its height before it is hidden.
        const QList<QGroupBox *> boxes = dialog.findChildren<QGroupBox *>();
        for (QGroupBox *effects : boxes) {
            if (effects->findChildren<QCheckBox *>().isEmpty())
                continue;
            for (QGroupBox *other : boxes)
                if (other != effects)
                    other->setMinimumHeight(effects->sizeHint().height());
            effects->hide();
        }
    }
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    QFont chosen = dialog.selectedFont();
    if (request.noEffects) {
        // Face (bold and italic included) and size are all the editor keeps.
        QFont plain(chosen.family());
        // pointSizeF is not positive for a font sized in pixels; the rebuilt font then keeps its
        // default size.
        if (chosen.pointSizeF() > 0)
            plain.setPointSizeF(chosen.pointSizeF());
        plain.setWeight(chosen.weight());
        plain.setStyle(chosen.style());
        plain.setStyleName(chosen.styleName());
        return plain;
    }
    return chosen;
}

// Builds a modal dialog with three controls: printer, paper and orientation. The paper list is
// refilled whenever the printer changes. Only an accepted dialog writes anything into printer.
bool QtPrompter::printerSetup(QPrinter &printer, QWidget *owner)
{
    // Printer, paper and orientation; margins and the rest belong to the print itself. Qt's page
    // set-up dialog has no printer choice, its print dialog would print.
    QDialog dialog(this->owner(owner));
    dialog.setObjectName(QStringLiteral("printSetupDialog"));
    dialog.setWindowTitle(resourceString(ResPrintSetup, QStringLiteral("Print Setup")));

    auto *printerBox = new QComboBox(&dialog);
    printerBox->setObjectName(QStringLiteral("printerBox"));
    const QStringList names = QPrinterInfo::availablePrinterNames();
    printerBox->addItems(names);
    // PDF output last, as a printer of its own: the only one where none is installed.
    const int pdf = int(names.size());
    printerBox->addItem(resourceString(ResPdfPrinter));
    // PDF is preselected when the printer already writes PDF or when no printer is installed.
    // Otherwise the choice is the printer's own name, then the system default, then the first
    // entry when indexOf gives -1.
    if (printer.outputFormat() == QPrinter::PdfFormat || names.isEmpty()) {
        printerBox->setCurrentIndex(pdf);
    } else {
        QString current = printer.printerName();
        if (!names.contains(current))
            current = QPrinterInfo::defaultPrinterName();
        printerBox->setCurrentIndex(qMax(0, int(names.indexOf(current))));
    }

    auto *paperBox = new QComboBox(&dialog);
    paperBox->setObjectName(QStringLiteral("paperBox"));
    QList<QPageSize> sizes;
    const auto fillPapers = [&] {
        // On the first fill, the wanted size is the printer's current page size. On later fills it
        // is the size picked for the previously chosen printer, so A5 stays selected after
        // switching to a printer that also offers A5.
        const QPageSize wanted =
            sizes.isEmpty() ? printer.pageLayout().pageSize() : sizes.value(paperBox->currentIndex());
        // The PDF entry uses a null QPrinterInfo. Any printer that reports no sizes gets the fixed
        // list of four common sizes below.
        const QPrinterInfo info =
            printerBox->currentIndex() == pdf ? QPrinterInfo() : QPrinterInfo::printerInfo(printerBox->currentText());
        sizes = info.supportedPageSizes();
        if (sizes.isEmpty())
            sizes = {QPageSize(QPageSize::A4), QPageSize(QPageSize::A5), QPageSize(QPageSize::Letter),
                     QPageSize(QPageSize::Legal)};
        paperBox->clear();
        int pick = -1;
        for (const QPageSize &size : sizes) {
            if (pick < 0 && size.isEquivalentTo(wanted))
                pick = int(paperBox->count());
            paperBox->addItem(size.name());
        }
        // When the wanted size is not offered, the printer's default size is chosen; failing that,
        // qMax selects the first entry.
        for (int i = 0; pick < 0 && i < sizes.size(); ++i)
            if (sizes[i].isEquivalentTo(info.defaultPageSize()))
                pick = i;
        paperBox->setCurrentIndex(qMax(0, pick));
    };
    fillPapers();
    // The lambda captures locals by reference; this is only valid because it is connected to the
    // dialog, which lives until this function returns.
    QObject::connect(printerBox, &QComboBox::currentIndexChanged, &dialog, fillPapers);

    auto *portrait = new QRadioButton(resourceString(ResPortrait, QStringLiteral("&Portrait")), &dialog);
    portrait->setObjectName(QStringLiteral("portraitButton"));
    auto *landscape = new QRadioButton(resourceString(ResLandscape, QStringLiteral("&Landscape")), &dialog);
    landscape->setObjectName(QStringLiteral("landscapeButton"));
    (printer.pageLayout().orientation() == QPageLayout::Landscape ? landscape : portrait)->setChecked(true);
    auto *orientation = new QHBoxLayout;
    orientation->addWidget(portrait);
    orientation->addWidget(landscape);
    orientation->addStretch();

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(resourceString(ResOk, QStringLiteral("OK")));
    buttons->button(QDialogButtonBox::Cancel)->setText(resourceString(ResCancel, QStringLiteral("Cancel")));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto *form = new QFormLayout;
    form->addRow(resourceString(ResPrinter, QStringLiteral("P&rinter:")), printerBox);
    form->addRow(resourceString(ResPaperSize, QStringLiteral("Paper &size:")), paperBox);
    form->addRow(resourceString(ResOrientation, QStringLiteral("Orientation:")), orientation);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // The printer box is kept at least 24 characters wide, however short the printer names are.
    printerBox->setMinimumContentsLength(24);

    if (dialog.exec() != QDialog::Accepted)
        return false;
    if (printerBox->currentIndex() == pdf) {
        // The file is asked for at each print.
        printer.setOutputFileName(QString());
        printer.setOutputFormat(QPrinter::PdfFormat);
    } else {
        printer.setOutputFileName(QString());
        printer.setOutputFormat(QPrinter::NativeFormat);
        printer.setPrinterName(printerBox->currentText());
    }
    // sizes is the list behind the paper box, so the box's current index picks the page size.
    // QList::value gives a default QPageSize for an index that is out of range.
    printer.setPageSize(sizes.value(paperBox->currentIndex()));
    printer.setPageOrientation(landscape->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait);
    return true;
}

std::optional<int> QtPrompter::number(const NumberRequest &request)
{
    bool ok = false;
    // The step is 1. The dialog keeps the value within minimum and maximum, and leaves ok false
    // when cancelled.
    const int value = QInputDialog::getInt(owner(request.owner), request.caption, request.label, request.value,
                                           request.minimum, request.maximum, 1, &ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}
