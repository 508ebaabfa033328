/*
 * Compiles body columns whose rows cover a depth interval or sit at one depth, with their texts
 * and pictures. Most functions copy the item's settings, look up the table it names, and write one
 * fixed-size record for each usable row; without a table the column is returned with its settings
 * alone. Texts go to DText in the same order as the records, so a row must be accepted or skipped
 * for both together. Where a depth range is kept, InitMinMax has to run before the first row
 * widens it. AddIntervalColumnWriters makes the functions known to the compile.
 */
#include "compile/CompileIntervalColumns.h"

#include "compile/CompileContext.h"
#include "compile/CompileItemCopy.h"
#include "compile/CompileRecords.h"
#include "compile/CompileTable.h"
#include "data/IntervalText.h"
#include "data/PointData.h"
#include "design/ldBodyLines.h"
#include "design/ldBodyText.h"
#include "design/ldFillColumns.h"
#include "design/ldPatternSymbolColumns.h"
#include "design/ldStructureColumns.h"
#include "log/LVHeader.h"
#include "log/QDBodyCross.h"
#include "log/QDBodyItems.h"
#include "log/QDBodyLithology.h"
#include "log/QDBodyMarkers.h"
#include "log/QDBodyScale.h"
#include "log/QDBodyTexts.h"
#include "log/QDBodyWell.h"
#include "platform/Paths.h"
#include "resources/EnRasterTools.h"
#include "resources/hxHtmlUnit.h"
#include "shell/HXMath.h"

#include <QFileInfo>

