/*
 * Implements the main editor window. It builds the NSIS-highlighting editor over a report pane and
 * a three-part status bar, the command bars from ActionManager, the reopen entries and a dock for
 * the preprocessed script. setDocument attaches the ScriptDocument, which then drives the title,
 * the path panel, the reopen menu and the disk-change checks. FormCreate restores the stored
 * settings, FormShow applies the language captions on each non-spontaneous show, and closeEvent
 * saves the settings again. The CommandGate m_gate marks a running job: applyGate disables
 * commands and menus, and drags and drops are refused. Closing and disk checks go through
 * m_gate.admit. Event filters on child controls route shortcuts, hints and drops to the window.
 */
#include "app/MainUnit.h"

#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>
#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

#include "app/ActionManager.h"
#include "app/AppSettings.h"
#include "app/CommandTable.h"
#include "app/ScriptDocument.h"
#include "app/Startup.h"
#include "app/StatusPanel.h"
#include "core/ProgramDir.h"
#include "core/SafeFile.h"
#include "core/TextCodec.h"
#include "editor/ScriptEditor.h"
#include "highlighter/NsisLexer.h"
#include "lang/ResourceStrings.h"
#include "nsis/NsisLanguage.h"
#include "ui/MessageBoxes.h"
#include "ui/QtPrompter.h"
#include "ui/ReportPaneEdit.h"

namespace {
const QString kPreprocessedPanel = QStringLiteral("PreprocessedDock");
// Both sizes include the window frame. fitOuterSize later subtracts the real frame from them.
constexpr QSize kOuterSize(696, 498);
constexpr QSize kMinimumOuterSize(640, 480);

QFont designedEditorFont()
{
    // Courier New 10 pt when it resolves to a fixed-pitch face; otherwise the system's fixed font
    // at 10 pt.
    QFont font(QStringLiteral("Courier New"), 10);
    font.setStyleHint(QFont::TypeWriter);
    if (!QFontInfo(font).fixedPitch()) {
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        font.setPointSize(10);
    }
    return font;
}
} // namespace

TForm1::TForm1(Prompter *prompter, QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Form1"));
    initVellumixResources();
    // Without a prompter from the caller, the window makes its own and keeps it alive in
    // m_ownPrompter.
    if (!prompter) {
        m_ownPrompter = std::make_unique<QtPrompter>(this);
        prompter = m_ownPrompter.get();
    }
    m_prompter = prompter;
    m_languages.setLangsDir(ProgramDir() + QStringLiteral("Language/"));

    setWindowTitle(applicationTitle());
    setWindowIcon(QIcon(QStringLiteral(":/icons/vellumix.svg")));
    setMinimumSize(kMinimumOuterSize);
    resize(kOuterSize);
    // Centred with the frameless size for now; fitOuterSize centres again once the frame is known.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // Order matters here. applyTheme uses the editor and report pane made by buildWidgets.
    // buildCommandBars needs m_actions. updateReopenItem needs the Reopen submenu that the bars
    // provide.
    buildWidgets();
    applyTheme();
    m_actions = new ActionManager(this);
    buildCommandBars();
    updateReopenItem();
    updateViewMenu();
    // What makensis made of the script, beside the editor once asked for.
    m_preprocessed = new QPlainTextEdit;
    m_preprocessed->setObjectName(QStringLiteral("PreprocessedMemo"));
    m_preprocessed->setReadOnly(true);
    m_preprocessed->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Until a script is shown there, the title without its name: "Preprocessed: %1" reads "Preprocessed".
    QString preprocessedTitle = resourceString(ResPreprocessedTitle).section(QLatin1Char('%'), 0, 0).trimmed();
    // Removes any number of trailing colons. For example, "Title : %1" gives "Title :", then
    // "Title ", and the final trim gives "Title".
    while (preprocessedTitle.endsWith(QLatin1Char(':')))
        preprocessedTitle.chop(1);
    addPanel(kPreprocessedPanel, preprocessedTitle.trimmed(), m_preprocessed, Qt::RightDockWidgetArea);
    setPanelEntry(
        kPreprocessedPanel, QStringLiteral("&Preprocessed script"),
        QStringLiteral("Show or hide the script as makensis sees it, from the last Show preprocessed script"));
    // Each change of the running state re-enables or disables the commands. A refused command's
    // text goes to the hint panel.
    connect(&m_gate, &CommandGate::runningChanged, this, &TForm1::applyGate);
    connect(&m_gate, &CommandGate::refused, this, [this](const QString &text) { setStatusPanel(0, text); });
}

