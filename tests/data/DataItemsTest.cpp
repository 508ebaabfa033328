/*
 * Builds well-data items and tables in memory and checks their rules directly, without any file.
 * The tests climb from the lookup tables indexed by kind, through single items, to the lists that
 * own them: columns, IDs, sorting, depth range and search by name. Items are made with
 * std::make_unique and handed to a list by AddData, which numbers them. Each test creates its own
 * objects, so the tests share no state and can run in any order.
 */
#include "data/ClassDefs.h"
#include "data/FieldData.h"
#include "data/IntervalData.h"
#include "data/IntervalText.h"
#include "data/PointData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// Going through the base reference makes each item class answer with its own rule, and lets the
// tests pass temporaries directly.
bool isEmptyRow(const TBaseData &item)
{
    return item.IsEmpty();
}

TEST(DataItemsTest, KindTablesKeepTheirOrder)
{
    // The name, image and class tables are arrays indexed by the kind's number. A kind inserted in
    // the middle would shift later entries, so known positions are pinned here, among them the
    // number 22 of the last kind checked.
    EXPECT_EQ(int(qdVerticalText), 22);
    EXPECT_STREQ(DataTypeNames[qdPercentage], "Percent");
    EXPECT_STREQ(DataTypeNames[qdVerticalText], "Vertical Text");
    EXPECT_EQ(DataTypeImages[qdTmInterval], 80);
    EXPECT_EQ(DataTypeImages[qdBase], -1);
    EXPECT_STREQ(DataItemClasses[qdVerticalText].ClassName, "TIntervalTextData");
    EXPECT_STREQ(DataItemClasses[qdHorzLine].ClassName, "THorizLineData");
    EXPECT_EQ(NewDataPageOrder[5], qdBase);
    EXPECT_EQ(NewDataPageOrder[25], qdScales);
    EXPECT_TRUE(GroupedDataTypes.Contains(qdVerticalText));
    EXPECT_FALSE(GroupedDataTypes.Contains(qdFill));
    // The base kind has an entry in the table but no item to make, so code that walks the kinds
    // has to skip it before calling NewItem.
    EXPECT_THROW(DataItemClasses[qdBase].NewItem(), Exception);
}

// Every item class makes items, answers its columns and refuses the index
// past its last column with the list-index error.
TEST(DataItemsTest, ColumnDefinitionsPerKind)
{
    // Each row gives a kind's column count and one sampled column. The index starts at 0, so
    // qdPoint with 2 columns has the valid indexes 0 and 1.
    struct Case {
        TQDData kind;
        int count;
        int index;
        const char *title;
        TColType type;
        bool grpField;
    } cases[] = {
        {qdPoint, 2, 1, "Value", ctNumber, true},
        {qdPointText, 2, 1, "Value", ctFmtString, true},
        {qdPtSymbol, 3, 1, "Symbol", ctVectorSymbol, false},
        {qdFracture, 6, 1, "Dip Direction", ctNumber, false},
        {qdTadpole, 5, 3, "Color", ctColor, false},
        {qdTmInterval, 4, 2, "Sample Date", ctDate, false},
        {qdWellConstruction, 7, 2, "Outer Dia", ctNumber, false},
        {qdBitmap, 5, 4, "Filename", ctFile, false},
        {qdFill, 3, 2, "Fill", ctKeyword, true},
        {qdInterbed, 3, 2, "Lithology", ctKeyword, false},
        {qdHorzLine, 3, 2, "Line", ctLine, false},
        {qdText, 2, 0, "Name", ctString, false},
        {qdPercentage, 5, 4, "Sandstone", ctNumber, false},
        {qdLithology, 5, 3, "Contact", ctLine, false},
    };
    for (const Case &c : cases) {
        const TDataItemClass &itemClass = DataItemClasses[c.kind];
        EXPECT_EQ(itemClass.FDefCnt(), c.count) << DataTypeNames[c.kind];
        const TDataDef def = itemClass.FDef(c.index);
        EXPECT_EQ(def.Title, c.title);
        EXPECT_EQ(def.ColType, c.type);
        EXPECT_EQ(def.GrpField, c.grpField);
        try {
            // The count itself is the first index out of range. For qdPoint this asks for column 2
            // and expects the error text to end in (2).
            itemClass.FDef(c.count);
            ADD_FAILURE() << "no error past the last column of " << DataTypeNames[c.kind];
        } catch (const EListError &error) {
            EXPECT_EQ(error.Message(), QStringLiteral("List index out of bounds (%1)").arg(c.count));
        }
    }
    // With no columns at all, index 0 is already past the end.
    EXPECT_THROW(DataItemClasses[qdBase].FDef(0), EListError);
    EXPECT_EQ(DataItemClasses[qdBase].FDefCnt(), 0);
}

