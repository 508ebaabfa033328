/*
 * Exercises TPatternList as a library kept in a file or a binary stream: what a load accepts,
 * passes over or refuses, and what a save keeps. The tests write small libraries to a temporary
 * folder or a buffer, load them, and compare patterns by their XML text or by which numbers are
 * not empty. Refusals arrive as an Exception, and the list must then be as it was before. The last
 * tests turn to the program-wide list, which follows the pattern file named in the settings, so
 * they hold a TestHome for as long as they run.
 */
#include "support/TestHome.h"
#include "PatternLibraryFiles.h"
#include "ResourceTestSupport.h"

#include "support/RecordingCanvas.h"
#include "platform/ScreenMetrics.h"
#include "resources/PatLineGx.h"
#include "resources/PatRectGx.h"
#include "resources/PatternXML.h"
#include "shell/ErrorUnit.h"
#include "shell/SettingsFacade.h"
#include "shell/TypeDefs.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

// Mixes the case of names, leaves out numbers 2 to 4, and holds an unknown child in the circle and
// a third vertex named point without coordinates. ReadsNamesInAnyCaseAndEveryPatternAtItsNumber
// relies on each of these.
const char *const LibraryText = R"(<?xml version="1.0" encoding="utf-8"?>
<patterns version="1.0">
  <Pattern PINDEX="0"/>
  <PATTERN PINDEX="1">
    <line><LineWidth>2</LineWidth><CatMull>1</CatMull>
      <Vertices><Vertex X="0" Y="0"/><VERTEX X="1500" Y="750"/><point/></Vertices></line>
    <CIRCLE><FILLSTYLE>0</FILLSTYLE><UNKNOWN>7</UNKNOWN><VERTICES><VERTEX X="10" Y="20"/><VERTEX X="30" Y="40"/></VERTICES></CIRCLE>
  </PATTERN>
  <PATTERN PINDEX="5"><RECT><VERTICES><VERTEX X="0" Y="0"/><VERTEX X="9" Y="9"/></VERTICES></RECT></PATTERN>
</patterns>
)";

// Builds a polygon through the given points plus a small fixed circle, so a pattern made here
// holds two primitives and is never empty. The circle reaches x 740 and y 720, which counts
// towards Size when the polygon is smaller than that.
std::unique_ptr<TPattern> MakePattern(std::initializer_list<TPoint> line, bool smooth = false)
{
    auto pattern = std::make_unique<TPattern>();
    auto graphic = std::make_unique<TPatPoly>(pattern.get());
    for (TPoint p : line)
        graphic->AddPoint(p);
    // These have to be set before the move into the pattern, which leaves graphic null.
    graphic->CatMull = smooth;
    graphic->FillStyle = bsSolid;
    graphic->LineWidth = 3;
    pattern->Add(std::move(graphic));
    auto dot = std::make_unique<TPatCircle>(pattern.get());
    dot->AddPoint({700, 720});
    dot->AddPoint({740, 680});
    pattern->Add(std::move(dot));
    return pattern;
}

// A pattern as its XML text, to compare patterns as a whole.
QByteArray PatternText(const TPattern &pattern)
{
    // The pattern's number is not part of the text, so patterns at different places in different
    // lists can be compared. Anything that Save does not write goes unnoticed.
    XmlDoc doc;
    XmlElement root = doc.resetRoot("PATTERN");
    pattern.Save(root);
    return doc.toBytes();
}

class PatternLibrary : public ResourceTest {
protected:
    QTemporaryDir dir;
};