TForm1::~TForm1() = default;

void TForm1::buildWidgets()
{
    m_splitter = new QSplitter(Qt::Vertical, this);
    m_splitter->setObjectName(QStringLiteral("RxSplitter1"));
    m_splitter->setHandleWidth(2);
    m_splitter->setChildrenCollapsible(false);

    auto *panel1 = new QWidget(m_splitter);
    panel1->setObjectName(QStringLiteral("Panel1"));
    auto *l1 = new QVBoxLayout(panel1);
    l1->setContentsMargins(0, 0, 0, 0);

    m_scriptEditor = new ScriptEditor(panel1, this);
    m_editor = m_scriptEditor->widget();
    l1->addWidget(m_editor);
    // The keyword table read from NSIS.syn in the program folder feeds the lexer's highlighting.
    m_language = NsisLanguage::load(ProgramDir() + QStringLiteral("NSIS.syn"));
    auto *lexer = new NsisLexer(m_language->keywordTable(), m_editor);
    lexer->setObjectName(QStringLiteral("SynNSISSyn1"));
    m_lexer = lexer;
    m_scriptEditor->setUp(m_lexer, designedEditorFont());
    m_editor->setContextMenuPolicy(Qt::CustomContextMenu);
    // The pop-up built from the layout table opens at the click, mapped to screen coordinates.
    connect(m_editor, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { m_actions->popupMenu()->exec(m_editor->mapToGlobal(pos)); });
    // Both caret moves and text edits refresh the line:column panel.
    connect(m_scriptEditor, &ScriptEditor::caretMoved, this, [this] { GetPosition(); });
    connect(m_scriptEditor, &ScriptEditor::textChanged, this, [this] { GetPosition(); });

    auto *panel2 = new QWidget(m_splitter);
    panel2->setObjectName(QStringLiteral("Panel2"));
    auto *l2 = new QVBoxLayout(panel2);
    l2->setContentsMargins(0, 0, 0, 0);
    l2->setSpacing(0);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto *bevel = new QFrame(panel2);
    bevel->setObjectName(QStringLiteral("Bevel1"));
    bevel->setFixedWidth(36);
    bevel->setFrameShape(QFrame::StyledPanel);
    bevel->setFrameShadow(QFrame::Raised);
    row->addWidget(bevel);

    m_memo1 = new ReportPaneEdit(panel2);
    m_memo1->setFrameShape(QFrame::NoFrame);
    m_memo1->setFocusPolicy(Qt::ClickFocus);
    m_memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_memo1->setUndoRedoEnabled(false);
    // The pane's own menu (copy, select all) with the whole report beside it.
    m_memo1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_memo1, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        // The menu is owned here and deleted once exec returns.
        const std::unique_ptr<QMenu> menu(m_memo1->createStandardContextMenu(pos));
        // Save whole report is added only when that action exists.
        if (QAction *save = m_actions->action(Cmd::SaveReportAct)) {
            menu->addSeparator();
            menu->addAction(save);
        }
        menu->exec(m_memo1->viewport()->mapToGlobal(pos));
    });
    row->addWidget(m_memo1, 1);
    l2->addLayout(row, 1);

    m_statusBar = new QStatusBar(panel2);
    m_statusBar->setObjectName(QStringLiteral("mxStatusBar1"));
    m_statusBar->setSizeGripEnabled(false);
    // At least 19 pixels, or the font height plus 6 when that is taller.
    m_statusBar->setFixedHeight(qMax(19, fontMetrics().height() + 6));
    m_statusBar->installEventFilter(this);
    // The hint takes the room the caret and the path leave; the path at most two fifths of the
    // bar, cut in its middle beyond that.
    m_panels[0] = new StatusPanel(Qt::ElideRight, 0, m_statusBar);
    m_panels[1] = new StatusPanel(Qt::ElideRight, 0, m_statusBar);
    m_panels[2] = new StatusPanel(Qt::ElideMiddle, 0.4, m_statusBar);
    // Wide enough for a caret far down a long line; 50 pixels held only "99:9" at common sizes.
    const int caretRoom = m_panels[1]->fontMetrics().horizontalAdvance(QStringLiteral("99999:9999")) + 12;
    m_panels[1]->setFixedWidth(qMax(50, caretRoom));
    m_panels[1]->setAlignment(Qt::AlignCenter);
    for (int i = 0; i < 3; ++i) {
        m_panels[i]->setObjectName(QStringLiteral("mxStatusPanel%1").arg(i));
        // Only the hint panel stretches, so it takes all the room the other two leave.
        m_statusBar->addWidget(m_panels[i], i == 0 ? 1 : 0);
    }
    l2->addWidget(m_statusBar);

    m_splitter->addWidget(panel1);
    m_splitter->addWidget(panel2);
    m_splitter->setStretchFactor(0, 1);
    m_splitter->setStretchFactor(1, 0);
    // Starting heights are 400 and 87. The stretch factors give any later growth to the editor
    // alone.
    m_splitter->setSizes({400, 87});
    setCentralWidget(m_splitter);

    // Our commands' keys reach the window even while a text control has the focus.
    m_editor->installEventFilter(this);
    m_memo1->installEventFilter(this);
    // The viewports are filtered too, because a scroll area receives mouse and drag events on its
    // viewport rather than on itself.
    m_editor->viewport()->installEventFilter(this);
    m_memo1->viewport()->installEventFilter(this);
    // Shows "1:1" before any caret move.
    GetPosition();
}

