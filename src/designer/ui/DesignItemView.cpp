#include "designer/ui/DesignItemView.h"

TDesignItemView::TDesignItemView(QWidget *parent) : QWidget(parent) {}

TDesignItemView::~TDesignItemView() = default;

void TDesignItemView::Refresh() {}

void TDesignItemView::Sort() {}

int TDesignItemView::RowCount() const
{
    return int(m_rows.Rows.size());
}

int TDesignItemView::SelectedRow() const
{
    return m_rows.Selected;
}

void TDesignItemView::SelectRow(int row)
{
    m_rows.Selected = row;
}

void TDesignItemView::StepUp() {}

void TDesignItemView::StepDown() {}

bool TDesignItemView::Expanded() const
{
    return true;
}

void TDesignItemView::SetExpanded(bool expanded)
{
    (void)expanded;
}

std::array<int, kEntListColumns> TDesignItemView::ColumnWidths() const
{
    return {};
}

void TDesignItemView::SetColumnWidths(const std::array<int, kEntListColumns> &widths)
{
    (void)widths;
}

void TDesignItemView::SetContextMenu(QMenu *menu)
{
    (void)menu;
}
