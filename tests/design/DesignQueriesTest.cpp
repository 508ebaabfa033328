// Questions about an open design: section heights, the smallest top of a
// section, group and name lists, items by name, and the preview picture.

#include "DesignTestSupport.h"

#include <QImage>

namespace {

// Runs queries on a fresh TldController whose sections are filled through AddItem, so a result
// depends on the items the test added. Positions are thousandths of an inch and the screen is set
// to 96 pixels per inch, so 1000 units make 96 pixels. Queries that return names or items are
// checked directly. The preview is checked by reading pixels, and its failures through the
// scripted UI answers.
class DesignQueriesTest : public DesignTest {
protected:
    void SetUp() override
    {
        DesignTest::SetUp();
        c = MakeController();
    }
    // The controller holds a pointer to the fixture's listView and a TickCount that captures the
    // fixture, so it is released while both still exist.
    void TearDown() override { c.reset(); }
    // A body column of a kind whose class is built elsewhere: the queries only read its kind.
    TestColumn &Column(DesignType kind, const QString &name, const QString &group = QString())
    {
        auto &column = AddItem<TestColumn>(*c, liBody, {0, 0, 100, 0});
        // Replaces the ldFillCol set by the constructor. AddItem has already listed the item, so
        // the queries must read kind, name and group when they are called.
        column.ldID = kind;
        column.EntName = name;
        column.Group = group;
        return column;
    }

