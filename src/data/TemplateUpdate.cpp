/*
 * Adds to a data module the tables and the note or edit-text entries that a template has and the
 * data lacks. A table counts as present when FindDataList by kind finds it, so one of a compatible
 * kind is enough.
 */
#include "data/TemplateUpdate.h"

#include "data/DataLists.h"
#include "data/FieldData.h"
#include "data/QDDataModule.h"

namespace {

bool HasField(const TEditList &list, const QString &fieldName)
{
    for (int i = 0; i < list.Count(); ++i)
        if (list.GetData(i)->FieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

}  // namespace

bool MergeTemplateInto(TQDDataModule &data, const TQDDataModule &tmpl)
{
    bool changed = false;
    for (int t = 0; t < tmpl.Count(); ++t) {
        const TBaseDataList &wanted = *tmpl[t];
        const TQDData kind = wanted.TableType();
        TBaseDataList *have = data.FindDataList(wanted.TableName, kind);
        if (!have) {
            have = data.AddNewList(wanted.TableName, wanted.GroupName, kind);
            changed = true;
        }
        if (kind != qdNote && kind != qdText)
            continue;
        auto *haveEntries = dynamic_cast<TEditList *>(have);
        const auto *wantedEntries = dynamic_cast<const TEditList *>(&wanted);
        if (!haveEntries || !wantedEntries)
            continue;
        for (int e = 0; e < wantedEntries->Count(); ++e) {
            const TEditData &entry = *wantedEntries->GetData(e);
            // Tested against the list as it grows, so two template entries "Driller" and "DRILLER"
            // add only the first. An entry already there keeps its own text.
            if (HasField(*haveEntries, entry.FieldName))
                continue;
            haveEntries->AddData(std::make_unique<TEditData>(entry.Group, entry.FieldName, entry.Text, 0));
            changed = true;
        }
    }
    return changed;
}
