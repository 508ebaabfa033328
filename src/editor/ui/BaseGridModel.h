#pragma once
// The table model over one TStringGrid: one model per data page. Row 0 and the
// fixed columns of the string grid are ordinary rows and columns of the model;
// the view draws them as titles.

#include "editor/StringGrid.h"

#include <QAbstractTableModel>

class TBaseGridModel : public QAbstractTableModel, private TStringGridObserver {
    Q_OBJECT
public:
    explicit TBaseGridModel(TStringGrid &grid, QObject *parent = nullptr);
    ~TBaseGridModel() override;

    TStringGrid &Grid() { return m_grid; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    void GridAboutToChange(const TGridChange &change) override;
    void GridChanged(const TGridChange &change) override;

    TStringGrid &m_grid;
};
