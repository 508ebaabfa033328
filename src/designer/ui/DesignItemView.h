#pragma once
// The item view under the design window's sections: a header strip "Item
// View" with Down and Up buttons and a box that folds the list, and the
// sortable list of the design's items (one row per item: name, kind,
// section, left, top, right, bottom in the current unit).
//
// The controller writes the rows into EntList(); Refresh() shows them.

#include "design/ldBaseObj.h"
#include "designer/EntListSort.h"

#include <QWidget>

#include <array>
#include <functional>

class QCheckBox;
class QMenu;
class QTableWidget;
class QToolButton;

class TDesignItemView : public QWidget {
    Q_OBJECT
public:
    explicit TDesignItemView(QWidget *parent = nullptr);
    ~TDesignItemView() override;

    // The height of the view while the list is shown.
    static constexpr int kExpandedHeight = 102;

    // The rows the controller keeps (added, updated, deleted by it).
    TldEntList &EntList() { return m_rows; }
    // Shows EntList() again (after the controller changed it).
    void Refresh();
    // Sorts by the current sort state (after a design was opened).
    void Sort();
    const TEntListSort &SortState() const { return m_sort; }
    // A click on a column header: the sort state turns and the list is sorted again.
    void ColumnClicked(int column);

    int RowCount() const;
    int SelectedRow() const;
    // Makes a row the selected row, as a user's click would (OnRowSelected runs).
    void SelectRow(int row);
    // The Up and Down buttons (Alt+Up, Alt+Down).
    void StepUp();
    void StepDown();

    bool Expanded() const;
    void SetExpanded(bool expanded);

    std::array<int, kEntListColumns> ColumnWidths() const;
    void SetColumnWidths(const std::array<int, kEntListColumns> &widths);
    void SetContextMenu(QMenu *menu);

    QSize sizeHint() const override;

    // The parts, for tests and the window's layout.
    QTableWidget *List() const { return m_list; }
    QToolButton *UpButton() const { return m_up; }
    QToolButton *DownButton() const { return m_down; }
    QCheckBox *ShowBox() const { return m_showBox; }
    QWidget *HeaderStrip() const { return m_strip; }

    // A row became the selected row (its item).
    std::function<void(TldBase *item)> OnRowSelected;
    // A row was clicked (its item).
    std::function<void(TldBase *item)> OnRowClicked;
    // A row was double-clicked (Edit Item).
    std::function<void()> OnRowDoubleClicked;
    // The list was folded or shown, or resized.
    std::function<void()> OnLayoutChanged;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void WidenColumnsToTheirTexts();
    void BuildStrip();
    void BuildList();
    // The selected row of the list, shown without raising OnRowSelected.
    void ShowSelectedRow();
    // The box was ticked or cleared: the list shows or folds.
    void ShowList(bool shown);
    // The list's current row changed (a click, a key, SelectRow).
    void CurrentRowChanged(int row);
    TldBase *ItemOfRow(int row) const;
    void ShowContextMenu(const QPoint &pos);

    TldEntList m_rows;
    TEntListSort m_sort;
    QWidget *m_strip = nullptr;
    QToolButton *m_down = nullptr;
    QToolButton *m_up = nullptr;
    QCheckBox *m_showBox = nullptr;
    QTableWidget *m_list = nullptr;
    QMenu *m_menu = nullptr;
    bool m_showing = false;  // the view itself moves the list's selection
};
