#pragma once
// A borehole module with sheets of the kinds the transfer options decide on:
// each sheet holds one item at a depth of its own, so a test can tell which
// sheets are left, under which name, and how often their depths changed.

#include "data/ClassDefs.h"
#include "data/DataLists.h"
#include "data/FieldData.h"
#include "data/IntervalData.h"
#include "data/PointData.h"
#include "data/QDDataModule.h"

#include <QString>

#include <memory>
#include <vector>

struct TSheetSpec {
    TQDData Kind;
    const char *Name;
    double Depth;
};

// Point data "Moisture" and "Density", interval data "Recovery", lithology
// "Lith A" and "Lith B", water levels "Water Levels", orientation "Survey 1"
// and "Survey 2" (dip 30), symbols "Symbols", point symbols "Samples", fill
// "Fill", percentages "Percent" (a kind no control covers), and the edit
// texts "Driller" and "Permit No".
inline const std::vector<TSheetSpec> &StandardSheets()
{
    static const std::vector<TSheetSpec> sheets = {{qdPoint, "Moisture", 1},       {qdPoint, "Density", 2},
                                                   {qdInterval, "Recovery", 3},    {qdLithology, "Lith A", 4},
                                                   {qdLithology, "Lith B", 5},     {qdWaterLevel, "Water Levels", 6},
                                                   {qdOrientation, "Survey 1", 7}, {qdOrientation, "Survey 2", 8},
                                                   {qdSymbol, "Symbols", 9},       {qdPtSymbol, "Samples", 10},
                                                   {qdFill, "Fill", 11},           {qdPercentage, "Percent", 12}};
    return sheets;
}

inline void AddSheet(TQDDataModule &module, const TSheetSpec &sheet)
{
    TBaseDataList *list = module.AddNewList(QString::fromUtf8(sheet.Name), QString(), sheet.Kind);
    std::unique_ptr<TBaseData> item = DataItemClasses[sheet.Kind].NewItem();
    if (auto *point = dynamic_cast<TPointBaseData *>(item.get()))
        point->Depth.SetValue(sheet.Depth, fkReal);
    if (auto *line = dynamic_cast<TLineData *>(item.get())) {
        line->Top.SetValue(sheet.Depth, fkReal);
        line->Base.SetValue(sheet.Depth + 0.5, fkReal);
    }
    if (auto *orientation = dynamic_cast<TOrientationData *>(item.get())) {
        orientation->Azimuth.SetValue(45, fkReal);
        orientation->Dip.SetValue(30, fkReal);
    }
    list->AddData(std::move(item));
}

inline void AddEditText(TQDDataModule &module, const QString &name, const QString &text)
{
    TBaseDataList *list = module.AddNewList(QString(), QString(), qdText);
    list->AddData(std::make_unique<TEditData>(QStringLiteral("Fields"), name, text, list->Count() + 1));
}

inline std::unique_ptr<TQDDataModule> TransferModule(const std::vector<TSheetSpec> &sheets = StandardSheets())
{
    auto module = std::make_unique<TQDDataModule>();
    module->Name = QStringLiteral("Bore-1.ldat8");
    module->Elevation = 100;
    module->Collar = 101;
    module->TopDepth = 0;
    module->BaseDepth = 20;
    for (const TSheetSpec &sheet : sheets)
        AddSheet(*module, sheet);
    AddEditText(*module, QStringLiteral("Driller"), QStringLiteral("Acme"));
    AddEditText(*module, QStringLiteral("Permit No"), QStringLiteral("P-17"));
    return module;
}

// The depth of a sheet's first item (its top for an interval).
inline double FirstDepth(const TBaseDataList &list)
{
    const TBaseData *item = list.Items(0);
    if (const auto *point = dynamic_cast<const TPointBaseData *>(item))
        return point->Depth.Value();
    if (const auto *line = dynamic_cast<const TLineData *>(item))
        return line->Top.Value();
    return 0;
}

// The sheet of that name (any kind), or null.
inline TBaseDataList *Sheet(const TQDDataModule &module, const QString &name)
{
    for (int i = 0; i < module.Count(); ++i)
        if (module.Items(i)->TableName == name)
            return module.Items(i);
    return nullptr;
}