namespace {

// --- fill, percentage, symbol -------------------------------------------------------

std::unique_ptr<TQDBase> CompileFill(TCompileContext &context, const TldFillColumn &item)
{
    auto column = PlacedObject<TQDFillColumn>(item);
    TQDFillColumn &c = *column;
    c.Border = item.Border;
    c.SetBrushStyle(item.ldBrush.Style);
    c.SetBrushColor(item.ldBrush.Color);
    c.Pen().Color = item.Foreground;
    const TBaseDataList *table = context.FindTable(item.EntName, ldFillCol);
    if (!table)
        return column;
    InitMinMax(c.DataTop, c.DataBase);
    // The table's row count is an upper limit: a row gives at most one record, and unusable rows
    // give none. The same holds for the other record writers here.
    TRecordWriter records(c.Data, table->Count(), TQDFillColumn::RecordBytes, context.Buffers);
    ForUsableIntervals<TFillData>(*table, c, [&](const TFillData &row) {
        records.Doubles({row.Top.Value(), row.Base.Value()});
        // Added in the same callback as the depths, so the key and the record of a row stay at the
        // same position.
        AddLine(c.DText, row.Key);
    });
    return column;
}

// The record length depends on the table: two depths, then one value for each name. Three names
// make 5 doubles, or 40 bytes. A table that is not a percentage table, or has no names, leaves the
// column without records.
std::unique_ptr<TQDBase> CompilePercent(TCompileContext &context, const TldPatternPercent &item)
{
    auto column = PlacedObject<TQDPercent>(item);
    TQDPercent &c = *column;
    c.Border = item.Border;
    const auto *table = dynamic_cast<const TPercentDataList *>(context.FindTable(item.EntName, ldPatPerc));
    if (!table)
        return column;
    // The names are copied before the record size is asked for, because the loop below writes one
    // value for each of them.
    c.Names = table->Fields;
    if (c.Names.isEmpty())
        return column;
    InitMinMax(c.DataTop, c.DataBase);
    const int names = int(c.Names.size());
    TRecordWriter records(c.Data, table->Count(), c.RecordSize(), context.Buffers);
    ForUsableIntervals<TPercentData>(*table, c, [&](const TPercentData &row) {
        records.Doubles({row.Top.Value(), row.Base.Value()});
        // The loop runs over the names and not the row's cells, so every record has the same
        // length. With three names, a row holding 12 and 30 is stored as 12, 30, 0, and a fourth
        // cell would be ignored.
        for (int i = 0; i < names; ++i) {
            // A row with fewer cells than the table has names counts the missing ones as 0.
            const bool usable = i < row.Values.Count() && Usable(row.Values[i]);
            records.Double(usable ? row.Values[i].Value() : 0.0);
        }
    });
    return column;
}

// Accepts interval rows and point rows, even mixed in one table, and stores both in one layout:
// top, base, symbol, size. A point has neither base nor size, so those two places hold QDNull.
std::unique_ptr<TQDBase> CompileSymbolColumn(TCompileContext &context, const TldSymbolColumn &item)
{
    auto column = PlacedObject<TQDSymbolColumn>(item);
    TQDSymbolColumn &c = *column;
    c.Border = item.Border;
    const TBaseDataList *table = context.FindTable(item.EntName, ldSymCol);
    if (!table)
        return column;
    InitMinMax(c.DataTop, c.DataBase);
    const double unitScalar = context.Header.UnitScalar;
    TRecordWriter records(c.Data, table->Count(), TQDSymbolColumn::RecordBytes, context.Buffers);
    // Writes the fields in the order of the record; a change here must be matched by RecordBytes
    // and by whatever reads the column.
    const auto write = [&records](double top, double base, const TSymbolRec &symbol, double size) {
        records.Doubles({top, base});
        QByteArray stored;
        // The symbol is first turned into bytes by the column class itself, which keeps its stored
        // form defined in one place.
        TQDSymbolColumn::AppendSymbol(stored, symbol);
        records.Bytes(stored);
        records.Double(size);
    };
    for (const TBaseData *row : *table) {
        if (const auto *interval = dynamic_cast<const TSymbolData *>(row)) {
            // Only the top is required of an interval row. One without a base is still compiled,
            // with the missing base stored as null.
            if (!Usable(interval->Top))
                continue;
            UpdateMinMax(c.DataTop, c.DataBase, interval->Top.Value());
            const double base = ValueOrNull(interval->Base);
            UpdateMinMax(c.DataTop, c.DataBase, base);
            // Sizes are scaled by the header's unit factor: a size of 2 with a factor of 12 is
            // stored as 24. A missing size stays QDNull and is not multiplied, so it can still be
            // recognised as missing.
            const double size = Usable(interval->Size) ? interval->Size.Value() * unitScalar : QDNull;
            write(interval->Top.Value(), base, interval->Symbol, size);
        } else if (const auto *point = dynamic_cast<const TPtSymbolData *>(row)) {
            if (!Usable(point->Depth))
                continue;
            UpdateMinMax(c.DataTop, c.DataBase, point->Depth.Value());
            write(point->Depth.Value(), QDNull, point->Symbol, QDNull);
        }
    }
    return column;
}

// --- texts --------------------------------------------------------------------------------

// The text of a numeric interval shown as text: its value as the user reads it.
QString ValueText(const TIntervalData &row)
{
    // Shared by the interval and vertical text columns, so a numeric interval reads the same in
    // both. The text is escaped because the value is shown where tags have a meaning.
    return EscapeForeignTags(row.Value.AsText());
}

std::unique_ptr<TQDBase> CompileTextColumn(TCompileContext &context, const TldTextColumn &item)
{
    auto column = PlacedTextColumn<TQDTextColumn>(item);
    TQDTextColumn &c = *column;
    c.Alignment = item.Alignment;
    c.DepthAlign = item.DepthAlign;
    // Starts from no lines, so that the first line added belongs to the first record.
    c.DText.clear();
    const TBaseDataList *table = context.FindTable(item.EntName, ldTextCol);
    if (!table)
        return column;
    InitMinMax(c.DataTop, c.DataBase);
    TRecordWriter records(c.Data, table->Count(), TQDTextColumn::RecordBytes, context.Buffers);
    // Keeps the range, the record and the text line together: each accepted row passes through
    // here exactly once.
    const auto write = [&](double depth, const QString &text) {
        UpdateMinMax(c.DataTop, c.DataBase, depth);
        records.Double(depth);
        AddLine(c.DText, EscapeForeignTags(text));
    };
    for (const TBaseData *row : *table) {
        // The table's type decides how its rows are read, and the cast then has to agree. Tables
        // of other types give no records, though the column itself is still returned.
        if (table->TableType() == qdPointText) {
            const auto *point = dynamic_cast<const TPointTextData *>(row);
            if (point && Usable(point->Depth))
                write(point->Depth.Value(), point->Text);
        } else if (table->TableType() == qdPoint) {
            const auto *point = dynamic_cast<const TPointData *>(row);
            // Only the depth is checked. A row whose value is missing still gets its record, with
            // whatever AsText gives as its line.
            if (point && Usable(point->Depth))
                write(point->Depth.Value(), point->Value.AsText());
        }
    }
    return column;
}

std::unique_ptr<TQDBase> CompileIntervalText(TCompileContext &context, const TldIntervalText &item)
{
    auto column = PlacedTextColumn<TQDIntervaltext>(item);
    TQDIntervaltext &c = *column;
    c.VAlign = item.VAlign;
    c.HAlign = item.HAlign;
    c.SampleBox = item.SampleBox;
    c.AutoOffset = item.AutoOffset;
    // Done before the table is looked up, so the range is in its initial state even when there is
    // no table.
    InitMinMax(c.DataTop, c.DataBase);
    const TBaseDataList *table = context.FindTable(item.EntName, ldIntervalText);
    if (!table)
        return column;
    TRecordWriter records(c.Data, table->Count(), TQDIntervaltext::RecordBytes, context.Buffers);
    const auto write = [&](double top, double base, const QString &text) {
        records.Doubles({top, base});
        AddLine(c.DText, text);
    };
    // Two kinds of table are accepted: texts are taken from the row, numbers are turned into text
    // by ValueText. Any other kind leaves the column without records.
    if (table->TableType() == qdIntervalText)
        ForUsableIntervals<TIntervalTextData>(*table, c, [&](const TIntervalTextData &row) {
            write(row.Top.Value(), row.Base.Value(), row.Text);
        });
    else if (table->TableType() == qdInterval)
        ForUsableIntervals<TIntervalData>(*table, c, [&](const TIntervalData &row) {
            write(row.Top.Value(), row.Base.Value(), ValueText(row));
        });
    return column;
}

std::unique_ptr<TQDBase> CompileVerticalText(TCompileContext &context, const TldVerticalText &item)
{
    auto column = PlacedObject<TQDVerticalText>(item);
    TQDVerticalText &c = *column;
    c.Border = item.Border;
    c.Font = item.Font;
    c.Down = item.Down;
    c.Arrows = item.Arrows;
    c.ArrowStyle = item.ArrowStyle;
    c.SetBrushColor(item.Background);
    // The item has no switch for its background, so the fill is always on.
    c.SetFillType(TQDFillType::ftStock);
    c.DText.clear();
    const TBaseDataList *table = context.FindTable(item.EntName, ldVertText);
    if (!table)
        return column;
    InitMinMax(c.DataTop, c.DataBase);
    TRecordWriter records(c.Data, table->Count(), TQDVerticalText::RecordBytes, context.Buffers);
    const auto write = [&](double top, double base, const QString &text) {
        records.Doubles({top, base});
        AddLine(c.DText, text);
    };
    // Numeric intervals are recognised by the table's type; rows of any other table are read as
    // interval texts.
    if (table->TableType() == qdInterval)
        ForUsableIntervals<TIntervalData>(*table, c, [&](const TIntervalData &row) {
            write(row.Top.Value(), row.Base.Value(), ValueText(row));
        });
    else
        ForUsableIntervals<TIntervalTextData>(*table, c, [&](const TIntervalTextData &row) {
            write(row.Top.Value(), row.Base.Value(), EscapeForeignTags(row.Text));
        });
    return column;
}

// --- lines --------------------------------------------------------------------------------

std::unique_ptr<TQDBase> CompileHorzLine(TCompileContext &context, const TldHorzLine &item)
{
    // Left and right are the depths at which the line meets the two sides of the column, so a line
    // may slope.
    auto column = PlacedObject<TQDHorzLIne>(item);
    TQDHorzLIne &c = *column;
    c.Pen() = PenOf(item.ldPen);
    c.LineAmp = item.ldPen.WaveAmp;
    c.AutoInterval = item.AutoInterval;
    c.Interval = item.Interval;
    InitMinMax(c.DataTop, c.DataBase);
    const TBaseDataList *table = context.FindTable(item.EntName, ldHorzLine);
    if (!table)
        return column;
    TRecordWriter records(c.Data, table->Count(), TQDHorzLIne::RecordBytes, context.Buffers);
    for (const TBaseData *base : *table) {
        const auto *row = dynamic_cast<const THorizLineData *>(base);
        if (!row || !Usable(row->Left()))
            continue;
        const double left = row->Left().Value();
        UpdateMinMax(c.DataTop, c.DataBase, left);
        // Without a usable right depth the line is level: a left of 12.5 alone is stored as 12.5,
        // 12.5. With a right of 14 the record is 12.5, 14, and both depths widen the range.
        double right = left;
        if (Usable(row->Right())) {
            right = row->Right().Value();
            UpdateMinMax(c.DataTop, c.DataBase, right);
        }
        records.Doubles({left, right});
        AddLine(c.DText, row->Line);
    }
    return column;
}

// Needs no table: the line is described completely by its settings, so the compile context goes
// unused.
std::unique_ptr<TQDBase> CompileVertLine(TCompileContext &, const TldVertLine &item)
{
    auto column = PlacedObject<TQDVertLine>(item);
    column->IgnoreMargins = item.IgnoreMargins;
    column->Pen() = PenOf(item.ldPen);
    return column;
}

// --- well construction and water levels ---------------------------------------------------------

std::unique_ptr<TQDBase> CompileWellColumn(TCompileContext &context, const TldWellColumn &item)
{
    auto column = PlacedObject<TQDWellColumn>(item);
    TQDWellColumn &c = *column;
    c.Border = item.Border;
    c.Font = item.Labels;
    c.Pen() = PenOf(item.Leaders);
    c.Diameter = item.Diameter;
    c.Margin = item.Margin;
    c.PlotText = item.PlotText;
    c.Split = item.Split;
    c.PlotLeaders = item.PlotLeaders;
    c.Arrows = item.Arrows;
    const TBaseDataList *table = context.FindTable(item.EntName, ldWellCol);
    if (!table)
        return column;
    InitMinMax(c.DataTop, c.DataBase);
    TRecordWriter records(c.Data, table->Count(), TQDWellColumn::RecordBytes, context.Buffers);
    for (const TBaseData *base : *table) {
        const auto *row = dynamic_cast<const TWellConstructionData *>(base);
        // Both depths and both diameters are needed to place a part of the well, so a row lacking
        // one of them is dropped whole, before it touches the range or the texts.
        if (!row || !Usable(row->Top) || !Usable(row->Base) || !Usable(row->InnerDiam) || !Usable(row->OuterDiam))
            continue;
        UpdateMinMax(c.DataTop, c.DataBase, row->Top.Value());
        UpdateMinMax(c.DataTop, c.DataBase, row->Base.Value());
        // A missing offset counts as 0, so it does not cost the row its record.
        records.Doubles({row->Top.Value(), row->Base.Value(), row->InnerDiam.Value(), row->OuterDiam.Value(),
                         Usable(row->Offset) ? row->Offset.Value() : 0.0});
        // Each record adds two entries to DText, the key and then the description, so the texts of
        // the third record are the fifth and sixth. An empty description must still be added, or
        // all later pairs would shift.
        AddLine(c.DText, row->Key);
        AddLine(c.DText, EscapeForeignTags(row->Description));
    }
    return column;
}

// Water levels depend on the compile's date filter as well as on their depth, so the same table
// can give fewer records under a narrower range of dates. No depth range is gathered for this
// column.
std::unique_ptr<TQDBase> CompileAquifer(TCompileContext &context, const TldAquifer &item)
{
    auto column = PlacedObject<TqdAquifer>(item);
    TqdAquifer &c = *column;
    c.Border = item.Border;
    c.SymbolColor = item.Foreground;
    c.FillSymbol = item.FillSymbol;
    c.LineToBase = item.LineToBase;
    c.Pen() = PenOf(item.Pen);
    c.SetFillType(item.Fill);
    c.SetBrushColor(item.Background);
    const TBaseDataList *table = context.FindTable(item.EntName, ldAquifer);
    if (!table)
        return column;
    TRecordWriter records(c.Data, table->Count(), TqdAquifer::RecordBytes, context.Buffers);
    for (const TBaseData *base : *table) {
        const auto *row = dynamic_cast<const TWaterLevelData *>(base);
        if (!row || !Usable(row->Top) || !context.DateWithinRange(row->SampleDate))
            continue;
        // The base is optional. It is stored as null when missing, so the record keeps its length.
        records.Doubles({row->Top.Value(), ValueOrNull(row->Base)});
        AddLine(c.DText, row->Key);
    }
    return column;
}

// --- pictures -------------------------------------------------------------------------------------

std::unique_ptr<TQDBase> CompileBitmapColumn(TCompileContext &context, const TldRasterColumn &item)
{
    // Pictures are either embedded, with their bytes inside the column, or linked, with only the
    // file name kept. Both use the same record; the item's Imbed setting decides what its last
    // three numbers refer to, and is the same for the whole column.
    auto column = PlacedObject<TQDBitmapColumn>(item);
    TQDBitmapColumn &c = *column;
    c.Pen().Color = item.Foreground;
    c.Border = item.Border;
    c.Stretch = item.Stretch;
    c.Frame = item.Frame;
    c.Imbed = item.Imbed;
    c.ClipWidth = item.ClipWidth;
    const TBaseDataList *table = context.FindTable(item.EntName, ldBMPCol);
    if (!table)
        return column;
    const QString &projectFolder = context.ProjectFolder;
    InitMinMax(c.DataTop, c.DataBase);
    // Counts the pictures actually embedded, not the rows, so skipped rows leave no gaps in the
    // numbering.
    int embedded = 0;
    for (TBaseData *base : *table) {
        auto *row = dynamic_cast<TBitmapData *>(base);
        if (!row)
            continue;
        // Writes to the row in the data table itself, not to a copy: a bare file name gets the
        // project folder put before it and keeps it after the compile. This is why the loop takes
        // its rows as non-const.
        if (!row->Filename.isEmpty() && ExtractFilePath(row->Filename).isEmpty())
            row->Filename = IncludeTrailingPathDelimiter(projectFolder) + row->Filename;
        const QString file = PictureFileOf(row->Filename, projectFolder);
        // Checked before the range is widened, so a row whose file is absent has no influence on
        // the depths of the column.
        if (!Usable(row->Top) || !Usable(row->Base) || !QFileInfo(file).isFile())
            continue;
        const double top = row->Top.Value();
        const double bottom = row->Base.Value();
        if (item.Imbed) {
            // A picture that cannot be read (its loader has said why) gets no record.
            const QByteArray bytes = GraphicToStream(LoadGraphicFromFile(file));
            if (bytes.isEmpty())
                continue;
            UpdateMinMax(c.DataTop, c.DataBase, top);
            UpdateMinMax(c.DataTop, c.DataBase, bottom);
            // The offset is the size of the store before this picture is added, so the append must
            // come after. Pictures of 1000 and 500 bytes get number 0, offset 0, length 1000 and
            // number 1, offset 1000, length 500.
            c.AddRecord(top, bottom, row->HeaderPixels, row->FooterPixels, embedded++, c.ImbeddedPicts.size(),
                        bytes.size());
            c.ImbeddedPicts.append(bytes);
        } else {
            UpdateMinMax(c.DataTop, c.DataBase, top);
            UpdateMinMax(c.DataTop, c.DataBase, bottom);
            // The position is taken before the name is added and so points at the line that
            // follows. Offset and length are 0, as no bytes are stored.
            c.AddRecord(top, bottom, row->HeaderPixels, row->FooterPixels, int(c.DText.size()), 0, 0);
            AddLine(c.DText, file);
        }
    }
    return column;
}

}  // namespace

