/*
 * Compiles the two lithology columns of the log body. Each writer copies the design item's
 * settings to a new column, finds the table by the item's name and streams its rows as records,
 * adding the texts line by line in the same order. The pattern column first gathers intervals and
 * interbeds in a vector, because InsertInterbed may place an entry in the middle, and writes
 * records only once the order is final.
 */
#include "compile/CompileLithology.h"

#include "compile/CompileContext.h"
#include "compile/CompileItemCopy.h"
#include "compile/CompileRecords.h"
#include "compile/CompileTable.h"
#include "data/IntervalText.h"
#include "data/PointData.h"
#include "design/ldLithColumns.h"
#include "log/QDBodyDescription.h"
#include "log/QDBodyLithology.h"
#include "resources/hxHtmlUnit.h"
#include "shell/HXMath.h"

#include <algorithm>

namespace {

// Accepts the ends in either order and counts both as inside, so 10 lies in 0 to 10 and in 10 to
// 0.
bool InRange(double value, double a, double b)
{
    return (a <= value && value <= b) || (b <= value && value <= a);
}

void WriteProfile(TCompileContext &context, const TldLithology &item, TQDLithologyPattern &column)
{
    const TBaseDataList *table = context.FindSortedTable(item.ProfileName, ldCurve);
    if (!table)
        return;
    // The row count is an upper limit for the records: rows without a usable depth or value are
    // skipped, and the writer's destructor cuts off the room left over.
    TRecordWriter records(column.ProfileStream, table->Count(), TQDLithologyPattern::ProfileRecordBytes,
                          context.Buffers);
    for (const TBaseData *base : *table) {
        const auto *point = dynamic_cast<const TPointData *>(base);
        if (point && Usable(point->Depth) && Usable(point->Value))
            records.Doubles({point->Depth.Value(), point->Value.Value()});
    }
}

std::unique_ptr<TQDBase> CompileLithologyPattern(TCompileContext &context, const TldLithology &item)
{
    auto column = PlacedObject<TQDLithologyPattern>(item);
    TQDLithologyPattern &c = *column;
    c.Border = item.Border;
    c.Profile = item.Profile;
    c.ProfileName = item.ProfileName;
    c.ProfileLeftVal = item.ProfileLeftVal;
    c.ProfileRightVal = item.ProfileRightVal;
    c.ProfileLeft2Right = item.ProfileLeft2Right;
    InitMinMax(c.DataTop, c.DataBase);

    std::vector<TLithEntry> entries;
    if (const TBaseDataList *lithology = context.FindSortedTable(item.EntName, ldLith)) {
        entries.reserve(size_t(lithology->Count()));
        ForUsableIntervals<TLithologyData>(*lithology, c, [&](const TLithologyData &row) {
            entries.push_back({row.Top.Value(), row.Base.Value(), row.Key, row.Contact});
        });
    }
    // Interbeds go in after the intervals, since each looks for its host among the entries already
    // there.
    TBaseDataList *interbeds = context.FindTable(item.EntName, ldInterbed);
    if (interbeds && interbeds->Count() > 0) {
        SortByDepth(*interbeds);
        ForUsableIntervals<TInterbedData>(*interbeds, c, [&](const TInterbedData &row) {
            InsertInterbed(entries, {row.Top.Value(), row.Base.Value(), row.Key, QString()});
        });
    }

    TRecordWriter records(c.Data, qsizetype(entries.size()), TQDLithologyPattern::RecordBytes, context.Buffers);
    // Key and contact are added once per record, so their order matches the records; an interbed
    // adds its empty contact to keep that match.
    for (const TLithEntry &entry : entries) {
        AddLine(c.DText, entry.Key);
        records.Doubles({entry.Top, entry.Base, 0.0});
        AddLine(c.Contacts, entry.Contact);
    }
    if (item.Profile)
        WriteProfile(context, item, c);
    return column;
}

std::unique_ptr<TQDBase> CompileLithologyDescription(TCompileContext &context, const TldDescription &item)
{
    auto column = PlacedTextColumn<TQDLithologyDescription>(item);
    TQDLithologyDescription &c = *column;
    c.Alignment = item.Alignment;
    c.AutoOffset = item.AutoOffset;
    c.MoveUp = item.MoveUp;
    c.PlotKeyword = item.PlotKeyword;
    c.PlotKeywordColon = item.PlotKeywordColon;
    c.PlotDescription = item.PlotDescription;
    c.DrawLines = item.DrawLines;
    c.PlotParens = item.PlotParens;
    c.Elevation = item.Elevation;
    c.Thickness = item.Thickness;
    c.UseThickPrefix = item.UseThickPrefix;
    c.NewLine = item.NewLine;
    c.IntTop = item.IntTop;
    c.IntBase = item.IntBase;
    c.IntPrefix = item.IntPrefix;
    c.IntSeparator = item.IntSeparator;
    c.IntPostfix = item.IntPostfix;
    c.ThickPrefix = item.ThickPrefix;
    c.IntDecimals = item.IntDecimals;
    c.TrailingZeros = item.TrailingZeros;
    c.IntThousands = item.IntThousands;
    c.KeyFontStyle = item.KeyFontStyle;

    const TBaseDataList *table = context.FindSortedTable(item.EntName, ldLithDesc);
    if (!table)
        return column;
    InitMinMax(c.DataTop, c.DataBase);
    TRecordWriter records(c.Data, table->Count(), TQDLithologyDescription::RecordBytes, context.Buffers);
    for (const TBaseData *base : *table) {
        const auto *row = dynamic_cast<const TLithologyData *>(base);
        // Only the top is required: a row without a usable base is still written, with the null
        // value in its place.
        if (!row || !Usable(row->Top))
            continue;
        UpdateMinMax(c.DataTop, c.DataBase, row->Top.Value());
        const double bottom = ValueOrNull(row->Base);
        UpdateMinMax(c.DataTop, c.DataBase, bottom);
        records.Doubles({row->Top.Value(), bottom, 0.0});
        AddLine(c.Contacts, row->Contact);
        // DText is added to twice per record, key then description, so record 3 counted from 0 has
        // entries 6 and 7, while Contacts is added to once.
        AddLine(c.DText, row->Key);
        AddLine(c.DText, EscapeForeignTags(row->Description));
    }
    return column;
}

}  // namespace

void InsertInterbed(std::vector<TLithEntry> &Entries, const TLithEntry &Interbed)
{
    if (Entries.empty() || Entries.front().Top > Interbed.Base) {
        Entries.insert(Entries.begin(), Interbed);
        return;
    }
    // With entries 0-10, 10-20 and 20-30, an interbed 8-12 finds the host 0-10, passes 10-20
    // because 10 < 12, and lands before 20-30. At a shared boundary the upper interval is the
    // host: an interbed 10-11 starts from 0-10 and still passes 10-20.
    auto host = std::find_if(Entries.begin(), Entries.end(),
                             [&](const TLithEntry &e) { return InRange(Interbed.Top, e.Top, e.Base); });
    if (host == Entries.end()) {
        Entries.push_back(Interbed);
        return;
    }
    auto place = std::next(host);
    while (place != Entries.end() && place->Top < Interbed.Base)
        ++place;
    Entries.insert(place, Interbed);
}

// No writer is entered here for ldInterbed: those rows are compiled within the ldLith column of
// the same name.
void AddLithologyWriters(TItemWriterTable &Table)
{
    Table[ldLith] = {TCompileSection::Body, TypedWriter<TldLithology, CompileLithologyPattern>};
    Table[ldLithDesc] = {TCompileSection::Body, TypedWriter<TldDescription, CompileLithologyDescription>};
}
