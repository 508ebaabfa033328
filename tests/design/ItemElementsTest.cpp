// Every item kind written to its design-file element and read back field by
// field, the value forms of the elements, and the elements that are refused.

#include "DesignTestSupport.h"

#include <QImage>

#include <functional>

namespace {

// Checks the XML form of design items in both directions. RoundTrip saves an item under a scratch
// section, picks the kind from the tag that came out and loads a new item from that element; Read
// starts from hand-written XML, and Written gives the saved text. The first test drives a table of
// makers and comparers through RoundTrip, then compares the text of both items. The later tests
// pin down single rules: number and line-break forms, ignored children, older coordinates, refused
// input and errors raised while writing.
class ItemElementsTest : public DesignTest {
protected:
    // The item written to an element and read back into a new item of the kind the element names.
    std::unique_ptr<TldBase> RoundTrip(const TldBase &item)
    {
        XmlDoc doc;
        XmlElement section = doc.resetRoot("SECTION");
        EXPECT_TRUE(item.SaveToXML(section));
        const XmlElement element = section.firstChild();
        // The kind is taken from the written tag, not from the item passed in, so a wrong tag
        // gives a copy of the wrong kind and the comparison fails.
        const std::optional<DesignType> kind = KindOfTag(element.name());
        EXPECT_TRUE(kind.has_value()) << element.name();
        // EXPECT_TRUE does not leave the function, and ASSERT_TRUE cannot be used in one that
        // returns a value, so this guard keeps the empty optional from being dereferenced. The
        // caller stops on the null.
        if (!kind)
            return nullptr;
        // The copy starts in liBody whatever section the original was in. For header and footer
        // items, an equal LocID afterwards must therefore have come from the element.
        std::unique_ptr<TldBase> copy = CreateItemOfKind(*kind, nullptr, nullptr, liBody);
        EXPECT_TRUE(copy->LoadFromXML(element)) << element.name();
        return copy;
    }

    // An element read into a new item of its kind (headless, integer coordinates).
    template <class T>
    std::unique_ptr<T> Read(const QByteArray &xml, bool *loaded = nullptr)
    {
        const XmlDoc doc = XmlDoc::fromBytes(xml);
        auto item = std::make_unique<T>(nullptr, nullptr, liHeader1);
        // A false result is dropped when the caller passes no pointer, while exceptions pass
        // straight through to the test. The root tag is not compared with T here.
        const bool ok = item->LoadFromXML(doc.root());
        if (loaded)
            *loaded = ok;
        return item;
    }

