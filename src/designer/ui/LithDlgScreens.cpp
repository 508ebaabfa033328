/*
 * Lists the screens of the lithology, description and fill bar dialogs, in that order. Each entry
 * joins a dialog name, an item kind, a sample design from the given folder and a function that
 * builds the dialog for an item.
 */
#include "designer/ui/ItemDialogScreens.h"

#include "design/ldFillColumns.h"
#include "design/ldLithColumns.h"
#include "designer/ui/fDescDlg.h"
#include "designer/ui/fFillColDlg.h"
#include "designer/ui/fLithColDlg.h"

#include <QDir>

TScreenList LithologyDialogScreens(const QString &samples)
{
    const QDir folder(samples);
    TScreenList screens;
    AddItemDialogScreens(screens, QStringLiteral("LithSetupDlg"), ldLith,
                         folder.filePath(QStringLiteral("Lithology1.LDFX8")), [](TldBase &item) {
                             // The static_cast is unchecked: it holds only while the item kind
                             // passed beside it belongs to the class named here. The same goes for
                             // the two entries below.
                             return std::make_unique<TLithSetupDlg>(static_cast<TldLithology &>(item));
                         });
    AddItemDialogScreens(screens, QStringLiteral("DescSetupDlg"), ldLithDesc,
                         folder.filePath(QStringLiteral("Geotechnical1.LDFX8")), [](TldBase &item) {
                             return std::make_unique<TDescSetupDlg>(static_cast<TldDescription &>(item));
                         });
    // No sample design holds a fill bar: the dialog shows a new one.
    AddItemDialogScreens(screens, QStringLiteral("FillColDlg"), ldFillCol,
                         folder.filePath(QStringLiteral("Lithology1.LDFX8")), [](TldBase &item) {
                             return std::make_unique<TFillColDlg>(static_cast<TldFillColumn &>(item));
                         });
    return screens;
}
