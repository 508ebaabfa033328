/*
 * Gathers table or group names of one kind from the open data editors into a single list for
 * choosing from. Both public functions run the same collector and differ only in the module method
 * they pass to it.
 */
#include "data/OpenDataNames.h"

#include "data/QDDataModule.h"
#include "shell/PageRegistry.h"

namespace {

QStringList CollectNames(const std::vector<TDocumentPage *> &pages,
                         void (TQDDataModule::*collect)(TQDData, QStringList &) const, TQDData tableType)
{
    QStringList names;
    for (TDocumentPage *page : pages) {
        const auto *editor = dynamic_cast<const TDataEditorPage *>(page);
        // Pages that are not data editors fail the cast and are skipped, as are editors without a
        // module.
        if (!editor || !editor->DataModule())
            continue;
        QStringList found;
        (editor->DataModule()->*collect)(tableType, found);
        names += found;
    }
    // A sorted list that ignores duplicates, compared without regard to case.
    names.sort(Qt::CaseInsensitive);
    // Sorting has put equal names side by side, so comparing with the last kept one suffices:
    // "Gamma", "gamma", "Sand" gives two names.
    QStringList unique;
    for (const QString &name : names)
        if (unique.isEmpty() || unique.last().compare(name, Qt::CaseInsensitive) != 0)
            unique << name;
    return unique;
}

}  // namespace

QStringList GetDataNames(const TPageRegistry &pages, TQDData tableType)
{
    return CollectNames(pages.Pages(), &TQDDataModule::GetTableNames, tableType);
}

QStringList GetGroupNames(const TPageRegistry &pages, TQDData tableType)
{
    return CollectNames(pages.Pages(), &TQDDataModule::GetGroupNames, tableType);
}
