// The data template of a design: which items give which tables, with which
// names, groups, widths and entries, and who owns the module.

#include "editor/DataTemplate.h"

#include "data/FieldData.h"
#include "data/IntervalData.h"
#include "data/QDDataModule.h"
#include "design/ldBaseList.h"
#include "design/ldBaseObj.h"
#include "design/ldBodyLines.h"
#include "design/ldBodyObjs.h"
#include "design/ldCurveColumns.h"
#include "design/ldHeaderTextObjs.h"
#include "design/ldItemClasses.h"
#include "shell/QdDna.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A body column of a kind that has no item class of its own yet.
class KindOnlyColumn : public TldBody {
public:
    // The kind is written straight into ldID, so code that tells items apart by that field sees
    // the kind under test. The column is placed in the body section, as Add does for the items it
    // creates.
    KindOnlyColumn(TldBaseList *AParent, DesignType kind) : TldBody(AParent, nullptr, liBody) { ldID = kind; }
    // The tests here neither draw nor store this column, so the overrides do nothing and the XML
    // ones report success.
    void Draw(Canvas &, const TRect &) override {}
    bool SaveToXML(XmlElement) const override { return true; }
    bool LoadFromXML(XmlElement) override { return true; }
};

class DataTemplateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Depths other than zero in the shared settings make a leak visible: the empty design test
        // expects 0 for both module depths, and would pass by accident if the settings held 0 too.
        DNA().StartDepth = 12.5;
        DNA().EndDepth = 340;
    }

    // A new item of the kind, with a table name and group, appended to the design.
    TldBase &Add(DesignType kind, const QString &name = {}, const QString &group = {})
    {
        // The item stays in a unique_ptr until the design has it, and a null result from the
        // factory falls back to KindOnlyColumn, so a test may ask for a kind without knowing
        // whether it has a class.
        std::unique_ptr<TldBase> item = CreateItemOfKind(kind, &design, nullptr, liBody);
        if (!item)
            item = std::make_unique<KindOnlyColumn>(&design, kind);
        item->EntName = name;
        item->Group = group;
        design.Add(item.get());
        // Ownership is given up only after design.Add has taken the pointer; if Add threw, the
        // unique_ptr would still free the item. The returned reference lets a test set fields of
        // the concrete class before Process runs.
        return *item.release();
    }

    // Builds the module from the current design and hands it to the caller. The template is made
    // with false, so its destructor leaves BigMama alone and the unique_ptr becomes the owner;
    // letting both free it would delete the module twice.
    std::unique_ptr<TQDDataModule> Process()
    {
        TTmplt tmplt(false);
        tmplt.Process(design);
        return std::unique_ptr<TQDDataModule>(tmplt.BigMama);
    }

    // Members are destroyed in reverse order, so the design and its items go away while home still
    // exists.
    TestHome home;
    TldBaseList design{true};
};

// One row of the kind table: an item of this kind must give one table of the given type, with the
// given column widths.
struct ItemCase {
    DesignType item;
    TQDData table;
    // When false, the table's GroupName is expected to be empty although the item was given the
    // group "Logs".
    bool keepsGroup;
    // The list is compared whole, so it fixes the number of columns as well as their widths.
    QList<int> widths;
};

// The fixture already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class DataTemplateKindTest : public DataTemplateTest, public ::testing::WithParamInterface<ItemCase> {};

TEST_P(DataTemplateKindTest, ItemGivesOneEmptyTableOfItsKind)
{
    const ItemCase &c = GetParam();
    Add(c.item, QStringLiteral("Gamma"), QStringLiteral("Logs"));
    const auto module = Process();
    // This has to be an ASSERT, because the lines below read Items(0), which an empty module does
    // not have.
    ASSERT_EQ(module->Count(), 1);
    const TBaseDataList *table = module->Items(0);
    EXPECT_EQ(table->TableType(), c.table);
    EXPECT_EQ(table->TableName, QStringLiteral("Gamma"));
    EXPECT_EQ(table->GroupName, c.keepsGroup ? QStringLiteral("Logs") : QString());
    EXPECT_EQ(table->Columns, c.widths);
    EXPECT_EQ(table->Count(), 0);
}