void TForm1::showPreprocessed(const QString &scriptName, const QString &text)
{
    // The editor's current font is taken at each call, so a font change shows up the next time
    // this runs.
    m_preprocessed->setFont(editorFont());
    m_preprocessed->setPlainText(text);
    showPanel(kPreprocessedPanel, resourceString(ResPreprocessedTitle).arg(scriptName));
}

void TForm1::buildCommandBars()
{
    setMenuBar(m_actions->menuBar());
    QToolBar *toolBar = m_actions->toolBar();
    toolBar->setMovable(false);
    toolBar->setFloatable(false);
    toolBar->setIconSize(QSize(16, 16));
    toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    toolBar->setContextMenuPolicy(Qt::PreventContextMenu);
    toolBar->setMaximumHeight(26);
    auto *margin = new QWidget(toolBar);
    margin->setFixedWidth(25);
    // The margin goes before the first action. With no actions, value(0) is null and the margin is
    // appended.
    toolBar->insertWidget(toolBar->actions().value(0), margin);
    addToolBar(Qt::TopToolBarArea, toolBar);
    // Icons only and no tooltips: the hint goes to the status bar.
    for (QToolButton *b : toolBar->findChildren<QToolButton *>())
        b->installEventFilter(this);
    // A pop-up menu is a window of its own: its hints stop there unless passed on.
    m_actions->popupMenu()->installEventFilter(this);

    // The editor's own bindings of our keys (Ctrl+L cuts a line, Ctrl+T swaps lines, ...) go, so
    // a key never does something else than its command, even when the shortcut cannot fire.
    for (const QAction *a : m_actions->actions())
        for (const QKeySequence &shortcut : a->shortcuts()) {
            // Only the first key of each sequence is looked at. The loop repeats until no editor
            // command is bound to that key, clearing the main key or the alternate key, whichever
            // holds it.
            const int key = shortcut[0].toCombined();
            while (QsciCommand *bound = m_editor->standardCommands()->boundTo(key)) {
                if (bound->key() == key)
                    bound->setKey(0);
                if (bound->alternateKey() == key)
                    bound->setAlternateKey(0);
            }
        }

    m_reopenList = new QObject(this);
    m_reopenList->setObjectName(QStringLiteral("ReopenActionList1"));
    // One QAction per slot of the recent-file capacity, made once and reused. Slot 0 is named
    // "Action8", and its index goes to ReopenActionExecute.
    for (int i = 0; i < RecentFiles::Capacity; ++i) {
        auto *entry = new QAction(m_reopenList);
        entry->setObjectName(QStringLiteral("Action%1").arg(8 + i));
        connect(entry, &QAction::triggered, this, [this, i] {
            if (m_document)
                m_document->ReopenActionExecute(i);
        });
        m_reopenActions << entry;
    }
}

QMenu *TForm1::reopenMenu() const
{
    // Assumes the layout's ReopenItem is a submenu; menu() would be null otherwise.
    return m_actions->item(QStringLiteral("ReopenItem"))->menu();
}

void TForm1::setDocument(ScriptDocument *document)
{
    m_document = document;
    connect(document, &ScriptDocument::scriptFileNameChanged, this, [this](const QString &path) {
        setStatusPanel(2, path);
        GetPosition();
    });
    connect(document, &ScriptDocument::recentFilesChanged, this, &TForm1::rebuildReopenMenu);
    connect(document, &ScriptDocument::scriptFileNameChanged, this, &TForm1::updateTitle);
    connect(m_scriptEditor, &ScriptEditor::modifiedChanged, this, &TForm1::updateTitle);
    // Text a command put in is unsaved without the editor's own flag, which it sets after the
    // text is in: asked once that command is done.
    connect(
        m_scriptEditor, &ScriptEditor::textChanged, this, [this] { setWindowModified(m_document->isModified()); },
        Qt::QueuedConnection);
    updateTitle();
}

