/*
 * Builds the template dialog by hand with fixed, designed coordinates and no layout manager.
 * arrange() places every control at its designed spot, widening it and pushing neighbours right
 * when its text needs more room. It reruns on layout requests from the dialog and its group boxes,
 * on font, style or language changes and at each show. Options that depend on another start
 * disabled and follow their parent's toggled signal. Accept reads the controls into
 * TemplateChoices and runs generateTemplate. It either shows that result's message and stays open,
 * or keeps the lines and closes as accepted.
 */
#include "templates/TmpUnit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <algorithm>

#include "ui/MessageBoxes.h"
#include "ui/WindowHost.h"

namespace {

// Designed heights: controls taller than these (a larger system font) stay centred on them.
constexpr int CheckHeight = 17;
// Heights the controls were laid out for; place() centres each control vertically on these.
constexpr int LabelHeight = 13;
constexpr int FieldHeight = 21;
constexpr int ButtonHeight = 25;
constexpr int Gap = 6;          // between a grown control and the one it pushes right
constexpr int GroupMargin = 12; // right of the widest control in a group

// Index 1, English, is the list's initial entry; the chosen name goes into the script verbatim, as
// a language macro argument or the name of a .nlf file.
const char *const Languages[] = {
    "Russian",    "English",      "Arabic",      "Bulgarian", "Catalan",     "Croatian",   "Czech",     "Danish",
    "Dutch",      "Estonian",     "Farsi",       "Finnish",   "French",      "German",     "Greek",     "Hebrew",
    "Hungarian",  "Italian",      "Japanese",    "Korean",    "Lithuanian",  "Macedonian", "Norwegian", "Polish",
    "Portuguese", "PortugueseBR", "Romanian",    "Serbian",   "SimpChinese", "Slovak",     "Slovenian", "Spanish",
    "Swedish",    "Thai",         "TradChinese", "Turkish",   "Ukrainian"};

// Returns the same pointer so a widget can be created, named and stored in one expression.
template <typename T>
T *named(T *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QCheckBox *checkBox(QWidget *parent, const char *name, const char *caption)
{
    return named(new QCheckBox(QString::fromLatin1(caption), parent), name);
}

QComboBox *listBox(QWidget *parent, const char *name, const QStringList &items, int current)
{
    auto *box = named(new QComboBox(parent), name);
    // Editable, so a compressor or language missing from the list can still be typed.
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert); // a typed name is used, not added to the list
    // The box widens to its longest entry, which place() then honours as the width hint.
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    box->addItems(items);
    box->setCurrentIndex(current);
    return box;
}

QFrame *separator(QWidget *parent, const char *name)
{
    auto *line = named(new QFrame(parent), name);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// Puts the widget at its designed left and top, as wide as its text needs but never narrower
// than designed; returns its right edge.
int place(QWidget *widget, int left, int top, int designWidth, int designHeight)
{
    // Example: a check box designed at 17 high whose hint is 21 gets top + (17 - 21) / 2, i.e. two
    // pixels higher, so it stays centred on the designed row.
    const QSize hint = widget->sizeHint().expandedTo(widget->minimumSizeHint());
    const int width = qMax(designWidth, hint.width());
    widget->setGeometry(left, top + (designHeight - hint.height()) / 2, width, hint.height());
    return left + width;
}

// A group box's minimum size hint is at least as wide as its title, so the box never clips its
// caption.
int titleWidth(QGroupBox *group)
{
    return group->minimumSizeHint().width();
}

} // namespace

LabeledEdit::LabeledEdit(const QString &caption, QWidget *parent)
    : QLineEdit(parent)
    , m_label(new QLabel(caption, parent))
{
    m_label->setObjectName(QStringLiteral("EditLabel"));
    // With the edit as buddy, the label's mnemonic moves focus into the field; the label is
    // parented to the edit's parent so it can sit to its left.
    m_label->setBuddy(this);
}

TTmpForm::TTmpForm(WindowHost &host, QWidget *parent)
    : QDialog(parent)
    , m_host(host)
{
    setObjectName(QStringLiteral("TmpForm"));
    setWindowTitle(QStringLiteral("Make template for NSIS script"));
    // A fixed frame: a title and a close box, nothing to minimise or maximise.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);

    GroupBox1 = named(new QGroupBox(QStringLiteral("General settings"), this), "GroupBox1");
    CheckBox9 = checkBox(GroupBox1, "CheckBox9", "Use Modern User Interface");
    CheckBox10 = checkBox(GroupBox1, "CheckBox10", "Add Uninstaller");
    CheckBox11 = checkBox(GroupBox1, "CheckBox11", "Add Icons");
    CheckBox12 = checkBox(GroupBox1, "CheckBox12", "Use Registry");
    CheckBox13 = checkBox(GroupBox1, "CheckBox13", "Add Shortcuts");
    CompressorBox = listBox(GroupBox1, "CompressorBox",
                            {QStringLiteral("zlib"), QStringLiteral("bzip2"), QStringLiteral("lzma")}, 0);
    Label2 = named(new QLabel(QStringLiteral("Set Compressor"), GroupBox1), "Label2");
    QStringList languages;
    for (const char *language : Languages)
        languages << QString::fromLatin1(language);
    LangBox = listBox(GroupBox1, "LangBox", languages, 1);
    Label3 = named(new QLabel(QStringLiteral("Set Language"), GroupBox1), "Label3");

    GroupBox2 = named(new QGroupBox(QStringLiteral("Include pages"), this), "GroupBox2");
    CheckBox16 = checkBox(GroupBox2, "CheckBox16", "Welcome page");
    Bevel1 = separator(GroupBox2, "Bevel1");
    CheckBox1 = checkBox(GroupBox2, "CheckBox1", "Lisence page");
    RadioButton1 = named(new QRadioButton(QStringLiteral("Standart"), GroupBox2), "RadioButton1");
    RadioButton2 = named(new QRadioButton(QStringLiteral("RadioButton"), GroupBox2), "RadioButton2");
    RadioButton3 = named(new QRadioButton(QStringLiteral("CheckBox"), GroupBox2), "RadioButton3");
    RadioButton1->setChecked(true);
    Bevel2 = separator(GroupBox2, "Bevel2");
    CheckBox2 = checkBox(GroupBox2, "CheckBox2", "Components Section page");
    SecCount = named(new QSpinBox(GroupBox2), "SecCount");
    // The range ends at 100, the same bound the generator clamps the section count to.
    SecCount->setRange(0, 100);
    SecCount->setSingleStep(1);
    SecCount->setValue(0);
    Label1 = named(new QLabel(QStringLiteral("Sections Count"), GroupBox2), "Label1");
    Label1->setBuddy(SecCount);
    Bevel3 = separator(GroupBox2, "Bevel3");
    CheckBox3 = checkBox(GroupBox2, "CheckBox3", "Directory Selection page");
    Bevel4 = separator(GroupBox2, "Bevel4");
    CheckBox14 = checkBox(GroupBox2, "CheckBox14", "Start Menu page");
    CheckBox15 = checkBox(GroupBox2, "CheckBox15", "No Disable");
    Bevel5 = separator(GroupBox2, "Bevel5");
    CheckBox4 = checkBox(GroupBox2, "CheckBox4", "Finish Page");
    CheckBox5 = checkBox(GroupBox2, "CheckBox5", "Run Program  /");
    CheckBox7 = checkBox(GroupBox2, "CheckBox7", "Not Checked");
    CheckBox6 = checkBox(GroupBox2, "CheckBox6", "Run Readme /");
    CheckBox8 = checkBox(GroupBox2, "CheckBox8", "Not Checked");

    GroupBox3 = named(new QGroupBox(QStringLiteral("Program information"), this), "GroupBox3");
    LabeledEdit1 = named(new LabeledEdit(QStringLiteral("Name"), GroupBox3), "LabeledEdit1");
    LabeledEdit2 = named(new LabeledEdit(QStringLiteral("Version"), GroupBox3), "LabeledEdit2");
    LabeledEdit3 = named(new LabeledEdit(QStringLiteral("Author"), GroupBox3), "LabeledEdit3");
    LabeledEdit4 = named(new LabeledEdit(QStringLiteral("Web site"), GroupBox3), "LabeledEdit4");

    // Accept takes no keyboard focus; neither button answers Enter typed in a field, so Enter
    // never throws the choices away or writes a script by accident.
    BitBtn1 = named(new QPushButton(QStringLiteral("Accept"), this), "BitBtn1");
    BitBtn1->setFocusPolicy(Qt::NoFocus);
    BitBtn1->setAutoDefault(false);
    BitBtn2 = named(new QPushButton(QStringLiteral("Cancel"), this), "BitBtn2");
    BitBtn2->setAutoDefault(false);

    // Only the page options that depend on another start disabled.
    const QList<QWidget *> dependents = {RadioButton1, RadioButton2, RadioButton3, SecCount, CheckBox15,
                                         CheckBox5,    CheckBox7,    CheckBox6,    CheckBox8};
    // These follow their parent check boxes, which all start unchecked, so disabled matches their
    // state at start.
    for (QWidget *dependent : dependents)
        dependent->setEnabled(false);

    // toggled, not clicked: a box changed by the keyboard or by code obeys the same rules.
    connect(CheckBox1, &QCheckBox::toggled, this, &TTmpForm::CheckBox1Click);
    connect(CheckBox16, &QCheckBox::toggled, this, &TTmpForm::CheckBox1Click);
    connect(CheckBox2, &QCheckBox::toggled, this, &TTmpForm::CheckBox2Click);
    connect(CheckBox4, &QCheckBox::toggled, this, &TTmpForm::CheckBox4Click);
    connect(CheckBox5, &QCheckBox::toggled, this, &TTmpForm::CheckBox5Click);
    connect(CheckBox6, &QCheckBox::toggled, this, &TTmpForm::CheckBox6Click);
    connect(CheckBox14, &QCheckBox::toggled, this, &TTmpForm::CheckBox14Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TTmpForm::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TTmpForm::reject);

    const QList<QWidget *> order = {CheckBox9,    CheckBox10,   CompressorBox, LangBox,   CheckBox11,   CheckBox12,
                                    CheckBox13,   CheckBox1,    CheckBox2,     CheckBox3, CheckBox4,    RadioButton1,
                                    RadioButton2, RadioButton3, CheckBox5,     CheckBox6, CheckBox7,    CheckBox8,
                                    CheckBox14,   CheckBox15,   CheckBox16,    SecCount,  LabeledEdit1, LabeledEdit2,
                                    LabeledEdit3, LabeledEdit4, BitBtn2};
    // Consecutive pairs chain the tab order, from CheckBox9 through the four fields to Cancel;
    // Accept takes no focus and is not in the chain.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    CheckBox9->setFocus();

    // A caption changed while the dialog is shown asks its parent for a new layout.
    const QList<QWidget *> containers = {this, GroupBox1, GroupBox2, GroupBox3};
    for (QWidget *container : containers)
        container->installEventFilter(this);
    // Geometry is final before the off-screen grab so that paint matches what is shown.
    arrange();
    // One paint off screen while the program starts: the first use would otherwise pay for
    // filling the style's and the font's caches, which roughly doubles its time.
    grab();
}

void TTmpForm::arrange()
{
    // A guard against arrange being entered again while it is still moving widgets.
    if (m_arranging)
        return;
    m_arranging = true;

    int right1 = 0;
    for (auto [box, top] :
         {std::pair{CheckBox9, 24}, {CheckBox10, 48}, {CheckBox11, 72}, {CheckBox12, 96}, {CheckBox13, 120}})
        right1 = qMax(right1, place(box, 16, top, 0, CheckHeight));
    // Example: if the compressor box grows to 70 wide, its right edge is 86 and its label moves to
    // 93; at the designed 57 the label stays at 80.
    int right = place(CompressorBox, 16, 144, 57, FieldHeight);
    right1 = qMax(right1, place(Label2, qMax(80, right + 7), 148, 0, LabelHeight));
    right = place(LangBox, 16, 174, 97, FieldHeight);
    right1 = qMax(right1, place(Label3, qMax(120, right + 7), 178, 0, LabelHeight));

    // The four captions end 15 pixels before the fields, which stay in one column.
    const QList<LabeledEdit *> edits = {LabeledEdit1, LabeledEdit2, LabeledEdit3, LabeledEdit4};
    int labelWidth = 0;
    for (LabeledEdit *edit : edits)
        labelWidth = qMax(labelWidth, edit->editLabel()->sizeHint().width());
    // Example: a widest caption of 40 gives 8 + 40 + 15 = 63, below 112, so the fields stay at
    // 112; a caption of 100 moves them to 123.
    const int fieldLeft = qMax(112, 8 + labelWidth + 15);
    int right3 = 0;
    for (qsizetype i = 0; i < edits.size(); ++i) {
        LabeledEdit *edit = edits[i];
        // The four fields sit 32 pixels apart, at tops 16, 48, 80 and 112.
        right3 = qMax(right3, place(edit, fieldLeft, 16 + 32 * int(i), 153, FieldHeight));
        QLabel *label = edit->editLabel();
        const QSize hint = label->sizeHint();
        // Each caption ends 15 pixels before the field column and is centred on its field's actual
        // height.
        label->setGeometry(fieldLeft - 15 - hint.width(), edit->y() + (edit->height() - hint.height()) / 2,
                           hint.width(), hint.height());
    }

    // The left column is at least 282 wide and also wide enough for both groups' contents, plus
    // margin, and both titles.
    const int column =
        std::max({282, right1 + GroupMargin, right3 + GroupMargin, titleWidth(GroupBox1), titleWidth(GroupBox3)});
    GroupBox1->setGeometry(4, 5, column, 225);
    GroupBox3->setGeometry(4, 230, column, 144);

    int right2 = 0;
    for (auto [box, left, top] : {std::tuple{CheckBox16, 16, 24},
                                  {CheckBox1, 16, 72},
                                  {CheckBox2, 16, 120},
                                  {CheckBox3, 16, 168},
                                  {CheckBox14, 16, 200},
                                  {CheckBox15, 32, 218},
                                  {CheckBox4, 16, 248}})
        right2 = qMax(right2, place(box, left, top, 0, CheckHeight));
    right = place(RadioButton1, 32, 93, 0, CheckHeight);
    // Each radio button starts at its designed left or Gap pixels after the previous one,
    // whichever is further right.
    right = place(RadioButton2, qMax(104, right + Gap), 93, 0, CheckHeight);
    right2 = qMax(right2, place(RadioButton3, qMax(192, right + Gap), 93, 0, CheckHeight));
    right = place(SecCount, 32, 136, 45, FieldHeight);
    right2 = qMax(right2, place(Label1, qMax(88, right + 7), 140, 0, LabelHeight));
    // The two "Not Checked" boxes stay one above the other.
    const int runRight = qMax(place(CheckBox5, 32, 272, 0, CheckHeight), place(CheckBox6, 32, 296, 0, CheckHeight));
    const int notCheckedLeft = qMax(168, runRight + Gap);
    right2 = qMax(right2, place(CheckBox7, notCheckedLeft, 272, 0, CheckHeight));
    right2 = qMax(right2, place(CheckBox8, notCheckedLeft, 296, 0, CheckHeight));

    const int width2 = std::max({282, right2 + GroupMargin, titleWidth(GroupBox2)});
    for (auto [line, top] : {std::pair{Bevel1, 56}, {Bevel2, 112}, {Bevel3, 160}, {Bevel4, 192}, {Bevel5, 240}})
        line->setGeometry(14, top, width2 - 28, 2);
    // The second group sits 4 pixels right of the left column.
    GroupBox2->setGeometry(4 + column + 4, 5, width2, 337);

    // The buttons' right edge lies 9 pixels inside the second group's right edge; Cancel is
    // right-aligned there and Accept sits 13 pixels to its left.
    const int buttonsRight = GroupBox2->geometry().right() + 1 - 9;
    const int cancelWidth = qMax(75, BitBtn2->sizeHint().width());
    place(BitBtn2, buttonsRight - cancelWidth, 348, 75, ButtonHeight);
    const int acceptWidth = qMax(75, BitBtn1->sizeHint().width());
    place(BitBtn1, BitBtn2->x() - 13 - acceptWidth, 348, 75, ButtonHeight);

    // Width follows the second group's right edge plus 5; the height stays fixed at 380.
    setFixedSize(GroupBox2->geometry().right() + 1 + 5, 380);
    m_arranging = false;
}

bool TTmpForm::eventFilter(QObject *watched, QEvent *event)
{
    // Posted by the watched containers when a child's caption or size hint changes.
    if (event->type() == QEvent::LayoutRequest)
        arrange();
    return QDialog::eventFilter(watched, event);
}

void TTmpForm::changeEvent(QEvent *event)
{
    // The base class handles the change first, so arrange() sees the new font or style.
    QDialog::changeEvent(event);
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::LanguageChange: arrange(); break;
    default: break;
    }
}