// The first six rows keep the item's group and the others drop it. ldLith and ldLithDesc both lead
// to qdLithology with the same five widths, so either column can bring in the same kind of table.
INSTANTIATE_TEST_SUITE_P(Kinds, DataTemplateKindTest,
                         ::testing::Values(ItemCase{ldCurve, qdPoint, true, {80, 80}},
                                           ItemCase{ldHistogram, qdInterval, true, {80, 80, 80}},
                                           ItemCase{ldFillCol, qdFill, true, {80, 80, 400}},
                                           ItemCase{ldTextCol, qdPointText, true, {80, 240}},
                                           ItemCase{ldVertText, qdVerticalText, true, {80, 80, 400}},
                                           ItemCase{ldIntervalText, qdIntervalText, true, {80, 80, 400}},
                                           ItemCase{ldLith, qdLithology, false, {80, 80, 80, 80, 400}},
                                           ItemCase{ldLithDesc, qdLithology, false, {80, 80, 80, 80, 400}},
                                           ItemCase{ldPatPerc, qdPercentage, false, {80, 80, 80, 80, 80, 80, 80}},
                                           ItemCase{ldSymCol, qdSymbol, false, {80, 80, 80, 80}},
                                           ItemCase{ldBMPCol, qdBitmap, false, {80, 80}},
                                           ItemCase{ldWellCol, qdWellConstruction, false, {80, 80, 80, 80, 80, 80, 80}},
                                           ItemCase{ldHorzLine, qdHorzLine, false, {80, 80, 80}},
                                           ItemCase{ldTadpole, qdTadpole, false, {80, 80, 80, 80, 80}},
                                           ItemCase{ldUserScale, qdScales, false, {80, 80, 80, 80}},
                                           ItemCase{ldAquifer, qdWaterLevel, false, {80, 80, 80, 80}},
                                           ItemCase{ldFracture, qdFracture, false, {80, 80, 80, 80, 80, 80}}));

TEST_F(DataTemplateTest, EmptyDesignGivesEmptyModuleWithoutDepthsOfItsOwn)
{
    const auto module = Process();
    EXPECT_EQ(module->Count(), 0);
    // The settings hold the depths of the last file compiled (12.5 to 340): not these data's.
    EXPECT_EQ(module->TopDepth, 0);
    // Together with the top depth, zero here shows that the 340 placed in the settings by SetUp
    // does not reach the module.
    EXPECT_EQ(module->BaseDepth, 0);
    EXPECT_EQ(module->Easting, 0);
    EXPECT_EQ(module->Collar, 0);
    EXPECT_TRUE(module->Name.isEmpty());
    // The time stamp is set even when the design has no items. Its exact value depends on the
    // clock, so the test asks just for something above zero.
    EXPECT_GT(module->LastModified, 0);
}

TEST_F(DataTemplateTest, ItemsThatDrawNoDataGiveNoTable)
{
    // Each item gets a name and a group, so a missing table must come from its kind and not from
    // an empty name. The nine kinds share one design, and a single table from any of them fails
    // the count.
    for (DesignType kind : {ldStatText, ldStaticNote, ldHeadLine, ldHeadRect, ldHLegend, ldBodyLine, ldHistValues,
                            ldPatLegend, ldSymLegend})
        Add(kind, QStringLiteral("Named"), QStringLiteral("Group"));
    EXPECT_EQ(Process()->Count(), 0);
}