TEST_F(PatternLibrary, FileRoundTripKeepsEveryPatternAndTheEmptyOnes)
{
    TPatternList list;
    list.Add(std::make_unique<TPattern>());
    list.Add(MakePattern({{0, 0}, {1500, 0}, {750, 1500}}, true));
    list.Add(std::make_unique<TPattern>());
    list.Add(MakePattern({{-100, 50}, {1400, 1500}}));
    const QString path = dir.filePath(QStringLiteral("lib.HxPat"));
    ASSERT_TRUE(list.SaveToFile(path));
    // Saving also makes the path the list's own Filename, just as loading does below.
    EXPECT_EQ(list.Filename, path);

    const XmlDoc written = XmlDoc::fromFile(path);
    EXPECT_TRUE(written.root().nameIs("PATTERNS"));
    EXPECT_EQ(written.root().attr("VERSION").toString(), QStringLiteral("1.0"));
    int expected = 0;
    for (XmlElement element : written.root().children()) {
        EXPECT_TRUE(element.nameIs("PATTERN"));
        // Counts the elements and checks their order at once: the empty patterns 0 and 2 must be
        // written too, with their numbers. A missing PINDEX reads as -1 and so fails.
        EXPECT_EQ(element.attr("PINDEX").toInt(-1), expected++);
    }
    EXPECT_EQ(expected, 4);
    // The raw bytes are checked because line ends, tabs and the order of the elements would not
    // show after parsing. The values come from MakePattern: smooth gives CATMULL 1, bsSolid is
    // stored as 0, and the line width is 3.
    const QByteArray text = ReadTestFile(path);
    EXPECT_TRUE(text.contains(
        "<POLY>\r\n\t\t\t<CATMULL>1</CATMULL>\r\n\t\t\t<FILLSTYLE>0</FILLSTYLE>\r\n\t\t\t<LINEWIDTH>3</LINEWIDTH>"));

    TPatternList back;
    EXPECT_EQ(back.LoadFromFile(path), 4);
    EXPECT_EQ(back.Filename, path);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(PatternText(*back.Items(i)), PatternText(*list.Items(i))) << i;
    EXPECT_TRUE(back.Items(0)->Empty());
    // Size is the largest x and y, not the extent: the point at -100 does not turn 1400 into 1500.
    EXPECT_EQ(back.Items(3)->Size, Point(1400, 1500));
}

TEST_F(PatternLibrary, ReadsNamesInAnyCaseAndEveryPatternAtItsNumber)
{
    const QString path = WriteTestFile(dir, QStringLiteral("gaps.hxpat"), LibraryText);
    TPatternList list;
    ASSERT_EQ(list.LoadFromFile(path), 6);  // numbers 0 to 5, the highest one named
    // The library has no elements for 2 to 4, so the load has to put empty patterns there to keep
    // 5 at its number.
    for (int n : {0, 2, 3, 4})
        EXPECT_TRUE(list.Items(n)->Empty()) << n;
    ASSERT_EQ(list.Items(5)->Count(), 1);
    EXPECT_EQ(list.Items(5)->Items(0)->gType, gxRect);
    const TPattern &p = *list.Items(1);
    ASSERT_EQ(p.Count(), 2);
    const auto *line = dynamic_cast<const TPatLine *>(p.Items(0));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->LineWidth, 2);
    EXPECT_TRUE(line->CatMull);
    // A vertex without X and Y reads as (0, 0), which is where the third point comes from.
    EXPECT_EQ(line->VertexArray(), (TPoints{{0, 0}, {1500, 750}, {0, 0}}));  // any child is a vertex
    EXPECT_EQ(p.Items(1)->gType, gxCircle);
    // The fill style 0 is read although the UNKNOWN element follows it: an unknown child inside a
    // primitive is ignored.
    EXPECT_EQ(p.Items(1)->FillStyle, bsSolid);
    // Size spans all primitives of the pattern; here the line's (1500, 750) outweighs the circle's
    // (30, 40).
    EXPECT_EQ(p.Size, Point(1500, 750));
}

