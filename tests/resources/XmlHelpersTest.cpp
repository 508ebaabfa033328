/*
 * Checks that colours, pens, brushes, fonts, locations, legend rows and pictures survive being
 * written to XML and read back, and what the loaders do with missing, odd or malformed attributes.
 * A round trip writes on the element from Fresh and loads from Reparsed, which turns the document
 * into bytes and parses them again. Parse supplies handwritten text for input that the savers
 * would not produce. Where the spelling in the file matters, the tests also look at the bytes,
 * since a saver and a loader that share a wrong name would still agree with each other.
 */
#include "resources/XmlHelpers.h"

#include "resources/EnRasterTools.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

namespace {

// One element to write on and read from; documents are parsed back from their
// bytes so every test goes through the real text form.
class XmlHelpersTest : public ::testing::Test {
protected:
    // Starts the document over with a new root, so one test can write several values in turn.
    XmlElement Fresh(const char *name = "ITEM") { return doc.resetRoot(name); }

    // The written document parsed again, and its root.
    XmlElement Reparsed()
    {
        // The parsed document is kept in a member because the returned root belongs to it. The
        // next Reparsed or Parse replaces it, so a root should be used before that.
        reread = XmlDoc::fromBytes(doc.toBytes());
        return reread.root();
    }

    XmlElement Parse(const char *text)
    {
        reread = XmlDoc::fromBytes(QByteArray(text));
        return reread.root();
    }