TEST_F(DataTemplateTest, ColumnsNamingOneTableGiveOneListInDesignOrder)
{
    Add(ldCurve, QStringLiteral("Gamma"), QStringLiteral("Logs"));
    Add(ldHistogram, QStringLiteral("Recovery"), QStringLiteral("Core"));
    // The name differs from the first curve's in case alone, and the group differs too. The three
    // items must still give two tables, and the first item decides: the table stays "Gamma" in
    // "Logs", not "GAMMA" in "Other".
    Add(ldCurve, QStringLiteral("GAMMA"), QStringLiteral("Other"));
    const auto module = Process();
    ASSERT_EQ(module->Count(), 2);
    EXPECT_EQ(module->Items(0)->TableName, QStringLiteral("Gamma"));
    EXPECT_EQ(module->Items(0)->GroupName, QStringLiteral("Logs"));
    EXPECT_EQ(module->Items(1)->TableName, QStringLiteral("Recovery"));
}

TEST_F(DataTemplateTest, OnlySurveyScaleBarsGiveAnOrientationTable)
{
    // Pairs each scale bar style with whether it needs a survey table; depth and elevation bars do
    // not.
    const std::pair<TScaleBarType, bool> cases[] = {
        {sbDepth, false}, {sbElevation, false}, {sbSurvey, true}, {sbTVD, true}, {sbTVDabs, true}};
    for (const auto &[style, gives] : cases) {
        // The design is shared by the passes, so without clearing it the bars of earlier styles
        // would still be counted.
        design.Clear();
        // The cast is unchecked and relies on the factory giving a TldScalebar for this kind. The
        // style is set after Add, which works because Process reads the design later.
        static_cast<TldScalebar &>(Add(ldScaleBar, QStringLiteral("Survey A"), QStringLiteral("G"))).ScaleStyle = style;
        const auto module = Process();
        ASSERT_EQ(module->Count(), gives ? 1 : 0) << int(style);
        if (gives) {
            EXPECT_EQ(module->Items(0)->TableType(), qdOrientation);
            EXPECT_EQ(module->Items(0)->TableName, QStringLiteral("Survey A"));
        }
    }
}

TEST_F(DataTemplateTest, CrossPlotGivesTwoPointListsWithTheirOwnGroups)
{
    // The item's own name and group are filled with marker texts. The count of two shows that they
    // give no third table: the tables come from the two numbered name and group pairs.
    auto &cross = static_cast<TldCrossFill &>(Add(ldCrossFill, QStringLiteral("unused"), QStringLiteral("unused")));
    cross.EntName_1 = QStringLiteral("A");
    cross.Group1 = QStringLiteral("First");
    cross.EntName_2 = QStringLiteral("B");
    cross.Group2 = QStringLiteral("Second");
    const auto module = Process();
    ASSERT_EQ(module->Count(), 2);
    EXPECT_EQ(module->Items(0)->TableType(), qdPoint);
    EXPECT_EQ(module->Items(0)->TableName, QStringLiteral("A"));
    EXPECT_EQ(module->Items(0)->GroupName, QStringLiteral("First"));
    EXPECT_EQ(module->Items(1)->TableType(), qdPoint);
    EXPECT_EQ(module->Items(1)->TableName, QStringLiteral("B"));
    EXPECT_EQ(module->Items(1)->GroupName, QStringLiteral("Second"));
}