TEST(DataItemsTest, NewItemsAndWhatCountsAsEmpty)
{
    for (TQDData kind : AllQDData) {
        if (kind == qdBase)
            continue;
        const std::unique_ptr<TBaseData> item = DataItemClasses[kind].NewItem();
        // A new item carries -1 until a table takes it in; the IDs given by a table start at 0.
        EXPECT_EQ(item->xID, -1);
    }
    // Start states that keep a row.
    EXPECT_FALSE(isEmptyRow(TSymbolData())) << "size is a real 1";
    EXPECT_FALSE(isEmptyRow(TWellConstructionData())) << "offset is a real 0";
    // The cells of a new percentage item hold a real 0, which counts as content. The item made
    // with 0 cells below has nothing to count and is empty.
    EXPECT_FALSE(isEmptyRow(TPercentData(3))) << "three real zeros";
    EXPECT_FALSE(isEmptyRow(TBitmapData())) << "pixel rows 0";
    EXPECT_TRUE(isEmptyRow(TPercentData(0)));
    EXPECT_EQ(TFractureData().Radius.FloatKind(), fkReal);

    TBitmapData bitmap;
    // Pixel rows of 0 count as content, so a bitmap row becomes empty when both are -1 and nothing
    // else is filled in.
    bitmap.HeaderPixels = bitmap.FooterPixels = -1;
    EXPECT_TRUE(isEmptyRow(bitmap));

    TFractureData fracture;
    // The radius is a real number from the start. If it took part in the check, no new fracture
    // row would ever count as empty.
    fracture.Radius.SetValue(QStringLiteral("4"));
    EXPECT_TRUE(isEmptyRow(fracture)) << "radius is not looked at";

    TPointData point;
    point.Value.SetValue(QStringLiteral("5"));
    EXPECT_TRUE(isEmptyRow(point)) << "a value without a depth";

    TPointTextData text;
    text.Text = QStringLiteral("x");
    EXPECT_FALSE(isEmptyRow(text));

    TLithologyData lithology;
    // A key alone does not keep a lithology row; the same item stops being empty once its top is
    // set.
    lithology.Key = QStringLiteral("SAND");
    EXPECT_TRUE(isEmptyRow(lithology)) << "no top";
    lithology.Top.SetValue(QStringLiteral("1"));
    EXPECT_FALSE(isEmptyRow(lithology));

    TWaterLevelData water;
    // A sample date is enough to keep a row, even though no depth has been entered.
    water.SampleDate = 40000;
    EXPECT_FALSE(isEmptyRow(water));
    TTmIntervalData timed;
    timed.SampleDate = 40000;
    EXPECT_FALSE(isEmptyRow(timed));

    TEditData entry;
    EXPECT_TRUE(isEmptyRow(entry));
}

TEST(DataItemsTest, ConvertDepthScalesOnlyRealDepths)
{
    THorizLineData line;
    line.Left().SetValue(QStringLiteral("12.5"));
    line.Right().SetValue(QStringLiteral("deep"));
    // The factor multiplies the number, 12.5 * -1 = -12.5, and leaves the entered text alone, so
    // Value and Text disagree afterwards. A cell holding text has no number to scale and is passed
    // over.
    line.ConvertDepth(-1);
    EXPECT_EQ(line.Left().Value(), -12.5);
    EXPECT_EQ(line.Left().Text(), "12.5") << "the text stays";
    EXPECT_EQ(line.Right().Text(), "deep");

    TWellConstructionData well;
    well.Top.SetValue(10, fkReal);
    well.OuterDiam.SetValue(8, fkReal);
    // Just the depths are scaled: 10 * 0.3048 = 3.048, while the diameter of 8 is no depth and
    // stays as it is.
    well.ConvertDepth(0.3048);
    EXPECT_DOUBLE_EQ(well.Top.Value(), 3.048);
    EXPECT_EQ(well.OuterDiam.Value(), 8);
}