    // The element an item writes, as text.
    static QByteArray Written(const TldBase &item)
    {
        XmlDoc doc;
        // The section is passed by value yet the saved child ends up in doc, so an XmlElement is a
        // handle into its document and doc has to outlive its use.
        item.SaveToXML(doc.resetRoot("SECTION"));
        // Without declaration and indentation the text is one unbroken run, so tests can search
        // for a whole child such as <PATDENSITY>3.0</PATDENSITY>. The SECTION wrapper is still
        // part of it.
        XmlWriteOptions options;
        options.declaration = false;
        options.indent = false;
        return doc.toBytes(options);
    }
};

// The line case calls this a second time to get its expected value, so it has to return an equal
// pen on every call.
TldPen SomePen()
{
    TldPen pen;
    pen.MakePen(psDashDot, RGB(10, 20, 30), 3, 1.5);
    return pen;
}

TFont SomeFont()
{
    TFont font;
    font.Name = QStringLiteral("Courier New");
    font.SetSize(17);
    font.Style = {fsBold, fsUnderline};
    font.Color = RGB(200, 0, 100);
    return font;
}

void ExpectSameFont(const TFont &a, const TFont &b, const char *kind)
{
    EXPECT_EQ(a.Name, b.Name) << kind;
    EXPECT_EQ(a.Size(), b.Size()) << kind;
    EXPECT_EQ(a.Style, b.Style) << kind;
    EXPECT_EQ(a.Color, b.Color) << kind;
}

// Holds just what is compared for every kind. EntName and Group are left to the edit and column
// cases, since static notes and texts do not read them.
void ExpectSameBase(const TldBase &a, const TldBase &b, const char *kind)
{
    EXPECT_EQ(a.ldID, b.ldID) << kind;
    EXPECT_EQ(a.Location, b.Location) << kind;
    EXPECT_EQ(a.LocID, b.LocID) << kind;
}

// One row of the table: make builds the item with its fields set, and compare checks what
// ExpectSameBase does not, taking the written item first and the one read back second.
struct KindCase {
    const char *kind;
    std::function<std::unique_ptr<TldBase>()> make;
    std::function<void(const TldBase &written, const TldBase &read)> compare;
};

// The cast is to a reference, so an item of another kind throws std::bad_cast instead of being
// read through the wrong type.
template <class T>
const T &As(const TldBase &item)
{
    return dynamic_cast<const T &>(item);
}

TEST_F(ItemElementsTest, EveryKindReadsBackFieldByField)
{
    const KindCase cases[] = {
        {"rectangle",
         [] {
             auto i = std::make_unique<TldRectangle>(nullptr, nullptr, liHeader1);
             i->Location = {100, 200, 1300, 1400};
             // The three channels differ, so a writer or reader that swapped red and blue would be
             // caught.
             i->Background = RGB(1, 2, 3);
             i->FillBG = true;
             i->ldPen = SomePen();
             return i;
         },
         [](const TldBase &w, const TldBase &r) {
             EXPECT_EQ(As<TldRectangle>(r).Background, As<TldRectangle>(w).Background);
             EXPECT_EQ(As<TldRectangle>(r).FillBG, true);
             EXPECT_EQ(As<TldRectangle>(r).ldPen, As<TldRectangle>(w).ldPen);
         }},
        {"line",
         [] {
             auto i = std::make_unique<TldLine>(nullptr, nullptr, liFooter2);
             // The ends are exchanged so that Left is the smaller x: (500, 250) to (125, 875) is
             // kept as {125, 875, 500, 250}. Top stays larger than Bottom, and TopLeft is false
             // for such a line, so loading must not put the rectangle in order vertically.
             i->SetLine(500, 250, 125, 875);  // a rising line, given right end first
             i->ldPen = SomePen();
             return i;
         },
         [](const TldBase &, const TldBase &r) {
             EXPECT_EQ(r.Location, (TRect{125, 875, 500, 250}));
             EXPECT_FALSE(As<TldLine>(r).TopLeft);
             EXPECT_EQ(As<TldLine>(r).ldPen, SomePen());
         }},
        {"pattern",
         [] {
             auto i = std::make_unique<TldPattern>(nullptr, nullptr, liHeader2);
             i->Location = {0, 0, 900, 450};
             i->Background = RGB(9, 8, 7);
             i->Foreground = RGB(70, 80, 90);
             i->FillBG = true;
             i->Frame = false;
             i->PatIndex = 42;
             // Above a thousand on purpose: this is written as 1,234.5, so the case also proves
             // that the reader accepts the separator.
             i->PatDensity = 1234.5;
             i->PatLineWidth = 3;
             return i;
         },
         [](const TldBase &w, const TldBase &r) {
             const auto &a = As<TldPattern>(w);
             const auto &b = As<TldPattern>(r);
             EXPECT_EQ(b.Background, a.Background);
             EXPECT_EQ(b.Foreground, a.Foreground);
             EXPECT_TRUE(b.FillBG);
             EXPECT_FALSE(b.Frame);
             EXPECT_EQ(b.PatIndex, 42);
             EXPECT_DOUBLE_EQ(b.PatDensity, 1234.5);
             EXPECT_EQ(b.PatLineWidth, 3);
         }},
        {"symbol",
         [] {
             auto i = std::make_unique<TldSymbol>(nullptr, nullptr, liHeaderR);
             i->Location = {10, 20, 30, 40};
             i->Background = RGB(0, 0, 255);
             i->Foreground = RGB(255, 0, 0);
             i->Frame = false;
             i->SymIndex = 17;
             i->SymBmp = true;
             return i;
         },
         [](const TldBase &w, const TldBase &r) {
             const auto &a = As<TldSymbol>(w);
             const auto &b = As<TldSymbol>(r);
             EXPECT_EQ(b.Background, a.Background);
             EXPECT_EQ(b.Foreground, a.Foreground);
             EXPECT_FALSE(b.Frame);
             EXPECT_EQ(b.SymIndex, 17);
             EXPECT_TRUE(b.SymBmp);
         }},
        {"picture",
         [] {
             auto i = std::make_unique<TldPicture>(nullptr, nullptr, liFooter1);
             i->Location = {0, 0, 2000, 1000};
             i->Stretch = true;
             // The size matches the ratio of 2 set below. One uniform colour means that checking a
             // single pixel is enough.
             QImage picture(200, 100, QImage::Format_RGB32);
             picture.fill(QColor(10, 200, 30));
             i->Picture = picture;
             i->WHAspectRatio = 2;
             return i;
         },
         [](const TldBase &, const TldBase &r) {
             const auto &b = As<TldPicture>(r);
             EXPECT_TRUE(b.Stretch);
             // Inside a lambda ASSERT leaves only the lambda, which is enough to avoid asking a
             // null image for a pixel; the loop over the kinds still goes on.
             ASSERT_FALSE(b.Picture.isNull());
             EXPECT_EQ(b.Picture.size(), QSize(200, 100));
             EXPECT_EQ(QColor(b.Picture.pixel(5, 5)), QColor(10, 200, 30));
             EXPECT_DOUBLE_EQ(b.WHAspectRatio, 2.0);
         }},
        {"static note",
         [] {
             auto i = std::make_unique<TldStaticNote>(nullptr, nullptr, liHeader1);
             i->Location = {100, 100, 3100, 1100};
             i->Background = RGB(4, 5, 6);
             i->Foreground = RGB(7, 8, 9);
             // Covers two conversions at once: the angle brackets have to come back as plain text,
             // not as child elements, and the line break has to survive its own written form.
             i->Text = QStringLiteral("<b>Two</b>\r\nlines");
             i->Font = SomeFont();
             i->TextAlign = 2;
             i->Options = {noAutoSize, noOpaque};
             i->Angle = nr270;
             // Four different values, so margins stored under the wrong side would show.
             i->Margins = {10, 20, 30, 40};
             return i;
         },
         [](const TldBase &w, const TldBase &r) {
             const auto &a = As<TldStaticNote>(w);
             const auto &b = As<TldStaticNote>(r);
             EXPECT_EQ(b.Background, a.Background);
             EXPECT_EQ(b.Foreground, a.Foreground);
             EXPECT_EQ(b.Text, a.Text);
             ExpectSameFont(a.Font, b.Font, "static note");
             EXPECT_EQ(b.TextAlign, 2);
             EXPECT_EQ(b.Options, a.Options);
             EXPECT_EQ(b.Angle, nr270);
             EXPECT_EQ(b.Margins, a.Margins);
         }},
        {"edit note",
         [] {
             auto i = std::make_unique<TldEditNote>(nullptr, nullptr, liHeader1);
             i->Location = {0, 0, 100, 100};
             i->EntName = QStringLiteral("Remarks");
             i->Group = QStringLiteral("Site");
             i->Text = QStringLiteral("Default");
             i->Angle = nr90;
             return i;
         },
         [](const TldBase &, const TldBase &r) {
             EXPECT_EQ(r.EntName, "Remarks");
             EXPECT_EQ(r.Group, "Site");
             EXPECT_EQ(As<TldEditNote>(r).Text, "Default");
             EXPECT_EQ(As<TldEditNote>(r).Angle, nr90);
         }},
        {"static text",
         [] {
             auto i = std::make_unique<TldStaticText>(nullptr, nullptr, liFooter1);
             // Left equals Right and Top equals Bottom. An extent of no size is valid for a text
             // and must come back unchanged.
             i->Location = {1005, 505, 1005, 505};
             i->Background = RGB(1, 1, 1);
             i->Text = QStringLiteral("Page <#PAGE#> & more");
             i->Font = SomeFont();
             // The sum, 9, has to come back whole; a reader that kept only one of the two parts
             // would give 1 or 8.
             i->TextAlign = 1 + 8;
             i->Angle = 45;
             i->FillBG = true;
             return i;
         },
         [](const TldBase &w, const TldBase &r) {
             const auto &a = As<TldStaticText>(w);
             const auto &b = As<TldStaticText>(r);
             EXPECT_EQ(b.Background, a.Background);
             EXPECT_EQ(b.Text, a.Text);
             ExpectSameFont(a.Font, b.Font, "static text");
             EXPECT_EQ(b.TextAlign, 9);
             EXPECT_EQ(b.Angle, 45);
             EXPECT_TRUE(b.FillBG);
         }},
        {"edit text",
         [] {
             auto i = std::make_unique<TldEditText>(nullptr, nullptr, liHeader2);
             i->Location = {0, 0, 0, 0};
             i->EntName = QStringLiteral("Borehole");
             i->Group = QStringLiteral("Well");
             i->Text = QStringLiteral("BH-1");
             return i;
         },
         [](const TldBase &, const TldBase &r) {
             EXPECT_EQ(r.EntName, "Borehole");
             EXPECT_EQ(r.Group, "Well");
             EXPECT_EQ(As<TldEditText>(r).Text, "BH-1");
         }},
        {"body column",
         [] {
             auto i = std::make_unique<TestColumn>(nullptr, nullptr, liBody);
             i->Location = {2000, 52, 3500, 2031};
             i->EntName = QStringLiteral("GR");
             i->Group = QStringLiteral("Logs");
             i->Border = false;
             // Exact in binary and three decimals long, so a writer that rounded to two places
             // would fail here.
             i->Scale = 0.125;
             return i;
         },
         [](const TldBase &, const TldBase &r) {
             EXPECT_EQ(r.EntName, "GR");
             EXPECT_EQ(r.Group, "Logs");
             EXPECT_FALSE(As<TestColumn>(r).Border);
             EXPECT_DOUBLE_EQ(As<TestColumn>(r).Scale, 0.125);
         }},
    };
    for (const KindCase &c : cases) {
        // Adds the kind to each failure message, including those from the compare functions, which
        // do not print it themselves.
        SCOPED_TRACE(c.kind);
        const std::unique_ptr<TldBase> written = c.make();
        const std::unique_ptr<TldBase> read = RoundTrip(*written);
        // Ends the whole test, so the kinds after this one are not tried once a tag is not
        // recognised.
        ASSERT_TRUE(read);
        ExpectSameBase(*written, *read, c.kind);
        c.compare(*written, *read);
        // Written again, the element is the same text: saving is stable.
        EXPECT_EQ(Written(*read), Written(*written));
    }
}

TEST_F(ItemElementsTest, RealsUseTheInvariantFormWithThousands)
{
    TldPattern pattern(nullptr, nullptr, liHeader1);
    // A whole number still gets one decimal, so 3 becomes 3.0.
    pattern.PatDensity = 3;
    EXPECT_TRUE(Written(pattern).contains("<PATDENSITY>3.0</PATDENSITY>"));
    pattern.PatDensity = 1234.5;
    EXPECT_TRUE(Written(pattern).contains("<PATDENSITY>1,234.5</PATDENSITY>"));

    // An unreadable real does not raise, unlike the unreadable boolean and integer in
    // RefusedElements; it loads as the marker value -1.7e308.
    const auto unreadable = Read<TldPattern>("<HEADER_PATTERN><LOCATION LEFT='0' TOP='0' RIGHT='1' BOTTOM='1'/>"
                                             "<PATDENSITY>dense</PATDENSITY></HEADER_PATTERN>");
    EXPECT_DOUBLE_EQ(unreadable->PatDensity, -1.7e308);
    // Kept as read: written again, it reads back as the same value.
    const std::unique_ptr<TldBase> again = RoundTrip(*unreadable);
    EXPECT_DOUBLE_EQ(As<TldPattern>(*again).PatDensity, -1.7e308);
}

TEST_F(ItemElementsTest, ChildrenAreFoundWithoutRegardToCaseAndUnknownOnesIgnored)
{
    // Tag, child and attribute names are all in mixed or lower case here. The boolean is given as
    // the word FALSE, while the rectangle below uses 1 and 0.
    const auto symbol = Read<TldSymbol>("<header_symbol><Location left='1' top='2' right='3' bottom='4' locid='1'/>"
                                        "<SymName>Granite</SymName><frame>FALSE</frame><WHATEVER>1</WHATEVER>"
                                        "</header_symbol>");
    EXPECT_EQ(symbol->SymIndex, 1);  // SYMNAME is recognised and not used
    EXPECT_FALSE(symbol->Frame);
    EXPECT_EQ(symbol->Location, (TRect{1, 2, 3, 4}));

    // Children take effect in document order: FILLBG is set by the 1 and cleared by the 0. The red
    // FOREGROUND is there so that a black result proves it was skipped.
    const auto rectangle = Read<TldRectangle>("<HEADER_RECTANGLE><LOCATION LEFT='0' TOP='0' RIGHT='1' BOTTOM='1'/>"
                                              "<FOREGROUND RED='255' GREEN='0' BLUE='0'/><FILLBG>1</FILLBG>"
                                              "<FILLBG>0</FILLBG></HEADER_RECTANGLE>");
    EXPECT_EQ(rectangle->Foreground, clBlack);  // a rectangle has no foreground child
    EXPECT_FALSE(rectangle->FillBG);            // a repeated child overwrites the first

    const auto text = Read<TldStaticText>("<HEADER_STATIC_TEXT><LOCATION LEFT='0' TOP='0' RIGHT='0' BOTTOM='0'/>"
                                          "<FOREGROUND RED='255' GREEN='0' BLUE='0'/><ENTNAME>x</ENTNAME>"
                                          "<GROUP>g</GROUP></HEADER_STATIC_TEXT>");
    EXPECT_EQ(text->Foreground, clBlack);  // written, never read back
    EXPECT_TRUE(text->EntName.isEmpty());  // a static text has no name or group
    EXPECT_TRUE(text->Group.isEmpty());
}

TEST_F(ItemElementsTest, NoteTextsKeepTheirLineBreaks)
{
    TldStaticNote note(nullptr, nullptr, liHeader1);
    note.Text = QStringLiteral("one\r\ntwo");
    EXPECT_TRUE(Written(note).contains("<TEXT>one/*two</TEXT>"));

    const auto read = Read<TldStaticNote>("<HEADER_STATIC_NOTE><LOCATION LEFT='0' TOP='0' RIGHT='1' BOTTOM='1'/>"
                                          "<TEXT>a/*b</TEXT><ENTNAME>n</ENTNAME><GROUP>g</GROUP><OPTIONS/>"
                                          "</HEADER_STATIC_NOTE>");
    EXPECT_EQ(read->Text, "a\r\nb");
    EXPECT_TRUE(read->EntName.isEmpty());
    EXPECT_TRUE(read->Group.isEmpty());
    EXPECT_EQ(read->Options, TNoteOptionsSet{});  // no attributes: no options
}

TEST_F(ItemElementsTest, OlderDecimalCoordinatesAreReadWhenTheDesignSaysSo)
{
    const XmlDoc doc =
        XmlDoc::fromBytes("<HEADER_RECTANGLE><LOCATION LEFT='1.5' TOP='0.25' RIGHT='2' BOTTOM='1,000.0005'/>"
                          "</HEADER_RECTANGLE>");
    TldRectangle item(nullptr, nullptr, liHeader1);
    // Must be set before loading, which is why Read, which builds and loads in one step, is not
    // used. With it off, coordinates are decimals scaled by 1000: 1.5 becomes 1500 and 0.25
    // becomes 250. 1,000.0005 gives 1000000, so the separator is accepted and the remaining half
    // unit does not round up.
    item.QD8 = false;
    ASSERT_TRUE(item.LoadFromXML(doc.root()));
    EXPECT_EQ(item.Location, (TRect{1500, 250, 2000, 1000000}));
}

TEST_F(ItemElementsTest, RefusedElements)
{
    // Starts as true so that the false expected below can only have come from the load.
    bool loaded = true;
    const auto noLocation = Read<TldPattern>("<HEADER_PATTERN><INDEX>7</INDEX></HEADER_PATTERN>", &loaded);
    EXPECT_FALSE(loaded);
    EXPECT_EQ(noLocation->PatIndex, 7);  // the other children are still read

    // Caught by hand because the message matters: it has to name the missing coordinate. A missing
    // LOCATION makes the load return false, whereas an incomplete one raises.
    try {
        Read<TldRectangle>("<HEADER_RECTANGLE><LOCATION LEFT='0' TOP='0' BOTTOM='1'/></HEADER_RECTANGLE>");
        ADD_FAILURE() << "a missing coordinate must raise";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), "LOCATION missing RIGHT coordinate");
    }
    // These two elements also lack a LOCATION, which alone would only return false, so the
    // exception must come from the value. 1.5 is refused as an integer, not cut to 1.
    EXPECT_THROW(Read<TldPattern>("<HEADER_PATTERN><FRAME>maybe</FRAME></HEADER_PATTERN>"), EConvertError);
    EXPECT_THROW(Read<TldPattern>("<HEADER_PATTERN><INDEX>1.5</INDEX></HEADER_PATTERN>"), EConvertError);
}