    std::unique_ptr<TldController> c;
};

TEST_F(DesignQueriesTest, SectionHeights)
{
    AddItem<TldRectangle>(*c, liHeader1, {0, 0, 2000, 1200});
    AddItem<TldLine>(*c, liHeader1, {}).SetLine(0, 1500, 1000, 300);  // runs upward
    // The line's lower end counts, though it is the start point: max(1200, 1500, 300) is 1500. An
    // empty section gives 0.
    EXPECT_EQ(c->GetExtents(c->Surface(liHeader1)), 1500);
    EXPECT_EQ(c->GetExtents(c->Surface(liFooter2)), 0);

    // A text needs the height of its measured text: 12 points are 16 pixels.
    AddItem<TldStaticText>(*c, liFooter1, {0, 1000, 0, 1000});
    EXPECT_EQ(c->GetExtents(c->Surface(liFooter1)), 1000 + MulDiv(16, 1000, 96));

    c->Locked = true;
    c->UpdateHeader();
    EXPECT_DOUBLE_EQ(c->Header->Header1Height, 1500);
    // The text's 1000 + 166.67 is rounded to 1167.
    EXPECT_DOUBLE_EQ(c->Header->FooterHeight1, 1167);
    EXPECT_DOUBLE_EQ(c->Header->ReportHeight, 0);
    EXPECT_TRUE(c->Header->Locked);
    c->OList->UpdateHeaderFooter();
    EXPECT_DOUBLE_EQ(c->OList->Hdr1Ht, 1500);
}

TEST_F(DesignQueriesTest, SmallestTopOfASection)
{
    AddItem<TldRectangle>(*c, liHeader2, {0, 700, 10, 800});
    AddItem<TldRectangle>(*c, liHeader2, {0, 300, 10, 800});
    AddItem<TldRectangle>(*c, liFooter1, {0, 999999, 10, 1000000});
    EXPECT_EQ(c->MinimumHeaderFooterYCoord(liHeader2), 300);
    EXPECT_EQ(c->MinimumHeaderFooterYCoord(liHeader1), 0);
    // A top of 999999 gives the same 0 as a section without items.
    EXPECT_EQ(c->MinimumHeaderFooterYCoord(liFooter1), 0);
}

TEST_F(DesignQueriesTest, GroupNamesOfAKindFamily)
{
    Column(ldHistogram, "a", "Bars");
    Column(ldCurve, "b", "Logs");
    Column(ldHistValues, "c", "Values");
    Column(ldTadpole, "d", "Dips");
    Column(ldHistogram, "e", "Bars");
    QStringList groups;
    c->AddDeignGroupNames(ldHistValues, groups);
    // Asking for ldHistValues also collects the ldHistogram groups. "Default" comes first, then
    // the groups in the order the columns were added, with the repeated "Bars" kept.
    EXPECT_EQ(groups, (QStringList{"Default", "Bars", "Values", "Bars"}));
    groups.clear();
    c->AddDeignGroupNames(ldTadpole, groups);
    EXPECT_EQ(groups, (QStringList{"Default", "Dips"}));
    groups.clear();
    c->AddDeignGroupNames(ldCrossFill, groups);
    // A cross fill is offered the groups of the curves.
    EXPECT_EQ(groups, (QStringList{"Default", "Logs"}));
}

TEST_F(DesignQueriesTest, BodyNamesSortedWithoutDuplicates)
{
    Column(ldCurve, "GR");
    Column(ldCurve, "gr");
    Column(ldHistogram, "Resistivity");
    Column(ldCurve, "");
    auto &cross = AddItem<TestCrossPlot>(*c, liBody, {0, 0, 100, 0});
    cross.EntName_1 = QStringLiteral("GR");
    cross.EntName_2 = QStringLiteral("Porosity");
    Column(ldTadpole, "Dips");
    const TDesignTypes kinds{ldCurve, ldHistogram, ldCrossFill};
    // Names that differ only in case count as one and the first spelling stays, so "GR", "gr" and
    // the cross plot's "GR" give one entry. The empty name is dropped, and "Dips" is absent
    // because ldTadpole is not among the kinds.
    EXPECT_EQ(c->GetBodyNameList(c->Surface(liBody), kinds), (QStringList{"GR", "Porosity", "Resistivity"}));
    EXPECT_TRUE(c->GetBodyNameList(c->Surface(liBody), {ldWellCol}).isEmpty());

    // The search ignores case and also looks at the second name of a cross plot.
    EXPECT_EQ(c->ItemByNameAndType("porosity", c->Surface(liBody), kinds), &cross);
    EXPECT_EQ(c->ItemByNameAndType("dips", c->Surface(liBody), kinds), nullptr);
    EXPECT_EQ(c->ItemByNameAndType("dips", c->Surface(liBody), {ldTadpole})->EntName, "Dips");
}

TEST_F(DesignQueriesTest, ItemsNamedInHeadersAreRepainted)
{
    auto &linked = AddItem<TldRectangle>(*c, liFooter2, {0, 0, 10, 10});
    linked.EntName = QStringLiteral("GR");
    std::vector<TLocId> repainted;
    // Set after the item is added, so only repaints caused by the update are collected.
    c->OnRepaint = [&repainted](TldSurface &s) { repainted.push_back(s.LocId()); };
    c->UpdateHeaderItemByNameAnType(QStringLiteral("gr"), {ldHeadRect});
    EXPECT_EQ(repainted, std::vector<TLocId>{liFooter2});
}

TEST_F(DesignQueriesTest, PreviewPicture)
{
    c->Header->PageWidth = 8000;
    c->Header->PageHeight = 10000;
    auto fill = [this](TLocId section, TRect loc, TColor colour) {
        auto &rect = AddItem<TldRectangle>(*c, section, loc);
        rect.FillBG = true;
        rect.Background = colour;
        // With the pen in the fill colour, the outline does not disturb the edge pixels tested
        // below.
        rect.ldPen.Color = colour;
    };
    fill(liHeader1, {0, 0, 8000, 1500}, clRed);
    fill(liFooter1, {0, 0, 8000, 1000}, clBlue);
    fill(liHeader2, {0, 0, 8000, 500}, clLime);  // never in the preview
    fill(liHeaderR, {0, 0, 8000, 500}, clLime);
    auto &column = AddItem<TestColumn>(*c, liBody, {1000, 0, 2000, 0});
    (void)column;

    const QImage picture = c->CreateRaster(8000, 10000);
    // 8000 units are 768 pixels. The height is header 144, body 220 and footer 96, plus four gaps
    // of 12: 508.
    ASSERT_EQ(picture.size(), QSize(768, 508));
    auto colour = [&picture](int x, int y) { return FromQColor(picture.pixelColor(x, y)); };
    EXPECT_EQ(colour(300, 11), clWhite);  // header 1 starts 12 pixels down
    EXPECT_EQ(colour(300, 12), clRed);
    // Header 1 ends at 12 + 144 = 156 and a gap of 12 follows. The column's left edge is at 1000
    // units, pixel 96.
    EXPECT_EQ(colour(96, 167), clWhite);  // body items 168
    EXPECT_NE(colour(96, 168), clWhite);
    EXPECT_EQ(colour(300, 399), clWhite);  // footer 1 items 400
    EXPECT_EQ(colour(300, 400), clBlue);
    // The lime boxes span the full page width, so testing one pixel in seven of each row cannot
    // miss them.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); x += 7)
            ASSERT_NE(colour(x, y), clLime) << x << "," << y;
}

TEST_F(DesignQueriesTest, PreviewMarginFollowsTheScreen)
{
    ScreenMetrics::setScreenPpi(144);
    c->Header->PageWidth = 8000;
    c->Header->PageHeight = 10000;
    const QImage picture = c->CreateRaster(8000, 10000);
    // Only the four gaps grow with the resolution, from 12 to 18 pixels; the width and the body's
    // 220 stay. Empty header and footer add nothing.
    EXPECT_EQ(picture.size(), QSize(768, 4 * 18 + 220));
}

TEST_F(DesignQueriesTest, APreviewThatCannotBeMadeIsReported)
{
    c->Header->PageHeight = 0;
    // The answer is queued before the call because the failure is shown in a dialog.
    ui->reply(mrOk);
    EXPECT_TRUE(c->CreateRaster(8000, 10000).isNull());
    EXPECT_TRUE(ui->asked().join(u'\n').contains("Unable to create bitmap - "));
    // A valid height again, so that the width is what makes the second call fail.
    c->Header->PageHeight = 10000;
    ui->reply(mrOk);
    EXPECT_TRUE(c->CreateRaster(8000000, 10000).isNull());  // far too wide to allocate
}

}  // namespace