// A library numbered with gaps, its elements out of order, keeps every
// pattern at its number through a load and a save.
TEST_F(PatternLibrary, NumberingGapsKeepEveryPatternThroughASave)
{
    XmlDoc doc;
    XmlElement root = doc.resetRoot("PATTERNS");
    // Writes the elements in the order 7, 0, 3, so a loader that went by position instead of
    // PINDEX would put them in the wrong places. Number 0 gets no content and stays empty.
    for (int number : {7, 0, 3}) {
        XmlElement element = root.appendChild("PATTERN");
        element.setAttrInt("PINDEX", number);
        if (number > 0)
            TaggedPattern(number)->Save(element);
    }
    const QString path = WriteTestFile(dir, QStringLiteral("gaps.HxPat"), doc.toBytes());

    // The highest number is 7, so the list holds 8 patterns, five of them filling the gaps. The
    // lambda returns nothing because ASSERT_EQ leaves its function with a bare return; a failure
    // ends this check but not the whole test.
    const auto expectTagged = [](const TPatternList &list) {
        ASSERT_EQ(list.Count(), 8);
        for (int n = 0; n < 8; ++n) {
            if (n == 3 || n == 7) {
                EXPECT_EQ(PatternXmlText(*list.Items(n)), PatternXmlText(*TaggedPattern(n))) << n;
            } else {
                EXPECT_TRUE(list.Items(n)->Empty()) << n;
            }
        }
    };
    TPatternList list;
    list.LoadFromFile(path);
    expectTagged(list);
    ASSERT_TRUE(list.SaveToFile(path));
    TPatternList back;
    back.LoadFromFile(path);
    expectTagged(back);
}

// One odd entry never costs the library: an element that cannot be given a
// number of its own, or that names no primitive, is passed over and told by
// name; the first pattern of a number wins, and "0070" is 70.
TEST_F(PatternLibrary, OddEntriesArePassedOverAndTold)
{
    // The first vertex has no coordinates and reads as (0, 0), so this rectangle runs from there
    // to (5, 5).
    const QByteArray rect = "<RECT><VERTICES><VERTEX/><VERTEX X=\"5\" Y=\"5\"/></VERTICES></RECT>";
    struct Case {
        QByteArray body;
        QList<int> drawn;  // the numbers of the patterns that are not empty
        QString told;      // empty: nothing is passed over
    };
    // The messages count elements from 1 in document order, whereas PINDEX counts from 0: the
    // second element may well be told as element 2 with PINDEX -1. A leading blank or leading
    // zeros still make a number. Passing over a pattern element loses its drawing, as in the row
    // without PINDEX, but an unknown element inside a pattern costs nothing else: pattern 1 keeps
    // the rectangle after its BLOB.
    const Case cases[] = {
        {"<PATTERN PINDEX=\"0\"/><PATTERN PINDEX=\"0070\">" + rect + "</PATTERN>", {70}, QString()},
        {"<PATTERN PINDEX=\" 1\">" + rect + "</PATTERN>", {1}, QString()},
        {"<PATTERN PINDEX=\"1\">" + rect + "</PATTERN><PATTERN PINDEX=\"-1\"/>",
         {1},
         QStringLiteral("PATTERN element 2 has PINDEX \"-1\", which is no pattern number (0 to 99999)")},
        {"<PATTERN PINDEX=\"1\">" + rect + "</PATTERN><PATTERN PINDEX=\"100000\"/>",
         {1},
         QStringLiteral("PATTERN element 2 has PINDEX \"100000\", which is no pattern number (0 to 99999)")},
        {"<PATTERN PINDEX=\"0\"/><PATTERN>" + rect + "</PATTERN><PATTERN PINDEX=\"2\">" + rect + "</PATTERN>",
         {2},
         QStringLiteral("PATTERN element 2 has no PINDEX")},
        {"<PATTERN PINDEX=\"2\">" + rect + "</PATTERN><PATTERN PINDEX=\"0\"/><pattern PINDEX=\"2\"/>",
         {2},
         QStringLiteral("PATTERN element 3 has PINDEX 2, as element 1 before it, which is kept")},
        {"<PATTERN PINDEX=\"1\">" + rect + "</PATTERN><SYMBOL PINDEX=\"2\"/>",
         {1},
         QStringLiteral("element 2 of the library is <SYMBOL>, not <PATTERN>")},
        {"<PATTERN PINDEX=\"0\">" + rect + "</PATTERN><PATTERN PINDEX=\"1\"><BLOB/>" + rect + "</PATTERN>",
         {0, 1},
         QStringLiteral("pattern 1 holds the element <BLOB>, which is no part of a pattern")},
    };
    for (const Case &c : cases) {
        const QByteArray text = "<PATTERNS>" + c.body + "</PATTERNS>";
        SCOPED_TRACE(text.toStdString());
        // Each row gets a reporter of its own, so ErrorCount starts from 0. It has to be in place
        // before the load, which reports the entries it passes over.
        TErrorObj &reporter =
            SetErrorObj(std::make_unique<TErrorObj>(QString(), dir.filePath(QStringLiteral("errors.log"))));
        // File mode sends the report to errors.log, where the test can read its wording.
        reporter.SetMode(elmFile);
        TPatternList list;
        const QString path = WriteTestFile(dir, QStringLiteral("odd.HxPat"), text);
        list.LoadFromFile(path);
        QList<int> drawn;
        for (int i = 0; i < list.Count(); ++i)
            if (!list.Items(i)->Empty())
                drawn << i;
        EXPECT_EQ(drawn, c.drawn);
        // Odd entries do not make the load fail, so the list takes on the file's name as after any
        // other load.
        EXPECT_EQ(list.Filename, path);
        const QString log = QString::fromUtf8(ReadTestFile(dir.filePath(QStringLiteral("errors.log"))));
        if (c.told.isEmpty()) {
            EXPECT_EQ(ErrorObj().ErrorCount, 0) << log.toStdString();
        } else {
            // The entry passed over is told in one report that opens with the path of the library,
            // so the count is 1.
            EXPECT_EQ(ErrorObj().ErrorCount, 1);
            EXPECT_TRUE(log.contains(path + QStringLiteral(": these entries are passed over:\r\n ") + c.told))
                << log.toStdString();
        }
        FreeErrorObj();
        // The library has the same path in every row, so a log left behind could let a later row
        // match an earlier row's text.
        QFile::remove(dir.filePath(QStringLiteral("errors.log")));
    }
}

