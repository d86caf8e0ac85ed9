/*
 * Shows the symbols in a tree with one bold top item per kind, made only for kinds that have
 * symbols. setSymbols calls rebuild only on a visible change; rebuild recreates all items, keeps
 * m_items parallel to m_symbols, restores each group's folded state and reapplies the filter. Each
 * item stores its line and column so activate can emit them, and followLine binary-searches
 * m_symbols, which must be in file order.
 */
#include "outline/OutlinePanel.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// Item data roles holding the symbol's line and start column.
constexpr int LineRole = Qt::UserRole;
constexpr int ColumnRole = Qt::UserRole + 1;

OutlinePanel::Group groupOf(NsisSymbolKind k)
{
    switch (k) {
    case NsisSymbolKind::Section:
    case NsisSymbolKind::SectionGroup: return OutlinePanel::SectionGroup;
    case NsisSymbolKind::Function: return OutlinePanel::FunctionGroup;
    case NsisSymbolKind::PageEx: return OutlinePanel::PageGroup;
    case NsisSymbolKind::Macro: return OutlinePanel::MacroGroup;
    case NsisSymbolKind::Define: return OutlinePanel::DefineGroup;
    case NsisSymbolKind::Variable: return OutlinePanel::VariableGroup;
    case NsisSymbolKind::Label: return OutlinePanel::LabelGroup;
    case NsisSymbolKind::Include: return OutlinePanel::IncludeGroup;
    }
    return OutlinePanel::LabelGroup;
}

bool sameShown(const NsisSymbol &a, const NsisSymbol &b)
{
    // Every field the tree shows or stores is compared, so a change in detail alone, which only
    // feeds the tool tip, still rebuilds.
    return a.kind == b.kind && a.flags == b.flags && a.place == b.place && a.name == b.name && a.detail == b.detail;
}
} // namespace

OutlinePanel::OutlinePanel(QWidget *parent)
    : QWidget(parent)
    , m_filter(new QLineEdit(this))
    , m_tree(new QTreeWidget(this))
    , m_captions{QStringLiteral("Sections"), QStringLiteral("Functions"), QStringLiteral("Pages"),
                 QStringLiteral("Macros"),   QStringLiteral("Defines"),   QStringLiteral("Variables"),
                 QStringLiteral("Labels"),   QStringLiteral("Includes")}
{
    setObjectName(QStringLiteral("OutlinePanel"));
    m_filter->setObjectName(QStringLiteral("OutlineFilter"));
    m_filter->setClearButtonEnabled(true);
    m_filter->setPlaceholderText(QStringLiteral("Filter"));
    m_tree->setObjectName(QStringLiteral("OutlineTree"));
    m_tree->setHeaderHidden(true);
    m_tree->setColumnCount(1);
    m_tree->setUniformRowHeights(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_filter);
    layout->addWidget(m_tree);

    connect(m_filter, &QLineEdit::textChanged, this, &OutlinePanel::applyFilter);
    connect(m_tree, &QTreeWidget::itemClicked, this, &OutlinePanel::activate);
    connect(m_tree, &QTreeWidget::itemActivated, this, &OutlinePanel::activate);
    // A group's collapsed state is recorded only while the filter is empty, because filtering
    // expands every group and must not overwrite the user's choice.
    connect(m_tree, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem *item) {
        for (int g = 0; g < GroupCount; ++g)
            if (m_groups[std::size_t(g)] == item && m_filter->text().isEmpty())
                m_collapsed[std::size_t(g)] = true;
    });
    connect(m_tree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *item) {
        for (int g = 0; g < GroupCount; ++g)
            if (m_groups[std::size_t(g)] == item && m_filter->text().isEmpty())
                m_collapsed[std::size_t(g)] = false;
    });
    // Down in the filter field moves on to the list.
    m_filter->installEventFilter(this);
}

QString OutlinePanel::filterHint() const
{
    return m_filter->placeholderText();
}

void OutlinePanel::setFilterHint(const QString &text)
{
    m_filter->setPlaceholderText(text);
}

void OutlinePanel::setGroupCaption(Group g, const QString &text)
{
    m_captions[std::size_t(g)] = text;
    if (QTreeWidgetItem *item = m_groups[std::size_t(g)])
        item->setText(0, text);
}

void OutlinePanel::setSymbols(const std::vector<NsisSymbol> &symbols)
{
    // Same size and every symbol equal by sameShown leaves the tree, its selection and scroll as
    // they are.
    if (symbols.size() == m_symbols.size() && std::equal(symbols.begin(), symbols.end(), m_symbols.begin(), sameShown))
        return;
    m_symbols = symbols;
    rebuild();
}

