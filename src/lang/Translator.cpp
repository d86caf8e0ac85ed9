/*
 * Translates live Qt windows from a language file: for each registered window it takes the section
 * named after the window's class, applies each key to the widget tree through QtLangNode, the
 * LangNode that maps the file's property names onto Qt properties, and then sends a LanguageChange
 * event. Each window keeps a WindowState holding every property's designed value from before its
 * first translation and the properties set in the current pass. Properties a new file leaves out
 * are written back to their designed values, so nothing from the previous language stays in them.
 */
#include "lang/Translator.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDockWidget>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMetaProperty>
#include <QWidget>

#include "lang/LangManager.h"
#include "lang/LangPath.h"
#include "lang/ResourceStrings.h"

namespace {
// A combo box's list, which is no Qt property.
const QByteArray ItemsProperty = QByteArrayLiteral("@items");

using NameIndex = QHash<QString, QObject *>;

// A dialog made over a window belongs to its own section, not to the window's; pop-up menus are
// the window's.
bool isOtherWindow(const QObject *object)
{
    const auto *widget = qobject_cast<const QWidget *>(object);
    // Qt treats a pop-up menu as a window of its own, so QMenu is excluded by type; any other
    // top-level widget, such as a dialog, is skipped with all its children.
    return widget && widget->isWindow() && !qobject_cast<const QMenu *>(widget);
}

void indexTree(QObject *object, NameIndex &index)
{
    for (QObject *child : object->children()) {
        if (isOtherWindow(child))
            continue;
        const QString name = child->objectName();
        // Names are stored lower-cased and the first one met depth-first wins, so lookups ignore
        // case and a later object of the same name is not reached through the index.
        if (!name.isEmpty() && !index.contains(name.toLower()))
            index.insert(name.toLower(), child);
        indexTree(child, index);
    }
}

QObject *findPart(QObject *object, const QString &name)
{
    // Direct children are tried before any grandchild, so a part named directly on the object
    // beats a deeper one of the same name.
    for (QObject *child : object->children())
        if (!isOtherWindow(child) && child->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return child;
    for (QObject *child : object->children())
        if (!isOtherWindow(child))
            if (QObject *found = findPart(child, name))
                return found;
    return nullptr;
}

QVariant readProperty(QObject *object, const QByteArray &property)
{
    if (property == ItemsProperty) {
        // bind yields ItemsProperty only for a QComboBox, which makes this cast sound.
        auto *box = static_cast<QComboBox *>(object);
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
        return items;
    }
    return object->property(property.constData());
}

void writeProperty(QObject *object, const QByteArray &property, const QVariant &value)
{
    if (property != ItemsProperty) {
        object->setProperty(property.constData(), value);
        return;
    }
    // The choice stays where it was; a name the user typed stays as typed.
    auto *box = static_cast<QComboBox *>(object);
    const int index = box->currentIndex();
    const QString shown = box->currentText();
    // The edit text counts as typed when nothing is chosen or it differs from the chosen item's
    // text; it is put back after the refill.
    const bool typed = index < 0 || shown != box->itemText(index);
    // Blocking the box's signals keeps clear and addItems from reporting index and text changes as
    // if the user had made them.
    const QSignalBlocker block(box);
    box->clear();
    box->addItems(value.toStringList());
    // The index is clamped to the new list: index 3 into a two-item list becomes 1, and -1 stays
    // -1.
    box->setCurrentIndex(qMin(index, box->count() - 1));
    if (typed && box->isEditable())
        box->setEditText(shown);
}

// Our own properties carry the design's capitalised names; Qt's lower-case ones stay out of a
// language file's reach.
int ownProperty(const QObject *object, const QString &name)
{
    const QMetaObject *meta = object->metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QLatin1String n(meta->property(i).name());
        // Only names starting with A to Z qualify, and the match ignores case, so a key can reach
        // a property such as Caption but no lower-case Qt property such as text this way.
        if (!n.isEmpty() && n.front() >= 'A' && n.front() <= 'Z' && name.compare(n, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

struct Binding {
    LangKind kind = LangKind::None;
    QByteArray property;
};

// The design's property names on our objects: Caption is a text, a title or a window's title,
// Hint the status-bar hint, Items a combo box's list.
Binding bind(QObject *object, const QString &name)
{
    const int own = ownProperty(object, name);
    if (own >= 0) {
        const QMetaProperty p = object->metaObject()->property(own);
        const QByteArray prop(p.name());
        // A string or string list property binds only when writable; a read-only one binds as
        // None, so setting it returns false.
        if (p.metaType() == QMetaType::fromType<QString>())
            return {p.isWritable() ? LangKind::Text : LangKind::None, prop};
        if (p.metaType() == QMetaType::fromType<QStringList>())
            return {p.isWritable() ? LangKind::Strings : LangKind::None, prop};
        if (p.metaType() == QMetaType::fromType<QList<QObject *>>())
            return {LangKind::Collection, prop};
        if (p.metaType().flags() & QMetaType::PointerToQObject)
            return {LangKind::Object, prop};
        return {};
    }
    auto *widget = qobject_cast<QWidget *>(object);
    // Only when the object has no own property of that name do Caption, Hint and Items fall back
    // to Qt's properties, chosen by the object's class.
    if (name.compare(QLatin1String("Caption"), Qt::CaseInsensitive) == 0) {
        if (qobject_cast<QAction *>(object) || qobject_cast<QAbstractButton *>(object)
            || qobject_cast<QLabel *>(object))
            return {LangKind::Text, QByteArrayLiteral("text")};
        if (qobject_cast<QMenu *>(object) || qobject_cast<QGroupBox *>(object))
            return {LangKind::Text, QByteArrayLiteral("title")};
        // A panel's title shows in its dock, floating or not.
        if ((widget && widget->isWindow()) || qobject_cast<QDockWidget *>(object))
            return {LangKind::Text, QByteArrayLiteral("windowTitle")};
    } else if (name.compare(QLatin1String("Hint"), Qt::CaseInsensitive) == 0) {
        if (widget || qobject_cast<QAction *>(object))
            return {LangKind::Text, QByteArrayLiteral("statusTip")};
    } else if (name.compare(QLatin1String("Items"), Qt::CaseInsensitive) == 0) {
        if (qobject_cast<QComboBox *>(object))
            return {LangKind::Strings, ItemsProperty};
    }
    return {};
}

class QtLangNode : public LangNode
{
public:
    // Only the root gets an index; nodes made by node() have none and search their own subtree
    // with findPart.
    QtLangNode(QObject *object, Translator::WindowState *state, QObject *context, const NameIndex *index = nullptr)
        : m_object(object)
        , m_state(state)
        , m_context(context)
        , m_index(index)
    {}

    LangKind kind(const QString &property) const override { return bind(m_object, property).kind; }

    bool setText(const QString &property, const QString &value) override
    {
        QString text = value;
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        return set(bind(m_object, property), LangKind::Text, text);
    }

    bool setStrings(const QString &property, const QStringList &items) override
    {
        return set(bind(m_object, property), LangKind::Strings, items);
    }

    std::unique_ptr<LangNode> object(const QString &property) override
    {
        const Binding b = bind(m_object, property);
        return node(b.kind == LangKind::Object ? m_object->property(b.property).value<QObject *>() : nullptr);
    }

    std::unique_ptr<LangNode> item(const QString &property, int index) override
    {
        const Binding b = bind(m_object, property);
        if (b.kind != LangKind::Collection)
            return nullptr;
        const QList<QObject *> items = m_object->property(b.property).value<QList<QObject *>>();
        return node(index < items.size() ? items[index] : nullptr);
    }

    std::unique_ptr<LangNode> component(const QString &name) override
    {
        if (m_index)
            return node(m_index->value(name.toLower()));
        return node(findPart(m_object, name));
    }

private:
    std::unique_ptr<LangNode> node(QObject *object)
    {
        return object ? std::make_unique<QtLangNode>(object, m_state, m_context) : nullptr;
    }

    bool set(const Binding &b, LangKind want, const QVariant &value)
    {
        if (b.kind != want)
            return false;
        // operator[] creates an empty entry on an object's first write, so the destroyed
        // connection is made once per object; with m_context as receiver, the connection goes away
        // along with the Translator.
        QHash<QByteArray, QVariant> &designed = m_state->designed[m_object];
        if (designed.isEmpty()) {
            Translator::WindowState *state = m_state;
            QObject *object = m_object;
            QObject::connect(m_object, &QObject::destroyed, m_context,
                             [state, object] { state->designed.remove(object); });
        }
        // The value from before the first write is kept as the designed one; later languages do
        // not replace it, so restoring returns to the built-in text.
        if (!designed.contains(b.property))
            designed.insert(b.property, readProperty(m_object, b.property));
        // Marks the property as set in this pass, so translate does not restore it.
        m_state->touched.insert({m_object, b.property});
        writeProperty(m_object, b.property, value);
        return true;
    }

    QObject *m_object;
    Translator::WindowState *m_state;
    QObject *m_context;
    const NameIndex *m_index;
};
} // namespace

Translator::Translator(LanguageManager &languages, QObject *parent)
    : QObject(parent)
    , m_languages(languages)
{
    // Every language change retranslates all registered windows; the destructor clears this
    // handler so the manager cannot call into a destroyed Translator.
    m_languages.setChangedHandler([this] { translateAll(); });
}

Translator::~Translator()
{
    m_languages.setChangedHandler(nullptr);
}

void Translator::addWindow(QWidget *window)
{
    // Only creates the window's state so that translateAll reaches it; the window is not
    // translated here.
    stateOf(window);
}

void Translator::translateAll()
{
    // Resource strings are replaced before any window, so a window that reads them while handling
    // LanguageChange gets the new language's texts.
    setResourceStrings(readResourceStrings(m_languages.currentFile()));
    for (const auto &state : m_windows)
        if (state->window)
            translate(state->window, m_languages.currentFile());
}

int Translator::translate(QWidget *window)
{
    return translate(window, m_languages.currentFile());
}

int Translator::translate(QWidget *window, const LangFile &file)
{
    WindowState &state = stateOf(window);
    NameIndex index;
    indexTree(window, index);
    QtLangNode root(window, &state, this, &index);
    state.touched.clear();
    int applied = 0;
    // The section is named by the window's C++ class name from its meta-object; the count returned
    // is of keys applyLangKey accepted.
    for (const LangFile::Entry &e : file.section(QString::fromLatin1(window->metaObject()->className())))
        if (applyLangKey(root, e.first, e.second))
            ++applied;
    // What this file leaves out shows its built-in text again.
    for (auto it = state.designed.begin(); it != state.designed.end(); ++it)
        for (auto p = it->begin(); p != it->end(); ++p)
            if (!state.touched.contains({it.key(), p.key()}))
                writeProperty(it.key(), p.key(), p.value());
    state.touched.clear();
    QEvent changed(QEvent::LanguageChange);
    // LanguageChange lets the window refresh texts that no key of the section reaches.
    QCoreApplication::sendEvent(window, &changed);
    return applied;
}

Translator::WindowState &Translator::stateOf(QWidget *window)
{
    for (const auto &state : m_windows)
        if (state->window == window)
            return *state;
    // States are held by unique_ptr so their addresses stay fixed as the vector grows; QtLangNode
    // and the destroyed handlers keep raw pointers to them.
    m_windows.push_back(std::make_unique<WindowState>());
    m_windows.back()->window = window;
    return *m_windows.back();
}