// An empty name stays empty instead of turning into the project folder. A bare name such as
// core.png is looked for in that folder; a name with any folder part goes through
// ResolveStoredPath.
QString PictureFileOf(const QString &StoredName, const QString &ProjectFolder)
{
    if (StoredName.isEmpty())
        return {};
    if (ExtractFilePath(StoredName).isEmpty())
        return JoinPath(ProjectFolder, StoredName);
    return ResolveStoredPath(StoredName, ProjectFolder);
}

// Enters each writer under its design type with the body section. A new column kind needs a line
// here, with its item class and function matching, before this table can lead to it.
void AddIntervalColumnWriters(TItemWriterTable &Table)
{
    const auto add = [&Table](DesignType kind, TItemWriter writer) {
        Table[size_t(kind)] = {TCompileSection::Body, writer};
    };
    add(ldFillCol, TypedWriter<TldFillColumn, CompileFill>);
    add(ldPatPerc, TypedWriter<TldPatternPercent, CompilePercent>);
    add(ldSymCol, TypedWriter<TldSymbolColumn, CompileSymbolColumn>);
    add(ldTextCol, TypedWriter<TldTextColumn, CompileTextColumn>);
    add(ldIntervalText, TypedWriter<TldIntervalText, CompileIntervalText>);
    add(ldVertText, TypedWriter<TldVerticalText, CompileVerticalText>);
    add(ldHorzLine, TypedWriter<TldHorzLine, CompileHorzLine>);
    add(ldWellCol, TypedWriter<TldWellColumn, CompileWellColumn>);
    add(ldAquifer, TypedWriter<TldAquifer, CompileAquifer>);
    add(ldBMPCol, TypedWriter<TldRasterColumn, CompileBitmapColumn>);
    add(ldBodyLine, TypedWriter<TldVertLine, CompileVertLine>);
}