// A library none of whose elements is a readable pattern, or a pattern whose
// primitive cannot be read, is refused, saying where and why, and leaves the
// list as it was.
TEST_F(PatternLibrary, ALibraryWithoutAReadablePatternIsRefused)
{
    const QByteArray rect = "<RECT><VERTICES><VERTEX/><VERTEX X=\"5\" Y=\"5\"/></VERTICES></RECT>";
    struct Case {
        QByteArray body;
        QString reason;
    };
    // In the first two rows each element is merely passed over, but nothing is left, and the
    // reasons are joined by a semicolon. The third row is refused although its pattern 0 is fine:
    // a line with a single vertex is an error, not an odd entry, and is told with the number of
    // its pattern.
    const Case cases[] = {
        {"<SYMBOL PINDEX=\"1\"/>",
         QStringLiteral("the library holds no readable pattern: element 1 of the library is <SYMBOL>, not <PATTERN>")},
        {"<PATTERN>" + rect + "</PATTERN><PATTERN PINDEX=\"x\"/>",
         QStringLiteral("the library holds no readable pattern: PATTERN element 1 has no PINDEX; "
                        "PATTERN element 2 has PINDEX \"x\", which is no pattern number (0 to 99999)")},
        {"<PATTERN PINDEX=\"0\">" + rect +
             "</PATTERN><PATTERN PINDEX=\"1\"><LINE><VERTICES><VERTEX/></VERTICES></LINE></PATTERN>",
         QStringLiteral("Unable to load pattern - error loading PATTERN (pattern 1)")},
    };
    for (const Case &c : cases) {
        const QByteArray text = "<PATTERNS>" + c.body + "</PATTERNS>";
        TPatternList list;
        // One drawn pattern and a made-up Filename give the list a state that any partial load
        // would disturb.
        list.Add(MakePattern({{0, 0}, {10, 10}}));
        list.Filename = QStringLiteral("before");
        const QString path = WriteTestFile(dir, QStringLiteral("damaged.HxPat"), text);
        try {
            list.LoadFromFile(path);
            ADD_FAILURE() << text.constData();
        } catch (const Exception &e) {
            EXPECT_EQ(e.Message(),
                      QStringLiteral("Could not open the Pattern file\r") + path + QStringLiteral(": ") + c.reason);
        }

        QBuffer embedded;
        // LoadFromStream takes the binary form, so the same document is converted first. The
        // reason must then match that of the file; the opening words differ and no path is given.
        embedded.setData(XmlDoc::fromBytes(text).toBinary());
        embedded.open(QIODevice::ReadOnly);
        try {
            list.LoadFromStream(embedded);
            ADD_FAILURE() << text.constData();
        } catch (const Exception &e) {
            EXPECT_EQ(e.Message(), QStringLiteral("The embedded pattern library is damaged: ") + c.reason);
        }
        // Holds after both attempts, the file and the stream. It is an ASSERT because the next
        // line reads item 0, which a cleared list would not have.
        ASSERT_EQ(list.Count(), 1) << text.constData();
        EXPECT_FALSE(list.Items(0)->Empty());
        EXPECT_EQ(list.Filename, QStringLiteral("before"));
    }
}