    XmlDoc doc;
    XmlDoc reread;
};

TEST_F(XmlHelpersTest, ColoursKeepTheirLowThreeBytes)
{
    XmlElement e = Fresh();
    // Red is the low byte: 0x99 is 153, then 0x66 is 102 for green and 0x33 is 51 for blue.
    SaveColorToXML(e, 0x00336699);
    EXPECT_EQ(e.attr("RED").toInt(-1), 153);
    EXPECT_EQ(e.attr("GREEN").toInt(-1), 102);
    EXPECT_EQ(e.attr("BLUE").toInt(-1), 51);
    EXPECT_EQ(LoadColorFromXML(Reparsed()), 0x00336699);

    SaveColorToXML(Fresh(), clWindowText);  // a system colour: its low bytes only
    EXPECT_EQ(Reparsed().attr("RED").toInt(-1), 8);
    EXPECT_EQ(LoadColorFromXML(reread.root()), 0x000008);

    // Attribute names match in any case and a missing part counts as 0. A number above 255 is cut
    // to its low byte, 511 to 255, but text that is no number throws instead of falling back to a
    // default.
    EXPECT_EQ(LoadColorFromXML(Parse("<C green=\"255\"/>")), 0x0000FF00);
    EXPECT_EQ(LoadColorFromXML(Parse("<C RED=\"511\"/>")), 0x0000FF);  // low 8 bits
    EXPECT_THROW(LoadColorFromXML(Parse("<C RED=\"red\"/>")), EConvertError);
}

TEST_F(XmlHelpersTest, PensRoundTripWithTheShortFloatForm)
{
    TldPen pen;
    // The wave height 0.5 is written as .5, without the leading zero, while 1.2 below keeps its
    // digit. The bytes are compared because the loader would read either form.
    pen.MakePen(psDashDot, 0x00123456, 3, 0.5);
    SavePenToXML(Fresh("PEN"), pen);
    const QByteArray text = doc.toBytes();
    EXPECT_TRUE(text.contains("<PEN Width=\"3\" STYLE=\"3\" WavAmp=\".5\">")) << text.constData();
    EXPECT_TRUE(text.contains("<COLOR RED=\"86\" GREEN=\"52\" BLUE=\"18\"")) << text.constData();
    EXPECT_EQ(LoadPenFromXML(Reparsed()), pen);

    pen.MakePen(psSolid, clRed, 1, 1.2);
    SavePenToXML(Fresh("PEN"), pen);
    EXPECT_TRUE(doc.toBytes().contains("WavAmp=\"1.2\""));
    EXPECT_EQ(LoadPenFromXML(Reparsed()), pen);
    EXPECT_TRUE(pen.IsWavy());

    TldPen plain;
    plain.MakePen();
    EXPECT_EQ(LoadPenFromXML(Parse("<PEN/>")), plain);  // solid, black, width 0, straight
    EXPECT_FALSE(plain.IsWavy());
    // Both the style attribute and the nested colour element are found in lower case.
    EXPECT_EQ(LoadPenFromXML(Parse("<PEN style=\"2\"><color red=\"255\"/></PEN>")).Color, clRed);
    EXPECT_EQ(LoadPenFromXML(Parse("<PEN STYLE=\"77\"/>")).Style, psSolid);  // no such style
    // The decimal point is fixed whatever the locale, so a comma is an error and not another way
    // to write 1.2.
    EXPECT_THROW(LoadPenFromXML(Parse("<PEN WavAmp=\"1,2\"/>")), EConvertError);

    // The pen still holds the red wavy line set above; AsLine has to carry over all four of its
    // values.
    const LType line = pen.AsLine();
    EXPECT_EQ(line.Style, psSolid);
    EXPECT_EQ(line.Width, 1);
    EXPECT_EQ(line.Color, clRed);
    EXPECT_DOUBLE_EQ(line.WavAmp, 1.2);
}

// A brush without attributes comes back clear, so an incomplete element paints nothing rather than
// a solid black area.
TEST_F(XmlHelpersTest, BrushesDefaultToClear)
{
    const TldBrush brush{bsBDiagonal, clNavy};
    SaveBrushToXML(Fresh("BRUSH"), brush);
    EXPECT_EQ(LoadBrushFromXML(Reparsed()), brush);
    const TldBrush missing = LoadBrushFromXML(Parse("<BRUSH/>"));
    EXPECT_EQ(missing.Style, bsClear);
    EXPECT_EQ(missing.Color, clBlack);
}

TEST_F(XmlHelpersTest, FontsRoundTripAndReadOnlyWhatIsThere)
{
    TFont font;
    font.Name = QStringLiteral("Times New Roman");
    font.SetSize(14);
    font.Style = {fsBold, fsStrikeOut};
    font.Color = clMaroon;
    SaveFontToXML(Fresh("FONT"), font);
    EXPECT_TRUE(
        doc.toBytes().contains("<FONTSTYLE Bold=\"true\" Italic=\"false\" Underline=\"false\" Strikeout=\"true\""));
    TFont loaded;
    LoadFontFromXML(Reparsed(), loaded);
    EXPECT_EQ(loaded.Name, font.Name);
    EXPECT_EQ(loaded.Size(), 14);
    EXPECT_EQ(loaded.Style, font.Style);
    EXPECT_EQ(loaded.Color, clMaroon);

    // The loader changes the font it is given and leaves alone what the element does not mention,
    // so callers can fill in defaults first.
    TFont kept = font;
    LoadFontFromXML(Parse("<FONT SIZE=\"12\"/>"), kept);
    EXPECT_EQ(kept.Size(), 12);
    EXPECT_EQ(kept.Name, font.Name);
    EXPECT_EQ(kept.Style, font.Style);
    EXPECT_EQ(kept.Color, clMaroon);

    // A style element replaces the whole set: bold and strike-out disappear although the text
    // names only italic. The value 1 counts as true.
    LoadFontFromXML(Parse("<FONT><color BLUE=\"255\"/><FontStyle italic=\"1\"/></FONT>"), kept);
    EXPECT_EQ(kept.Color, clBlue);
    EXPECT_EQ(kept.Style, TFontStyles({fsItalic}));
}

// The last argument of the loader chooses the unit. With true the numbers are whole thousandths of
// an inch, as the saver writes them; with false they are decimal inches, so 0.5 becomes 500.
TEST_F(XmlHelpersTest, LocationsInThousandthsOrDecimalInches)
{
    const TRect rect{1000, 500, 3000, 1500};
    SaveLocationToXML(Fresh("LOCATION"), rect, 3);
    TRect read;
    int section = 0;
    EXPECT_TRUE(LoadLocationFromXML(Reparsed(), read, section, true));
    EXPECT_EQ(read, rect);
    EXPECT_EQ(section, 3);

    // Older designs: decimal inches, thousands separators allowed, halves to even.
    section = 2;
    EXPECT_TRUE(
        LoadLocationFromXML(Parse("<L LEFT=\"1\" TOP=\"0.5\" RIGHT=\"3\" BOTTOM=\"1.5\"/>"), read, section, false));
    EXPECT_EQ(read, rect);
    EXPECT_EQ(section, 2);  // no LOCID: the caller's section stays
    // In thousandths these are 1000000, 0.5, 1.5 and 2.5. Rounding halves to the even neighbour
    // gives 0, 2 and 2, where the usual rounding up would give 1, 2 and 3.
    LoadLocationFromXML(Parse("<L LEFT=\"1,000\" TOP=\"0.0005\" RIGHT=\"0.0015\" BOTTOM=\"0.0025\"/>"), read, section,
                        false);
    EXPECT_EQ(read, (TRect{1000000, 0, 2, 2}));

    // All four coordinates are required, and the message must name the one that is missing.
    try {
        LoadLocationFromXML(Parse("<L LEFT=\"1\" TOP=\"1\" RIGHT=\"1\"/>"), read, section, true);
        FAIL() << "no exception";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("LOCATION missing BOTTOM coordinate"));
    }
    EXPECT_THROW(LoadLocationFromXML(Parse("<L LEFT=\"x\" TOP=\"1\" RIGHT=\"1\" BOTTOM=\"1\"/>"), read, section, false),
                 EConvertError);
    // Inches far beyond any page do not overflow the integer range.
    LoadLocationFromXML(Parse("<L LEFT=\"1e300\" TOP=\"-1e300\" RIGHT=\"1\" BOTTOM=\"1\"/>"), read, section, false);
    // Values out of range are clamped to the same distance on both sides, so the lower limit is
    // -2147483647, one above the smallest integer.
    EXPECT_EQ(read.Left, 2147483647);
    EXPECT_EQ(read.Top, -2147483647);
}

