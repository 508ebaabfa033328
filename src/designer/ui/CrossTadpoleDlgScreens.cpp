/*
 * Collects named screens of the cross fill, fill style, tadpole and fracture dialogs. Three go
 * through AddItemDialogScreens, given an item kind, a file path and a factory that wraps an item
 * in its dialog. The fill style picker edits no item, so it is built, loaded and appended
 * directly.
 */
#include "designer/ui/ItemDialogScreens.h"

#include "design/ldCurveColumns.h"
#include "design/ldStructureColumns.h"
#include "designer/ui/FCrossFillOpts.h"
#include "designer/ui/FSysPatOpt.h"
#include "designer/ui/FTadpoleDlg.h"
#include "designer/ui/fFractureDlg.h"

#include <QDir>

TScreenList CrossplotTadpoleDialogScreens(const QString &samples)
{
    // No sample holds a crossplot or a fracture column: those show a new one.
    const QString deepWell = QDir(samples).filePath(QStringLiteral("DeepWell1.LDFX8"));
    TScreenList screens;
    AddItemDialogScreens(screens, QStringLiteral("CrossFillFrm"), ldCrossFill, deepWell, [](TldBase &item) {
        // The cast is unchecked: the kind passed beside each factory must belong to the class
        // named in it.
        return std::make_unique<TCrossFillFrm>(static_cast<TldCrossFill &>(item));
    });
    auto picker = std::make_unique<TFillStyleFrm>();
    picker->Load(clBlue, bsFDiagonal);
    screens.emplace_back(QStringLiteral("FillStyleFrm"), std::move(picker));
    AddItemDialogScreens(screens, QStringLiteral("TadpoleOpsFrm"), ldTadpole, deepWell, [](TldBase &item) {
        return std::make_unique<TTadpoleOpsFrm>(static_cast<TldTadpole &>(item));
    });
    AddItemDialogScreens(screens, QStringLiteral("FractureFrm"), ldFracture, deepWell, [](TldBase &item) {
        return std::make_unique<TFractureFrm>(static_cast<TldFracture &>(item));
    });
    return screens;
}