TEST_F(PatternLibrary, RefusesBadElementsWithItsMessages)
{
    struct Case {
        const char *body;
        const char *message;
    };
    // Loading a single pattern is stricter than loading a library: an unknown element throws here,
    // while LoadFromFile passes over such an element and reports it. The message also lacks the
    // pattern number, which a TPattern on its own does not know.
    const Case cases[] = {
        {"<SPLINE/>", "Unable to load pattern - invalid name [SPLINE]"},
        {"<LINE><VERTICES><VERTEX X=\"1\" Y=\"1\"/></VERTICES></LINE>",
         "Unable to load pattern - error loading PATTERN"},
    };
    for (const Case &c : cases) {
        XmlDoc doc = XmlDoc::fromBytes(QByteArray("<PATTERN>") + c.body + "</PATTERN>");
        TPattern pattern;
        try {
            pattern.Load(doc.root());
            ADD_FAILURE() << c.body;
        } catch (const Exception &e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.message));
        }
    }
}

TEST_F(PatternLibrary, LoadFailuresAreNamedByTheFilesExtension)
{
    // A line needs more than one vertex, so this library is well-formed XML but cannot be loaded.
    const QByteArray bad =
        R"(<PATTERNS><PATTERN PINDEX="0"><LINE><VERTICES><VERTEX/></VERTICES></LINE></PATTERN></PATTERNS>)";
    struct Case {
        const char *name;
        QString message;
    };
    // The bytes are the same in each row, so the extension alone picks the opening words, in any
    // case of letters. Even a.Pat is read as XML by LoadFromFile, as the reason that follows
    // shows; old files are converted by ImportPatternRange instead.
    const Case cases[] = {
        {"a.HXPAT", QStringLiteral("Could not open the Pattern file")},
        {"a.Pat", QStringLiteral("Could not open the Pattern file, this looks like the old style 'pat' file. ")},
        {"a.xml", QStringLiteral("Could not open the Pattern file, please ensure it is a 'HxPat' file. ")},
    };
    for (const Case &c : cases) {
        TPatternList list;
        list.Filename = QStringLiteral("before");
        const QString path = WriteTestFile(dir, QString::fromUtf8(c.name), bad);
        try {
            list.LoadFromFile(path);
            ADD_FAILURE() << c.name;
        } catch (const Exception &e) {
            // The file and what is wrong with it follow the opening words.
            EXPECT_EQ(e.Message(), c.message + QStringLiteral("\r") + path +
                                       QStringLiteral(": Unable to load pattern - error loading PATTERN (pattern 0)"));
        }
        EXPECT_EQ(list.Filename, QStringLiteral("before"));
    }
}

