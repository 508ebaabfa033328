/*
 * Runs the five screen groups in a fixed order and moves their widgets into one list, order kept.
 */
#include "exchange/ui/ExchangeScreens.h"

TScreenList ExchangeScreens(const QString &samples, const QString &work)
{
    TScreenList all;
    for (auto group : {&LasImportScreens, &LasExportScreens, &TableImportScreens, &DbfViewScreens, &ExcelScreens})
        for (auto &screen : group(samples, work))
            all.push_back(std::move(screen));
    return all;
}