TEST_F(DataTemplateTest, EditTextsAndNotesBecomeEntriesOfOneTablePerKind)
{
    // This item has no group, which is what makes the default group "Edit-Text" appear in the
    // entry below.
    static_cast<TldEditText &>(Add(ldEdText, QStringLiteral("Client"))).Text = QStringLiteral("Acme");
    static_cast<TldEditText &>(Add(ldEdText, QStringLiteral("Site"), QStringLiteral("Location"))).Text =
        QStringLiteral("North");
    // "CLIENT" matches "Client" without regard to case, so this item adds no third entry, and its
    // text and group do not replace those of the first.
    static_cast<TldEditText &>(Add(ldEdText, QStringLiteral("CLIENT"), QStringLiteral("Again"))).Text =
        QStringLiteral("Ignored");
    static_cast<TldEditNote &>(Add(ldNote, QStringLiteral("Remarks"))).Text = QStringLiteral("{\\rtf1 x}");
    const auto module = Process();
    ASSERT_EQ(module->Count(), 2);

    const auto *texts = dynamic_cast<const TEditList *>(module->Items(0));
    ASSERT_NE(texts, nullptr);
    EXPECT_EQ(texts->TableType(), qdText);
    // The table itself is nameless; the item names go into the FieldName of its entries.
    EXPECT_TRUE(texts->TableName.isEmpty());
    EXPECT_EQ(texts->Columns, (QList<int>{80, 400}));
    ASSERT_EQ(texts->Count(), 2);
    EXPECT_EQ(texts->GetData(0)->FieldName, QStringLiteral("Client"));
    EXPECT_EQ(texts->GetData(0)->Group, QStringLiteral("Edit-Text"));
    EXPECT_EQ(texts->GetData(0)->Text, QStringLiteral("Acme"));
    EXPECT_EQ(texts->GetData(1)->Group, QStringLiteral("Location"));
    // The second entry still has order 0, so the template does not number the entries by position.
    EXPECT_EQ(texts->GetData(1)->Order, 0);

    const auto *notes = dynamic_cast<const TEditList *>(module->Items(1));
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(notes->TableType(), qdNote);
    ASSERT_EQ(notes->Count(), 1);
    EXPECT_EQ(notes->GetData(0)->Group, QString());  // a note keeps its empty group
    EXPECT_EQ(notes->GetData(0)->Text, QStringLiteral("{\\rtf1 x}"));
}

TEST_F(DataTemplateTest, PercentageTableStartsWithFiveRockFieldsOnce)
{
    Add(ldPatPerc, QStringLiteral("Composition"));
    // A second column naming the same table, in other case, must not append the rock fields again:
    // five names are expected, not ten.
    Add(ldPatPerc, QStringLiteral("composition"));
    const auto module = Process();
    ASSERT_EQ(module->Count(), 1);
    const auto *table = dynamic_cast<const TPercentDataList *>(module->Items(0));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->Fields, (QStringList{QStringLiteral("Limestone"), QStringLiteral("Dolomite"),
                                          QStringLiteral("Sand"), QStringLiteral("Silt"), QStringLiteral("Shale")}));
}

TEST_F(DataTemplateTest, ModuleOutlivesATemplateThatDoesNotOwnIt)
{
    Add(ldCurve, QStringLiteral("Gamma"));
    TQDDataModule *kept = nullptr;
    {
        // The inner block ends the template's life before the module is read, so the checks below
        // would touch freed memory if the template deleted it.
        TTmplt tmplt(false);
        tmplt.Process(design);
        kept = tmplt.BigMama;
    }
    // Ownership is taken here because the template was told not to keep it; otherwise the module
    // would leak.
    std::unique_ptr<TQDDataModule> module(kept);
    ASSERT_EQ(module->Count(), 1);
    EXPECT_EQ(module->Items(0)->TableName, QStringLiteral("Gamma"));
}

TEST_F(DataTemplateTest, ItemsOfEverySectionCount)
{
    // Made by hand because Add puts items into liBody, while this one must sit in a header
    // section.
    std::unique_ptr<TldBase> header = CreateItemOfKind(ldEdText, &design, nullptr, liHeader1);
    header->EntName = QStringLiteral("Borehole");
    design.Add(header.release());
    Add(ldCurve, QStringLiteral("Gamma"));
    const auto module = Process();
    ASSERT_EQ(module->Count(), 2);
    // The tables follow the order in which the items joined the design, so the header text comes
    // before the curve.
    EXPECT_EQ(module->Items(0)->TableType(), qdText);
    EXPECT_EQ(module->Items(1)->TableType(), qdPoint);
}

}  // namespace