TEST_F(PatternLibrary, ADocumentThatIsNoLibraryLeavesTheListAsItWas)
{
    TPatternList list;
    list.Add(MakePattern({{0, 0}, {10, 10}}));
    // The first text is well-formed but has the wrong root; the second is not well-formed at all.
    for (const QByteArray &text : {QByteArray("<DESIGN><PAGE/><PAGE/></DESIGN>"), QByteArray("<PATTERNS><oops")}) {
        EXPECT_THROW(list.LoadFromFile(WriteTestFile(dir, QStringLiteral("other.xml"), text)), Exception);
        ASSERT_EQ(list.Count(), 1);
        EXPECT_FALSE(list.Items(0)->Empty());
    }
    // Unlike a document that cannot be read, an absent file does not throw.
    EXPECT_EQ(list.LoadFromFile(dir.filePath(QStringLiteral("absent.HxPat"))), 0);  // no file: empty library
}

TEST_F(PatternLibrary, StreamFormRoundTripsAndRefusesForeignBytes)
{
    TPatternList list;
    list.Add(std::make_unique<TPattern>());
    list.Add(MakePattern({{0, 0}, {1500, 0}, {750, 1500}}));
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    // Four bytes in front show that saving starts at the device's current position rather than at
    // its beginning, so the signature is expected at offset 4.
    buffer.write("lead");
    ASSERT_TRUE(list.SaveToStream(buffer));
    EXPECT_EQ(buffer.data().mid(4, 4), QByteArray("QXML"));

    TPatternList back;
    back.Filename = QStringLiteral("x");
    // After the save the position is at the end of the data, so it has to go back to where the
    // library starts.
    buffer.seek(4);
    EXPECT_EQ(back.LoadFromStream(buffer), 2);
    // A library from a stream belongs to no file, so the old Filename must not stay behind.
    EXPECT_TRUE(back.Filename.isEmpty());
    EXPECT_EQ(PatternText(*back.Items(1)), PatternText(*list.Items(1)));

    // Covers XML text in place of the binary form, the right signature with nonsense after it, and
    // no bytes at all. The escape \x01 ends where it should because g is no hexadecimal digit; a
    // letter from a to f there would be taken into it.
    for (const QByteArray &foreign : {QByteArray("<PATTERNS/>"), QByteArray("QXML\x01garbage"), QByteArray()}) {
        QBuffer in;
        in.setData(foreign);
        in.open(QIODevice::ReadOnly);
        EXPECT_THROW(back.LoadFromStream(in), Exception);
        // The two patterns loaded before must survive each refusal.
        EXPECT_EQ(back.Count(), 2);
    }
}

TEST_F(PatternLibrary, CopyPadAndCount)
{
    TPatternList source;
    source.Add(std::make_unique<TPattern>());
    source.Add(MakePattern({{0, 0}, {300, 300}}));
    TPatternList list;
    // The argument is the highest number wanted, not a count: 3 gives patterns 0 to 3. A smaller
    // number never shortens the list, as the next call shows.
    list.PadPatterns(3);
    EXPECT_EQ(list.Count(), 4);
    list.PadPatterns(1);
    EXPECT_EQ(list.Count(), 4);
    // Padding adds empty patterns, and -1 stands for a list without a drawn one.
    EXPECT_EQ(list.LastNonEmptyIndex(), -1);
    // The source number comes first, then the target number; the target must already exist.
    list.CopyPatternFrom(source, 1, 2);
    EXPECT_EQ(PatternText(*list.Items(2)), PatternText(*source.Items(1)));
    EXPECT_EQ(list.LastNonEmptyIndex(), 2);
    EXPECT_EQ(list.NonEmptyCount(), 1);
    // Source number 2 is past the end of a source holding 0 and 1. In the next call target 4 is
    // past 0 to 3: copying does not pad the list.
    EXPECT_THROW(list.CopyPatternFrom(source, 2, 0), Exception);
    EXPECT_THROW(list.CopyPatternFrom(source, 1, 4), Exception);
}