void TTmpForm::showEvent(QShowEvent *event)
{
    // Captions may have changed while the dialog was hidden, when no layout request is sent.
    arrange();
    // Centred on the main window at every use, wherever that window has moved since.
    setAttribute(Qt::WA_Moved, false);
    QDialog::showEvent(event);
}

int TTmpForm::compressorIndex() const
{
    // An empty field means the default compressor; a typed list name counts as that entry.
    const QString text = CompressorBox->currentText().trimmed();
    if (text.isEmpty())
        return 0;
    return CompressorBox->findText(text, Qt::MatchFixedString);
}

TemplateChoices TTmpForm::choices() const
{
    TemplateChoices c;
    c.name = LabeledEdit1->text();
    c.version = LabeledEdit2->text();
    c.author = LabeledEdit3->text();
    c.web = LabeledEdit4->text();

    c.modern = CheckBox9->isChecked();
    c.uninstaller = CheckBox10->isChecked();
    c.icons = CheckBox11->isChecked();
    c.registry = CheckBox12->isChecked();
    c.shortcuts = CheckBox13->isChecked();
    c.compressorIndex = compressorIndex();
    c.compressor = CompressorBox->currentText();
    c.language = LangBox->currentText();

    c.welcome = CheckBox16->isChecked();
    c.license = CheckBox1->isChecked();
    // Radio buttons two and three are tested first; anything else counts as Standard.
    c.licenseChoice = RadioButton2->isChecked()   ? LicenseChoice::RadioButtons
                      : RadioButton3->isChecked() ? LicenseChoice::CheckBox
                                                  : LicenseChoice::Standard;
    c.components = CheckBox2->isChecked();
    c.sectionCount = SecCount->value();
    c.directory = CheckBox3->isChecked();
    c.startMenu = CheckBox14->isChecked();
    c.noDisable = CheckBox15->isChecked();
    c.finish = CheckBox4->isChecked();
    // Dependent boxes are read even while disabled; the generator uses them only when their parent
    // option is set.
    c.runProgram = CheckBox5->isChecked();
    c.runNotChecked = CheckBox7->isChecked();
    c.readme = CheckBox6->isChecked();
    c.readmeNotChecked = CheckBox8->isChecked();
    return c;
}

