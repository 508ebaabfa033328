/*
 * Pins the byte format of the log stream from both ends. Writer calls are captured in memory and
 * compared with hex text, so a change of encoding shows up as a changed byte even if the reader
 * changed with it. The 80-bit real conversion is checked apart from any stream. Reader tests then
 * take back what the writer produced, accept hand-written bytes in forms the writer would not
 * choose, and expect malformed input to fail with an exact message and offset. Values carry no
 * field names, so reads must follow the order of the writes.
 */
#include "log/Extended80.h"
#include "log/QDReader.h"
#include "log/QDTypes.h"
#include "log/QDWriter.h"

#include "log/QDStreamBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// One row of the encoding table: the writer call to run and the exact bytes it must give, as
// spaced hex. The name appears only in the failure message.
struct ByteCase {
    const char *name;
    std::function<void(TQDWriter &)> write;
    const char *bytes;
};

QString Repeat(char c, int n)
{
    return QString(n, QLatin1Char(c));
}

// The value encodings byte by byte.
TEST(QDWriter, WritesEveryValueFormAsTheFileExpects)
{
    // The pen and font are captured by reference in the table's lambdas, so they must stay alive
    // and unchanged until the loop below has run.
    TPen blackPen;
    blackPen.Color = clBlack;
    blackPen.Style = psSolid;
    blackPen.Width = 1;
    TFont arial;
    arial.Name = QStringLiteral("Arial");
    arial.SetSize(10);
    arial.Style = TFontStyles{fsBold};
    arial.Color = clBlack;

    // The leading byte tells the form of the value, and integers take the narrowest signed form
    // that holds them, low byte first: 127 fits one byte (02 7F), while 128 needs two (03 80 00).
    // Text beyond ASCII takes the shorter of two forms. "aé" is 3 bytes in UTF-8 against 4 in
    // UTF-16, so it gets 14 with a byte count; "é" alone is 2 either way and gets 12 with a count
    // of UTF-16 units.
    const ByteCase cases[] = {
        {"127", [](TQDWriter &w) { w.WriteInteger(127); }, "02 7F"},
        {"128", [](TQDWriter &w) { w.WriteInteger(128); }, "03 80 00"},
        {"-128", [](TQDWriter &w) { w.WriteInteger(-128); }, "02 80"},
        {"-129", [](TQDWriter &w) { w.WriteInteger(-129); }, "03 7F FF"},
        {"-32768", [](TQDWriter &w) { w.WriteInteger(-32768); }, "03 00 80"},
        {"32768", [](TQDWriter &w) { w.WriteInteger(32768); }, "04 00 80 00 00"},
        {"int64 max32", [](TQDWriter &w) { w.WriteInt64(2147483647); }, "04 FF FF FF 7F"},
        {"int64 2^31", [](TQDWriter &w) { w.WriteInt64(2147483648LL); }, "13 00 00 00 80 00 00 00 00"},
        {"int64 small", [](TQDWriter &w) { w.WriteInt64(-5); }, "02 FB"},
        {"1.0", [](TQDWriter &w) { w.WriteFloat(1.0); }, "05 00 00 00 00 00 00 00 80 FF 3F"},
        {"0.0", [](TQDWriter &w) { w.WriteFloat(0.0); }, "05 00 00 00 00 00 00 00 00 00 00"},
        {"-0.0", [](TQDWriter &w) { w.WriteFloat(-0.0); }, "05 00 00 00 00 00 00 00 00 00 80"},
        {"-2.5", [](TQDWriter &w) { w.WriteFloat(-2.5); }, "05 00 00 00 00 00 00 00 A0 00 C0"},
        {"true", [](TQDWriter &w) { w.WriteBoolean(true); }, "09"},
        {"false", [](TQDWriter &w) { w.WriteBoolean(false); }, "08"},
        {"empty string", [](TQDWriter &w) { w.WriteString(QString()); }, "12 00 00 00 00"},
        {"e acute", [](TQDWriter &w) { w.WriteString(QStringLiteral(u"\u00E9")); }, "12 01 00 00 00 E9 00"},
        {"a e acute", [](TQDWriter &w) { w.WriteString(QStringLiteral(u"a\u00E9")); }, "14 03 00 00 00 61 C3 A9"},
        {"ascii", [](TQDWriter &w) { w.WriteString(QStringLiteral("Ab")); }, "06 02 41 62"},
        {"pen", [&](TQDWriter &w) { w.SavePen(TQDFlag::qdPen, blackPen); }, "03 02 00 00 02 01"},
        {"white", [](TQDWriter &w) { w.WriteInteger(clWhite); }, "04 FF FF FF 00"},
        {"system colour", [](TQDWriter &w) { w.WriteInteger(clWindowText); }, "04 08 00 00 FF"},
        {"font", [&](TQDWriter &w) { w.SaveFont(arial); }, "04 06 05 41 72 69 61 6C 02 0A 02 01 02 00"},
        {"rect",
         [](TQDWriter &w) {
             // After the flag 0C come four bare 32-bit numbers without tags of their own, so 1000
             // is E8 03 00 00. The byte 0C also opens a long string; which one is meant depends
             // only on where the reader stands.
             w.SaveRect(TQDFlag::qdBoundRect, {0, 0, 1000, 500});
         },
         "0C 00 00 00 00 00 00 00 00 E8 03 00 00 F4 01 00 00"},
        {"vertex",
         [](TQDWriter &w) {
             // Unlike the rectangle, a vertex stores its coordinates as tagged integers of varying
             // width: 1 becomes 02 01 and -300 becomes 03 D4 FE (0xFED4).
             w.SaveVertice(TQDFlag::qdVertice, {1, -300});
         },
         "11 02 01 03 D4 FE"},
        {"brush style", [](TQDWriter &w) { w.SaveBrushStyle(TQDFlag::qdBrushStyle, bsClear); }, "0B 01"},
        {"pattern", [](TQDWriter &w) { w.WritePattern(MakePatternRec(3, 1.0, clWhite, clBlack, 0)); },
         "02 03 05 00 00 00 00 00 00 00 80 FF 3F 04 FF FF FF 00 02 00 02 00"},
        {"block", [](TQDWriter &w) { w.SaveBlock(TQDFlag::qdData, QByteArray("xyz")); }, "16 02 03 78 79 7A"},
        {"class", [](TQDWriter &w) { w.SaveClass(QStringLiteral("TQDLine")); }, "06 07 54 51 44 4C 69 6E 65"},
    };
    // The expected text goes through Hex and Spaced too, so its spacing and letter case cannot
    // cause a mismatch, and a failure prints both sides in the same form.
    for (const ByteCase &c : cases)
        EXPECT_EQ(Spaced(WriteBytes(c.write)), Spaced(Hex(c.bytes))) << c.name;
}