TEST(DataItemsTest, ConvertDipBetweenConventions)
{
    // Starting from 30, going from 0 to 90 adds 90 and gives 120, 90 to 180 gives 90 - 30 = 60,
    // 180 to 0 negates to -30, and 90 to 0 gives 30 - 90 = -60. A target of 45 from 0 also
    // negates, while a current value of 7, or equal values, leaves 30 unchanged.
    struct Case {
        int current, target;
        double expected;
    } cases[] = {{0, 90, 120}, {90, 180, 60}, {180, 0, -30}, {0, 45, -30}, {90, 0, -60}, {7, 90, 30}, {90, 90, 30}};
    for (const Case &c : cases) {
        TOrientationData item;
        item.Dip.SetValue(30, fkReal);
        item.ConvertDip(c.current, c.target);
        EXPECT_EQ(item.Dip.Value(), c.expected) << c.current << " -> " << c.target;
    }
    TOrientationData text;
    text.Dip.SetValue(QStringLiteral("steep"));
    text.ConvertDip(0, 90);
    EXPECT_EQ(text.Dip.FloatKind(), fkString);
    EXPECT_EQ(text.Dip.Text(), "steep");
}

// The number of cells in an item follows from the length of its row. The table's Fields are not
// touched, so a test has to set as many names as its rows have cells.
void addPercentRows(TPercentDataList &table, std::initializer_list<std::initializer_list<const char *>> rows)
{
    for (auto row : rows) {
        auto item = std::make_unique<TPercentData>(int(row.size()));
        int i = 0;
        for (const char *text : row)
            item->Values[i++].SetValue(QString::fromLatin1(text));
        table.AddData(std::move(item));
    }
}

// An empty cell is shown as "-", which keeps it apart from a cell with blank text. The index must
// be a valid row, because GetData returns null outside the table and the result is used at once.
QStringList rowTexts(const TPercentDataList &table, int index)
{
    QStringList texts;
    for (const TFloatValue &cell : table.GetData(index)->Values.Values)
        texts.append(cell.FloatKind() == fkEmpty ? QStringLiteral("-") : cell.Text());
    return texts;
}

TEST(DataItemsTest, PercentageColumnsStayInStep)
{
    TPercentDataList table(QStringLiteral("P"), QString(), true);
    table.Fields = QStringList{"A", "B", "C"};
    addPercentRows(table, {{"1", "2", "3"}, {"1", "2", "3"}});
    // Names and cells have to move together, otherwise values would end up under another column's
    // name. Swapping the outer two turns A, B, C into C, B, A and 1, 2, 3 into 3, 2, 1.
    table.ExchangeCol(0, 2);
    EXPECT_EQ(table.Fields, QStringList({"C", "B", "A"}));
    EXPECT_EQ(rowTexts(table, 1), QStringList({"3", "2", "1"}));
    table.ExchangeCol(1, 1);
    table.DeleteCol(1);
    EXPECT_EQ(rowTexts(table, 0), QStringList({"3", "1"}));
    table.InsertCol(0, QStringLiteral("N"));
    EXPECT_EQ(rowTexts(table, 0), QStringList({"-", "3", "1"}));
    // The result is the index of the new column: three columns occupy 0 to 2, so the added one is
    // 3, and existing rows get an empty cell for it.
    EXPECT_EQ(table.AddCol(QStringLiteral("Z")), 3);
    EXPECT_EQ(rowTexts(table, 1), QStringList({"-", "3", "1", "-"}));
    // Four columns are left, so 4 is one past the last for deleting, and 6 lies beyond even the
    // place after the last for inserting.
    EXPECT_THROW(table.DeleteCol(4), EListError);
    EXPECT_THROW(table.InsertCol(6, QStringLiteral("X")), EListError);
    EXPECT_EQ(rowTexts(table, 1).size(), 4) << "a refused change touches no row";
}

