/*
 * Lists the curve column dialog, opened on curve items through AddItemDialogScreens, and the curve
 * symbol dialog, which needs no item.
 */
#include "designer/ui/ItemDialogScreens.h"

#include "designer/ui/CrvSymDlg.h"
#include "designer/ui/fCurveDlg.h"

#include <QDir>

TScreenList GraphColumnDialogScreens(const QString &samples)
{
    TScreenList screens;
    AddItemDialogScreens(screens, QStringLiteral("CurveDlg"), ldCurve,
                         QDir(samples).filePath(QStringLiteral("DeepWell1.LDFX8")),
                         [](TldBase &item) { return std::make_unique<TCurveDlg>(static_cast<TldCurve &>(item)); });
    auto symbols = std::make_unique<TCurveSymbolFrm>();
    // Size 10 is one of the fixed sizes, so the Medium button shows checked.
    symbols->Load(csCirCross, clBlue, 10);
    screens.emplace_back(QStringLiteral("CurveSymbolFrm"), std::move(symbols));
    return screens;
}