void TForm1::updateTitle()
{
    const QString name = m_document ? QFileInfo(m_document->scriptFileName()).fileName() : QString();
    m_settingTitle = true;
    // For example, "setup.nsi[*] — " followed by the caption. Qt shows the [*] mark only while the
    // window is marked modified. m_settingTitle keeps event() from taking this title as a new
    // caption.
    setWindowTitle(name.isEmpty() ? m_caption + QStringLiteral("[*]")
                                  : name + QStringLiteral("[*] \u2014 ") + m_caption);
    m_settingTitle = false;
    setWindowModified(m_document && m_document->isModified());
}

void TForm1::bringToFront()
{
    // A minimized window is restored first, so raise and activate act on a visible window.
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
}

void TForm1::FormCreate()
{
    const StartupSettings settings = readStartupSettings();
    // Without stored settings, the designed font, size and centring stay.
    if (settings.present) {
        m_languages.SetCurrentLang(settings.currentLang);
        QFont font = editorFont();
        if (!settings.fontName.isEmpty())
            font.setFamily(settings.fontName);
        if (settings.fontSize)
            font.setPointSize(*settings.fontSize);
        setEditorFont(font);
        if (m_document)
            m_document->recentFiles().restore(settings.recent);
        rebuildReopenMenu();
        // A restored place replaces the designed size and the centring.
        if (!settings.place.geometry.isEmpty() && restoreGeometry(settings.place.geometry))
            m_sized = true;
        if (settings.place.splitter.size() == 2)
            m_splitter->setSizes(settings.place.splitter);
        if (!settings.place.panels.isEmpty() && restoreState(settings.place.panels))
            for (QDockWidget *dock : findChildren<QDockWidget *>(Qt::FindDirectChildrenOnly))
                dock->toggleViewAction()->setChecked(!dock->isHidden());
        if (!settings.error.isEmpty())
            showError(settings.error);
    }
    setAcceptDrops(true);
}

void TForm1::FormShow()
{
    const QString saved = GetSavedLang();
    MenuCaptions captions;
    // Captions change only when the saved language's file exists. The View menu's caption always
    // comes from the built-in resources.
    if (readMenuCaptions(saved, &captions)) {
        const std::pair<const char *, QString> titles[] = {{"FileMenu", captions.file},
                                                           {"EditMenu", captions.edit},
                                                           {"ToolsMenu", captions.tools},
                                                           {"OptionsMenu", captions.options},
                                                           {"HelpMenu", captions.help}};
        for (const auto &[menu, title] : titles)
            m_actions->item(QString::fromLatin1(menu))->setCaption(title);
        m_actions->action(Cmd::ExitAct)->setText(captions.exit);
        m_actions->item(QStringLiteral("LanguageMenu"))->setCaption(captions.language);
        m_actions->item(QStringLiteral("ReopenItem"))->setCaption(captions.reopen);
    }
    m_languages.SetCurrentLang(saved);
    m_actions->item(QStringLiteral("ViewMenu"))->setCaption(resourceString(ResViewMenu));
}

void TForm1::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Shows the window system makes on its own, such as un-minimizing, skip the caption re-read
    // and the sizing.
    if (event->spontaneous())
        return;
    FormShow();
    if (!m_sized) {
        m_sized = true;
        // The frame is known only once the window manager has put one around the window.
        QTimer::singleShot(0, this, &TForm1::fitOuterSize);
        QTimer::singleShot(150, this, &TForm1::fitOuterSize);
    }
}

void TForm1::fitOuterSize()
{
    const QSize frame = frameGeometry().size() - geometry().size();
    if (frame.isEmpty() || size() + frame == kOuterSize)
        return;
    // Both sizes count the frame, as the window's designed ones do.
    setMinimumSize(kMinimumOuterSize - frame);
    // For example, a 16×40 frame gives a client size of 680×458 and a minimum of 624×440.
    resize(kOuterSize - frame);
    if (const QScreen *s = screen())
        move(s->availableGeometry().center() - QRect(QPoint(), kOuterSize).center());
}