// The leading boolean selects the layout that follows. A bitmapped symbol has index, foreground,
// background and border; a vector one has only number and colour, so a reader must branch on the
// boolean before it reads on.
TEST(QDWriter, SymbolsKeepOnlyTheFieldsOfTheirKind)
{
    TSymbolRec raster;
    raster.Bitmapped = true;
    raster.SetIndex(4);
    // Colours are written as plain integers with red in the low byte. Red is therefore 255, too
    // large for a signed byte, and becomes 03 FF 00, while blue below is 0xFF0000 and needs the
    // four-byte form.
    raster.SetForeground(clRed);
    raster.Background = clWhite;
    raster.Border = true;
    EXPECT_EQ(Spaced(WriteBytes([&](TQDWriter &w) { w.WriteSymbol(raster); })),
              Spaced(Hex("09 02 04 03 FF 00 04 FF FF FF 00 09")));

    TSymbolRec vector;
    vector.Bitmapped = false;
    vector.SetNumber(14);
    vector.SetColor(clBlue);
    EXPECT_EQ(Spaced(WriteBytes([&](TQDWriter &w) { w.WriteSymbol(vector); })), Spaced(Hex("08 02 0E 04 00 00 FF 00")));
}

TEST(QDWriter, ShortAndLongAsciiStrings)
{
    // 255 is the largest length the single count byte of form 06 can hold. One character more
    // switches to form 0C, whose length takes four bytes, so the header grows from 2 bytes to 5.
    const QByteArray s255 = WriteBytes([](TQDWriter &w) { w.WriteString(Repeat('x', 255)); });
    EXPECT_EQ(Spaced(s255.left(2)), "06 FF");
    EXPECT_EQ(s255.size(), 2 + 255);
    const QByteArray s256 = WriteBytes([](TQDWriter &w) { w.WriteString(Repeat('x', 256)); });
    EXPECT_EQ(Spaced(s256.left(5)), "0C 00 01 00 00");
    EXPECT_EQ(s256.size(), 5 + 256);
}

