/*
 * Joins the groups' screens into one list; the array's order is the list's order, and each entry
 * is moved because it owns its window.
 */
#include "projectdb/ui/ProjectDbScreens.h"

TScreenList ProjectDbScreens(const QString &samples, const QString &work)
{
    TScreenList all;
    for (auto *group :
         {&ChoosePatternScreens, &LoginScreens, &BackupScreens, &KeywordImportScreens, &TransferOptionsScreens})
        for (auto &screen : group(samples, work))
            all.push_back(std::move(screen));
    return all;
}