QString TForm1::localMessage(int key)
{
    const QString text = ReadLocalMessage(m_languages.GetCurrentLang(), key);
    // Text from the current language's file; when that text is empty, the built-in message.
    return text.isEmpty() ? builtInMessage(key) : text;
}

ReportPane &TForm1::reportPane()
{
    return *m_memo1;
}

void TForm1::showError(const QString &text)
{
    m_prompter->message(errorBoxFor(text, this));
}

void TForm1::GetPosition()
{
    // Line and character from 1, as a person counts them.
    const TextPosition caret = m_scriptEditor->caret();
    setStatusPanel(1, QStringLiteral("%1:%2").arg(caret.line + 1).arg(m_scriptEditor->characterColumn(caret) + 1));
}

void TForm1::ApplicationHint(const QString &hint)
{
    // While a job runs, hints are dropped so the job's own text stays in the panel.
    if (!m_gate.isRunning())
        setStatusPanel(0, hint);
}

QFont TForm1::editorFont() const
{
    return m_scriptEditor->font();
}

void TForm1::setEditorFont(const QFont &font)
{
    m_scriptEditor->setFont(font);
}

void TForm1::rebuildReopenMenu()
{
    QMenu *menu = reopenMenu();
    menu->clear();
    if (!m_document) {
        updateReopenItem();
        return;
    }
    const RecentFiles &recent = m_document->recentFiles();
    for (int j = 0; j < recent.count(); ++j) {
        QAction *entry = m_reopenActions[j];
        QString shown = recent.at(j);
        shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
        // The digit becomes the mnemonic, and '&' in the path is doubled so it shows literally:
        // "a&b.nsi" in slot 0 reads "&0: a&&b.nsi". Entry j reuses the j-th slot's QAction.
        entry->setText(QStringLiteral("&%1: %2").arg(j).arg(shown));
        menu->addAction(entry);
    }
    updateReopenItem();
}

void TForm1::updateReopenItem()
{
    // An empty submenu leads nowhere; opened empty, it would not open again once filled.
    reopenMenu()->menuAction()->setEnabled(!m_gate.isRunning() && !reopenMenu()->isEmpty());
}

void TForm1::ExitActExecute()
{
    close();
}

void TForm1::closeEvent(QCloseEvent *event)
{
    // When the gate does not admit closing now, the close is ignored. The lambda hands admit a way
    // to call close() again.
    if (!m_gate.admit(CommandGate::ruleFor(CommandGate::Entry::CloseWindow), this, [this] { close(); })) {
        event->ignore();
        return;
    }
    // An empty document closes at once. A false from closeScript keeps the window open.
    if (m_document && !m_document->isEmpty() && !m_document->closeScript()) {
        event->ignore();
        return;
    }
    QString error;
    const QStringList recent = m_document ? m_document->recentFiles().toStored() : QStringList();
    const WindowPlace place{saveGeometry(), m_splitter->sizes(), saveState()};
    // An empty error means it was already reported, so nothing is shown twice.
    if (!writeExitSettings(editorFont().family(), editorFont().pointSize(), recent, &error, &place) && !error.isEmpty())
        showError(error); // reported; the program still ends
    event->accept();
}

void TForm1::dragEnterEvent(QDragEnterEvent *event)
{
    // Accepted only for URL drags, and not while a job runs.
    if (!m_gate.isRunning() && acceptDrops() && event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent *event)
{
    QStringList paths;
    for (const QUrl &url : event->mimeData()->urls())
        if (url.isLocalFile()) {
            // The URL keeps a name's bytes that are not UTF-8; toLocalFile would not.
            const QByteArray bytes = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
            // Names that are valid UTF-8 go through toLocalFile. Others are rebuilt from their raw
            // percent-decoded bytes.
            paths << (isValidUtf8(bytes.constData(), bytes.size()) ? url.toLocalFile() : pathFromBytes(bytes));
        }
    // Accepted even when no URL was a local file; an empty list then opens nothing.
    event->acceptProposedAction();
    dropFiles(paths);
}

void TForm1::dropFiles(const QStringList &paths)
{
    // Only the first dropped file is opened; the rest are left alone.
    if (!paths.isEmpty() && m_document)
        m_document->open(paths.first(), OpenReason::Drop);
}

void TForm1::applyTheme()
{
    m_theme = EditorTheme::forPalette(palette());
    m_scriptEditor->applyTheme(m_theme);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, m_theme.reportBack());
    m_memo1->setPalette(pal);
    // Other parts of the window follow the new colours through this signal.
    emit themeChanged(m_theme);
}