TEST(QDWriter, LargeWritesPassThroughTheBuffer)
{
    // Three full buffers and a remainder, so the block can neither fit in the buffer nor end on
    // its boundary. A lost tail or a chunk written out of turn would show in the comparison.
    const QByteArray big(3 * TQDWriter::BufferSize + 17, 'q');
    const QByteArray bytes = WriteBytes([&](TQDWriter &w) { w.WriteBlock(big); });
    EXPECT_EQ(Spaced(bytes.left(3)), "03 11 30");  // 12305 bytes
    // Comparing inside EXPECT_TRUE keeps a failure from printing both 12305-byte arrays.
    EXPECT_TRUE(bytes.mid(3) == big);
}

// ---------------------------------------------------------------------------
// The 80-bit real

TEST(Extended80, RoundTripsEveryClassOfDouble)
{
    // Besides ordinary values, the list holds the edges of the format: the largest and smallest
    // normal doubles, two subnormals and both infinities.
    const double values[] = {1.0,
                             -2.5,
                             0.1,
                             1e300,
                             -1e-300,
                             std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::min(),
                             std::numeric_limits<double>::denorm_min(),
                             4.9e-320,
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(),
                             -1e27};
    // Exact equality is right here: the 64-bit significand and wider exponent of the extended
    // format hold every double without rounding.
    for (double v : values)
        EXPECT_EQ(ExtendedToDouble(DoubleToExtended(v)), v) << v;
    // NaN compares unequal even to itself, and -0.0 compares equal to 0.0, so neither could be
    // checked by the loop above.
    EXPECT_TRUE(std::isnan(ExtendedToDouble(DoubleToExtended(std::numeric_limits<double>::quiet_NaN()))));
    EXPECT_TRUE(std::signbit(ExtendedToDouble(DoubleToExtended(-0.0))));
}

TEST(Extended80, SubnormalDoublesAreNormalised)
{
    const TExtended80 e = DoubleToExtended(std::numeric_limits<double>::denorm_min());  // 2^-1074
    EXPECT_EQ(e[7], 0x80);                                                              // integer bit set
    // The exponent is stored low byte first in bytes 8 and 9, and the top bit of byte 9 is the
    // sign. The value is positive, so no masking is needed. The extended exponent reaches far
    // below -1074, which is why a subnormal double can be stored with its integer bit set.
    const int exponent = e[8] | (e[9] << 8);
    EXPECT_EQ(exponent, 16383 - 1074);
}

TEST(Extended80, ExtendedValuesRoundToTheNearestDouble)
{
    // 1 + 2^-53 + 2^-60 lies above the halfway point between 1 and the next double.
    TExtended80 e = DoubleToExtended(1.0);
    // Bit n of the significand weighs 2^(n-63), since bit 63 is the integer bit. Bit 3 is thus
    // 2^-60, and bit 2 of the next byte, bit 10 overall, is 2^-53.
    e[0] = 0x08;  // 2^-60
    e[1] = 0x04;  // 2^-53 (bit 10 of the significand)
    EXPECT_EQ(ExtendedToDouble(e), 1.0 + std::ldexp(1.0, -52));
    // Exactly halfway rounds to even (1.0).
    e[0] = 0x00;
    // With the 2^-60 bit cleared, only the 2^-53 bit remains, a true tie. A conversion that always
    // rounded halves up would give the next double instead.
    EXPECT_EQ(ExtendedToDouble(e), 1.0);
    // Beyond the double range.
    TExtended80 huge = DoubleToExtended(1.0);
    // Together the two bytes make exponent 0x7FFE, the largest that still means a finite number.
    // One more would encode infinity itself and would not test the overflow.
    huge[8] = 0xFE;
    huge[9] = 0x7F;
    EXPECT_TRUE(std::isinf(ExtendedToDouble(huge)));
}

// ---------------------------------------------------------------------------
// Reading

