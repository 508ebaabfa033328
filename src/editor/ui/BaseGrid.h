#pragma once
// The typed grid of a data page: a thin table view over the page's
// TStringGrid (through TBaseGridModel), with the grid's two modes (selecting
// ranges or editing one cell), the per-kind drawing and cell editors, rows
// added as the user moves into the last row, and Tab moving between cells.
// No widget per cell: a page of a million rows opens and scrolls.

#include "data/BaseGridDefs.h"
#include "editor/StringGrid.h"

#include <QTableView>

#include <memory>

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

    TGridMode GridMode() const { return m_mode; }
    void SetGridMode(TGridMode mode);

    // Opens the editor of the current cell by its column's kind.
    void EditCell();
    // Fits a column to its widest text.
    void OptimizeCol(int col);

private:
    std::unique_ptr<TStringGrid> m_grid;
    std::unique_ptr<TBaseGridModel> m_model;
    TGridMode m_mode = rgmSelection;
};