TEST_F(PatternLibrary, ProgramWideLibraryFollowsTheSettings)
{
    TestHome settings;
    const QString missing = GetPatternFile();  // the default file, not installed here
    // GetPatternList throws when its file is missing, whereas LoadFromFile on an absent file gives
    // an empty library.
    try {
        GetPatternList();
        ADD_FAILURE();
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Pattern file [%1] is missing.").arg(missing));
    }
    // The failed attempt must not leave an empty list behind as the current one.
    EXPECT_EQ(CurrentPatternList(), nullptr);

    // The two files hold two patterns and one, so the count tells which of them is loaded.
    TPatternList two;
    two.Add(std::make_unique<TPattern>());
    two.Add(MakePattern({{0, 0}, {10, 10}}));
    const QString first = dir.filePath(QStringLiteral("first.HxPat"));
    two.SaveToFile(first);
    TPatternList one;
    one.Add(std::make_unique<TPattern>());
    const QString second = dir.filePath(QStringLiteral("second.HxPat"));
    one.SaveToFile(second);

    SetPatternFile(first);
    TPatternList &list = GetPatternList();
    EXPECT_EQ(list.Count(), 2);
    // Padding to 6 changes the list in memory without saving it, so a reload of the file would
    // show as a count of 2.
    list.PadPatterns(5);
    EXPECT_EQ(GetPatternList().Count(), 6);  // the same file: not reloaded

    TPatternList temporary;  // another list loads without touching the settings
    temporary.LoadFromFile(second);
    EXPECT_EQ(GetPatternFile(), first);
    EXPECT_EQ(CurrentPatternList()->Count(), 6);

    list.LoadFromFile(second);  // the program-wide one takes the settings along
    EXPECT_EQ(GetPatternFile(), second);
    // Setting the file does not load it; the next GetPatternList notices the change. The call
    // therefore has to come before the count is checked. The list object stays the same, so
    // references to it remain valid.
    SetPatternFile(first);
    EXPECT_EQ(&GetPatternList(), &list);
    EXPECT_EQ(list.Count(), 2);  // reloaded for the new file

    RecordingCanvas canvas;
    // Draws pattern 1 of the program-wide library, which exists there because the first file was
    // loaded again above; the second file has pattern 0 alone.
    DrawPattern(canvas, MakePatternRec(1, 1.0, clYellow, clRed, 1), 0, 0, 40, 40, true, false);
    EXPECT_EQ(canvas.Shapes(TShapeKind::FillRect).size(), 1u);
    EXPECT_FALSE(canvas.Shapes(TShapeKind::Polyline).empty());  // pattern 1 tiled: a two-vertex polygon each

    // The reset drops the program-wide list, so the reference list must not be used from here on.
    // CurrentPatternList reports this with null and does not load anything itself.
    AppContext::instance().reset();
    EXPECT_EQ(CurrentPatternList(), nullptr);
}

TEST_F(PatternLibrary, AnUnreadableEmbeddedLibraryFallsBackToTheSettings)
{
    TestHome settings;
    LogCapture log;
    TPatternList library;
    library.Add(std::make_unique<TPattern>());
    library.Add(MakePattern({{0, 0}, {10, 10}}));
    const QString path = dir.filePath(QStringLiteral("settings.HxPat"));
    library.SaveToFile(path);
    // The settings name a file with two patterns; the count of 2 below can come only from there,
    // as the embedded data holds none.
    SetPatternFile(path);

    QBuffer embedded;
    embedded.setData("<PATTERNS/>");  // not the binary form
    embedded.open(QIODevice::ReadOnly);
    TPatternList fromLog;
    EXPECT_EQ(fromLog.LoadFromStreamOrSettings(embedded), 2);
    EXPECT_EQ(fromLog.Filename, path);
    EXPECT_TRUE(log.Contains(QStringLiteral("is used instead")));

    QBuffer good;
    good.open(QIODevice::ReadWrite);
    {
        TPatternList single;
        single.Add(std::make_unique<TPattern>());
        single.SaveToStream(good);
    }
    // Saving left the position at the end, where a load would find no data and fall back to the
    // settings again.
    good.seek(0);
    // One pattern instead of two shows that the stream was used. The list still had the settings
    // file's name from the first load, and the load from the stream has to clear it.
    EXPECT_EQ(fromLog.LoadFromStreamOrSettings(good), 1);
    EXPECT_TRUE(fromLog.Filename.isEmpty());
}

}  // namespace
