/*
 * Checks that a layout header survives its trip to and from XML and that older files are converted
 * on the way in. The reading tests hand child elements as text to one helper, which wraps them in
 * a header element and loads them into a fresh header, so whatever a child does not set shows the
 * constructor's value. The writing test goes the other way: it saves a filled header, checks the
 * names and order of the children, and loads the same element back. The last test builds a header
 * from a settings object instead of from XML.
 */
#include "design/XLDFHeader.h"

#include "DesignTestSupport.h"

namespace {

class XLDFHeaderTest : public DesignTest {
protected:
    // Reads an LDFX_HEADER element holding the given children into a header.
    TXLDFHeader Read(const QByteArray &children)
    {
        // The children are pasted in as they stand, so their order in the test is the order in the
        // element. The version cases depend on that.
        const XmlDoc doc = XmlDoc::fromBytes("<LDFX_HEADER>" + children + "</LDFX_HEADER>");
        TXLDFHeader header;
        header.LoadFromXml(doc.root());
        return header;
    }
};

// One element to read and the three values it must give. Children left out of an element are
// expected at the values of a fresh header: 10000 high, 8000 wide, snap grid 250.
struct VersionCase {
    const char *name;
    QByteArray children;
    double pageHeight;
    double pageWidth;
    uint32_t snapGrid;
};

TEST_F(XLDFHeaderTest, VersionRulesConvertOlderFiles)
{
    // In the first case 11 inches become 11 * 1000 = 11000, 8000 stays because it is the default
    // width, and the grid of 250 becomes 25, so the grid rule covers "2007.0" as well. In the
    // "7.0" cases a height of 11 stays 11, and a grid of 125 gives 12.5, which rounds to 13.
    const VersionCase cases[] = {
        // A "2007.0" page size in inches, unless it is the default length.
        {"2007 inches",
         "<ID>2007.0</ID><PAGEHEIGHT>11</PAGEHEIGHT><PAGEWIDTH>8000</PAGEWIDTH><SNAP_GRID>250</SNAP_GRID>", 11000, 8000,
         25},
        {"2007 default height", "<ID>2007.0</ID><PAGEHEIGHT>10050</PAGEHEIGHT><PAGEWIDTH>8.5</PAGEWIDTH>", 10050, 8500,
         250},
        // Before "8.0" the snap grid is ten times finer (a tenth, rounded to nearest).
        {"7.0 grid", "<ID>7.0</ID><PAGEHEIGHT>11</PAGEHEIGHT><SNAP_GRID>1000</SNAP_GRID>", 11, 8000, 100},
        {"7.0 grid rounds", "<ID>7.0</ID><SNAP_GRID>125</SNAP_GRID>", 10000, 8000, 13},
        {"8.0 unchanged", "<ID>8.0</ID><SNAP_GRID>1000</SNAP_GRID><PAGEHEIGHT>11</PAGEHEIGHT>", 11, 8000, 1000},
        // The rules use the ID read before them.
        {"ID after", "<SNAP_GRID>1000</SNAP_GRID><ID>7.0</ID>", 10000, 8000, 1000},
    };
    for (const VersionCase &c : cases) {
        const TXLDFHeader header = Read(c.children);
        EXPECT_DOUBLE_EQ(header.PageHeight, c.pageHeight) << c.name;
        EXPECT_DOUBLE_EQ(header.PageWidth, c.pageWidth) << c.name;
        EXPECT_EQ(header.SnapGrid, c.snapGrid) << c.name;
    }
}

TEST_F(XLDFHeaderTest, UnreadableRealsTakeTheirDefaultsAndMissingChildrenKeepTheField)
{
    // An unreadable height gives 10050, not the 10000 a header keeps when the child is missing, so
    // the two fallbacks must stay apart.
    TXLDFHeader header = Read("<PAGEHEIGHT>abc</PAGEHEIGHT><PAGEWIDTH/><HDR1_HT>x</HDR1_HT><RPT_HT>x</RPT_HT>");
    EXPECT_DOUBLE_EQ(header.PageHeight, 10050);
    EXPECT_DOUBLE_EQ(header.PageWidth, 8000);
    EXPECT_DOUBLE_EQ(header.Header1Height, 0);
    EXPECT_DOUBLE_EQ(header.ReportHeight, -1.7e308);

    // 1234 is no default, so a load that reset the missing field would show.
    header.ReportHeight = 1234;
    header.LoadFromXml(XmlDoc::fromBytes("<LDFX_HEADER><ID>8.0</ID></LDFX_HEADER>").root());
    EXPECT_DOUBLE_EQ(header.ReportHeight, 1234);
}

TEST_F(XLDFHeaderTest, BooleansAndIntegersMustBeReadable)
{
    EXPECT_TRUE(Read("<LOCKED>TRUE</LOCKED>").Locked);
    EXPECT_TRUE(Read("<INCHS>1</INCHS>").Inchs == true);
    EXPECT_FALSE(Read("<SNAP_ON>0</SNAP_ON>").SnapOn);
    EXPECT_EQ(Read("<ORIENTATION>1</ORIENTATION>").Orientation, poLandscape);
    // Unlike the reals above, an unreadable integer or boolean has no fallback and stops the load
    // with an exception.
    EXPECT_THROW(Read("<ORIENTATION>landscape</ORIENTATION>"), EConvertError);
    EXPECT_THROW(Read("<RPT>yes</RPT>"), EConvertError);
    EXPECT_THROW(Read("<SNAP_GRID>1.5</SNAP_GRID>"), EConvertError);
}

TEST_F(XLDFHeaderTest, WritesFifteenChildrenInOrderAndReadsThemBack)
{
    TXLDFHeader header;
    // Neighbouring flags get different values, so two fields swapped in writing or reading would
    // be noticed.
    header.Initialize(11000.5, 8500, true, poLandscape, 125, false, true, false);
    header.Header1Height = 1500;
    header.FooterHeight2 = 250.25;
    header.ReportHeight = -1.7e308;
    header.Locked = true;
    XmlDoc doc;
    header.SaveToXml(doc.resetRoot("LDFX"));
    QStringList names;
    for (XmlElement child : doc.root().child("LDFX_HEADER").children())
        names << child.nameString();
    // ID has to come first, because the conversion rules work with the ID already read when a
    // later child arrives.
    EXPECT_EQ(names.join(u','), "ID,PAGEHEIGHT,PAGEWIDTH,HDR1_HT,HDR2_HT,FTR1_HT,FTR2_HT,RPT,RPT_HT,ORIENTATION,"
                                "SNAP_GRID,SNAP_GRID_ON,SNAP_ON,INCHS,LOCKED");
    EXPECT_EQ(doc.root().child("LDFX_HEADER").childText("PAGEHEIGHT").toString(), "11000.5");

    TXLDFHeader back;
    back.LoadFromXml(doc.root().child("LDFX_HEADER"));
    // The header is written as "8.0", which is why the grid of 125 below comes back whole and is
    // not cut to 13.
    EXPECT_EQ(back.ID, "8.0");
    EXPECT_DOUBLE_EQ(back.PageHeight, 11000.5);
    EXPECT_DOUBLE_EQ(back.FooterHeight2, 250.25);
    EXPECT_DOUBLE_EQ(back.ReportHeight, -1.7e308);  // kept as read
    EXPECT_EQ(back.Orientation, poLandscape);
    EXPECT_EQ(back.SnapGrid, 125u);
    EXPECT_TRUE(back.ReportHeader);
    EXPECT_FALSE(back.SnapGridOn);
    EXPECT_TRUE(back.SnapOn);
    EXPECT_FALSE(back.Inchs);
    EXPECT_TRUE(back.Locked);
}

TEST_F(XLDFHeaderTest, DefaultsComeFromTheSettingsItIsGiven)
{
    TDesignSettings settings;
    settings.PageHeight = 14000;
    settings.PlotReport = true;
    settings.SnapGridSize = 50;
    settings.Inches = false;
    DNA().PageHeight = 9000;  // the settings object is not what a header looks at
    const TXLDFHeader header(settings);
    EXPECT_EQ(header.ID, "8.0");
    EXPECT_DOUBLE_EQ(header.PageHeight, 14000);
    EXPECT_TRUE(header.ReportHeader);
    EXPECT_EQ(header.SnapGrid, 50u);
    EXPECT_FALSE(header.Inchs);
    EXPECT_FALSE(header.Locked);
}

}  // namespace
