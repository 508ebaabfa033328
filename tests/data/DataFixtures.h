/*
 * Builds sample tables and turns modules into text, so that a test can compare what went into a
 * conversion with what came out. The building side goes from addItem through addInterval and
 * addPoint to makeAllKindsModule, which fills cells with setCell. The dumping side nests the other
 * way: moduleDump calls tableDump for each table, that calls itemDump for each row, and that calls
 * cellDump for each cell. Rows and tables are dumped in their stored order, so a changed order
 * shows up as a difference too.
 */
#pragma once
// Test fixtures of the data model: a module holding every kind of table, and a
// field-by-field text dump of a module to compare modules with readable diffs.

#include "data/ClassDefs.h"
#include "data/FieldData.h"
#include "data/IntervalData.h"
#include "data/IntervalText.h"
#include "data/PointData.h"
#include "data/QDDataModule.h"

#include <QLocale>
#include <QStringList>

#include <cmath>
#include <memory>
#include <string>

namespace datatest {

// A cell as the user typed it ("" empty, a number, or a text).
inline void setCell(TFloatValue &cell, const char *text)
{
    // The cell itself settles from the text which kind it becomes. A below-detection value is not
    // made this way but with the two-argument SetValue, as in the Gamma table below.
    cell.SetValue(QString::fromUtf8(text));
}

// How a cell reads back: its kind and number, and the text of a text cell.
// A below-detection cell is stored as an empty value, so it may be shown as one.
inline QString cellDump(const TFloatValue &cell, bool belowDetectionAsEmpty = false)
{
    // The leading letter keeps the kinds apart: the number 7 reads R7, while a text cell holding
    // the same character reads S'7'.
    switch (cell.FloatKind()) {
    case fkReal:
        // The shortest form prints as many digits as are needed to read back the same double, so
        // two different numbers never dump alike.
        return QStringLiteral("R") + QString::number(cell.Value(), 'g', QLocale::FloatingPointShortest);
    case fkString:
        return QStringLiteral("S'") + cell.Text() + QLatin1Char('\'');
    case fkEmpty:
        return QStringLiteral("E");
    case fkBelowDetection:
        // With the flag set, a below-detection 0.002 dumps as E instead of B0.002, and so matches
        // the empty cell that a format without this kind gives back.
        return belowDetectionAsEmpty
                   ? QStringLiteral("E")
                   : QStringLiteral("B") + QString::number(cell.Value(), 'g', QLocale::FloatingPointShortest);
    }
    // Reached just for a kind outside the cases above; the switch has no default.
    return QString();
}

// Gives one row as its fields joined by bars. The item's dynamic type picks the fields, so the
// caller needs to know nothing but the base class.
inline QString itemDump(const TBaseData &item, bool belowAsEmpty = false)
{
    QStringList f;
    // Three short writers append to the same list: c for cells, t for texts, n for plain numbers.
    // The quotes that t adds make leading blanks and empty texts visible in a failed comparison.
    auto c = [&](const TFloatValue &cell) { f << cellDump(cell, belowAsEmpty); };
    auto t = [&](const QString &text) { f << QLatin1Char('\'') + text + QLatin1Char('\''); };
    auto n = [&](double number) { f << QString::number(number, 'g', QLocale::FloatingPointShortest); };
    // The first matching branch wins, and dynamic_cast also matches types derived from the one
    // named. A derived type therefore has to be tested before its base, or it would be dumped with
    // the base's fields alone and differences in its own would go unseen.
    if (auto *e = dynamic_cast<const TEditData *>(&item)) {
        // The comma operator runs the calls from left to right, so the fields land in the written
        // order.
        t(e->Group), t(e->FieldName), t(e->Text), n(e->Order);
    } else if (auto *fr = dynamic_cast<const TFractureData *>(&item)) {
        c(fr->Depth), c(fr->Azimuth), c(fr->Dip), n(fr->Color), c(fr->Aperture()), c(fr->Radius);
    } else if (auto *tp = dynamic_cast<const TTadpoleData *>(&item)) {
        c(tp->Depth), c(tp->Azimuth), c(tp->Dip), n(tp->Color), c(tp->Value);
    } else if (auto *o = dynamic_cast<const TOrientationData *>(&item)) {
        c(o->Depth), c(o->Azimuth), c(o->Dip);
    } else if (auto *p = dynamic_cast<const TPointData *>(&item)) {
        c(p->Depth), c(p->Value);
    } else if (auto *ps = dynamic_cast<const TPtSymbolData *>(&item)) {
        c(ps->Depth), t(ps->Symbol.AsString(u'/')), t(ps->Text);
    } else if (auto *pt = dynamic_cast<const TPointTextData *>(&item)) {
        c(pt->Depth), t(pt->Text);
    } else if (auto *tm = dynamic_cast<const TTmIntervalData *>(&item)) {
        c(tm->Top), c(tm->Base), n(tm->SampleDate), c(tm->Value);
    } else if (auto *iv = dynamic_cast<const TIntervalData *>(&item)) {
        c(iv->Top), c(iv->Base), c(iv->Value);
    } else if (auto *sc = dynamic_cast<const TScaleData *>(&item)) {
        c(sc->Top), c(sc->Base), c(sc->MinValue), c(sc->MaxValue);
    } else if (auto *pc = dynamic_cast<const TPercentData *>(&item)) {
        c(pc->Top), c(pc->Base);
        // The number of cells depends on the row, so a lost or added percentage column changes the
        // length of the dump.
        for (const TFloatValue &cell : pc->Values.Values)
            c(cell);
    } else if (auto *sy = dynamic_cast<const TSymbolData *>(&item)) {
        c(sy->Top), c(sy->Base), t(sy->Symbol.AsString(u'/')), c(sy->Size);
    } else if (auto *bm = dynamic_cast<const TBitmapData *>(&item)) {
        c(bm->Top), c(bm->Base), n(bm->HeaderPixels), n(bm->FooterPixels), t(bm->Filename);
    } else if (auto *hl = dynamic_cast<const THorizLineData *>(&item)) {
        c(hl->Left()), c(hl->Right()), t(hl->Line);
    } else if (auto *it = dynamic_cast<const TIntervalTextData *>(&item)) {
        c(it->Top), c(it->Base), t(it->Text);
    } else if (auto *wl = dynamic_cast<const TWaterLevelData *>(&item)) {
        c(wl->Top), c(wl->Base), t(wl->Key), n(wl->SampleDate);
    } else if (auto *li = dynamic_cast<const TLithologyData *>(&item)) {
        c(li->Top), c(li->Base), t(li->Key), t(li->Contact), t(li->Description);
    } else if (auto *wc = dynamic_cast<const TWellConstructionData *>(&item)) {
        c(wc->Top), c(wc->Base), c(wc->InnerDiam), c(wc->OuterDiam), t(wc->Key), c(wc->Offset), t(wc->Description);
    } else if (auto *fi = dynamic_cast<const TFillData *>(&item)) {
        c(fi->Top), c(fi->Base), t(fi->Key);
    } else {
        // A type that no branch matches leaves just this mark. A new item type needs a branch of
        // its own before its fields take part in comparisons.
        f << QStringLiteral("?");
    }
    return f.join(QLatin1Char('|'));
}

// Dumps are std::strings so that test failures show them as text. Without
// widths the dump leaves out the column widths, for formats that do not keep them.
inline std::string tableDump(const TBaseDataList &table, bool belowAsEmpty = false, bool withWidths = true)
{
    QStringList lines;
    QStringList widths;
    for (int width : table.Columns)
        widths << QString::number(width);
    // The three texts go into one arg() call, which fills the places in a single pass. With
    // chained calls, a "%2" inside a table name would be taken for a place to fill.
    lines << QStringLiteral("[%1] name='%2' group='%3'")
                     .arg(QString::fromLatin1(DataTypeNames[table.TableType()]), table.TableName, table.GroupName) +
                 (withWidths ? QStringLiteral(" widths=") + widths.join(QLatin1Char(',')) : QString());
    // The names of the percentage columns belong to the table, not to its rows, so they get a line
    // of their own.
    if (auto *percent = dynamic_cast<const TPercentDataList *>(&table))
        lines << QStringLiteral("  fields=") + percent->Fields.join(QLatin1Char(','));
    for (const TBaseData *item : table)
        lines << QStringLiteral("  ") + itemDump(*item, belowAsEmpty);
    return lines.join(QLatin1Char('\n')).toStdString();
}

// Dumps the module's own values first and then its tables, widths always included. To compare
// without widths, call tableDump for each table.
inline std::string moduleDump(const TQDDataModule &module, bool belowAsEmpty = false)
{
    QStringList lines;
    // Seventeen significant digits tell any two doubles apart. The price is that 4500000.1 reads
    // 4500000.0999999996, while 102.5 stays 102.5.
    lines << QStringLiteral("modified=%1 easting=%2 northing=%3 elevation=%4 collar=%5 top=%6 base=%7")
                 .arg(module.LastModified, 0, 'g', 17)
                 .arg(module.Easting, 0, 'g', 17)
                 .arg(module.Northing, 0, 'g', 17)
                 .arg(module.Elevation, 0, 'g', 17)
                 .arg(module.Collar, 0, 'g', 17)
                 .arg(module.TopDepth, 0, 'g', 17)
                 .arg(module.BaseDepth, 0, 'g', 17);
    lines << QStringLiteral("comments='%1'").arg(module.Comments);
    for (const TBaseDataList *table : module)
        lines << QString::fromStdString(tableDump(*table, belowAsEmpty));
    return lines.join(QLatin1Char('\n')).toStdString();
}

// Makes an item, hands it to the table and returns a reference for filling it in afterwards. The
// table owns the item, so the reference is good only as long as the table keeps it. Nothing here
// checks that Item suits the table's kind; the caller has to pair them.
template <class Item>
Item &addItem(TBaseDataList *table)
{
    auto item = std::make_unique<Item>();
    // Taken before the move, which empties the pointer but leaves the object where it is.
    Item &ref = *item;
    table->AddData(std::move(item));
    return ref;
}

// For item types with Top and Base cells. An empty text for either leaves that end open.
template <class Item>
Item &addInterval(TBaseDataList *table, const char *top, const char *base)
{
    Item &item = addItem<Item>(table);
    setCell(item.Top, top);
    setCell(item.Base, base);
    return item;
}

// The counterpart for item types that stand at a single depth and have a Depth cell.
template <class Item>
Item &addPoint(TBaseDataList *table, const char *depth)
{
    Item &item = addItem<Item>(table);
    setCell(item.Depth, depth);
    return item;
}

// A module with a table of every kind: numbers, text cells, empty cells, a
// below-detection value, dates, keywords, formatted and multi-line texts.
inline std::unique_ptr<TQDDataModule> makeAllKindsModule()
{
    auto module = std::make_unique<TQDDataModule>();
    // Date and time add up to a single number, so the dump also shows a lost time of day.
    module->LastModified = EncodeDate(2016, 5, 4) + EncodeTime(13, 14, 15, 0);
    module->Easting = 512345.5;
    module->Northing = 4500000.1;
    module->Elevation = 102.5;
    module->Collar = 103.25;
    module->TopDepth = 0;
    module->BaseDepth = 150;
    // Holds tags and an already escaped ampersand, so a writer or reader that escapes once too
    // often or too seldom changes the text.
    module->Comments = QStringLiteral("Drilled by <b>Hansen</b> &amp; sons<br>");

    // The note has a line break of two characters as well as a tag, and both have to come back as
    // they are.
    TBaseDataList *notes = module->AddNewList(QString(), QString(), qdNote);
    notes->AddData(std::make_unique<TEditData>(QStringLiteral("N-TEXT"), QStringLiteral("Remark"),
                                               QStringLiteral("Line one\r\nline two<br>"), 0));
    TBaseDataList *texts = module->AddNewList(QString(), QString(), qdText);
    texts->AddData(std::make_unique<TEditData>(QStringLiteral("Location"), QStringLiteral("Site"),
                                               QStringLiteral("North field"), 0));
    // Leading blanks here and a text of one blank below show whether a format trims what it
    // stores. The order is 1 for the second Location entry and starts again at 0 for Project,
    // because it counts within a group.
    texts->AddData(std::make_unique<TEditData>(QStringLiteral("Location"), QStringLiteral("Driller"),
                                               QStringLiteral("  two leading blanks"), 1));
    texts->AddData(
        std::make_unique<TEditData>(QStringLiteral("Project"), QStringLiteral("Client"), QStringLiteral(" "), 0));

    TBaseDataList *gamma = module->AddNewList(QStringLiteral("Gamma"), QStringLiteral("Logs"), qdPoint);
    // Five rows with a different case in each. They dump as R10.5|R85.25, R11|S'n/d', R11.5|E,
    // R12|B0.002 and E|R7, the last being a value without a depth.
    setCell(addPoint<TPointData>(gamma, "10.5").Value, "85.25");
    setCell(addPoint<TPointData>(gamma, "11").Value, "n/d");
    addPoint<TPointData>(gamma, "11.5");
    addPoint<TPointData>(gamma, "12").Value.SetValue(0.002, fkBelowDetection);
    setCell(addPoint<TPointData>(gamma, "").Value, "7");
    // Widths set here, one for depth and one for value, keep this table out of the loop at the
    // end.
    gamma->Columns = {60, 90};

    TBaseDataList *intervals = module->AddNewList(QStringLiteral("Moisture"), QStringLiteral("Lab"), qdInterval);
    setCell(addInterval<TIntervalData>(intervals, "0", "1.5").Value, "12.75");
    // An open base together with a text where a number is usual.
    setCell(addInterval<TIntervalData>(intervals, "1.5", "").Value, "wet");

    TBaseDataList *timed = module->AddNewList(QStringLiteral("Level"), QStringLiteral("Monitoring"), qdTmInterval);
    auto &tm = addInterval<TTmIntervalData>(timed, "2", "3");
    tm.SampleDate = EncodeDate(2015, 2, 28) + EncodeTime(8, 30, 0, 0);
    setCell(tm.Value, "4.5");

    TBaseDataList *lithology = module->AddNewList(QStringLiteral("Lithology"), QString(), qdLithology);
    auto &sand = addInterval<TLithologyData>(lithology, "0", "4.2");
    sand.Key = QStringLiteral("SAND");
    // Carried as plain text: the dump compares it character by character, so even the final zero
    // has to survive.
    sand.Contact = QStringLiteral("DASH/2/255/1.20");
    sand.Description = QStringLiteral("Fine <i>sand</i>, grey<br>");
    addInterval<TLithologyData>(lithology, "4.2", "").Key = QStringLiteral("CLAY");

    TBaseDataList *water = module->AddNewList(QStringLiteral("Water"), QString(), qdWaterLevel);
    // Top and base are equal, so a format must not drop an interval for having no length.
    auto &level = addInterval<TWaterLevelData>(water, "3.1", "3.1");
    level.Key = QStringLiteral("Upper aquifer");
    level.SampleDate = EncodeDate(2014, 7, 1);

    TBaseDataList *well = module->AddNewList(QStringLiteral("Well"), QString(), qdWellConstruction);
    auto &casing = addInterval<TWellConstructionData>(well, "0", "20");
    setCell(casing.InnerDiam, "4");
    setCell(casing.OuterDiam, "4.5");
    casing.Key = QStringLiteral("PVC");
    setCell(casing.Offset, "");
    // The three characters before "end" close a CDATA section in XML, so a writer that puts texts
    // in such sections has to split this one.
    casing.Description = QStringLiteral("Casing]]>end");

    TBaseDataList *intervalText = module->AddNewList(QStringLiteral("Notes"), QStringLiteral("Text"), qdIntervalText);
    addInterval<TIntervalTextData>(intervalText, "1", "2").Text = QStringLiteral("Core loss<br>");

    TBaseDataList *symbols = module->AddNewList(QStringLiteral("Symbols"), QString(), qdSymbol);
    auto &symbol = addInterval<TSymbolData>(symbols, "5", "6");
    // The separator passed here is the one itemDump asks for in AsString, so the two texts can be
    // compared directly.
    symbol.Symbol.SetSymbol(QStringLiteral("B/3/0/16777215/Y"), u'/');
    setCell(symbol.Size, "1.5");

    TBaseDataList *ptSymbols = module->AddNewList(QStringLiteral("Samples"), QString(), qdPtSymbol);
    auto &sample = addPoint<TPtSymbolData>(ptSymbols, "7.25");
    sample.Symbol.SetSymbol(QStringLiteral("21/255"), u'/');
    sample.Text = QStringLiteral("Sample S-1");

    // The cast is needed to reach Fields, which the base list does not have. It is unchecked and
    // relies on qdPercentage creating this list type.
    auto *percent =
        static_cast<TPercentDataList *>(module->AddNewList(QStringLiteral("Grain"), QString(), qdPercentage));
    percent->Fields = QStringList{"Gravel", "Sand", "Clay"};
    // Built by hand because the row is constructed with its number of value cells, which addItem
    // cannot pass on. The 3 has to match the three names in Fields, and the indexes below stay
    // under it.
    auto percentRow = std::make_unique<TPercentData>(3);
    setCell(percentRow->Top, "0");
    setCell(percentRow->Base, "2");
    setCell(percentRow->Values[0], "10");
    setCell(percentRow->Values[1], "");
    setCell(percentRow->Values[2], "trace");
    percent->AddData(std::move(percentRow));
    percent->Columns = {70, 50, 51};

    TBaseDataList *orientation = module->AddNewList(QStringLiteral("Dipmeter"), QString(), qdOrientation);
    auto &dip = addPoint<TOrientationData>(orientation, "30");
    setCell(dip.Azimuth, "270");
    setCell(dip.Dip, "15.5");
    // Azimuth and dip are left untouched, to have a row with nothing but its depth.
    addPoint<TOrientationData>(orientation, "31");

    TBaseDataList *scales = module->AddNewList(QStringLiteral("Scale"), QString(), qdScales);
    auto &scale = addInterval<TScaleData>(scales, "0", "50");
    setCell(scale.MinValue, "0");
    setCell(scale.MaxValue, "150");

    TBaseDataList *tadpoles = module->AddNewList(QStringLiteral("Tadpoles"), QString(), qdTadpole);
    auto &tadpole = addPoint<TTadpoleData>(tadpoles, "40");
    setCell(tadpole.Azimuth, "45");
    setCell(tadpole.Dip, "12");
    tadpole.Color = clRed;
    setCell(tadpole.Value, "3");

    TBaseDataList *fractures = module->AddNewList(QStringLiteral("Fractures"), QString(), qdFracture);
    auto &fracture = addPoint<TFractureData>(fractures, "41");
    setCell(fracture.Azimuth, "120");
    setCell(fracture.Dip, "60");
    // The number is above 2147483647, so a format has to carry all 32 bits of a colour to give it
    // back.
    fracture.Color = TColor(0x80FF8000u);
    // Aperture() gives access to the cell itself, so setCell writes into the fracture and not into
    // a copy.
    setCell(fracture.Aperture(), "0.001");
    setCell(fracture.Radius, "2");

    TBaseDataList *fills = module->AddNewList(QStringLiteral("Fill"), QString(), qdFill);
    addInterval<TFillData>(fills, "0", "10").Key = QStringLiteral("Backfill");

    TBaseDataList *lines = module->AddNewList(QStringLiteral("Lines"), QString(), qdHorzLine);
    auto &line = addInterval<THorizLineData>(lines, "12", "14");
    line.Line = QStringLiteral("DOT/1/0/0.00");
    // A second line of no length and with its Line text left unset, next to one that has both.
    addInterval<THorizLineData>(lines, "20", "20");

    TBaseDataList *bitmaps = module->AddNewList(QStringLiteral("Photos"), QString(), qdBitmap);
    auto &photo = addInterval<TBitmapData>(bitmaps, "0", "5");
    photo.HeaderPixels = 12;
    // A negative count checks that the sign is kept.
    photo.FooterPixels = -1;
    photo.Filename = QStringLiteral("core box 1.jpg");

    TBaseDataList *pointText = module->AddNewList(QStringLiteral("Comments"), QStringLiteral("Text"), qdPointText);
    addPoint<TPointTextData>(pointText, "8").Text = QStringLiteral("Gas show<br>");

    TBaseDataList *interbeds = module->AddNewList(QStringLiteral("Interbeds"), QString(), qdInterbed);
    addInterval<TInterbedData>(interbeds, "2", "3").Key = QStringLiteral("LIMESTONE");

    TBaseDataList *vertical = module->AddNewList(QStringLiteral("Formations"), QStringLiteral("Geo"), qdVerticalText);
    // The same item type as in the Notes table, but in a table of another kind. The rows dump
    // alike, so the difference shows in the table's header line.
    addInterval<TIntervalTextData>(vertical, "0", "100").Text = QStringLiteral("Oslo Formation");

    // Tables without widths get the default ones when read back.
    for (TBaseDataList *table : *module) {
        if (!table->Columns.isEmpty())
            continue;
        // Other kinds take their number of columns from the class registered for the table type.
        const int count = table->TableType() == qdPercentage ? 3 : DataItemClasses[table->TableType()].FDefCnt();
        for (int i = 0; i < count; ++i)
            table->AddColumn(80 + i);
    }
    return module;
}

}  // namespace datatest