TEST(DataItemsTest, MergingPercentageColumnsMatchesNamesIgnoringCase)
{
    TPercentDataList table(QStringLiteral("P"), QString(), true);
    addPercentRows(table, {{"1", "2"}});
    table.Fields = QStringList{"Sand", "Clay"};
    // The result maps each incoming name to a table column. CLAY finds 1, the first Silt is added
    // as 2, sand finds 0, and the second Silt may not share column 2, so it is added as 3.
    const QList<int> columns = table.MergeColumns({"CLAY", "Silt", "sand", "Silt"});
    EXPECT_EQ(columns, QList<int>({1, 2, 0, 3})) << "a name met twice in one element gets two columns";
    EXPECT_EQ(table.Fields, QStringList({"Sand", "Clay", "Silt", "Silt"}));
    EXPECT_EQ(rowTexts(table, 0), QStringList({"1", "2", "-", "-"}));
    EXPECT_EQ(table.MergeColumns({"silt", "SILT"}), QList<int>({2, 3}));
    EXPECT_EQ(table.Fields.size(), 4);
}

TEST(DataItemsTest, IdsGrowWithEveryAddition)
{
    TPointDataList table(QStringLiteral("G"), QString(), true);
    for (int i = 0; i < 3; ++i)
        table.AddData(std::make_unique<TPointData>());
    // Delete takes a position, not an ID. Two items remain, yet the next one gets ID 3, so IDs
    // follow the additions and not the count.
    table.Delete(2);
    table.AddData(std::make_unique<TPointData>());
    EXPECT_EQ(table.GetData(0)->xID, 0);
    EXPECT_EQ(table.GetData(1)->xID, 1);
    EXPECT_EQ(table.GetData(2)->xID, 3) << "a deleted item's ID is not given again";
    EXPECT_EQ(table.GetData(3), nullptr);
    EXPECT_EQ(table.GetData(-1), nullptr);
}

TEST(DataItemsTest, TablesRefuseItemsOfAnotherKind)
{
    TPointDataList points(QStringLiteral("G"), QString(), true);
    EXPECT_THROW(points.AddData(std::make_unique<TIntervalData>()), EListError);
    // The refusal comes before the list grows, so a failed addition leaves no trace.
    EXPECT_EQ(points.Count(), 0);
    TPtSymbolDataList symbols(QString(), QString(), true);
    EXPECT_THROW(symbols.AddData(std::make_unique<TPointTextData>()), EListError);
    TInterbedDataList interbeds(QString(), QString(), true);
    EXPECT_NO_THROW(interbeds.AddData(std::make_unique<TFillData>()));
    EXPECT_NE(interbeds.GetData(0), nullptr);
    TPointTextList texts(QString(), QString(), true);
    texts.AddData(std::make_unique<TPointTextData>());
    // The same object answers differently through two static types, so GetData is chosen by the
    // type of the reference. The version for points checks the item's class and returns null
    // instead of a wrongly typed pointer.
    EXPECT_EQ(static_cast<TPointDataList &>(texts).GetData(0), nullptr) << "typed access never miscasts";
    EXPECT_NE(texts.GetData(0), nullptr);
}

QStringList tops(const TBaseDataList &table)
{
    QStringList result;
    for (const TBaseData *item : table) {
        // The cast is unchecked, so this helper may be given just tables whose items derive from
        // TLineData.
        const auto *line = static_cast<const TLineData *>(item);
        result.append(line->Top.Text() + QLatin1Char('/') + line->Base.Text());
    }
    return result;
}

