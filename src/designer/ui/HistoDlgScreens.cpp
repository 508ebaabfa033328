/*
 * Gives the screenshot tool the bar graph and bar graph value dialogs, both on items of one sample
 * design.
 */
#include "designer/ui/ItemDialogScreens.h"

#include "design/ldBarColumns.h"
#include "designer/ui/FHistValDlg.h"
#include "designer/ui/fHistogramDlg.h"

#include <QDir>

TScreenList BargraphDialogScreens(const QString &samples)
{
    TScreenList screens;
    const QString design = QDir(samples).filePath(QStringLiteral("Geotechnical1.LDFX8"));
    // Each cast must name the class belonging to the kind passed before it, as nothing checks it
    // at run time.
    AddItemDialogScreens(screens, QStringLiteral("HistoDlg"), ldHistogram, design,
                         [](TldBase &item) { return std::make_unique<THistoDlg>(static_cast<TldHistogram &>(item)); });
    AddItemDialogScreens(screens, QStringLiteral("HistValueFrm"), ldHistValues, design, [](TldBase &item) {
        return std::make_unique<THistValueFrm>(static_cast<TldHistText &>(item));
    });
    return screens;
}