TEST_F(XmlHelpersTest, SetsOfFlagsRoundTrip)
{
    const TNoteOptionsSet options{noAutoWrap, noBorder};
    SaveNoteOptionsToXML(Fresh("NOTE"), options);
    // The text is compared because the attribute names, AutoWarp included, are part of the file
    // format, and a round trip would not notice a change made on both sides.
    EXPECT_TRUE(
        doc.toBytes().contains("AutoSize=\"false\" AutoWarp=\"true\" CLIP=\"false\" Border=\"true\" Opaque=\"false\""));
    EXPECT_EQ(LoadNoteOptionsFromXML(Reparsed()), options);
    // True and false are accepted in any case or as 1 and 0, and other words throw.
    EXPECT_EQ(LoadNoteOptionsFromXML(Parse("<N clip=\"TRUE\" opaque=\"0\"/>")), TNoteOptionsSet({noClip}));
    EXPECT_THROW(LoadNoteOptionsFromXML(Parse("<N CLIP=\"yes\"/>")), EConvertError);

    // The empty and the full set together would show a flag that is stuck at either value.
    for (const TFontStyles style : {TFontStyles{}, TFontStyles{fsBold, fsItalic, fsUnderline, fsStrikeOut}}) {
        SaveFontStyleToXML(Fresh("S"), style);
        EXPECT_EQ(LoadFontStyleFromXML(Reparsed()), style);
    }
}

// Bitmapped decides which half of the symbol is stored: number and colour for a vector symbol, or
// index, border and two colours for a bitmap. The first caption holds characters that XML must
// escape.
TEST_F(XmlHelpersTest, SymbolLegendRows)
{
    TSymLegend vector;
    vector.Sym.Bitmapped = false;
    vector.Sym.SetNumber(42);
    vector.Sym.SetColor(clGreen);
    vector.Caption = QStringLiteral("Sand & gravel <coarse>");
    SaveSymLegendToXML(Fresh("ROW"), vector);
    TSymLegend read = LoadSymLegendFromXML(Reparsed());
    EXPECT_FALSE(read.Sym.Bitmapped);
    EXPECT_EQ(read.Sym.Number(), 42);
    EXPECT_EQ(read.Sym.Color(), clGreen);
    EXPECT_EQ(read.Caption, vector.Caption);

    TSymLegend bitmap;
    bitmap.Sym.Bitmapped = true;
    // The border is switched off because a missing attribute loads as true; with the default value
    // a lost attribute would go unnoticed.
    bitmap.Sym.Border = false;
    bitmap.Sym.SetIndex(7);
    bitmap.Sym.SetForeground(clRed);
    bitmap.Sym.Background = clYellow;
    bitmap.Caption = QStringLiteral("Clay");
    SaveSymLegendToXML(Fresh("ROW"), bitmap);
    read = LoadSymLegendFromXML(Reparsed());
    EXPECT_TRUE(read.Sym.Bitmapped);
    EXPECT_FALSE(read.Sym.Border);
    EXPECT_EQ(read.Sym.Index(), 7);
    EXPECT_EQ(read.Sym.Foreground(), clRed);
    EXPECT_EQ(read.Sym.Background, clYellow);

    EXPECT_EQ(LoadSymLegendFromXML(Parse("<ROW/>")).Sym.Number(), 1);
    EXPECT_TRUE(LoadSymLegendFromXML(Parse("<ROW Bitmap=\"true\"/>")).Sym.Border);
}

