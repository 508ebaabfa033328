#include "designer/ui/GridPage.h"

TGridPage::TGridPage(int, QWidget *parent) : QWidget(parent) {}

TGridPage::~TGridPage() = default;

void TGridPage::Load(const THorzGrid &value, const TVertGrid &depth)
{
    m_value.CopyFrom(value);
    m_depth.CopyFrom(depth);
}

void TGridPage::UpdateEnabling(bool) {}

void TGridPage::SaveToWorking(bool logarithmic)
{
    m_value.linear = !logarithmic;
}

QWidget *TGridPage::UnusableInterval(QString &) const
{
    return nullptr;
}