bool TForm1::event(QEvent *event)
{
    // The m_scriptEditor test guards against palette events that arrive before buildWidgets has
    // made the editor.
    if ((event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange) && m_scriptEditor)
        applyTheme();
    if (event->type() == QEvent::WindowTitleChange && !m_settingTitle) {
        // The languages set the caption; the script's name goes back in front of it.
        m_caption = windowTitle();
        updateTitle();
    }
    if (event->type() == QEvent::StatusTip) {
        ApplicationHint(static_cast<QStatusTipEvent *>(event)->tip());
        // Status tips from the window's own children end here as hints and are not passed on.
        return true;
    }
    // Another program may have changed the script while we were away; asked once we are back.
    if (event->type() == QEvent::WindowActivate && m_document) {
        ScriptDocument *document = m_document;
        const auto check = [document] { document->checkDiskChange(); };
        // When the gate admits the check now, it is posted rather than run inside the activation
        // event.
        if (m_gate.admit(CommandGate::WhileRunning::Queue, document, check))
            QMetaObject::invokeMethod(document, check, Qt::QueuedConnection);
    }
    return QMainWindow::event(event);
}

QAction *TForm1::tableShortcut(const QKeyEvent *key) const
{
    const QKeySequence pressed(key->keyCombination());
    // The first action in ActionManager's order whose sequence matches the whole key press wins.
    // "Ctrl+Y; Ctrl+Shift+Z" is two sequences, and each is tested on its own.
    for (QAction *a : m_actions->actions())
        for (const QKeySequence &shortcut : a->shortcuts())
            if (shortcut.matches(pressed) == QKeySequence::ExactMatch)
                return a;
    return nullptr;
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    // A resize of the status bar makes the path panel fit its new width.
    if (watched == m_statusBar && event->type() == QEvent::Resize)
        fitPathPanel();
    const bool textControl = watched == m_editor || watched == m_memo1;
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Leave the key to our command instead of the text control's own binding.
        if (textControl && tableShortcut(static_cast<QKeyEvent *>(event)))
            return true;
        break;
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        // The key of a command the run holds off does nothing: the editor would type Alt+S as "s".
        if (textControl)
            if (const QAction *command = tableShortcut(key); command && !command->isEnabled())
                return true;
        // Alt with a letter opens a menu; a letter no menu has must not be typed either.
        const Qt::KeyboardModifiers mods = key->modifiers();
        // Alt with a printable character is swallowed in the editor; Ctrl+Alt combinations still
        // reach it.
        if (watched == m_editor && (mods & Qt::AltModifier) && !(mods & Qt::ControlModifier) && !key->text().isEmpty()
            && key->text().at(0).isPrint())
            return true;
        break;
    }
    case QEvent::StatusTip:
        // The pop-up menu's hints arrive here because the menu is filtered like a window of its
        // own.
        if (watched == m_actions->popupMenu()) {
            ApplicationHint(static_cast<QStatusTipEvent *>(event)->tip());
            return true;
        }
        break;
    case QEvent::ToolTip:
        // Tool buttons show no tooltips; their hint goes to the status bar instead.
        if (qobject_cast<QToolButton *>(watched))
            return true;
        break;
    case QEvent::DragEnter:
    case QEvent::DragMove:
        if (static_cast<QDropEvent *>(event)->mimeData()->hasUrls()) {
            // True is returned either way, so the editor or pane never takes a URL drag as a text
            // drop.
            if (!m_gate.isRunning() && acceptDrops())
                static_cast<QDropEvent *>(event)->acceptProposedAction();
            else
                event->ignore();
            return true;
        }
        break;
    case QEvent::Drop:
        if (static_cast<QDropEvent *>(event)->mimeData()->hasUrls()) {
            // Drops on the text controls go to the window's own drop handling.
            dropEvent(static_cast<QDropEvent *>(event));
            return true;
        }
        break;
    default: break;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::setBusy(bool busy, const QString &what)
{
    // The gate's runningChanged signal, connected in the constructor, reaches applyGate.
    m_gate.setRunning(busy);
    setStatusPanel(0, busy ? what : QString());
}

void TForm1::applyGate()
{
    const bool running = m_gate.isRunning();
    m_actions->applyGate(m_gate);
    for (QAction *a : m_reopenActions)
        a->setEnabled(!running);
    updateReopenItem();
    // The whole language submenu is disabled while a job runs, together with the reopen entries.
    m_actions->item(QStringLiteral("LanguageMenu"))->menu()->setEnabled(!running);
}
