/*
 * Lists the dialogs of the symbol, percent, well, water level, text, vertical text and interval
 * text items as screens. Each AddItemDialogScreens call adds to the one list and ties a screen
 * name and an item type to a sample path and a maker. The maker takes an item and builds its
 * dialog on it.
 */
#include "designer/ui/ItemDialogScreens.h"

#include "design/ldBodyText.h"
#include "design/ldFillColumns.h"
#include "design/ldPatternSymbolColumns.h"
#include "design/ldStructureColumns.h"
#include "designer/ui/IntTextFrm.h"
#include "designer/ui/TxtColDlg.h"
#include "designer/ui/VertTextColFrm.h"
#include "designer/ui/fAquiferOptions.h"
#include "designer/ui/fSymPercDLG.h"
#include "designer/ui/fWellColDlg.h"

#include <QDir>

namespace {

template <class Dialog, class Item>
TItemDialogMaker Maker()
{
    // The cast is unchecked: Item must be the class of the items behind the type constant
    // registered with this maker, or the dialog edits an object of another type.
    return [](TldBase &item) { return std::make_unique<Dialog>(static_cast<Item &>(item)); };
}

}  // namespace

TScreenList SymbolWellTextDialogScreens(const QString &samples)
{
    // filePath only joins the names; it does not look for the files.
    const QDir dir(samples);
    const QString geotechnical = dir.filePath(QStringLiteral("Geotechnical1.LDFX8"));
    const QString lithology = dir.filePath(QStringLiteral("Lithology1.LDFX8"));
    TScreenList screens;
    AddItemDialogScreens(screens, QStringLiteral("SymbolColumn"), ldSymCol, geotechnical,
                         Maker<TSymPercSetupDlg, TldBody>());
    AddItemDialogScreens(screens, QStringLiteral("PercentColumn"), ldPatPerc, QString(),
                         Maker<TSymPercSetupDlg, TldBody>());
    AddItemDialogScreens(screens, QStringLiteral("WellColumn"), ldWellCol, lithology,
                         Maker<TWellConstrDlg, TldWellColumn>());
    AddItemDialogScreens(screens, QStringLiteral("WaterLevels"), ldAquifer, geotechnical,
                         Maker<TAquiferOptionsFrm, TldAquifer>());
    AddItemDialogScreens(screens, QStringLiteral("TextColumn"), ldTextCol, geotechnical,
                         Maker<TTxtColDlg, TldTextColumn>());
    AddItemDialogScreens(screens, QStringLiteral("VerticalText"), ldVertText, QString(),
                         Maker<TVertTextColFrm, TldVerticalText>());
    AddItemDialogScreens(screens, QStringLiteral("IntervalText"), ldIntervalText, QString(),
                         Maker<TIntTextFrm, TldIntervalText>());
    return screens;
}
