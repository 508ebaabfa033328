#pragma once
// One page of the data editor as a grid of texts: the cells, the column
// kinds, the fixed title row, column widths and row heights, the current cell
// and the selected block, and the Modified flag.
//
// It holds no widget. The grid view shows it through a table model, and the
// sheet loaders and the grid actions (clipboard, sorting, rows) work on it
// directly, so they run and are tested without a window. Whoever shows the
// grid listens through TStringGridObserver and is told before and after every
// change, so that a view over a million rows repaints only what changed.
// Whoever keeps the changes for undo listens through TGridRecorder and is
// handed a record of every change of the content.
//
// Cells are stored column by column: a page holds few columns and many rows,
// and the loaders fill and read it a column at a time.
//
// Main thread only.

#include "data/BaseGridDefs.h"
#include "data/DataDefs.h"
#include "editor/GridEdit.h"
#include "platform/Compat.h"

#include <QString>

#include <functional>
#include <map>
#include <stdexcept>
#include <vector>

// A cell position: column X, row Y.
struct TGridCoord {
    int X = 0;
    int Y = 0;
    bool operator==(const TGridCoord &) const = default;
};

// A block of cells, edges included.
struct TGridRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    bool operator==(const TGridRect &) const = default;
    bool Contains(int col, int row) const { return col >= Left && col <= Right && row >= Top && row <= Bottom; }
};

// The widest grid the program reads: clipboard blocks and automatic column
// growth stop here.
constexpr int MaxGridColumns = 200;

// An index outside the grid ("Grid index out of range").
class EInvalidGridOperation : public std::runtime_error {
public:
    explicit EInvalidGridOperation(const QString &message);
};

// What changed, for the observer.
enum class TGridChangeKind { Cells, RowsInserted, RowsRemoved, ColumnsInserted, ColumnsRemoved, Reset, Layout };
struct TGridChange {
    TGridChangeKind Kind = TGridChangeKind::Reset;
    int First = 0;    // first row or column (Cells: the block below)
    int Last = 0;     // last row or column, included
    TGridRect Block;  // Cells only
};

// The view's side: told before a structural change and after every change.
class TStringGridObserver {
public:
    virtual ~TStringGridObserver();
    virtual void GridAboutToChange(const TGridChange &change) = 0;
    virtual void GridChanged(const TGridChange &change) = 0;
};

class TStringGrid {
public:
    TStringGrid();
    ~TStringGrid();
    TStringGrid(const TStringGrid &) = delete;
    TStringGrid &operator=(const TStringGrid &) = delete;

    // --- size ------------------------------------------------------------------
    int ColCount() const { return int(m_cols.size()); }
    int RowCount() const { return m_rowCount; }
    // Any change of size marks the grid modified; new columns keep the kind a
    // column of that index had before (ctString when never set).
    void SetColCount(int count);
    void SetRowCount(int count);
    int FixedRows() const { return m_fixedRows; }
    int FixedCols() const { return m_fixedCols; }
    void SetFixedRows(int count);
    void SetFixedCols(int count);

    // --- cells -------------------------------------------------------------------
    // A cell outside the grid reads as empty; writing one raises EInvalidGridOperation.
    const QString &Cell(int col, int row) const;
    // Stores the text; does not touch Modified (the editing paths do).
    void SetCell(int col, int row, const QString &text) { SetCell(col, row, QString(text)); }
    void SetCell(int col, int row, QString &&text);
    // Empties every cell of the block (clipped to the grid).
    void ClearBlock(const TGridRect &block);
    // A value typed by the user: marks the grid modified only when it differs
    // from the cell's text, then stores it.
    void SetEditText(int col, int row, const QString &value);
    // Toggles the boolean cells of the block ("1" becomes "0", any other text
    // "1") and marks the grid modified.
    void ToggleBooleans(const TGridRect &block);
    // The whole column, for fast reading (RowCount entries).
    const std::vector<QString> &Column(int col) const;

    // --- rows and columns ------------------------------------------------------------
    // Inserts count empty rows before row `before` (RowCount appends).
    void InsertRows(int before, int count);
    void DeleteRows(int first, int count);
    void DeleteRow(int row) { DeleteRows(row, 1); }
    void InsertColumns(int before, int count);
    void DeleteColumn(int col);
    // Reorders the rows from `first`: row first + i takes the old row order[i].
    // Columns before firstCol stay where they are.
    void PermuteRows(int first, const std::vector<int> &order, int firstCol = 0);

