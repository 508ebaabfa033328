#include "editor/ui/BaseGridModel.h"

TBaseGridModel::TBaseGridModel(TStringGrid &grid, QObject *parent) : QAbstractTableModel(parent), m_grid(grid)
{
    m_grid.SetObserver(this);
}

TBaseGridModel::~TBaseGridModel()
{
    m_grid.SetObserver(nullptr);
}

int TBaseGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_grid.RowCount();
}

int TBaseGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_grid.ColCount();
}

QVariant TBaseGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return m_grid.Cell(index.column(), index.row());
}

bool TBaseGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    m_grid.SetCell(index.column(), index.row(), value.toString());
    return true;
}

Qt::ItemFlags TBaseGridModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable : Qt::NoItemFlags;
}

void TBaseGridModel::GridAboutToChange(const TGridChange &change)
{
    (void)change;
    beginResetModel();
}

void TBaseGridModel::GridChanged(const TGridChange &change)
{
    if (change.Kind == TGridChangeKind::Cells) {
        emit dataChanged(index(change.Block.Top, change.Block.Left), index(change.Block.Bottom, change.Block.Right));
        return;
    }
    if (change.Kind == TGridChangeKind::Layout) {
        emit layoutChanged();
        return;
    }
    endResetModel();
}