TEST(QDReader, ReadsWhatTheWriterWrote)
{
    TFont font;
    font.Name = QStringLiteral(u"Lib\u00E9ration \u4E2D");
    font.SetSize(-12);
    font.Style = TFontStyles{fsItalic, fsStrikeOut};
    font.Color = clNavy;
    TPen pen{clRed, 3, psDashDot};
    // Long and not pure ASCII: 302 bytes in UTF-8 against 602 in UTF-16, so this covers the long
    // UTF-8 form, while the font name mixes in a character outside Latin-1.
    const QString longText = Repeat('z', 300) + QStringLiteral(u"\u00FC");

    const QByteArray bytes = WriteBytes([&](TQDWriter &w) {
        // -70000 does not fit 16 bits and -9000000000 does not fit 32, so these two lines exercise
        // the wider integer forms.
        w.WriteInteger(-70000);
        w.WriteInt64(-9000000000LL);
        w.WriteFloat(3.25e-7);
        w.WriteBoolean(true);
        w.WriteString(longText);
        w.WriteString(QString());
        w.WriteFont(font);
        w.WritePen(pen);
        w.WriteRect({-1, 2, 3, -4});
        w.WriteBlock(QByteArray(5000, 'b'));
    });
    ReadFrom(bytes, [&](TQDReader &r) {
        EXPECT_EQ(r.ReadInteger(), -70000);
        EXPECT_EQ(r.ReadInt64(), -9000000000LL);
        EXPECT_EQ(r.ReadFloat(), 3.25e-7);
        EXPECT_TRUE(r.ReadBoolean());
        EXPECT_EQ(r.ReadString(), longText);
        EXPECT_EQ(r.ReadString(), QString());
        TFont back;
        r.ReadFont(back);
        EXPECT_EQ(back.Name, font.Name);
        EXPECT_EQ(back.Size(), -12);
        EXPECT_EQ(back.Style, font.Style);
        EXPECT_EQ(back.Color, clNavy);
        TPen penBack;
        r.ReadPen(penBack);
        EXPECT_EQ(penBack, pen);
        // The extra parentheses keep the preprocessor from splitting the braced list at its
        // commas.
        EXPECT_EQ(r.ReadRect(), (TRect{-1, 2, 3, -4}));
        EXPECT_EQ(r.ReadBlock(), QByteArray(5000, 'b'));
        // Nothing may be left over: a read that took too few bytes at the very end would otherwise
        // go unnoticed.
        EXPECT_EQ(r.Remaining(), 0);
        return 0;
    });
}

TEST(QDReader, AcceptsTheLenientFormsOfEachType)
{
    // A real may be stored as an integer or, with tag 15, as an 8-byte double, and ReadFloat
    // converts each of them.
    EXPECT_EQ(ReadFrom(Hex("02 05"), [](TQDReader &r) { return r.ReadFloat(); }), 5.0);
    EXPECT_EQ(ReadFrom(Hex("13 00 00 00 80 00 00 00 00"), [](TQDReader &r) { return r.ReadFloat(); }), 2147483648.0);
    EXPECT_EQ(ReadFrom(Hex("15 00 00 00 00 00 00 F8 3F"), [](TQDReader &r) { return r.ReadFloat(); }), 1.5);
    // ReadInt64 takes the narrow integer forms as well: 7F FF is 0xFF7F, or -129. It has to,
    // because WriteInt64 shortens small values.
    EXPECT_EQ(ReadFrom(Hex("03 7F FF"), [](TQDReader &r) { return r.ReadInt64(); }), -129);
    // The writer would give two ASCII letters the short form 06, but the reader does not insist on
    // the shortest form.
    EXPECT_EQ(ReadFrom(Hex("0C 02 00 00 00 4F 4B"), [](TQDReader &r) { return r.ReadString(); }), u"OK");
    // Short strings from older files in the ANSI code page.
    EXPECT_EQ(ReadFrom(Hex("06 01 E9"), [](TQDReader &r) { return r.ReadString(); }), QStringLiteral(u"\u00E9"));
}

struct BadCase {
    const char *name;
    const char *bytes;
    std::function<void(TQDReader &)> read;
    const char *message;
};