TEST(DataItemsTest, SortingIntervalsByDepth)
{
    TIntervalDataList table(QStringLiteral("I"), QString(), true);
    const char *rows[][2] = {{"5", "6"}, {"x", "1"}, {"1", "3"}, {"1", ""}, {"1", "t"}, {"0", "9"}};
    for (auto &row : rows) {
        auto item = std::make_unique<TIntervalData>();
        item->Top.SetValue(QString::fromLatin1(row[0]));
        item->Base.SetValue(QString::fromLatin1(row[1]));
        // Count is read before the item is added, so the values run 10, 9, 8 down to 5. Sorting by
        // value therefore brings the row added last, 0/9, to the front.
        item->Value.SetValue(QString::number(10 - table.Count()));
        table.AddData(std::move(item));
    }
    table.DoSort(sfDepth);
    // Bases that are no number come first; text tops last.
    EXPECT_EQ(tops(table), QStringList({"0/9", "1/", "1/t", "1/3", "5/6", "x/1"}));
    table.DoSort(sfIndex);
    EXPECT_EQ(tops(table).first(), "5/6");
    table.DoSort(sfValue);
    EXPECT_EQ(tops(table).first(), "0/9");

    TScaleDataList scales(QString(), QString(), true);
    EXPECT_FALSE(scales.CanSort(sfIndex));
    EXPECT_TRUE(scales.CanSort(sfDepth));
    TPointTextList texts(QString(), QString(), true);
    EXPECT_FALSE(texts.CanSort(sfValue));
    TWaterLevelDataList water(QString(), QString(), true);
    EXPECT_TRUE(water.CanSort(sfDate));
}

TEST(DataItemsTest, DepthRangeTakesOnlyRealDepths)
{
    double minDepth = 0;
    double maxDepth = 0;
    TPointDataList points(QString(), QString(), true);
    // Without any real depth the results become an inverted range, overwriting the zeros passed
    // in. A caller can recognise it because the minimum is larger than the maximum.
    points.GetMinMaxDepth(minDepth, maxDepth);
    EXPECT_EQ(minDepth, 1e27);
    EXPECT_EQ(maxDepth, -1e27);
    // Just 12 and -3 count. Text and empty cells are passed over, and so is 1e27, the number that
    // marks an empty range; otherwise the maximum would become 1e27.
    for (const char *depth : {"12", "text", "", "1e27", "-3"}) {
        auto item = std::make_unique<TPointData>();
        item->Depth.SetValue(QString::fromLatin1(depth));
        points.AddData(std::move(item));
    }
    points.GetMinMaxDepth(minDepth, maxDepth);
    EXPECT_EQ(minDepth, -3);
    EXPECT_EQ(maxDepth, 12);

    TEditList edits(QStringLiteral("name"), QStringLiteral("group"), true);
    EXPECT_TRUE(edits.TableName.isEmpty());
    EXPECT_TRUE(edits.GroupName.isEmpty());
    edits.GetMinMaxDepth(minDepth, maxDepth);
    EXPECT_EQ(minDepth, 1e27);
}

TEST(DataItemsTest, EditTextsAreFoundByNameIgnoringCase)
{
    TEditList edits(QString(), QString(), true);
    edits.AddData(
        std::make_unique<TEditData>(QStringLiteral("G"), QStringLiteral("Location"), QStringLiteral("Oslo"), 0));
    edits.AddData(std::make_unique<TEditData>(QStringLiteral("G"), QString(), QStringLiteral("unnamed"), 1));
    EXPECT_EQ(edits.FindText(QStringLiteral("LOCATION")), "Oslo");
    // An empty name is looked up like any other and finds the unnamed entry. An unknown name gives
    // an empty text, which looks the same as an entry whose text is empty.
    EXPECT_EQ(edits.FindText(QString()), "unnamed");
    EXPECT_TRUE(edits.FindText(QStringLiteral("Other")).isEmpty());
    EXPECT_TRUE(edits.SetText(QStringLiteral("location"), QStringLiteral("Bergen")));
    EXPECT_EQ(edits.FindText(QStringLiteral("Location")), "Bergen");
    // Setting an unknown name reports false and adds no entry, so the count stays at 2.
    EXPECT_FALSE(edits.SetText(QStringLiteral("Other"), QStringLiteral("x")));
    EXPECT_EQ(edits.Count(), 2);
}

}  // namespace
