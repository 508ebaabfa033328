#include "editor/ui/BaseGrid.h"

#include "editor/ui/BaseGridModel.h"

TBaseGrid::TBaseGrid(QWidget *parent)
    : QTableView(parent), m_grid(std::make_unique<TStringGrid>()), m_model(std::make_unique<TBaseGridModel>(*m_grid))
{
    setModel(m_model.get());
}

TBaseGrid::~TBaseGrid()
{
    setModel(nullptr);
}

void TBaseGrid::SetGridMode(TGridMode mode)
{
    m_mode = mode;
}

void TBaseGrid::EditCell() {}

void TBaseGrid::OptimizeCol(int col)
{
    (void)col;
}