// The two messages count offsets differently. An invalid value is reported where that value
// starts, even after its bytes were consumed; a read error is reported where the missing data
// should have begun. So "04 01 02" fails at 1, just past the tag, and an oversized string at 5,
// past its tag and four length bytes.
TEST(QDReader, RefusesBadValuesWithTheirOffset)
{
    // Several lengths are chosen to upset size arithmetic. The UTF-16 count 0x40000000 doubles to
    // 2^31 bytes, beyond a signed 32-bit integer, and the huge block claims 2^62 bytes with one
    // byte present. ReadOrdinal(4) refuses 4, so its argument is an exclusive limit.
    const BadCase cases[] = {
        {"boolean holding 02", "02", [](TQDReader &r) { r.ReadBoolean(); }, "Invalid property value (offset 0)"},
        {"real read as integer", "05 00 00 00 00 00 00 00 80 FF 3F", [](TQDReader &r) { r.ReadInteger(); },
         "Invalid property value (offset 0)"},
        {"string read as boolean", "06 00", [](TQDReader &r) { r.ReadBoolean(); }, "Invalid property value (offset 0)"},
        {"integer read as string", "02 01", [](TQDReader &r) { r.ReadString(); }, "Invalid property value (offset 0)"},
        {"truncated integer", "04 01 02", [](TQDReader &r) { r.ReadInteger(); }, "Stream read error (offset 1)"},
        {"empty stream", "", [](TQDReader &r) { r.ReadFlag(); }, "Stream read error (offset 0)"},
        {"string longer than the stream", "0C FF FF FF 7F 41", [](TQDReader &r) { r.ReadString(); },
         "Stream read error (offset 5)"},
        {"negative string length", "14 FF FF FF FF", [](TQDReader &r) { r.ReadString(); },
         "Stream read error (offset 5)"},
        {"UTF-16 count beyond the stream", "12 00 00 00 40 41 00", [](TQDReader &r) { r.ReadString(); },
         "Stream read error (offset 5)"},
        {"huge block", "13 00 00 00 00 00 00 00 40 00", [](TQDReader &r) { r.ReadBlock(); },
         "Stream read error (offset 9)"},
        {"negative block", "02 FF", [](TQDReader &r) { r.ReadBlock(); }, "Stream read error (offset 2)"},
        {"pen style beyond the enumeration", "02 00 09 02 01",
         [](TQDReader &r) {
             // The colour takes the first two bytes as a tagged integer, but the style is a bare
             // byte, so the bad 09 stands at offset 2.
             TPen p;
             r.ReadPen(p);
         },
         "Invalid property value (offset 2)"},
        {"brush style beyond the enumeration", "08", [](TQDReader &r) { r.ReadBrushStyle(); },
         "Invalid property value (offset 0)"},
        {"ordinal out of range", "02 04", [](TQDReader &r) { r.ReadOrdinal(4); }, "Invalid property value (offset 0)"},
    };
    for (const BadCase &c : cases) {
        try {
            ReadFrom(Hex(c.bytes), [&](TQDReader &r) {
                c.read(r);
                return 0;
            });
            // Reached only if the read did not throw. The failure is not fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << c.name << ": no error";
        } catch (const EQDReadError &e) {
            EXPECT_EQ(e.Message(), QString::fromLatin1(c.message)) << c.name;
        }
    }
}

TEST(QDStream, NoteOptionsCarryTheOpaqueFlagInBit0x10)
{
    // The set is stored as one byte of bits after the flag 7B: all five options give 1F and
    // noBorder alone 08. Reading takes the bare byte, since the flag is consumed separately; 0A is
    // 08 + 02, noBorder and noAutoWrap.
    const TNoteOptionsSet all{noAutoSize, noAutoWrap, noClip, noBorder, noOpaque};
    EXPECT_EQ(Spaced(WriteBytes([&](TQDWriter &w) { w.SaveNoteOptions(all); })), "7B 1F");
    EXPECT_EQ(Spaced(WriteBytes([](TQDWriter &w) { w.SaveNoteOptions({noBorder}); })), "7B 08");
    // An older file: the four options as they were, no opaque flag.
    EXPECT_EQ(ReadFrom(Hex("0A"), [](TQDReader &r) { return r.ReadNoteOptions(); }),
              (TNoteOptionsSet{noAutoWrap, noBorder}));
    // Bits above the five options are ignored.
    EXPECT_EQ(ReadFrom(Hex("FF"), [](TQDReader &r) { return r.ReadNoteOptions(); }), all);
}