TEST_F(XmlHelpersTest, PatternLegendRows)
{
    TPatLegend row;
    row.Border = false;
    row.PatRec = MakePatternRec(12, 0.25, clWhite, clBlue, 2);
    row.Caption = QStringLiteral("Limestone");
    SavePatLegendToXML(Fresh("ROW"), row);
    EXPECT_TRUE(doc.toBytes().contains("DENSITY=\".25\""));
    const TPatLegend read = LoadPatLegendFromXML(Reparsed());
    EXPECT_FALSE(read.Border);
    EXPECT_EQ(read.PatRec, row.PatRec);
    EXPECT_EQ(read.Caption, row.Caption);

    // A row without attributes has a border but an otherwise zero pattern and no caption.
    const TPatLegend empty = LoadPatLegendFromXML(Parse("<ROW/>"));
    EXPECT_TRUE(empty.Border);
    EXPECT_EQ(empty.PatRec, MakePatternRec(0, 0.0, 0, 0, 0));
    EXPECT_TRUE(empty.Caption.isEmpty());
}

TEST_F(XmlHelpersTest, EmbeddedPicturesComeBackAsBitmaps)
{
    // The colour depends on the position, so the pixel at (37, 11), which is 74, 110, 50, also
    // shows a picture that comes back mirrored or upside down. All values stay below 256.
    QImage picture(100, 20, QImage::Format_RGB32);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 100; ++x)
            picture.setPixel(x, y, qRgb(x * 2, y * 10, 50));
    XmlElement e = Fresh("PICTURE");
    SaveGraphicToXML(e, picture);
    const QByteArray text = doc.toBytes();
    EXPECT_TRUE(text.contains("<![CDATA[Qk")) << "a Windows bitmap in Base64";
    // Lines of 76 characters ending CR LF (a parser later reads them as LF).
    const QString base64 = e.text().toString();
    const QStringList lines = base64.split(QStringLiteral("\r\n"));
    ASSERT_GT(lines.size(), 2);
    EXPECT_EQ(lines[0].size(), 76);
    EXPECT_LE(lines.last().size(), 76);

    const QImage loaded = LoadGraphicFromXML(Reparsed());
    ASSERT_FALSE(loaded.isNull());
    EXPECT_EQ(loaded.size(), picture.size());
    EXPECT_EQ(loaded.pixel(37, 11), picture.pixel(37, 11));
}

TEST_F(XmlHelpersTest, EmbeddedPicturesOfOtherKindsAreNotDecoded)
{
    // A TIFF is a picture the program can read from files, but not from designs.
    QTemporaryDir dir;
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // The file is a valid TIFF, so the empty result below comes from its format and not from
    // damaged data.
    ASSERT_TRUE(SaveGraphicToFile(dir.filePath("p.tif"), picture, 80, ifTrueColor, tcNone, ifTrueColor, pf24bit));
    QFile file(dir.filePath("p.tif"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    XmlElement e = Fresh("PICTURE");
    e.setCData(QString::fromLatin1(file.readAll().toBase64()));
    EXPECT_TRUE(LoadGraphicFromXML(Reparsed()).isNull());

    // Text that is no picture, or no text at all, gives a null image and no exception.
    EXPECT_TRUE(LoadGraphicFromXML(Parse("<PICTURE>not base64 at all</PICTURE>")).isNull());
    EXPECT_TRUE(LoadGraphicFromXML(Parse("<PICTURE/>")).isNull());
}

// Bold is 1, italic 2 and underline 4, so bold with underline is 5, and bits above these are
// ignored when read. The tags nest in a fixed order with bold innermost, and a style of 0 returns
// the text unchanged.
TEST_F(XmlHelpersTest, FontStyleBitsAndTags)
{
    EXPECT_EQ(FontStylesToInt({fsBold, fsUnderline, fsStrikeOut}), 5);  // strike-out is not kept
    EXPECT_EQ(IntToFontStyles(0xFF), TFontStyles({fsBold, fsItalic, fsUnderline}));
    EXPECT_EQ(IntToFontStyles(2), TFontStyles({fsItalic}));
    EXPECT_EQ(ApplyFontStyleTags(QStringLiteral("Key"), 7), QStringLiteral("<u><i><b>Key</b></i></u>"));
    EXPECT_EQ(ApplyFontStyleTags(QStringLiteral("Key"), 4), QStringLiteral("<u>Key</u>"));
    EXPECT_EQ(ApplyFontStyleTags(QStringLiteral("Key"), 0), QStringLiteral("Key"));
}

}  // namespace
