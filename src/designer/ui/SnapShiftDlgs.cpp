#include "designer/ui/SnapShiftDlgs.h"

double ShowSnapMarginFrm(double margin, const QString &unitLabel)
{
    (void)unitLabel;
    return margin;
}

QWidget *ShowShiftDesignFrm(TLocId section, bool selected, TldController &controller, QWidget *designWindow)
{
    (void)section;
    (void)selected;
    (void)controller;
    (void)designWindow;
    return nullptr;
}