TEST(QDStream, CompositesOfGridsLegendsAndRowsRoundTrip)
{
    THorzGrid horz;
    horz.min = 7;
    horz.maj = 300;
    horz.majPen.MakePen(psDash, clRed, 2, 0.0);
    horz.linear = false;
    horz.plotted = true;
    TVertGrid vert;
    vert.min = 2.5;
    vert.maj = 12.5;
    vert.minPen.MakePen(psDot, clBlue, 1, 0.0);
    vert.plotted = true;
    TCurveLegend legend;
    legend.enabled = true;
    legend.depth_interval = 50;
    legend.labels = 3;
    legend.font.Name = QStringLiteral("Courier New");
    legend.font.SetSize(9);
    legend.angle = 90;
    legend.decimals = 2;
    legend.offset = 7.5;
    TPatLegend patRow{true, MakePatternRec(12, 2.5, clWhite, clNavy, 1), QStringLiteral("Sand")};
    TSymLegend symRow;
    symRow.Sym.SetNumber(3);
    symRow.Sym.SetColor(clGreen);
    symRow.Caption = QStringLiteral("Fossil");

    const QByteArray bytes = WriteBytes([&](TQDWriter &w) {
        w.SaveHorzGrid(horz);
        w.SaveVertGrid(vert);
        w.SaveCurveLegend(legend);
        w.SavePatternItem(patRow);
        w.SaveSymbolItem(symRow);
        w.SaveLocID(liFooter2);
    });
    // 300 is 0x012C, stored as 03 2C 01; the five bytes compared stop before its high byte.
    EXPECT_EQ(Spaced(bytes.left(5)), "4E 02 07 03 2C");  // tag 78, min 7, maj 300
    // Each Save call put a flag before its item, and the matching Read method expects that flag to
    // be gone already. ReadFlag must therefore come first every time, or the flag would be taken
    // as the item's first value.
    ReadFrom(bytes, [&](TQDReader &r) {
        THorzGrid h;
        EXPECT_EQ(r.ReadFlag(), TQDFlag::qdHorzGrid);
        r.ReadHorzGrid(h);
        EXPECT_EQ(h.min, 7);
        EXPECT_EQ(h.maj, 300);
        EXPECT_EQ(h.majPen, horz.majPen);
        EXPECT_FALSE(h.linear);
        EXPECT_TRUE(h.plotted);
        TVertGrid v;
        EXPECT_EQ(r.ReadFlag(), TQDFlag::qdVertGrid);
        r.ReadVertGrid(v);
        EXPECT_EQ(v.min, 2.5);
        EXPECT_EQ(v.maj, 12.5);
        EXPECT_EQ(v.minPen, vert.minPen);
        TCurveLegend l;
        EXPECT_EQ(r.ReadFlag(), TQDFlag::qdCurveLegend);
        r.ReadCurveLegend(l);
        EXPECT_TRUE(l.enabled);
        EXPECT_EQ(l.font.Name, u"Courier New");
        EXPECT_EQ(l.font.Size(), 9);
        EXPECT_EQ(l.angle, 90);
        EXPECT_EQ(l.offset, 7.5);
        EXPECT_EQ(r.ReadFlag(), TQDFlag::qdPatItem);
        const TPatLegend p = r.ReadPatternItem();
        EXPECT_TRUE(p.Border);
        EXPECT_EQ(p.PatRec, patRow.PatRec);
        EXPECT_EQ(p.Caption, u"Sand");
        EXPECT_EQ(r.ReadFlag(), TQDFlag::qdSymItem);
        const TSymLegend s = r.ReadSymbolItem();
        // The symbols are compared through their text form rather than field by field.
        EXPECT_EQ(s.Sym.AsString(u'/'), symRow.Sym.AsString(u'/'));
        EXPECT_EQ(s.Caption, u"Fossil");
        EXPECT_EQ(r.ReadFlag(), TQDFlag::qdLocID);
        EXPECT_EQ(r.ReadLocID(), liFooter2);
        return 0;
    });
}

// Only some numbers have names. Tag 14 already counts as out of range although the enumeration
// runs on to at least 191, so the resulting text does not mean that a tag is unused.
TEST(QDTypes, FlagNamesNameTheFirstTagsAndNumberTheRest)
{
    EXPECT_EQ(FlagName(5), u"qdBrush");
    EXPECT_EQ(FlagName(TQDFlag::qdEOF), u"qdEOF");
    EXPECT_EQ(FlagName(14), u"14 out of range");
    EXPECT_EQ(FlagName(200), u"200 out of range");
    EXPECT_EQ(FlagName(255), u"255 out of range");
    // Streams store these numbers, so they must not move. Checking values far apart catches an
    // enumerator inserted or removed before them, which would make existing files read as other
    // items.
    EXPECT_EQ(int(TQDFlag::qdHeader), 138);
    EXPECT_EQ(int(TQDFlag::qdSymItem), 170);
    EXPECT_EQ(int(TQDFlag::qdWaveAmp), 191);
}

}  // namespace
