/*
 * Lists the dialogs the screenshot tool shows for header graphics, body lines, the scale bar and
 * the image column. Each entry joins a picture name and an item kind to a sample design path and a
 * maker that builds the dialog. AddItemDialogScreens does the loading, the item lookup and the
 * page handling, and an empty path makes it skip loading and create a new item.
 */
#include "designer/ui/ItemDialogScreens.h"

#include "design/ldBodyLines.h"
#include "design/ldFillColumns.h"
#include "design/ldHeaderObjs.h"
#include "design/ldLegends.h"
#include "designer/ui/BMPColDlg.h"
#include "designer/ui/HdrPatternDlg.h"
#include "designer/ui/HdrRectDlg.h"
#include "designer/ui/HedLinDlg.h"
#include "designer/ui/HeaderSymDlg.h"
#include "designer/ui/HorzLnDlg.h"
#include "designer/ui/LegendDlg.h"
#include "designer/ui/LogLineDlg.h"
#include "designer/ui/PctDlg.h"
#include "designer/ui/ScaleBarFrm.h"

#include <QDir>

namespace {

// The cast is unchecked, so Item must be the class that the kind named beside it in the list
// really has. A wrong pair still compiles and gives undefined behaviour when the dialog opens.
template <class Dialog, class Item>
TItemDialogMaker Maker()
{
    return [](TldBase &item) { return std::make_unique<Dialog>(static_cast<Item &>(item)); };
}

}  // namespace

TScreenList HeaderGraphicLineDialogScreens(const QString &samples)
{
    const QString deepWell = QDir(samples).filePath(QStringLiteral("DeepWell1.LDFX8"));
    const QString lithology = QDir(samples).filePath(QStringLiteral("Lithology1.LDFX8"));
    // Header items the samples do not hold stand in the first header, header-sized.
    const TRect headerBox{500, 200, 2500, 1200};
    TScreenList screens;
    AddItemDialogScreens(screens, QStringLiteral("LegendDlg"), ldHLegend, deepWell, Maker<TLegendDlg, TldLegend>());
    AddItemDialogScreens(screens, QStringLiteral("HedLinDlg"), ldHeadLine, deepWell, Maker<THedLinDlg, TldLine>());
    AddItemDialogScreens(screens, QStringLiteral("HdrRectDlg"), ldHeadRect, deepWell,
                         Maker<THdrRectDlg, TldRectangle>());
    // The section and box have to be passed here: the defaults would put the new item in liBody
    // with a top and bottom of 0, a box without height.
    AddItemDialogScreens(screens, QStringLiteral("HdrPatternDlg"), ldHdrPat, QString(),
                         Maker<THdrPatternDlg, TldPattern>(), liHeader1, headerBox);
    AddItemDialogScreens(screens, QStringLiteral("PctDlg"), ldHeadPict, QString(), Maker<TPctDlg, TldPicture>(),
                         liHeader1, headerBox);
    AddItemDialogScreens(screens, QStringLiteral("HeaderSymDlg"), ldHdrSym, QString(),
                         Maker<THeaderSymDlg, TldSymbol>(), liHeader1, headerBox);
    AddItemDialogScreens(screens, QStringLiteral("LogLineDlg"), ldBodyLine, lithology,
                         Maker<TLogLineDlg, TldVertLine>());
    // A body item can use the defaults: liBody, left 250, right 1750.
    AddItemDialogScreens(screens, QStringLiteral("HorzLnDlg"), ldHorzLine, QString(), Maker<THorzLnDlg, TldHorzLine>());
    AddItemDialogScreens(screens, QStringLiteral("ScaleBarFrm"), ldScaleBar, deepWell,
                         Maker<TScaleBarFrm, TldScalebar>());
    AddItemDialogScreens(screens, QStringLiteral("BMPColDlg"), ldBMPCol, QString(),
                         Maker<TBMPColDlg, TldRasterColumn>());
    return screens;
}
