#pragma once
// The typed grid of a data page: a thin table view over the page's
// TStringGrid (through TBaseGridModel), with the grid's two modes (selecting
// ranges or editing one cell), the per-kind drawing and cell editors, rows
// added as the user moves into the last row, and Tab moving between cells.
// No widget per cell: a page of a million rows opens and scrolls.
//
// The title row (row 0) is shown as the view's header; columns before
// FixedCols are drawn header-like and cannot be selected or edited. All
// cell editing goes through the string grid, so headless code sees every
// change, and the grid's Modified flag is the view's.

#include "data/BaseGridDefs.h"
#include "editor/BaseGridActns.h"
#include "editor/StringGrid.h"

#include <QTableView>

#include <array>
#include <functional>
#include <memory>

class QLineEdit;
class TBaseGridDelegate;
class TBaseGridModel;

class TBaseGrid : public QTableView {
    Q_OBJECT
public:
    explicit TBaseGrid(QWidget *parent = nullptr);
    ~TBaseGrid() override;

    // The page's cells; the grid owns them.
    TStringGrid &Grid() { return *m_grid; }
    const TStringGrid &Grid() const { return *m_grid; }
    TBaseGridModel &Model() { return *m_model; }
    TBaseGridDelegate &Delegate() { return *m_delegate; }

    TGridMode GridMode() const { return m_mode; }
    // Selection mode closes an open editor (keeping its text) and allows
    // ranges; edit mode reduces the selection to the current cell.
    void SetGridMode(TGridMode mode);

    bool Modified() const { return m_grid->Modified(); }
    void SetModified(bool value) { m_grid->SetModified(value); }
    // Raised with the grid whenever Modified changes.
    std::function<void(TBaseGrid &)> OnModified;
    TColType GetColTypes(int index) const { return m_grid->GetColTypes(index); }
    void SetColTypes(int index, TColType value) { m_grid->SetColTypes(index, value); }

    // The open in-place editor, or null.
    QLineEdit *InplaceEditor() const;

    // Opens the editor of the current cell by its column's kind: a dialog
    // (date, keyword picker, formatted text, picture, colour, line type,
    // symbol) or the in-place editor.
    void EditCell();
    // The keyword picker's choice: written into the current cell when that is
    // a keyword cell, ignored otherwise.
    void KeywordSelected(const QString &keyword);
    // Fits a column to its widest text (the default width at least).
    void OptimizeCol(int col);
    // Widens every column that is narrower than its texts (its title
    // included; formatted text by its longest line) up to widest pixels.
    // Columns are never narrowed. Rows grown for wrapped text are fitted
    // again to the new widths.
    void FitColumnsToContent(int widest);
    void DeleteColumn(int col) { m_grid->DeleteColumn(col); }
    void DeleteRow(int row) { m_grid->DeleteRow(row); }

    // The block operations with the system clipboard; an open in-place editor
    // copies, cuts and deletes its own selected text instead.
    void CopyBlock();
    void CutBlock();
    void DeleteBlock();
    void Paste();
    void SelectAll();
    void CopyAll();
    void CutAll();
    void PasteAll();
    void SortRows(const std::vector<TSortCol> &sortCols, int startRow, int endRow, bool inclFixedCols);
    // Deletes the selected rows; inserts as many empty rows above the selection.
    void DeleteRows();
    void InsertRows();

    // Shows the string grid's current cell and selection in the view (after
    // headless code changed them).
    void ShowGridSelection();
    // Scrolls to these scroll bar positions, the rows just laid out.
    void KeepScrolling(int across, int down);

    // The text a chosen picture file leaves in a picture cell: the bare name
    // when it lies in the default folder (letter case ignored), else the path.
    static QString PictureCellText(const QString &path, const QString &defaultDir);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    // The first time the grid shows, its columns are fitted to their texts
    // within half the window's width.
    void showEvent(QShowEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) override;

private:
    using TCellEditor = void (TBaseGrid::*)();
    static const std::array<TCellEditor, 13> &CellEditors();
    void EditInPlace();
    void EditDate();
    void EditKeyword();
    void EditFormattedText();
    void EditPicture();
    void EditColor();
    void EditLine();
    void EditSymbol();
    // A dialog's result into a cell (Modified only when it differs).
    void WriteCell(int col, int row, const QString &text);

    void ApplyGridLayout();
    void SyncSelectionToGrid();
    bool SingleCellSelected() const;
    void ToggleSelectedBooleans();
    void CloseEditor(bool keepText);
    void GrowRow(int row, int height);
    // Rows grown for wrapped text go back to the uniform height; painting
    // grows them again as far as the present column widths need.
    void FitRowsAgain();

    std::unique_ptr<TStringGrid> m_grid;
    std::unique_ptr<TBaseGridModel> m_model;
    TBaseGridDelegate *m_delegate = nullptr;  // owned as a child
    TGridMode m_mode = rgmSelection;
    bool m_syncing = false;
    bool m_applyingLayout = false;
    bool m_fitPending = true;  // the columns are fitted when the grid first shows
    // Mouse: the cell pressed, and a range drag begun from an edited cell.
    QModelIndex m_pressed;
    bool m_pointerLeftPressedCell = false;
    bool m_dragSelecting = false;
    QModelIndex m_dragAnchor;
};
