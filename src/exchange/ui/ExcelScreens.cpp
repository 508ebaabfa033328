/*
 * Supplies the Excel export dialog with all open logs chosen, which leaves its depth group enabled
 * for the picture.
 */
#include "exchange/ui/ExchangeScreens.h"
#include "exchange/ui/FExcelExport.h"

TScreenList ExcelScreens(const QString &, const QString &)
{
    TScreenList screens;
    auto dialog = std::make_unique<TExcelExportFrm>();
    dialog->SetExportIndex(TExcelExportFrm::ecAllLogs);
    screens.emplace_back(QStringLiteral("excel-export"), std::move(dialog));
    return screens;
}
