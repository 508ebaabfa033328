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

class QMenu;

class TDesignItemView : public QWidget {
    Q_OBJECT
public:
    explicit TDesignItemView(QWidget *parent = nullptr);
    ~TDesignItemView() override;

    // The rows the controller keeps (added, updated, deleted by it).
    TldEntList &EntList() { return m_rows; }
    // Shows EntList() again (after the controller changed it).
    void Refresh();
    // Sorts by the current sort state (after a design was opened).
    void Sort();
    const TEntListSort &SortState() const { return m_sort; }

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

    // A row became the selected row (its item).
    std::function<void(TldBase *item)> OnRowSelected;
    // A row was clicked (its item).
    std::function<void(TldBase *item)> OnRowClicked;
    // A row was double-clicked (Edit Item).
    std::function<void()> OnRowDoubleClicked;
    // The list was folded or shown, or resized.
    std::function<void()> OnLayoutChanged;

private:
    TldEntList m_rows;
    TEntListSort m_sort;
};