    // --- column kinds --------------------------------------------------------------
    // ctString when never set or past the column count.
    TColType GetColTypes(int index) const;
    // Raises EInvalidGridOperation for an index at or past the column count.
    void SetColTypes(int index, TColType value);

    // --- widths and heights (pixels) ------------------------------------------------
    int DefaultColWidth() const { return m_defaultColWidth; }
    void SetDefaultColWidth(int width);
    int ColWidth(int col) const;
    void SetColWidth(int col, int width);
    int DefaultRowHeight() const { return m_defaultRowHeight; }
    void SetDefaultRowHeight(int height);
    int RowHeight(int row) const;
    void SetRowHeight(int row, int height);
    // The rows whose height differs from the default, by row.
    const std::map<int, int> &RowHeights() const { return m_rowHeights; }

    // --- current cell and selection -------------------------------------------------
    // Moving into a cell: with AutoRowAdd the last row appends one row, with
    // AutoColAdd the last column one column (up to MaxGridColumns). The
    // current cell and the selection stay as they are.
    void SelectCell(int col, int row);
    bool IsFixedCell(int col, int row) const { return col < m_fixedCols || row < m_fixedRows; }
    TGridCoord Current() const { return m_current; }
    int Col() const { return m_current.X; }
    int Row() const { return m_current.Y; }
    void SetCurrent(TGridCoord cell);
    TGridRect Selection() const { return m_selection; }
    void SetSelection(const TGridRect &block);

    // --- state ----------------------------------------------------------------------
    bool Modified() const { return m_modified; }
    // Raises OnModified when the value changes.
    void SetModified(bool value);
    std::function<void(TStringGrid &)> OnModified;

    bool AutoRowAdd = false;
    // The views offer no editing and add no rows (a page that shows the
    // beginning of a file still being read); code changes the cells as ever.
    bool ReadOnly = false;
    bool AutoColAdd = false;
    TColor EvenColor = 0xDDFFDD;
    // The folder picture cells start in and store names relative to.
    QString DefaultDir;
    // The data kind of the page (set by the data editor).
    TQDData Tag = qdBase;

    // --- the view -----------------------------------------------------------------------
    void SetObserver(TStringGridObserver *observer) { m_observer = observer; }
    // A change of many cells done outside SetCell's notifications (one repaint).
    void NotifyCellsChanged(const TGridRect &block);
    // Between BeginUpdate and the matching EndUpdate, cell changes are
    // gathered into one notification sent at the end (structural changes are
    // still told at once). Fills of many cells use this (TGridUpdate).
    void BeginUpdate() { ++m_updateDepth; }
    void EndUpdate();

    // --- the recorder --------------------------------------------------------------------
    // Not owned; told when the grid goes.
    void SetRecorder(TGridRecorder *recorder) { m_recorder = recorder; }
    TGridRecorder *Recorder() const { return m_recorder; }

private:
    void About(const TGridChange &change);
    void Changed(const TGridChange &change);
    void CheckCell(int col, int row) const;
    void SizeChanged();
    bool Recording() const { return m_recorder && m_recorder->Wants(*this); }
    void Record(TGridEdit edit);
    // The texts of rows first..first + count - 1, column by column, moved out.
    std::vector<std::vector<QString>> TakeRows(int first, int count);

    std::vector<std::vector<QString>> m_cols;  // column-major
    int m_rowCount = 0;
    int m_fixedRows = 1;
    int m_fixedCols = 0;
    std::vector<TColType> m_colTypes;  // never shrinks: a column that comes back keeps its kind
    int m_defaultColWidth = 64;
    std::vector<int> m_colWidths;
    int m_defaultRowHeight = 24;
    std::map<int, int> m_rowHeights;  // rows whose height differs from the default
    TGridCoord m_current{0, 1};
    TGridRect m_selection{0, 1, 0, 1};
    bool m_modified = false;
    TStringGridObserver *m_observer = nullptr;
    int m_updateDepth = 0;
    bool m_cellsPending = false;
    TGridRect m_pendingBlock;
    TGridRecorder *m_recorder = nullptr;
};

// BeginUpdate/EndUpdate for a scope.
class TGridUpdate {
public:
    explicit TGridUpdate(TStringGrid &grid) : m_grid(grid) { m_grid.BeginUpdate(); }
    ~TGridUpdate() { m_grid.EndUpdate(); }
    TGridUpdate(const TGridUpdate &) = delete;
    TGridUpdate &operator=(const TGridUpdate &) = delete;

private:
    TStringGrid &m_grid;
};