void OutlinePanel::rebuild()
{
    // Painting is held off until all items exist and the filter has run.
    m_tree->setUpdatesEnabled(false);
    m_tree->clear();
    // clear deletes every item, so the group pointers are reset before groups are made again.
    m_groups.fill(nullptr);
    m_items.clear();
    m_items.reserve(m_symbols.size());
    for (const NsisSymbol &s : m_symbols) {
        const Group g = groupOf(s.kind);
        QTreeWidgetItem *&group = m_groups[std::size_t(g)];
        if (!group) {
            // Group items are enabled but not selectable, and activate ignores them for having no
            // parent.
            group = new QTreeWidgetItem;
            group->setText(0, m_captions[std::size_t(g)]);
            group->setFlags(Qt::ItemIsEnabled);
            QFont f = group->font(0);
            f.setBold(true);
            group->setFont(0, f);
        }
        auto *item = new QTreeWidgetItem(group);
        QString text = s.name;
        if (text.isEmpty())
            text = QStringLiteral("\u2013"); // a section without a name
        item->setText(0, text);
        item->setData(0, LineRole, s.place.line);
        item->setData(0, ColumnRole, s.place.start);
        QString tip = QStringLiteral("%1: %2").arg(s.place.line + 1).arg(text);
        if (!s.detail.isEmpty())
            tip += QStringLiteral(" \u2014 ") + s.detail;
        item->setToolTip(0, tip);
        if (s.flags & (SymbolBold)) {
            QFont f = item->font(0);
            f.setBold(true);
            item->setFont(0, f);
        }
        if (s.flags & (SymbolHidden | SymbolCallback)) {
            QFont f = item->font(0);
            f.setItalic(true);
            item->setFont(0, f);
        }
        m_items.push_back(item);
    }
    // Groups are added in enum order, not in the order their first symbol appears, so Sections
    // always come before Functions.
    for (int g = 0; g < GroupCount; ++g)
        if (QTreeWidgetItem *group = m_groups[std::size_t(g)]) {
            m_tree->addTopLevelItem(group);
            group->setExpanded(!m_collapsed[std::size_t(g)]);
        }
    applyFilter();
    m_tree->setUpdatesEnabled(true);
}

void OutlinePanel::applyFilter()
{
    const QString text = m_filter->text().trimmed();
    for (QTreeWidgetItem *group : m_groups) {
        if (!group)
            continue;
        int shown = 0;
        for (int i = 0; i < group->childCount(); ++i) {
            QTreeWidgetItem *child = group->child(i);
            const bool match = text.isEmpty() || child->text(0).contains(text, Qt::CaseInsensitive);
            if (child->isHidden() == match) // each change goes to the view: thousands cost
                child->setHidden(!match);
            shown += match;
        }
        // A group with no matching child is hidden; while filtering every group is expanded so
        // matches show, and m_collapsed keeps the user's choices.
        group->setHidden(shown == 0);
        if (!text.isEmpty())
            group->setExpanded(true);
    }
}

void OutlinePanel::followLine(int line)
{
    // The symbols are in file order: the last one at or above the line.
    auto it = std::upper_bound(m_symbols.begin(), m_symbols.end(), line,
                               [](int l, const NsisSymbol &s) { return l < s.place.line; });
    if (it == m_symbols.begin())
        return;
    QTreeWidgetItem *item = m_items[std::size_t(it - m_symbols.begin() - 1)];
    // A symbol hidden by the filter, or in a hidden group, is not selected.
    if (item->isHidden() || item->parent()->isHidden())
        return;
    // The tree's signals are blocked while the caret's symbol is selected, so no listener of the
    // tree hears this change.
    const QSignalBlocker block(m_tree);
    m_tree->setCurrentItem(item);
    m_tree->scrollToItem(item);
}

bool OutlinePanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_filter && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Down || key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The first symbol the filter left: Down selects it, Enter goes there.
            for (QTreeWidgetItem *item : m_items)
                if (!item->isHidden() && !item->parent()->isHidden()) {
                    m_tree->setCurrentItem(item);
                    if (key == Qt::Key_Down)
                        m_tree->setFocus();
                    else
                        activate(item);
                    // The key is consumed only when a visible symbol exists; otherwise the field
                    // handles it as usual.
                    return true;
                }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void OutlinePanel::activate(QTreeWidgetItem *item)
{
    // Group items have no parent and carry no place, so they are ignored.
    if (!item || !item->parent())
        return;
    emit symbolActivated(item->data(0, LineRole).toInt(), item->data(0, ColumnRole).toInt());
}