void TTmpForm::BitBtn1Click()
{
    const GeneratedTemplate result = generateTemplate(choices());
    // A nonzero key means no script: the message is shown and the dialog stays open with every
    // choice as it was.
    if (result.messageKey != 0) {
        showMessage(m_host, result.messageKey, this);
        return;
    }
    // The lines are stored before accept() so they are there once exec() returns Accepted.
    m_script = result.lines;
    accept();
}

void TTmpForm::CheckBox1Click()
{
    // The three license kinds can be chosen only while the license page is checked.
    const bool on = CheckBox1->isChecked();
    RadioButton1->setEnabled(on);
    RadioButton2->setEnabled(on);
    RadioButton3->setEnabled(on);
}

void TTmpForm::CheckBox2Click()
{
    SecCount->setEnabled(CheckBox2->isChecked());
}

void TTmpForm::CheckBox4Click()
{
    // Both finish options follow the finish page box; their own Not Checked boxes follow them in
    // turn.
    CheckBox5->setEnabled(CheckBox4->isChecked());
    CheckBox6->setEnabled(CheckBox4->isChecked());
}

void TTmpForm::CheckBox5Click()
{
    CheckBox7->setEnabled(CheckBox5->isChecked());
}

void TTmpForm::CheckBox6Click()
{
    CheckBox8->setEnabled(CheckBox6->isChecked());
}

void TTmpForm::CheckBox14Click()
{
    CheckBox15->setEnabled(CheckBox14->isChecked());
}
