/*
 * Checks the table that describes the design tools and the items those tools create. The table
 * ties each tool to its action, texts, bar, item kind and name prefix, and the tool bars and the
 * body and vertical-follow sets must agree with it. CreateToolItem then turns a tool into an item
 * of the listed kind on a section's surface, owned by the caller and not yet part of the design.
 * Its name is the tool's prefix and a number from NextItemNumber, which starts from the item count
 * and passes over names in use.
 */
#include "design/DesignTestSupport.h"
#include "design/ldBodyLines.h"
#include "design/ldCurveColumns.h"
#include "design/ldFillColumns.h"
#include "designer/DesignTools.h"

#include <QStringList>

namespace {

// Fixture for the tests that create items; the table tests need no controller and use plain TEST
// under another suite name.
class DesignToolsTest : public DesignTest {
protected:
    void SetUp() override
    {
        DesignTest::SetUp();
        // The real cross plot, whose two curve names a new one gets.
        RegisterItemClass(ldCrossFill, &MakeItem<TldCrossFill>);
    }

    // n header rectangles on header 1.
    void AddRectangles(TldController &c, int n)
    {
        // Only the number of items matters to the callers, as new names are numbered from it, so
        // the rectangles may lie on top of each other.
        for (int i = 0; i < n; ++i)
            AddItem<TldRectangle>(c, liHeader1, {0, 0, 100, 100});
    }
};

// The expected table entry for one tool. A hint may be empty.
struct ToolRow {
    TDesignTool tool;
    const char *action;
    const char *caption;
    const char *hint;
    TToolBar bar;
    DesignType kind;
    // Start of a new item's name: "Bargraph" gives "Bargraph12" as the twelfth item. An empty
    // prefix leaves the item unnamed.
    const char *prefix;
};

TEST(DesignToolTable, RowsReadAsTheToolsAreNamed)
{
    const ToolRow rows[] = {
        {dtSelect, "Select_Action", "Select", "Select and edit", TToolBar::Both, ldUnknown, ""},
        {dtStatText, "Header_Static_Text_Action", "Static Text", "Add a fixed text item", TToolBar::Header, ldStatText,
         ""},
        {dtHdrNote, "Header_Edit_Note_Action", "Edit Note", "Add a linked note", TToolBar::Header, ldNote, "Note"},
        {dtHPatLegend, "Header_Pattern_Legend_Action", "Pattern Legend", "", TToolBar::Header, ldPatLegend, ""},
        {dtLithDesc, "Body_Description_Column", "Description",
         "Insert a lithology/stratigraphy description column (Lithology Data)", TToolBar::Body, ldLithDesc,
         "Lithology"},
        {dtVertText, "Body_Vertical_Text_Action", "Vertical Text",
         "Insert a vertical text column (Vertical Text, Interval Text  or Data)", TToolBar::Body, ldVertText,
         "VertText"},
        {dtHistValue, "Body_Bar_Graph_Values_Action", "Bar Graph Values",
         "Insert a bar graph values column (Interval Data)", TToolBar::Body, ldHistValues, "Bargraph"},
        {dtAquifer, "Body_Aquifer_Action", "Water Level", "", TToolBar::Body, ldAquifer, "Water Levels"},
        {dtFracture, "Body_Fracture_Action", "Fracture", "Insert a fractures column (Fracture Data)", TToolBar::Body,
         ldFracture, "Fracture"},
    };
    for (const ToolRow &row : rows) {
        SCOPED_TRACE(row.action);
        const TDesignToolInfo &info = DesignToolInfo(row.tool);
        EXPECT_EQ(info.Tool, row.tool);
        EXPECT_STREQ(info.Action, row.action);
        EXPECT_STREQ(info.Caption, row.caption);
        EXPECT_STREQ(info.Hint, row.hint);
        EXPECT_EQ(info.Bar, row.bar);
        EXPECT_EQ(info.Kind, row.kind);
        EXPECT_STREQ(info.NamePrefix, row.prefix);
    }
    // Select, the 12 tools of the header bar and the 20 of the body bar make 33. A tool added to
    // the enumeration needs a table row at the matching index, or the loop below fails.
    ASSERT_EQ(DesignTools().size(), 33u);
    for (size_t i = 0; i < DesignTools().size(); ++i)
        EXPECT_EQ(DesignTools()[i].Tool, TDesignTool(i)) << "row " << i;
}

// The bars as the user reads them, top to bottom.
QStringList BarCaptions(TToolBar bar)
{
    QStringList captions;
    // An empty optional in the layout is a separator, written here as a run of dashes.
    for (const std::optional<TDesignTool> &tool : ToolBarLayout(bar))
        captions << (tool ? QString::fromLatin1(DesignToolInfo(*tool).Caption) : QStringLiteral("---------------"));
    return captions;
}

TEST(DesignToolTable, ToolBarsListEveryToolOfTheirBarOnce)
{
    // Takes the place of each %1 in the expected strings.
    const QString sep = QStringLiteral("---------------");
    EXPECT_EQ(BarCaptions(TToolBar::Header).join(u'|'),
              QStringLiteral("Select|%1|Static Text|Static Note|Edit Text|Edit Note|Legend|Symbol Legend|"
                             "Pattern Legend|%1|Picture|Pattern|Symbol|%1|Line|Rectangle")
                  .arg(sep));
    EXPECT_EQ(BarCaptions(TToolBar::Body).join(u'|'),
              QStringLiteral("Select|%1|Scale Bar|%1|Bar Graph|Bar Graph Values|Curve|Cross Plot|%1|Interval Text|"
                             "Text|Vertical Text|%1|Description|Pattern|Percent|%1|Construction|Bitmaps|Tadpoles|"
                             "Fracture|Fill Bar|Water Level|Symbol|%1|Horizontal Line|Vertical Line")
                  .arg(sep));
    // Captions repeat between the bars ("Pattern", "Symbol"), so check the tools themselves.
    for (const TDesignToolInfo &info : DesignTools()) {
        // Select stands on both bars, so the rule of one bar per tool does not hold for it.
        if (info.Tool == dtSelect)
            continue;
        for (TToolBar bar : {TToolBar::Header, TToolBar::Body}) {
            const auto layout = ToolBarLayout(bar);
            // Counting optionals lets the separators stay in the layout: an empty one never equals
            // a tool.
            const auto n = std::count(layout.begin(), layout.end(), std::optional<TDesignTool>(info.Tool));
            EXPECT_EQ(n, info.Bar == bar ? 1 : 0) << info.Action;
        }
    }
}

TEST(DesignToolTable, BodyAndVerticalFollowSets)
{
    // A sample of each combination: neither set, body only, follow only, and both.
    const struct {
        TDesignTool tool;
        bool body;
        bool follows;
    } cases[] = {
        {dtSelect, false, false}, {dtStatText, false, true}, {dtHSymLegend, false, true},
        {dtLith, true, true},     {dtHistogram, true, true}, {dtTextCol, true, false},
        {dtAquifer, true, false}, {dtFracture, true, false}, {dtHeadLine, false, true},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(IsBodyTool(c.tool), c.body) << DesignToolInfo(c.tool).Action;
        EXPECT_EQ(IsVerticalFollowTool(c.tool), c.follows) << DesignToolInfo(c.tool).Action;
    }
    int follows = 0, followsInBody = 0;
    for (const TDesignToolInfo &info : DesignTools()) {
        // The bool adds 0 or 1, so this counts the tools in the set.
        follows += IsVerticalFollowTool(info.Tool);
        followsInBody += IsVerticalFollowTool(info.Tool) && IsBodyTool(info.Tool);
        // The body tools are exactly the tools of the body bar.
        EXPECT_EQ(IsBodyTool(info.Tool), info.Bar == TToolBar::Body) << info.Action;
    }
    // Of the 17, 5 are body tools. Select is not in the set, so the other 12 are all the tools of
    // the header bar.
    EXPECT_EQ(follows, 17);
    EXPECT_EQ(followsInBody, 5);
}

TEST_F(DesignToolsTest, EveryItemToolMakesAnItemOfItsKindOnTheSection)
{
    auto c = MakeController();
    // Registers the real fill column for its kind, as the loop below goes through every tool and
    // expects an item for each.
    RegisterItemClass(ldFillCol, &MakeItem<TldFillColumn>);
    for (const TDesignToolInfo &info : DesignTools()) {
        if (info.Tool == dtSelect)
            continue;
        // Header tools are tried on a footer, which shows that they are not tied to the header
        // sections.
        const TLocId section = info.Bar == TToolBar::Body ? liBody : liFooter1;
        // The pointer owns the item, which is destroyed at the end of each pass, before the
        // controller whose surface it uses.
        std::unique_ptr<TldBase> item = CreateToolItem(info.Tool, *c, section);
        ASSERT_NE(item, nullptr) << info.Action;
        EXPECT_EQ(item->ldID, info.Kind) << info.Action;
        EXPECT_EQ(item->LocID, section);
        EXPECT_EQ(item->Surface, c->Surface(section));
        // Not in the design until its dialog is applied.
        EXPECT_FALSE(c->OList->Contains(item.get())) << info.Action;
    }
}

TEST_F(DesignToolsTest, TheSelectToolMakesNoItem)
{
    auto c = MakeController();
    try {
        CreateToolItem(dtSelect, *c, liHeader1);
        // Reached only if the call returns; the handler below checks the message otherwise.
        FAIL() << "no exception";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Undefined CreateNewEntity Error"));
    }
    // The refused call must not leave a half-made item behind on the surface.
    EXPECT_TRUE(c->Surface(liHeader1)->Components().empty());
}

TEST_F(DesignToolsTest, NewNamesFollowTheItemCount)
{
    auto c = MakeController();
    // Eleven items of another kind: the number counts everything in the design, so the first curve
    // is already Curve12.
    AddRectangles(*c, 11);
    const struct {
        TDesignTool tool;
        const char *name;
    } cases[] = {
        {dtCurve, "Curve12"}, {dtAquifer, "Water Levels12"}, {dtStatText, ""},
        {dtHeadRect, ""},     {dtHistValue, "Bargraph12"},   {dtHdrNote, "Note12"},
    };
    for (const auto &k : cases) {
        // The created items are never added to the design, so the count stays at 11 and each named
        // case gets 12.
        std::unique_ptr<TldBase> item = CreateToolItem(k.tool, *c, IsBodyTool(k.tool) ? liBody : liHeader2);
        EXPECT_EQ(item->EntName, QString::fromLatin1(k.name)) << DesignToolInfo(k.tool).Action;
    }
}

TEST_F(DesignToolsTest, NewCrossPlotNamesItsTwoCurves)
{
    auto c = MakeController();
    // Two items in the design make this one number 3, and both curve names are built on the full
    // item name.
    AddRectangles(*c, 2);
    std::unique_ptr<TldBase> item = CreateToolItem(dtCrossFill, *c, liBody);
    auto *crossPlot = dynamic_cast<TldCrossFill *>(item.get());
    ASSERT_NE(crossPlot, nullptr);
    EXPECT_EQ(crossPlot->EntName, QStringLiteral("CrossPlot3"));
    EXPECT_EQ(crossPlot->EntName_1, QStringLiteral("CrossPlot3_1"));
    EXPECT_EQ(crossPlot->EntName_2, QStringLiteral("CrossPlot3_2"));
}

TEST_F(DesignToolsTest, NewNameNeverRepeatsOneInUse)
{
    auto c = MakeController();
    // Vertical lines carry the curve names, so a number is held back by the name alone, whatever
    // the item's kind.
    for (const char *name : {"Curve1", "Curve2", "curve3", "Curve4"})
        AddItem<TldVertLine>(*c, liBody, {0, 0, 0, 0}).EntName = QString::fromLatin1(name);
    // Four items: the count gives 5, free.
    EXPECT_EQ(NextItemNumber(*c, dtCurve), 5);
    // Curve2 deleted: the count gives 4, but Curve4 (and curve3, in any case) stay.
    c->OList->Remove(c->OList->operator[](1));
    // Three items are left, so the search starts at 4, finds Curve4 taken and goes on to 5.
    EXPECT_EQ(NextItemNumber(*c, dtCurve), 5);
    // Asking for a number reserves nothing: creating the item arrives at the same 5.
    EXPECT_EQ(CreateToolItem(dtCurve, *c, liBody)->EntName, QStringLiteral("Curve5"));
    // Another prefix is not held back by the curves' names.
    EXPECT_EQ(NextItemNumber(*c, dtTextCol), 4);
}

}  // namespace
