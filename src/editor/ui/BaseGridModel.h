#pragma once
// The table model over one TStringGrid: one model per data page. Model rows
// and columns are the grid's rows and columns, the title row included; the
// view shows the title row in its header (headerData) and hides it among the
// data rows. Every change of the grid arrives as the matching fine-grained
// signal (cells changed, rows or columns inserted or removed), so a page of a
// million rows is never reset for one cell.

#include "editor/StringGrid.h"

#include <QAbstractTableModel>

class TBaseGridModel : public QAbstractTableModel, private TStringGridObserver {
    Q_OBJECT
public:
    explicit TBaseGridModel(TStringGrid &grid, QObject *parent = nullptr);
    ~TBaseGridModel() override;

    TStringGrid &Grid() { return m_grid; }
    const TStringGrid &Grid() const { return m_grid; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // Edits go through the grid's SetEditText, so Modified changes only on a
    // real change.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // The horizontal header shows the title row (row 0) of the grid.
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    // Column kinds, widths, row heights or the fixed rows and columns changed.
    void GridLayoutChanged(int first, int last);

private:
    void GridAboutToChange(const TGridChange &change) override;
    void GridChanged(const TGridChange &change) override;

    TStringGrid &m_grid;
};
