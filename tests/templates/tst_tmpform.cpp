/*
 * Qt Test suite for TTmpForm. Before each test function, init builds a fresh form on a FakeHost,
 * and cleanup deletes the host, which takes the form with it. Each test fetches controls by object
 * name through control(), which halts the whole run on a missing name instead of returning null.
 * The tests check the dialog's geometry through the shared verifyTidy, then captions, starting
 * states, list contents, tab order and which checkboxes enable which dependents. They also check
 * what choices() reports, and that longer captions widen the layout. Table-driven tests pair each
 * *_data function with rows that the test reads back through QFETCH.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QtTest>

#include "ChoiceNames.h"
#include "support/FakeHost.h"
#include "templates/TmpUnit.h"

namespace {

// Controls whose enabled state follows other checkboxes. enabling() collects the enabled ones in
// this list's order, so each expected list in enabling_data must keep the same order, e.g.
// CheckBox5, CheckBox6, CheckBox7.
const QStringList Dependents = {"RadioButton1", "RadioButton2", "RadioButton3", "SecCount", "CheckBox15",
                                "CheckBox5",    "CheckBox6",    "CheckBox7",    "CheckBox8"};

} // namespace

class TstTmpForm : public QObject
{
    Q_OBJECT

    FakeHost *m_host = nullptr;
    // Parented to the host's widget and rebuilt by init for every test function, so no test sees
    // another's clicks or edits.
    TTmpForm *m_form = nullptr;

    TTmpForm *form() const { return m_form; }
    // findChild searches all descendants, not only direct children, so a control inside a group
    // box is found from the form. qFatal aborts instead of returning null, which lets every caller
    // dereference the result directly.
    QWidget *control(const QString &name) const
    {
        QWidget *widget = form()->findChild<QWidget *>(name);
        if (!widget)
            qFatal("no control %s", qPrintable(name));
        return widget;
    }
    // The cast yields null for a control that is not a button, so callers pass only names of check
    // boxes, radio buttons or push buttons.
    QAbstractButton *button(const QString &name) const { return qobject_cast<QAbstractButton *>(control(name)); }

    // Every named control of a group lies inside it and is as large as its contents ask. Controls
    // on one row do not overlap; on rows one above the other, their centred texts stay clear of each
    // other even where a taller system font makes the boxes themselves touch. Separator lines apart.
    void verifyTidy()
    {
        // Equal minimum and maximum sizes mean the dialog cannot be resized by hand. Its width has
        // only a floor because longer captions may widen it, while its height stays fixed.
        QVERIFY(form()->minimumSize() == form()->maximumSize());
        QVERIFY(form()->width() >= 577);
        QCOMPARE(form()->height(), 380);
        // Exact meta-object equality matches only plain QFrame instances. QLabel and QGroupBox
        // also derive from QFrame but fail the test, so only separator lines are exempted.
        const auto isLine = [](QWidget *w) { return w->metaObject() == &QFrame::staticMetaObject; };
        // Only the form and its three group boxes are scanned, and only their direct children, so
        // widgets nested deeper are not checked here.
        const QList<QWidget *> parents = {form(), form()->GroupBox1, form()->GroupBox2, form()->GroupBox3};
        for (QWidget *parent : parents) {
            QList<QWidget *> children;
            for (QWidget *child : parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
                // Unnamed widgets and Qt's internal helpers, whose names start with qt_, are left
                // out so that only designed controls are compared.
                if (!child->objectName().isEmpty() && !child->objectName().startsWith(QLatin1String("qt_")))
                    children << child;
            }
            for (QWidget *child : children) {
                const QString name = child->objectName();
                // Both rect() and geometry() are in the parent's coordinates, so containment means
                // the child lies wholly inside its parent.
                QVERIFY2(parent->rect().contains(child->geometry()), qPrintable(name));
                if (isLine(child))
                    continue;
                // A group box's hint is its title; a field's, its usual width, below its designed one.
                QVERIFY2(child->width() >= child->minimumSizeHint().width(), qPrintable(name));
                if (!qobject_cast<QGroupBox *>(child) && !qobject_cast<QLineEdit *>(child))
                    QVERIFY2(child->width() >= child->sizeHint().width(), qPrintable(name));
                // Group boxes are exempt because they keep their designed height whatever their
                // hint asks (see controls()).
                QVERIFY2(child->height() >= child->sizeHint().height() || qobject_cast<QGroupBox *>(child),
                         qPrintable(name));
                // The threshold uses each child's own font, so a larger system font raises the
                // required distance between rows.
                const int lineHeight = child->fontMetrics().height();
                for (QWidget *other : children) {
                    if (other == child || isLine(other) || !child->geometry().intersects(other->geometry()))
                        continue;
                    // Same-row neighbours have centres almost level, so any overlap between them
                    // fails. With a line height of 16, boxes centred at 32 and 50 lie 18 apart and
                    // pass even if their edges touch.
                    const int rowDistance = qAbs(child->geometry().center().y() - other->geometry().center().y());
                    QVERIFY2(rowDistance >= lineHeight,
                             qPrintable(name + QLatin1String(" overlaps ") + other->objectName()));
                }
            }
        }
    }

private slots:
    void init()
    {
        // The host must exist first, because the form takes it by reference and uses its widget as
        // parent.
        m_host = new FakeHost;
        m_form = new TTmpForm(*m_host, m_host->widget());
    }
    void cleanup()
    {
        delete m_host; // and the dialog with it
        // Both pointers are reset so that nothing between test functions can reach freed objects.
        m_form = nullptr;
        m_host = nullptr;
    }

    void dialog()
    {
        QCOMPARE(form()->objectName(), QStringLiteral("TmpForm"));
        QCOMPARE(form()->windowTitle(), QStringLiteral("Make template for NSIS script"));
        verifyTidy();
    }

    // Caption, parent, designed left and top, designed height, enabled, checked at start. A control
    // that follows another on its row may stand further right when the one before needs the room.
    void controls_data()
    {
        // Columns are read positionally, so the row lambda must stream values in exactly this
        // order.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QPoint>("place");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("rowStart");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("checked");
        // checked defaults to false and is compared only for buttons, so rows of labels, lists and
        // group boxes may omit it.
        auto row = [](const char *name, const char *parent, const char *caption, QPoint place, int height,
                      bool rowStart, bool enabled, bool checked = false) {
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(parent)
                                << QString::fromLatin1(caption) << place << height << rowStart << enabled << checked;
        };
        row("GroupBox1", "TmpForm", "General settings", {4, 5}, 225, true, true);
        row("GroupBox2", "TmpForm", "Include pages", {290, 5}, 337, false, true);
        row("GroupBox3", "TmpForm", "Program information", {4, 230}, 144, true, true);
        row("BitBtn1", "TmpForm", "Accept", {400, 348}, 25, false, true);
        row("BitBtn2", "TmpForm", "Cancel", {488, 348}, 25, false, true);
        row("CheckBox9", "GroupBox1", "Use Modern User Interface", {16, 24}, 17, true, true);
        row("CheckBox10", "GroupBox1", "Add Uninstaller", {16, 48}, 17, true, true);
        row("CheckBox11", "GroupBox1", "Add Icons", {16, 72}, 17, true, true);
        row("CheckBox12", "GroupBox1", "Use Registry", {16, 96}, 17, true, true);
        row("CheckBox13", "GroupBox1", "Add Shortcuts", {16, 120}, 17, true, true);
        row("CompressorBox", "GroupBox1", "zlib", {16, 144}, 21, true, true);
        row("Label2", "GroupBox1", "Set Compressor", {80, 148}, 13, false, true);
        row("LangBox", "GroupBox1", "English", {16, 174}, 21, true, true);
        row("Label3", "GroupBox1", "Set Language", {120, 178}, 13, false, true);
        row("CheckBox16", "GroupBox2", "Welcome page", {16, 24}, 17, true, true);
        row("CheckBox1", "GroupBox2", "Lisence page", {16, 72}, 17, true, true);
        // The first radio button is the only row starting checked, yet it starts disabled along
        // with its two siblings.
        row("RadioButton1", "GroupBox2", "Standart", {32, 93}, 17, true, false, true);
        row("RadioButton2", "GroupBox2", "RadioButton", {104, 93}, 17, false, false);
        row("RadioButton3", "GroupBox2", "CheckBox", {192, 93}, 17, false, false);
        row("CheckBox2", "GroupBox2", "Components Section page", {16, 120}, 17, true, true);
        // For the spin box the caption is its displayed text, i.e. its starting value of 0.
        row("SecCount", "GroupBox2", "0", {32, 136}, 21, true, false);
        row("Label1", "GroupBox2", "Sections Count", {88, 140}, 13, false, true);
        row("CheckBox3", "GroupBox2", "Directory Selection page", {16, 168}, 17, true, true);
        row("CheckBox14", "GroupBox2", "Start Menu page", {16, 200}, 17, true, true);
        row("CheckBox15", "GroupBox2", "No Disable", {32, 218}, 17, true, false);
        row("CheckBox4", "GroupBox2", "Finish Page", {16, 248}, 17, true, true);
        row("CheckBox5", "GroupBox2", "Run Program  /", {32, 272}, 17, true, false);
        row("CheckBox7", "GroupBox2", "Not Checked", {168, 272}, 17, false, false);
        row("CheckBox6", "GroupBox2", "Run Readme /", {32, 296}, 17, true, false);
        row("CheckBox8", "GroupBox2", "Not Checked", {168, 296}, 17, false, false);
        // Labelled edits are never row starts: their x may move right when the label in front of
        // them needs more room.
        row("LabeledEdit1", "GroupBox3", "Name", {112, 16}, 21, false, true);
        row("LabeledEdit2", "GroupBox3", "Version", {112, 48}, 21, false, true);
        row("LabeledEdit3", "GroupBox3", "Author", {112, 80}, 21, false, true);
        row("LabeledEdit4", "GroupBox3", "Web site", {112, 112}, 21, false, true);
    }
    void controls()
    {
        QFETCH(QString, name);
        QFETCH(QString, parent);
        QFETCH(QString, caption);
        QFETCH(QPoint, place);
        QFETCH(int, height);
        QFETCH(bool, rowStart);
        QFETCH(bool, enabled);
        QFETCH(bool, checked);
        QWidget *widget = control(name);
        // The parent is matched by object name, which is why rows for top-level controls give
        // TmpForm, the dialog's own name.
        QCOMPARE(widget->parentWidget()->objectName(), parent);

        QString text;
        // Casts run from most to least specific. The push buttons BitBtn1 and BitBtn2 fall in the
        // button branch and must be unchecked. A widget matching no branch leaves text empty, so
        // the comparison fails unless its caption is empty.
        if (auto *b = qobject_cast<QAbstractButton *>(widget)) {
            text = b->text();
            QCOMPARE(b->isChecked(), checked);
        } else if (auto *group = qobject_cast<QGroupBox *>(widget)) {
            text = group->title();
        } else if (auto *label = qobject_cast<QLabel *>(widget)) {
            text = label->text();
        } else if (auto *combo = qobject_cast<QComboBox *>(widget)) {
            text = combo->currentText();
        } else if (auto *spin = qobject_cast<QSpinBox *>(widget)) {
            text = spin->text();
        } else if (auto *edit = qobject_cast<LabeledEdit *>(widget)) {
            text = edit->editLabel()->text();
            QVERIFY(edit->text().isEmpty());
            // geometry().right() is x + width − 1, hence the + 1. A label at x 40 and 57 wide has
            // right 96, and 96 + 1 + 15 = 112 puts the edit at its designed x, 15 pixels past the
            // label.
            QCOMPARE(edit->editLabel()->geometry().right() + 1 + 15, edit->x());
        }
        QCOMPARE(text, caption);
        QCOMPARE(widget->isEnabled(), enabled);

        // A row start must sit exactly at its designed x. A later control on the row may only
        // stand at or to the right of it.
        QVERIFY2(rowStart ? widget->x() == place.x() : widget->x() >= place.x(),
                 qPrintable(QString::number(widget->x())));
        if (qobject_cast<QGroupBox *>(widget)) {
            // Group boxes keep their designed top and height; they widen with their contents.
            QCOMPARE(widget->y(), place.y());
            QCOMPARE(widget->height(), height);
        } else {
            // A control taller than designed (a larger system font) stays centred on its designed height.
            QVERIFY(qAbs(2 * widget->y() + widget->height() - (2 * place.y() + height)) <= 1);
        }
    }

    void lists()
    {
        QComboBox *languages = form()->LangBox;
        const QStringList expected = {
            "Russian",     "English",   "Arabic",    "Bulgarian",  "Catalan",      "Croatian", "Czech",
            "Danish",      "Dutch",     "Estonian",  "Farsi",      "Finnish",      "French",   "German",
            "Greek",       "Hebrew",    "Hungarian", "Italian",    "Japanese",     "Korean",   "Lithuanian",
            "Macedonian",  "Norwegian", "Polish",    "Portuguese", "PortugueseBR", "Romanian", "Serbian",
            "SimpChinese", "Slovak",    "Slovenian", "Spanish",    "Swedish",      "Thai",     "TradChinese",
            "Turkish",     "Ukrainian"};
        QStringList items;
        for (int i = 0; i < languages->count(); ++i)
            items << languages->itemText(i);
        QCOMPARE(items, expected);
        // English, the second entry, is preselected. Because the list is editable, any typed name
        // is accepted (see fields_are_read_as_typed).
        QCOMPARE(languages->currentIndex(), 1);
        QVERIFY(languages->isEditable());

        QComboBox *compressors = form()->CompressorBox;
        // The order matters: compressorIndex in choices() refers to these positions, zlib 0, bzip2
        // 1, lzma 2.
        QCOMPARE(compressors->count(), 3);
        QCOMPARE(compressors->itemText(0), QStringLiteral("zlib"));
        QCOMPARE(compressors->itemText(1), QStringLiteral("bzip2"));
        QCOMPARE(compressors->itemText(2), QStringLiteral("lzma"));
        QCOMPARE(compressors->currentIndex(), 0);
        QVERIFY(compressors->isEditable());

        QSpinBox *count = form()->SecCount;
        // The section count runs from 0 to 100 in steps of one and starts at its minimum.
        QCOMPARE(count->minimum(), 0);
        QCOMPARE(count->maximum(), 100);
        QCOMPARE(count->singleStep(), 1);
        QCOMPARE(count->value(), 0);
    }

    void keyboard_order()
    {
        // Everything enabled, so Tab passes every control; of the radio buttons Tab stops on the chosen one.
        for (const char *parent : {"CheckBox1", "CheckBox2", "CheckBox4", "CheckBox5", "CheckBox6", "CheckBox14"})
            button(QString::fromLatin1(parent))->click();
        form()->show();
        // Focus and synthetic key presses only reach an active window, and the wait keeps the test
        // from racing the window system.
        QApplication::setActiveWindow(form());
        QVERIFY(QTest::qWaitForWindowActive(form()));
        // Focus starts on the Modern User Interface box, so the chain below is read from there.
        QCOMPARE(QApplication::focusWidget(), form()->CheckBox9);

        // Twenty-five Tab presses must come back to CheckBox9, so the chain is closed and visits
        // every focusable control exactly once. BitBtn1 is absent, and only one radio button
        // appears because Tab enters a radio group at its checked member.
        const QStringList expected = {"CheckBox10",   "CompressorBox", "LangBox",      "CheckBox11", "CheckBox12",
                                      "CheckBox13",   "CheckBox1",     "CheckBox2",    "CheckBox3",  "CheckBox4",
                                      "RadioButton1", "CheckBox5",     "CheckBox6",    "CheckBox7",  "CheckBox8",
                                      "CheckBox14",   "CheckBox15",    "CheckBox16",   "SecCount",   "LabeledEdit1",
                                      "LabeledEdit2", "LabeledEdit3",  "LabeledEdit4", "BitBtn2",    "CheckBox9"};
        QStringList seen;
        for (qsizetype i = 0; i < expected.size(); ++i) {
            // Each press goes to whatever holds focus, so inner fields of editable lists receive
            // it as a user's key would.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget *focus = QApplication::focusWidget();
            // The editable lists and the spin edit take the focus in their inner field.
            while (focus && (focus->objectName().isEmpty() || focus->objectName().startsWith(QLatin1String("qt_"))))
                focus = focus->parentWidget();
            // An empty entry marks focus that had no named ancestor, and it makes the comparison
            // fail.
            seen << (focus ? focus->objectName() : QString());
        }
        QCOMPARE(seen, expected);
        // Accept takes no focus at all, which is why Cancel is followed directly by the first
        // control again.
        QCOMPARE(form()->BitBtn1->focusPolicy(), Qt::NoFocus);
        form()->hide();
    }

    // Clicks in order, then which of the dependent controls are enabled.
    void enabling_data()
    {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QStringList>("enabled");
        // At start every dependent is disabled.
        QTest::newRow("at start") << QStringList() << QStringList();
        QTest::newRow("license") << QStringList{"CheckBox1"}
                                 << QStringList{"RadioButton1", "RadioButton2", "RadioButton3"};
        QTest::newRow("license off again") << QStringList{"CheckBox1", "CheckBox1"} << QStringList();
        QTest::newRow("welcome without license") << QStringList{"CheckBox16"} << QStringList();
        QTest::newRow("welcome with license") << QStringList{"CheckBox1", "CheckBox16", "CheckBox16"}
                                              << QStringList{"RadioButton1", "RadioButton2", "RadioButton3"};
        QTest::newRow("welcome after license went off")
            << QStringList{"CheckBox16", "CheckBox1", "CheckBox1", "CheckBox16"} << QStringList();
        QTest::newRow("components") << QStringList{"CheckBox2"} << QStringList{"SecCount"};
        QTest::newRow("finish") << QStringList{"CheckBox4"} << QStringList{"CheckBox5", "CheckBox6"};
        QTest::newRow("run program") << QStringList{"CheckBox4", "CheckBox5"}
                                     << QStringList{"CheckBox5", "CheckBox6", "CheckBox7"};
        QTest::newRow("finish off leaves its not-checked box")
            << QStringList{"CheckBox4", "CheckBox5", "CheckBox4"} << QStringList{"CheckBox7"};
        QTest::newRow("readme") << QStringList{"CheckBox4", "CheckBox6"}
                                << QStringList{"CheckBox5", "CheckBox6", "CheckBox8"};
        QTest::newRow("readme off") << QStringList{"CheckBox4", "CheckBox6", "CheckBox6"}
                                    << QStringList{"CheckBox5", "CheckBox6"};
        QTest::newRow("start menu") << QStringList{"CheckBox14"} << QStringList{"CheckBox15"};
        QTest::newRow("start menu off") << QStringList{"CheckBox14", "CheckBox14"} << QStringList();
        // These top-level boxes have no dependents, so clicking them leaves every dependent
        // disabled.
        QTest::newRow("modern enables nothing") << QStringList{"CheckBox9", "CheckBox10", "CheckBox3"} << QStringList();
    }
    void enabling()
    {
        QFETCH(QStringList, clicks);
        QFETCH(QStringList, enabled);
        for (const QString &name : clicks) {
            // Each click target must be enabled first, because click() does nothing on a disabled
            // button. Sequences are thus limited to steps a user could take.
            QVERIFY2(button(name)->isEnabled(), qPrintable(name));
            button(name)->click();
        }
        QStringList on;
        for (const QString &name : Dependents) {
            if (control(name)->isEnabled())
                on << name;
        }
        QCOMPARE(on, enabled);
        for (const QString &name : clicks)
            QCOMPARE(button(name)->isChecked(), clicks.count(name) % 2 == 1);
    }

    void disabling_keeps_what_controls_hold()
    {
        TTmpForm *f = form();
        f->CheckBox1->click();
        // Choosing the second radio button unchecks the first, so only radio is reported below,
        // not the default choice.
        f->RadioButton2->click();
        f->CheckBox2->click();
        f->SecCount->setValue(5);
        f->CheckBox14->click();
        f->CheckBox15->click();
        // Clicking the parents a second time unchecks and disables their dependents, after which
        // the dependents' values are read.
        for (QCheckBox *parent : {f->CheckBox1, f->CheckBox2, f->CheckBox14})
            parent->click();
        QVERIFY(!f->RadioButton2->isEnabled() && f->RadioButton2->isChecked());
        QVERIFY(!f->SecCount->isEnabled());
        QCOMPARE(f->SecCount->value(), 5);
        QVERIFY(!f->CheckBox15->isEnabled() && f->CheckBox15->isChecked());
        // Disabled controls still report their values: license, components and startmenu are off,
        // yet radio, nodisable and the count of 5 remain.
        QCOMPARE(optionsOn(f->choices()), QStringList({"radio", "nodisable"}));
        QCOMPARE(f->choices().sectionCount, 5);

        f->CheckBox1->click();
        // Re-enabling restores the earlier pick, because disabling never cleared it.
        QVERIFY(f->RadioButton2->isEnabled() && f->RadioButton2->isChecked());
    }

    // Each control feeds its own option, enabled or not.
    void choices_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("option");
        // Each row names a control and the single option it sets. RadioButton1 has no row: it
        // starts checked while choices() reports no options, so it feeds none.
        const std::pair<const char *, const char *> rows[] = {
            {"CheckBox9", "modern"},        {"CheckBox10", "uninstaller"}, {"CheckBox11", "icons"},
            {"CheckBox12", "registry"},     {"CheckBox13", "shortcuts"},   {"CheckBox16", "welcome"},
            {"CheckBox1", "license"},       {"RadioButton2", "radio"},     {"RadioButton3", "checkbox"},
            {"CheckBox2", "components"},    {"CheckBox3", "directory"},    {"CheckBox14", "startmenu"},
            {"CheckBox15", "nodisable"},    {"CheckBox4", "finish"},       {"CheckBox5", "run"},
            {"CheckBox7", "runnotchecked"}, {"CheckBox6", "readme"},       {"CheckBox8", "readmenotchecked"}};
        for (const auto &[name, option] : rows)
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(option);
    }
    void choices()
    {
        QFETCH(QString, name);
        QFETCH(QString, option);
        QCOMPARE(optionsOn(form()->choices()), QStringList());
        // setChecked works on disabled controls, whereas click() would be ignored on the
        // dependents that start disabled.
        button(name)->setChecked(true);
        QCOMPARE(optionsOn(form()->choices()), QStringList{option});
    }

    void fields_are_read_as_typed()
    {
        TTmpForm *f = form();
        // Leading and trailing spaces and quotes must come back unchanged, because choices()
        // neither trims nor escapes these fields.
        const QString texts[] = {" My \"App\" ", "1.0", "Me", "https://example.org"};
        LabeledEdit *edits[] = {f->LabeledEdit1, f->LabeledEdit2, f->LabeledEdit3, f->LabeledEdit4};
        for (int i = 0; i < 4; ++i)
            edits[i]->setText(texts[i]);
        // Text typed into the editable language list is reported even though it is not one of its
        // entries.
        f->LangBox->setEditText(QStringLiteral("Klingon"));
        f->SecCount->setValue(7);
        const TemplateChoices c = f->choices();
        QCOMPARE(c.name, texts[0]);
        QCOMPARE(c.version, texts[1]);
        QCOMPARE(c.author, texts[2]);
        QCOMPARE(c.web, texts[3]);
        QCOMPARE(c.language, QStringLiteral("Klingon"));
        QCOMPARE(c.sectionCount, 7);
    }

    // What the compressor field shows, and the list entry it stands for (-1: a name of its own).
    void compressor_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("index");
        QTest::newRow("zlib") << QStringLiteral("zlib") << 0;
        QTest::newRow("bzip2") << QStringLiteral("bzip2") << 1;
        QTest::newRow("lzma") << QStringLiteral("lzma") << 2;
        // Matching ignores case and surrounding blanks: LZMA maps to 2 and " ZLIB" to 0.
        QTest::newRow("typed in capitals") << QStringLiteral("LZMA") << 2;
        QTest::newRow("typed ZLIB") << QStringLiteral(" ZLIB") << 0;
        // An empty or blank field falls back to the first entry, zlib.
        QTest::newRow("emptied") << QString() << 0;
        QTest::newRow("blanks") << QStringLiteral("  ") << 0;
        // Text that holds more than a bare name, such as a switch before it, maps to no entry
        // (−1).
        QTest::newRow("with a switch") << QStringLiteral("/SOLID lzma") << -1;
        QTest::newRow("unknown") << QStringLiteral("ppmd") << -1;
    }
    void compressor()
    {
        QFETCH(QString, text);
        QFETCH(int, index);
        QComboBox *box = form()->CompressorBox;
        box->setCurrentIndex(1); // the field's text counts, not the last entry picked
        box->setEditText(text);
        const TemplateChoices c = form()->choices();
        QCOMPARE(c.compressorIndex, index);
        // The compressor text is kept exactly as typed, blanks and capitals included, whatever
        // index it maps to.
        QCOMPARE(c.compressor, text);
    }

    // A caption that no longer fits (a translation) widens its control, pushes its neighbours and
    // widens the group and the dialog, whether it changes while the dialog is shown or hidden.
    void long_captions_grow_data()
    {
        QTest::addColumn<bool>("whileShown");
        QTest::newRow("while shown") << true;
        QTest::newRow("while hidden") << false;
    }
    void long_captions_grow()
    {
        QFETCH(bool, whileShown);
        TTmpForm *f = form();
        // The starting width is kept so the test can show that the dialog grew.
        const int width = f->width();
        const QString longText = QStringLiteral("Programm nach der Installation ausfuehren /");
        if (whileShown) {
            f->show();
            // Waiting for exposure makes the caption changes arrive on a laid-out, visible window.
            QVERIFY(QTest::qWaitForWindowExposed(f));
        }
        f->CheckBox5->setText(longText);
        f->LabeledEdit4->editLabel()->setText(QStringLiteral("Internetseite des Herstellers"));
        f->GroupBox1->setTitle(QStringLiteral("Allgemeine Einstellungen fuer das Installationsprogramm"));
        // While shown, the relayout may run later in the event loop, so QTRY polls until CheckBox5
        // has grown. While hidden, the following show() lays it out.
        if (whileShown)
            QTRY_VERIFY(f->CheckBox5->width() >= f->CheckBox5->sizeHint().width());
        else
            f->show();

        QVERIFY(f->width() > width);
        // The longer caption pushes Not Checked right of Run's new right edge, and the box below
        // keeps the same column.
        QVERIFY(f->CheckBox7->x() > f->CheckBox5->geometry().right());
        QCOMPARE(f->CheckBox8->x(), f->CheckBox7->x());
        // All labelled edits stay in one column, and the two left group boxes keep equal widths.
        QCOMPARE(f->LabeledEdit1->x(), f->LabeledEdit4->x());
        QCOMPARE(f->GroupBox1->width(), f->GroupBox3->width());
        verifyTidy();
        f->hide();
    }
};

// QTEST_MAIN creates the QApplication the widgets need. The moc include is required because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TstTmpForm)
#include "tst_tmpform.moc"
