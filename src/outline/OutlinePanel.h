#pragma once
#include <QString>
#include <QWidget>

#include <array>
#include <vector>

#include "nsis/NsisSymbols.h"

class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

// The script's symbols beside the editor: a filter field over a tree of groups by kind, each in
// file order. Clicking or Enter on a symbol asks to go there; the caret's symbol is selected.
class OutlinePanel : public QWidget
{
    Q_OBJECT
    // Texts a language file sets ([TForm1] OutlinePanel.FilterHint=...).
    Q_PROPERTY(QString FilterHint READ filterHint WRITE setFilterHint)
    Q_PROPERTY(QString Sections READ sections WRITE setSections)
    Q_PROPERTY(QString Functions READ functions WRITE setFunctions)
    Q_PROPERTY(QString Pages READ pages WRITE setPages)
    Q_PROPERTY(QString Macros READ macros WRITE setMacros)
    Q_PROPERTY(QString Defines READ defines WRITE setDefines)
    Q_PROPERTY(QString Variables READ variables WRITE setVariables)
    Q_PROPERTY(QString Labels READ labels WRITE setLabels)
    Q_PROPERTY(QString Includes READ includes WRITE setIncludes)
public:
    enum Group {
        SectionGroup,
        FunctionGroup,
        PageGroup,
        MacroGroup,
        DefineGroup,
        VariableGroup,
        LabelGroup,
        IncludeGroup,
        GroupCount
    };

    explicit OutlinePanel(QWidget *parent = nullptr);
    // Beside the editor it starts about a third of a line of script wide.
    QSize sizeHint() const override { return {220, QWidget::sizeHint().height()}; }

    // Rebuilt only when a symbol's kind, name, place or marks changed.
    void setSymbols(const std::vector<NsisSymbol> &symbols);
    // Selects the last symbol at or above line.
    void followLine(int line);

    QLineEdit *filter() const { return m_filter; }
    QTreeWidget *tree() const { return m_tree; }

    QString filterHint() const;
    void setFilterHint(const QString &text);
    QString groupCaption(Group g) const { return m_captions[std::size_t(g)]; }
    void setGroupCaption(Group g, const QString &text);

    QString sections() const { return groupCaption(SectionGroup); }
    void setSections(const QString &t) { setGroupCaption(SectionGroup, t); }
    QString functions() const { return groupCaption(FunctionGroup); }
    void setFunctions(const QString &t) { setGroupCaption(FunctionGroup, t); }
    QString pages() const { return groupCaption(PageGroup); }
    void setPages(const QString &t) { setGroupCaption(PageGroup, t); }
    QString macros() const { return groupCaption(MacroGroup); }
    void setMacros(const QString &t) { setGroupCaption(MacroGroup, t); }
    QString defines() const { return groupCaption(DefineGroup); }
    void setDefines(const QString &t) { setGroupCaption(DefineGroup, t); }
    QString variables() const { return groupCaption(VariableGroup); }
    void setVariables(const QString &t) { setGroupCaption(VariableGroup, t); }
    QString labels() const { return groupCaption(LabelGroup); }
    void setLabels(const QString &t) { setGroupCaption(LabelGroup, t); }
    QString includes() const { return groupCaption(IncludeGroup); }
    void setIncludes(const QString &t) { setGroupCaption(IncludeGroup, t); }

signals:
    void symbolActivated(int line, int column);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuild();
    void applyFilter();
    void activate(QTreeWidgetItem *item);

    QLineEdit *m_filter;
    QTreeWidget *m_tree;
    std::array<QString, GroupCount> m_captions;
    std::array<QTreeWidgetItem *, GroupCount> m_groups{};
    std::array<bool, GroupCount> m_collapsed{};
    std::vector<NsisSymbol> m_symbols;
    std::vector<QTreeWidgetItem *> m_items; // one per symbol, in file order
};
