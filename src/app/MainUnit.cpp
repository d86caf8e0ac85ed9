#include "app/MainUnit.h"

#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>
#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QCloseEvent>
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
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <map>

#include "help/AboutUnit.h"
#include "app/AppSettings.h"
#include "build/BuildCommands.h"
#include "help/HelpCommands.h"
#include "ui/Opener.h"
#include "app/CommandTable.h"
#include "core/ProgramDir.h"
#include "ui/QtPrompter.h"
#include "app/ScriptEditor.h"
#include "app/Startup.h"

#ifdef VX_HAVE_NSIS_LEXER
#include "highlighter/NsisLexer.h"
#endif

namespace {
const QString kScriptFilter = QStringLiteral("NSIS Script (*.nsi);;NSIS Configure File (*.nsh);;All Files (*)");

QFont designedEditorFont()
{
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
    InitVellumixResources();
    if (!prompter) {
        m_ownPrompter = std::make_unique<QtPrompter>(this);
        prompter = m_ownPrompter.get();
    }
    m_prompter = prompter;
    m_languages.setLangsDir(ProgramDir() + QStringLiteral("Language/"));

    setWindowTitle(QStringLiteral("Vellumix"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/vellumix.svg")));
    setMinimumSize(640, 480);
    resize(696, 498);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    buildWidgets();
    buildCommands();
    m_aboutForm = new TAboutForm(this);
    m_aboutForm->setObjectName(QStringLiteral("AboutForm"));
    FormCreate();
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

    m_editor = new QsciScintilla(panel1);
    m_editor->setObjectName(QStringLiteral("MainMemo1"));
    l1->addWidget(m_editor);
    m_font = designedEditorFont();
#ifdef VX_HAVE_NSIS_LEXER
    auto *lexer = new NsisLexer(ProgramDir() + QStringLiteral("NSIS.syn"), m_editor);
    lexer->setObjectName(QStringLiteral("SynNSISSyn1"));
    m_lexer = lexer;
#endif
    SetUpScriptEditor(m_editor, m_lexer, m_font);
    m_editor->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_editor, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        if (QMenu *popup = findChild<QMenu *>(QStringLiteral("PopupMenu1")))
            popup->exec(m_editor->mapToGlobal(pos));
    });
    connect(m_editor, &QsciScintilla::cursorPositionChanged, this, [this] { GetPosition(); });
    connect(m_editor, &QsciScintilla::textChanged, this, [this] { GetPosition(); });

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

    m_memo1 = new QPlainTextEdit(panel2);
    m_memo1->setObjectName(QStringLiteral("Memo1"));
    m_memo1->setReadOnly(true);
    m_memo1->setFrameShape(QFrame::NoFrame);
    m_memo1->setFocusPolicy(Qt::ClickFocus);
    m_memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_memo1->setUndoRedoEnabled(false);
    QPalette pal = m_memo1->palette();
    pal.setColor(QPalette::Base, pal.color(QPalette::Button));
    m_memo1->setPalette(pal);
    row->addWidget(m_memo1, 1);
    l2->addLayout(row, 1);

    m_statusBar = new QStatusBar(panel2);
    m_statusBar->setObjectName(QStringLiteral("mxStatusBar1"));
    m_statusBar->setSizeGripEnabled(false);
    m_statusBar->setFixedHeight(qMax(19, fontMetrics().height() + 6));
    const int widths[3] = {300, 50, 0};
    for (int i = 0; i < 3; ++i) {
        m_panels[i] = new QLabel(m_statusBar);
        m_panels[i]->setObjectName(QStringLiteral("Panel%1").arg(i).prepend(QStringLiteral("mxStatus")));
        m_panels[i]->setFrameShape(QFrame::StyledPanel);
        m_panels[i]->setFrameShadow(QFrame::Sunken);
        if (widths[i])
            m_panels[i]->setFixedWidth(widths[i]);
        m_statusBar->addWidget(m_panels[i], widths[i] ? 0 : 1);
    }
    m_panels[1]->setAlignment(Qt::AlignCenter);
    l2->addWidget(m_statusBar);

    m_splitter->addWidget(panel1);
    m_splitter->addWidget(panel2);
    m_splitter->setStretchFactor(0, 1);
    m_splitter->setStretchFactor(1, 0);
    m_splitter->setSizes({400, 87});
    setCentralWidget(m_splitter);

    // Our commands' keys reach the window even while a text control has the focus.
    m_editor->installEventFilter(this);
    m_memo1->installEventFilter(this);
    m_editor->viewport()->installEventFilter(this);
    m_memo1->viewport()->installEventFilter(this);
    GetPosition();
}

void TForm1::buildCommands()
{
    PrepareIconTheme();
    auto *bar = new QMenuBar(this);
    bar->setObjectName(QStringLiteral("ActionMainMenuBar1"));
    setMenuBar(bar);
    auto *toolBar = new QToolBar(this);
    toolBar->setObjectName(QStringLiteral("ActionToolBar1"));
    toolBar->setMovable(false);
    toolBar->setFloatable(false);
    toolBar->setIconSize(QSize(16, 16));
    toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    toolBar->setContextMenuPolicy(Qt::PreventContextMenu);
    toolBar->setMaximumHeight(26);
    addToolBar(Qt::TopToolBarArea, toolBar);

    std::map<QString, QMenu *> menus;
    for (const char *name : BarMenus) {
        QMenu *m = bar->addMenu(QString::fromLatin1(name));
        m->setObjectName(QString::fromLatin1(name) + QStringLiteral("Menu"));
        m->setToolTipsVisible(false);
        menus[QString::fromLatin1(name)] = m;
        m_barMenus << m;
    }
    m_languageMenu = new QMenu(this);
    m_languageMenu->setObjectName(QStringLiteral("LanguageMenu"));
    menus[QStringLiteral("Language")] = m_languageMenu;
    m_reopenMenu = new QMenu(QStringLiteral("&Reopen..."), this);
    m_reopenMenu->setObjectName(QStringLiteral("ReopenItem"));

    // Items per menu sorted by their place; the Reopen... submenu is File's second item.
    struct Item { int pos; QAction *action; bool separatorAfter; };
    std::map<QString, std::vector<Item>> placed;
    placed[QStringLiteral("File")].push_back({1, m_reopenMenu->menuAction(), true});
    std::vector<std::pair<int, std::pair<QAction *, bool>>> tools;
    QStringList takenKeys;

    for (const CommandEntry &cmd : Commands()) {
        auto *action = new QAction(this);
        action->setObjectName(QString::fromLatin1(cmd.name));
        const QString caption = QString::fromUtf8(cmd.caption);
        QString text = cmd.menuCaption ? QString::fromUtf8(cmd.menuCaption) : caption;
        action->setProperty("actionCaption", caption);
        action->setStatusTip(QString::fromUtf8(cmd.hint));
        action->setIcon(CommandIcon(cmd));
        action->setIconVisibleInMenu(true);
        if (cmd.shortcut) {
            const QString key = QString::fromLatin1(cmd.shortcut);
            if (takenKeys.contains(key)) {
                // The key runs the earlier command; the menu still shows it.
                text += QLatin1Char('\t') + QKeySequence(key).toString(QKeySequence::NativeText);
            } else {
                takenKeys << key;
                action->setShortcut(QKeySequence(key));
                action->setShortcutContext(Qt::WindowShortcut);
            }
        }
        action->setText(text);
        addAction(action);
        if (cmd.handler)
            connect(action, &QAction::triggered, this, cmd.handler);

        if (QLatin1String(cmd.name) == QLatin1String("LangAct")) {
            m_languageMenu->setTitle(text);
            m_languageMenu->setIcon(action->icon());
            m_languageMenu->menuAction()->setStatusTip(action->statusTip());
            placed[QString::fromLatin1(cmd.menu)].push_back({cmd.menuPos, m_languageMenu->menuAction(), cmd.separatorAfter});
        } else if (cmd.menu) {
            placed[QString::fromLatin1(cmd.menu)].push_back({cmd.menuPos, action, cmd.separatorAfter});
        }
        if (cmd.toolPos >= 0)
            tools.push_back({cmd.toolPos, {action, cmd.toolSeparatorBefore}});
    }

    for (auto &[menuName, items] : placed) {
        std::sort(items.begin(), items.end(), [](const Item &a, const Item &b) { return a.pos < b.pos; });
        for (const Item &item : items) {
            if (menuName == QLatin1String("Bar")) {
                // A menu bar shows an action's icon instead of its caption: give it a plain twin.
                auto *twin = new QAction(item.action->text(), bar);
                twin->setObjectName(item.action->objectName() + QStringLiteral("Item"));
                twin->setStatusTip(item.action->statusTip());
                QAction *real = item.action;
                connect(twin, &QAction::triggered, real, &QAction::trigger);
                connect(real, &QAction::changed, twin, [twin, real] {
                    twin->setEnabled(real->isEnabled());
                    twin->setText(real->text());
                });
                bar->addAction(twin);
                continue;
            }
            QMenu *menu = menus[menuName];
            menu->addAction(item.action);
            if (item.separatorAfter)
                menu->addSeparator();
        }
    }

    std::sort(tools.begin(), tools.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    auto *margin = new QWidget(toolBar);
    margin->setFixedWidth(25);
    toolBar->addWidget(margin);
    for (const auto &[pos, entry] : tools) {
        if (entry.second)
            toolBar->addSeparator();
        toolBar->addAction(entry.first);
    }
    // Icons only and no tooltips: the hint goes to the status bar.
    for (QToolButton *b : toolBar->findChildren<QToolButton *>())
        b->installEventFilter(this);

    auto *popup = new QMenu(this);
    popup->setObjectName(QStringLiteral("PopupMenu1"));
    auto addOwn = [&](const char *name, const char *caption, const char *hint, const char *key, const char *icon,
                      void (TForm1::*handler)()) {
        auto *item = new QAction(QString::fromUtf8(caption) + QLatin1Char('\t')
                                     + QKeySequence(QString::fromLatin1(key)).toString(QKeySequence::NativeText),
                                 popup);
        item->setObjectName(QString::fromLatin1(name));
        item->setStatusTip(QString::fromUtf8(hint));
        const CommandEntry iconOnly{name, nullptr, 0, nullptr, false, caption, hint, nullptr, -1, false, icon, nullptr};
        item->setIcon(CommandIcon(iconOnly));
        connect(item, &QAction::triggered, this, handler);
        popup->addAction(item);
    };
    addOwn("Undo1", "&Undo", "Undo last operation", "Ctrl+Z", "edit-undo", &TForm1::Undo1Click);
    addOwn("Repeatcommand1", "&Redo", "Redo last undo operation", "Ctrl+Y", "edit-redo", &TForm1::Repeatcommand1Click);
    popup->addSeparator()->setObjectName(QStringLiteral("N3"));
    // Items of their own that show and run the actions, so they carry their own names.
    const std::pair<const char *, const char *> bound[] = {{"Cut1", "Cut"}, {"Copy1", "CopyAct"}, {"Paste1", "PasteAct"}, {"Replace1", "FindAct"}};
    for (const auto &[itemName, actionName] : bound) {
        QAction *real = findChild<QAction *>(QString::fromLatin1(actionName));
        auto *item = new QAction(popup);
        item->setObjectName(QString::fromLatin1(itemName));
        auto follow = [item, real] {
            item->setText(real->text() + QLatin1Char('\t') + real->shortcut().toString(QKeySequence::NativeText));
            item->setStatusTip(real->statusTip());
            item->setIcon(real->icon());
            item->setEnabled(real->isEnabled());
        };
        follow();
        connect(real, &QAction::changed, item, follow);
        connect(item, &QAction::triggered, real, &QAction::trigger);
        popup->addAction(item);
    }

    // The editor's own bindings of our keys (Ctrl+L cuts a line, Ctrl+T swaps lines, ...) go, so
    // a key never does something else than its command, even when the shortcut cannot fire.
    for (const QAction *a : actions()) {
        if (a->shortcut().isEmpty())
            continue;
        const int key = a->shortcut()[0].toCombined();
        while (QsciCommand *bound = m_editor->standardCommands()->boundTo(key)) {
            if (bound->key() == key)
                bound->setKey(0);
            if (bound->alternateKey() == key)
                bound->setAlternateKey(0);
        }
    }

    for (int i = 0; i < RecentFiles::Capacity; ++i) {
        auto *entry = new QAction(this);
        entry->setObjectName(QStringLiteral("Action%1").arg(8 + i));
        connect(entry, &QAction::triggered, this, [this, i] { ReopenActionExecute(i); });
        m_reopenActions << entry;
    }
    rebuildReopenMenu();
}

void TForm1::FormCreate()
{
    const StartupSettings settings = ReadStartupSettings();
    if (settings.present) {
        m_languages.setCurrentLang(settings.currentLang);
        QFont font = m_font;
        if (!settings.fontName.isEmpty())
            font.setFamily(settings.fontName);
        if (settings.fontSize)
            font.setPointSize(*settings.fontSize);
        setEditorFont(font);
        m_recent.restore(settings.recent);
        rebuildReopenMenu();
        if (!settings.error.isEmpty())
            showError(settings.error);
    }
    setAcceptDrops(true);
}

void TForm1::FormShow()
{
    const QString saved = GetSavedLang();
    MenuCaptions captions;
    if (ReadMenuCaptions(saved, &captions)) {
        const QString titles[] = {captions.file, captions.edit, captions.tools, captions.options, captions.help};
        for (int i = 0; i < m_barMenus.size(); ++i)
            m_barMenus[i]->setTitle(titles[i]);
        if (QAction *exit = findChild<QAction *>(QStringLiteral("ExitAct")))
            exit->setText(captions.exit);
        m_languageMenu->setTitle(captions.language);
        m_reopenMenu->setTitle(captions.reopen);
    }
    m_languages.setCurrentLang(saved);
}

void TForm1::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

Prompter &TForm1::prompter()
{
    return *m_prompter;
}

QString TForm1::localMessage(int key)
{
    return ReadLocalMessage(m_languages.currentLang(), key);
}

void TForm1::showError(const QString &text)
{
    MessageRequest r;
    r.text = text.trimmed();
    if (!r.text.isEmpty() && !r.text.endsWith(QLatin1Char('.')))
        r.text += QLatin1Char('.');
    r.caption = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    if (r.caption.isEmpty())
        r.caption = QStringLiteral("Vellumix");
    r.icon = MsgIcon::Error;
    r.buttons = MsgButtons::Ok;
    r.owner = this;
    m_prompter->message(r);
}

QString TForm1::editorText() const
{
    return ScriptEditorText(m_editor);
}

bool TForm1::editorIsEmpty() const
{
    return m_editor->length() == 0;
}

bool TForm1::isModified() const
{
    return m_editor->isModified() || m_unsavedText;
}

void TForm1::setStatusPanel(int index, const QString &text)
{
    m_panels[index]->setText(text);
}

QString TForm1::statusPanel(int index) const
{
    return m_panels[index]->text();
}

void TForm1::GetPosition()
{
    const ScriptCaret caret = ScriptCaretPosition(m_editor);
    setStatusPanel(1, QStringLiteral("%1:%2").arg(caret.line).arg(caret.column));
}

void TForm1::ApplicationHint(const QString &hint)
{
    if (!m_busy)
        setStatusPanel(0, hint);
}

void TForm1::setEditorFont(const QFont &font)
{
    m_font = font;
    ApplyScriptEditorFont(m_editor, m_lexer, font);
}

void TForm1::emptyEditor()
{
    SetScriptEditorText(m_editor, QString());
    m_unsavedText = false;
}

void TForm1::applyLoaded(const QString &path, const ScriptText &script)
{
    m_format = script;
    SetScriptEditorEol(m_editor, script.lineBreaks);
    SetScriptEditorText(m_editor, script.text);
    m_unsavedText = false;
    m_scriptFileName = path;
    setStatusPanel(2, path);
    GetPosition();
}

void TForm1::setUnsavedText(const QString &text)
{
    SetScriptEditorText(m_editor, text);
    m_unsavedText = !text.isEmpty();
    GetPosition();
}

bool TForm1::loadScript(const QString &path, QString *error)
{
    ScriptText script;
    if (!ReadScriptFile(path, &script, error))
        return false;
    applyLoaded(path, script);
    return true;
}

bool TForm1::writeScript(QString *error)
{
    const QString text = editorText();
    if (!WriteScriptFile(m_scriptFileName, ScriptBytes(text, m_format), error))
        return false;
    noteWrittenEncoding(text);
    return true;
}

void TForm1::noteWrittenEncoding(const QString &text)
{
    // A character one byte cannot hold was written as UTF-8; the file is UTF-8 from now on.
    if (m_format.encoding == TextEncoding::Latin1)
        for (QChar ch : text)
            if (ch.unicode() > 0xFF) {
                m_format.encoding = TextEncoding::Utf8;
                break;
            }
}

void TForm1::markSaved()
{
    m_editor->setModified(false);
    m_unsavedText = false;
}

bool TForm1::saveScriptAs()
{
    FileDialogRequest request;
    request.caption = QStringLiteral("Save script As");
    request.filter = kScriptFilter;
    request.initialPath = m_scriptFileName;
    request.defaultSuffix = QStringLiteral("nsi");
    request.owner = this;
    const QString path = m_prompter->saveFileName(request);
    if (path.isEmpty())
        return false;
    QString error;
    const QString text = editorText();
    if (!WriteScriptFile(path, ScriptBytes(text, m_format), &error)) {
        showError(error);
        return false;
    }
    noteWrittenEncoding(text);
    m_scriptFileName = path;
    setStatusPanel(2, path);
    markSaved();
    return true;
}

bool TForm1::closeScript()
{
    if (isModified()) {
        MessageRequest ask;
        ask.text = localMessage(3);
        ask.caption = QStringLiteral("Attention!");
        ask.icon = MsgIcon::Warning;
        ask.buttons = MsgButtons::YesNo;
        ask.owner = this;
        if (m_prompter->message(ask) == MsgResult::Yes && !saveScriptAs())
            return false; // not saved: the text stays and the asking command stops
    }
    emptyEditor();
    setStatusPanel(2, QString());
    m_memo1->clear();
    m_scriptFileName.clear();
    // A new text keeps the line breaks of the last file; its last line gets a break again.
    m_format.finalBreak = true;
    m_format.encoding = TextEncoding::Utf8;
    GetPosition();
    return true;
}

void TForm1::LoadActExecute()
{
    if (!editorIsEmpty() && !closeScript())
        return;
    FileDialogRequest request;
    request.caption = QStringLiteral("Open script");
    request.filter = kScriptFilter;
    request.initialPath = m_openDialogFileName;
    request.defaultSuffix = QStringLiteral("nsi");
    request.owner = this;
    const QString path = m_prompter->openFileName(request);
    if (path.isEmpty())
        return;
    m_openDialogFileName = path;
    ScriptText script;
    QString error;
    if (!ReadScriptFile(path, &script, &error)) {
        showError(error);
        return;
    }
    if (m_recent.add(path))
        rebuildReopenMenu();
    m_memo1->clear();
    applyLoaded(path, script);
}

void TForm1::SaveActExecute()
{
    QString error;
    if (!writeScript(&error)) {
        showError(error);
        return;
    }
    markSaved();
    m_memo1->clear();
    if (m_recent.add(m_scriptFileName))
        rebuildReopenMenu();
}

void TForm1::SaveAsActExecute()
{
    saveScriptAs();
}

void TForm1::CloseActExecute()
{
    closeScript();
}

void TForm1::ExitActExecute()
{
    close();
}

void TForm1::ReopenActionExecute(int entry)
{
    const QString path = m_recent.at(entry);
    if (path.isEmpty())
        return;
    if (isModified() && !closeScript())
        return;
    ScriptText script;
    QString error;
    if (!ReadScriptFile(path, &script, &error)) {
        showError(error);
        return;
    }
    m_memo1->clear();
    applyLoaded(path, script);
}

void TForm1::rebuildReopenMenu()
{
    m_reopenMenu->clear();
    for (int j = 0; j < m_recent.count(); ++j) {
        QAction *entry = m_reopenActions[j];
        QString shown = m_recent.at(j);
        shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
        entry->setText(QStringLiteral("&%1: %2").arg(j).arg(shown));
        m_reopenMenu->addAction(entry);
    }
}

void TForm1::closeEvent(QCloseEvent *event)
{
    if (m_busy || (!editorIsEmpty() && !closeScript())) {
        event->ignore();
        return;
    }
    QString error;
    if (!WriteExitSettings(m_font.family(), m_font.pointSize(), m_recent.toStored(), &error))
        showError(error); // reported; the program still ends
    event->accept();
}

void TForm1::dragEnterEvent(QDragEnterEvent *event)
{
    if (!m_busy && acceptDrops() && event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent *event)
{
    QStringList paths;
    for (const QUrl &url : event->mimeData()->urls())
        if (url.isLocalFile())
            paths << url.toLocalFile();
    event->acceptProposedAction();
    dropFiles(paths);
}

void TForm1::dropFiles(const QStringList &paths)
{
    if (paths.isEmpty() || m_busy)
        return;
    m_openDialogFileName = paths.first();
    LoadActExecute();
}

bool TForm1::event(QEvent *event)
{
    if (event->type() == QEvent::StatusTip) {
        ApplicationHint(static_cast<QStatusTipEvent *>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

bool TForm1::isTableShortcut(const QKeyEvent *key) const
{
    const QKeySequence pressed(key->keyCombination());
    for (const QAction *a : actions())
        if (!a->shortcut().isEmpty() && a->shortcut().matches(pressed) == QKeySequence::ExactMatch)
            return true;
    return false;
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Leave the key to our command instead of the text control's own binding.
        if ((watched == m_editor || watched == m_memo1) && isTableShortcut(static_cast<QKeyEvent *>(event)))
            return true;
        break;
    case QEvent::KeyPress:
        // A command key while a child program runs does nothing: the editor would type Alt+S as "s".
        if (m_busy && (watched == m_editor || watched == m_memo1) && isTableShortcut(static_cast<QKeyEvent *>(event)))
            return true;
        break;
    case QEvent::ToolTip:
        if (qobject_cast<QToolButton *>(watched))
            return true;
        break;
    case QEvent::DragEnter:
    case QEvent::DragMove:
        if (static_cast<QDropEvent *>(event)->mimeData()->hasUrls()) {
            if (!m_busy && acceptDrops())
                static_cast<QDropEvent *>(event)->acceptProposedAction();
            else
                event->ignore();
            return true;
        }
        break;
    case QEvent::Drop:
        if (static_cast<QDropEvent *>(event)->mimeData()->hasUrls()) {
            dropEvent(static_cast<QDropEvent *>(event));
            return true;
        }
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::setBusy(bool busy, const QString &what)
{
    m_busy = busy;
    for (QAction *a : actions())
        a->setEnabled(!busy);
    for (QAction *a : m_reopenActions)
        a->setEnabled(!busy);
    for (QAction *a : findChild<QMenu *>(QStringLiteral("PopupMenu1"))->actions())
        a->setEnabled(!busy);
    m_reopenMenu->setEnabled(!busy);
    m_languageMenu->setEnabled(!busy);
    setStatusPanel(0, busy ? what : QString());
}

void TForm1::Undo1Click()
{
    m_editor->undo();
}

void TForm1::Repeatcommand1Click()
{
    m_editor->redo();
}

void TForm1::CopyActExecute()
{
    if (QsciScintilla *e = FocusedScriptEditor(this))
        e->copy();
}

void TForm1::CutExecute()
{
    if (QsciScintilla *e = FocusedScriptEditor(this))
        e->cut();
}

void TForm1::PasteActExecute()
{
    if (QsciScintilla *e = FocusedScriptEditor(this))
        e->paste();
}

void TForm1::SelectActExecute()
{
    m_editor->selectAll(true);
}

void TForm1::AboutActExecute()
{
    m_aboutForm->showAsAboutBox(this);
}

// Commands whose work arrives with later changes.
void TForm1::PrintActExecute() {}
void TForm1::PrintSetupActExecute() {}
void TForm1::FindActExecute() {}
void TForm1::ColorActExecute() {}
void TForm1::InsFileActExecute() {}
void TForm1::QuoteActExecute() {}
void TForm1::TmpActExecute() {}
void TForm1::FontActExecute() {}
void TForm1::BosActExecute() {}
void TForm1::EngActExecute() {}
void TForm1::FraActExecute() {}
void TForm1::GerActExecute() {}
void TForm1::RusActExecute() {}
void TForm1::SpaActExecute() {}