// A column whose writer fails, to see the error named after its element.
class FailingColumn : public TestColumn {
public:
    using TestColumn::TestColumn;
    // Swaps the usual children for a single one whose writer throws. Nothing is caught here, so
    // whatever is added to the message comes from SaveItemElement.
    bool SaveToXML(XmlElement inode) const override
    {
        static const std::array<TldChildForm<FailingColumn>, 1> children = {{
            {"BROKEN", nullptr,
             [](const FailingColumn &, XmlElement) { throw Exception(QStringLiteral("disk full")); }},
        }};
        return SaveItemElement(*this, inode, "FILL", children);
    }
};

TEST_F(ItemElementsTest, WritingErrorsNameTheElement)
{
    FailingColumn column(nullptr, nullptr, liBody);
    XmlDoc doc;
    try {
        column.SaveToXML(doc.resetRoot("BODY"));
        ADD_FAILURE() << "the writer's error must come through";
    } catch (const Exception &e) {
        // The original text stays in front and the tag of the item follows it. The name of the
        // child that failed, BROKEN, is not mentioned.
        EXPECT_EQ(e.Message(), "disk full: saving FILL");
    }
}

TEST_F(ItemElementsTest, AnElementWithoutAPictureClearsTheOneThereWas)
{
    TldPicture withPicture(nullptr, nullptr, liHeader1);
    // The pixels are never filled or looked at; the image only has to be non-null before the
    // assignment.
    withPicture.Picture = QImage(4, 2, QImage::Format_RGB32);
    withPicture.WHAspectRatio = 2;
    TldPicture without(nullptr, nullptr, liHeader1);
    // The opening bracket ties the search to the start of a tag, so the word PICTURE further along
    // in a tag name would not count.
    EXPECT_FALSE(Written(without).contains("<PICTURE"));  // only LOCATION and STRETCH
    // The source has no picture to put over the old one, so Assign has to clear the image itself
    // and bring the ratio down from 2 to 0. Otherwise undoing to an empty picture would leave the
    // old image showing.
    withPicture.Assign(without);
    EXPECT_TRUE(withPicture.Picture.isNull());
    EXPECT_DOUBLE_EQ(withPicture.WHAspectRatio, 0);
}

}  // namespace
