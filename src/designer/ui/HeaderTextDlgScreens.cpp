/*
 * Lists the dialogs the screenshot tool shows for header texts, notes and the pattern and symbol
 * legends. Each entry ties an item kind to the dialog and item classes its maker casts to, and
 * AddItemDialogScreens finds or creates the item.
 */
#include "designer/ui/ItemDialogScreens.h"

#include "design/ldHeaderTextObjs.h"
#include "design/ldLegends.h"
#include "designer/ui/EdTxtDlg.h"
#include "designer/ui/NoteSetupFrm.h"
#include "designer/ui/PatLegendFrm.h"
#include "designer/ui/STxtSetupDlg.h"
#include "designer/ui/SymbolLegendFrm.h"

#include <QDir>

namespace {

// Item must match the kind in the same entry, because the cast to it is not checked at run time.
template <class Dialog, class Item>
TItemDialogMaker MakerOf()
{
    return [](TldBase &item) { return std::make_unique<Dialog>(static_cast<Item &>(item)); };
}

}  // namespace

TScreenList HeaderTextLegendDialogScreens(const QString &samples)
{
    const QString design = QDir(samples).filePath(QStringLiteral("DeepWell1.LDFX8"));
    // Kinds no sample holds stand in the first header, sized as a header item.
    const TRect headerBox{500, 300, 3500, 1800};
    TScreenList screens;
    AddItemDialogScreens(screens, QStringLiteral("STxtSetupDlg"), ldStatText, design,
                         MakerOf<TSTxtSetupDlg, TldStaticText>());
    AddItemDialogScreens(screens, QStringLiteral("EdTxtDlg"), ldEdText, design, MakerOf<TEdTxtDlg, TldEditText>());
    AddItemDialogScreens(screens, QStringLiteral("NoteSetupFrm-Static"), ldStaticNote, design,
                         MakerOf<TNoteSetupFrm, TldStaticNote>());
    // Both note kinds share one dialog and one item class, so only the suffix in the name keeps
    // their pictures apart. This one has no sample and needs the header section and box for its
    // new item.
    AddItemDialogScreens(screens, QStringLiteral("NoteSetupFrm-Edit"), ldNote, QString(),
                         MakerOf<TNoteSetupFrm, TldStaticNote>(), liHeader1, headerBox);
    AddItemDialogScreens(screens, QStringLiteral("PatLegendFrm"), ldPatLegend, design,
                         MakerOf<TPatLegendFrm, TldPatternLegend>());
    AddItemDialogScreens(screens, QStringLiteral("SymbolLegendFrm"), ldSymLegend, QString(),
                         MakerOf<TSymbolLegendFrm, TldSymbolLegend>(), liHeader1, headerBox);
    return screens;
}
