/*
 * Presents one TStringGrid to Qt's views and passes edits back to it. Reads go straight to the
 * grid, so no cell text is held here. An edit passes setData into the grid, and the grid reports
 * its changes back through the observer calls, which become Qt's model signals. Structural changes
 * need both calls in order: GridAboutToChange opens the change and GridChanged closes it. Grid
 * calls take the column first, while Qt's index takes the row first.
 */
#include "editor/ui/BaseGridModel.h"

#include "editor/GridNumbers.h"
#include "platform/UiServices.h"

TBaseGridModel::TBaseGridModel(TStringGrid &grid, QObject *parent) : QAbstractTableModel(parent), m_grid(grid)
{
    // The grid is held by reference and calls back into this model, so it must outlive the model;
    // the destructor takes the registration back.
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
    // Repeats the conditions of flags, because setData can also be called directly, without a view
    // asking for the flags first.
    if (!index.isValid() || role != Qt::EditRole || m_grid.ReadOnly || m_grid.IsFixedCell(index.column(), index.row()))
        return false;
    // A depth that is no number would be kept and saved as text, and left
    // out of every log without a word: refused as it is typed.
    const QString refused =
        m_grid.FixedRows() > 0 ? DepthCellRefusal(m_grid.Cell(index.column(), 0), value.toString()) : QString();
    if (!refused.isEmpty()) {
        uiServices().message(MessageKind::Warning, QString(), refused, DialogButton::OK);
        return false;
    }
    // A value typed and committed is one step to take back.
    const TGridUserStep step(m_grid.Recorder());
    m_grid.SetEditText(index.column(), index.row(), value.toString());
    return true;
}

Qt::ItemFlags TBaseGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Tested before ReadOnly, so a fixed cell can't be selected in a read-only grid either.
    if (m_grid.IsFixedCell(index.column(), index.row()))
        return Qt::ItemIsEnabled;
    if (m_grid.ReadOnly)
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

QVariant TBaseGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return m_grid.FixedRows() > 0 ? QVariant(m_grid.Cell(section, 0)) : QVariant(QString());
    // Sections count the title row: with one title row as section 0, the first data row is
    // numbered 1.
    return QString::number(section);
}

// Must run before the grid's counts change, as Qt requires of the begin calls. First and Last are
// both included: three rows inserted at 5 arrive as 5 to 7.
void TBaseGridModel::GridAboutToChange(const TGridChange &change)
{
    switch (change.Kind) {
    case TGridChangeKind::RowsInserted:
        beginInsertRows({}, change.First, change.Last);
        break;
    case TGridChangeKind::RowsRemoved:
        beginRemoveRows({}, change.First, change.Last);
        break;
    case TGridChangeKind::ColumnsInserted:
        beginInsertColumns({}, change.First, change.Last);
        break;
    case TGridChangeKind::ColumnsRemoved:
        beginRemoveColumns({}, change.First, change.Last);
        break;
    case TGridChangeKind::Reset:
        beginResetModel();
        break;
    // These leave the row and column counts alone, so they have nothing to open; GridChanged does
    // all their work.
    case TGridChangeKind::Cells:
    case TGridChangeKind::Layout:
        break;
    }
}

void TBaseGridModel::GridChanged(const TGridChange &change)
{
    switch (change.Kind) {
    case TGridChangeKind::Cells: {
        const TGridRect &b = change.Block;
        // An empty block, such as Left 2 with Right 1, names no cell and sends no signal.
        if (b.Left > b.Right || b.Top > b.Bottom)
            return;
        emit dataChanged(index(b.Top, b.Left), index(b.Bottom, b.Right), {Qt::DisplayRole, Qt::EditRole});
        // The header shows row 0 through headerData, and views refresh it on its own signal, not
        // on dataChanged.
        if (b.Top < m_grid.FixedRows())
            emit headerDataChanged(Qt::Horizontal, b.Left, b.Right);
        return;
    }
    case TGridChangeKind::RowsInserted:
        endInsertRows();
        return;
    case TGridChangeKind::RowsRemoved:
        endRemoveRows();
        return;
    case TGridChangeKind::ColumnsInserted:
        endInsertColumns();
        return;
    case TGridChangeKind::ColumnsRemoved:
        endRemoveColumns();
        return;
    case TGridChangeKind::Reset:
        endResetModel();
        return;
    case TGridChangeKind::Layout:
        emit GridLayoutChanged(change.First, change.Last);
        return;
    }
}
