/*
 * Pins down how delimited text becomes line, pattern and symbol records and how the records are
 * written back. The parsers fall back to defaults for parts that are missing or unreadable, with a
 * malformed dollar colour as the exception that raises. Line and pattern records are filled with
 * other values before each parse, so a field that is not reset shows up. Round trips feed AsString
 * back into the parser, for lines and patterns under a decimal comma locale, because the text must
 * not depend on the user's number format.
 */
#include "shell/TypeDefs.h"

#include "shell/LocalFormatScope.h"

#include <gtest/gtest.h>

namespace {

// ---------------------------------------------------------------------------
// GetNextToken

TEST(GetNextToken, WalksTokensAndStopsPastTheEnd)
{
    const QString text = QStringLiteral("ab//cd");
    // Positions count from 1, and a call leaves the position just behind the delimiter it found.
    // In "ab//cd" the slash at 3 gives 4, the empty token between the slashes gives 5, and "cd"
    // runs to 7, one past the end. Further calls there return empty text and do not move.
    int position = 1;
    EXPECT_EQ(GetNextToken(text, position, u'/'), u"ab");
    EXPECT_EQ(position, 4);
    EXPECT_EQ(GetNextToken(text, position, u'/'), u"");
    EXPECT_EQ(position, 5);
    EXPECT_EQ(GetNextToken(text, position, u'/'), u"cd");
    EXPECT_EQ(position, 7);
    EXPECT_EQ(GetNextToken(text, position, u'/'), u"");
    EXPECT_EQ(position, 7);
}

TEST(GetNextToken, LastTokenIsCutToNinetyNineCharacters)
{
    const QString text = QString(150, u'x');
    int position = 1;
    EXPECT_EQ(GetNextToken(text, position, u'/').size(), 99);
    // The position still goes past all 150 characters, so the 51 cut off are lost to the next
    // call.
    EXPECT_EQ(position, 151);

    const QString delimited = QString(150, u'y') + u'/';
    position = 1;
    EXPECT_EQ(GetNextToken(delimited, position, u'/').size(), 150);  // only the tail is limited
}

// ---------------------------------------------------------------------------
// LType

struct LineCase {
    const char *text;
    TPenStyle style;
    int width;
    TColor color;
    double wavAmp;
};

TEST(LType, SetLineReadsTextFormsWithDefaults)
{
    // The order is style/width/colour/amplitude. An empty part ends the parse and leaves the rest
    // at the defaults, while an unreadable part takes its default and the parse goes on: "1/2//7"
    // keeps amplitude 0, "1/2/nocolour/3" still reads 3. Styles may be names in either case or
    // numbers from 0 to 4; whatever is not recognised reads as solid.
    const LineCase cases[] = {
        {"DASH/2/$0000FF/1.2", psDash, 2, clRed, 1.2},
        {"dash//255", psDash, 1, clBlack, 0.0},  // empty width stops the parse
        {"3", psSolid, 1, clBlack, 0.0},         // no "/": default line
        {"", psSolid, 1, clBlack, 0.0},
        {"/2/255/1", psSolid, 1, clBlack, 0.0},  // empty style stops at once
        {"7/1/0/0", psSolid, 1, clBlack, 0.0},   // styles above 4 read as solid
        {"CLEAR/3/0/0", psSolid, 3, clBlack, 0.0},
        {"InsideFrame/3/0/0", psSolid, 3, clBlack, 0.0},
        {"nostyle/3/0/0", psSolid, 3, clBlack, 0.0},
        {"-1/3/0/0", psSolid, 3, clBlack, 0.0},
        {"$4/1/0/0", psDashDotDot, 1, clBlack, 0.0},    // hexadecimal style
        {"dashdot/x/0/0", psDashDot, 1, clBlack, 0.0},  // width that is no number
        {"DOT/3", psDot, 3, clBlack, 0.0},
        {"1/2/RED/0.5", psDash, 2, clRed, 0.5},  // colour name without "cl"
        {"1/2/blue", psDash, 2, clBlue, 0.0},
        {"1/2/nocolour/3", psDash, 2, clBlack, 3.0},
        {"1/2/$FF00/0", psDash, 2, 0xFF00, 0.0},
        {"1/2/-16777201/0", psDash, 2, clBtnFace, 0.0},  // system colours are negative
        {"1/2/255/1,5", psDash, 2, clRed, 0.0},          // the amplitude is invariant
        {"1/2/255/wave", psDash, 2, clRed, 0.0},
        {"1/2//7", psDash, 2, clBlack, 0.0},  // empty colour stops the parse
    };
    for (const auto &c : cases) {
        LType line;
        line.SetLine(clRed, 9, psDot, 4.0);  // every field must be reset
        line.SetLine(QString::fromUtf8(c.text));
        EXPECT_EQ(line.Style, c.style) << c.text;
        EXPECT_EQ(line.Width, c.width) << c.text;
        EXPECT_EQ(line.Color, c.color) << c.text;
        EXPECT_DOUBLE_EQ(line.WavAmp, c.wavAmp) << c.text;
    }
}

TEST(LType, MalformedDollarColourRaisesConversionError)
{
    LType line;
    // The dollar sign marks a hexadecimal number, so bad digits raise, whereas an unknown colour
    // name quietly reads as black.
    EXPECT_THROW(line.SetLine(QStringLiteral("1/2/$XYZ/0")), EConvertError);
}

TEST(LType, AsStringWritesInvariantText)
{
    LType line;
    EXPECT_EQ(line.AsString(), u"SOLID/1/0/0.00");
    line.SetLine(clRed, 2, psDash, 1.2);
    // Colours are written as decimal numbers with red in the lowest byte, so clRed is 255.
    EXPECT_EQ(line.AsString(), u"DASH/2/255/1.20");
    line.SetLine(clBtnFace, 1, psInsideFrame, 0.0);
    // This style is written by name, but the table above shows that SetLine reads the name as
    // solid. It does not survive a round trip and is therefore absent from the next test.
    EXPECT_EQ(line.AsString(), u"INSIDEFRAME/1/-16777201/0.00");
}

TEST(LType, TextFormRoundTripsUnderDecimalCommaLocale)
{
    // Holds for the rest of the test, so both writing and reading run under the decimal comma. A
    // comma in the text would be read as amplitude 0, as "1/2/255/1,5" shows above.
    LocalFormatScope german(GermanFormatSettings());
    // The amplitudes have at most two decimals, all that the text form can carry, so they can be
    // compared as equal afterwards.
    const LType lines[] = {
        [] {
            LType l;
            return l;
        }(),
        [] {
            LType l;
            l.SetLine(clRed, 2, psDash, 1.2);
            return l;
        }(),
        [] {
            LType l;
            l.SetLine(clBtnFace, 5, psDashDotDot, 0.07);
            return l;
        }(),
    };
    for (const LType &original : lines) {
        LType copy;
        copy.SetLine(original.AsString());
        EXPECT_EQ(copy.Style, original.Style) << qPrintable(original.AsString());
        EXPECT_EQ(copy.Width, original.Width);
        EXPECT_EQ(copy.Color, original.Color);
        EXPECT_DOUBLE_EQ(copy.WavAmp, original.WavAmp);
    }
    LType fine;
    fine.SetLine(clBlack, 1, psSolid, 1.234);
    LType copy;
    copy.SetLine(fine.AsString());
    EXPECT_DOUBLE_EQ(copy.WavAmp, 1.23);  // the text form keeps two decimals
}

TEST(LType, DefaultAndWavyTests)
{
    LType line;
    EXPECT_TRUE(line.IsDefault());
    EXPECT_FALSE(line.IsWavy());
    // A tiny positive amplitude is default and wavy at once: IsDefault allows a tolerance around
    // zero, IsWavy asks only for a value above zero. A negative amplitude is neither.
    line.WavAmp = 1e-8;
    EXPECT_TRUE(line.IsDefault());  // amplitudes within 1e-7 of zero count as straight
    EXPECT_TRUE(line.IsWavy());
    line.WavAmp = -0.5;
    EXPECT_FALSE(line.IsDefault());
    EXPECT_FALSE(line.IsWavy());
    line.SetToDefault();
    line.Width = 2;
    EXPECT_FALSE(line.IsDefault());
}

// ---------------------------------------------------------------------------
// Pattern_Rec

struct PatternCase {
    const char *text;
    Pattern_Rec expected;
};

TEST(Pattern_Rec, SetPatternReadsTextFormsWithDefaultsAndRange)
{
    // The size is held between 0.1 and 10, so 25 becomes 10 and -4 becomes 0.1, while a size that
    // is no number becomes the default 3. In "1/2/3/4/5/6" the last token is "5/6", which is no
    // number, so the last field takes its default 1.
    const PatternCase cases[] = {
        {"5/25/255", MakePatternRec(5, 10.0, 255, 0, 1)},    // size lowered to 10
        {"x/0.01", MakePatternRec(1, 0.1, 0xFFFFFF, 0, 1)},  // size raised to 0.1
        {"", MakePatternRec(1, 3.0, 0xFFFFFF, 0, 1)},
        {"2/1.5/0/255/3", MakePatternRec(2, 1.5, 0, 255, 3)},
        {"2/1,5/0/255/3", MakePatternRec(2, 3.0, 0, 255, 3)},  // invariant format only
        {"2/-4/$FF/x/y", MakePatternRec(2, 0.1, 255, 0, 1)},
        {"1/2/3/4/5/6", MakePatternRec(1, 2.0, 3, 4, 1)},  // the last token runs to the end
        {"//////", MakePatternRec(1, 3.0, 0xFFFFFF, 0, 1)},
    };
    for (const auto &c : cases) {
        // No row expects a 9, so any field that SetPattern leaves alone makes the comparison fail.
        Pattern_Rec pattern = MakePatternRec(9, 9.0, 9, 9, 9);
        pattern.SetPattern(QString::fromUtf8(c.text));
        EXPECT_TRUE(pattern == c.expected)
            << c.text << " -> " << qPrintable(pattern.AsString()) << " expected " << qPrintable(c.expected.AsString());
    }
}

TEST(Pattern_Rec, AsStringRoundTripsUnderDecimalCommaLocale)
{
    LocalFormatScope german(GermanFormatSettings());
    Pattern_Rec pattern;
    // The default colour 16777215 is $FFFFFF, white.
    EXPECT_EQ(pattern.AsString(), u"1/3.00/16777215/0/1");
    pattern = MakePatternRec(12, 0.25, clYellow, clNavy, 2);
    // Yellow is $00FFFF, red and green in the two low bytes; navy is $800000, blue in the high
    // byte.
    EXPECT_EQ(pattern.AsString(), u"12/0.25/65535/8388608/2");
    Pattern_Rec copy;
    copy.SetPattern(pattern.AsString());
    EXPECT_TRUE(copy == pattern);
}

TEST(Pattern_Rec, EqualityComparesEveryField)
{
    const Pattern_Rec base = MakePatternRec(4, 2.5, 1, 2, 3);
    EXPECT_TRUE(base == MakePatternRec(4, 2.5, 1, 2, 3));
    EXPECT_FALSE(base == MakePatternRec(5, 2.5, 1, 2, 3));
    // Unlike the amplitude test in LType::IsDefault, no tolerance applies, so a difference of
    // 0.0000001 makes two patterns unequal.
    EXPECT_FALSE(base == MakePatternRec(4, 2.5000001, 1, 2, 3));  // size compared exactly
    EXPECT_FALSE(base == MakePatternRec(4, 2.5, 9, 2, 3));
    EXPECT_FALSE(base == MakePatternRec(4, 2.5, 1, 9, 3));
    EXPECT_FALSE(base == MakePatternRec(4, 2.5, 1, 2, 9));
    Pattern_Rec changed = base;
    changed.SetToDefault();
    EXPECT_TRUE(changed == Pattern_Rec());
}

// ---------------------------------------------------------------------------
// TSymbolRec

struct SymbolCase {
    const char *text;
    char delimiter;
    bool bitmapped;
    int slot1;  // Index or Color
    int slot2;  // Foreground or Number
    TColor background;
    bool border;
};

TEST(TSymbolRec, SetSymbolReadsBothKindsWithSlotDefaults)
{
    // A leading B in either case selects the bitmapped kind: index, foreground, background,
    // border. Otherwise the text is number, then colour, the reverse of the slot order, so "7;255"
    // puts 255 in slot 1 and 7 in slot 2. Unreadable parts take the slot's default, 0 for the
    // first and 14 for the second, whichever kind is read. For the border, n or a missing part
    // means false; yes, Y and b mean true.
    const SymbolCase cases[] = {
        {"b;12a;255;0;yes", ';', true, 12, 255, 0, true},
        {"B", '/', true, 0, 14, 0, false},
        {"B/3/0/16777215/Y", '/', true, 3, 0, 0xFFFFFF, true},
        {"Bx1a2/x/y/n", '/', true, 12, 14, 0, false},  // digits of the index taken together
        {"B//", '/', true, 0, 14, 0, false},
        {"B/4/1/2/b", '/', true, 4, 1, 2, true},
        {"B/4/1/2/N", '/', true, 4, 1, 2, false},
        {"", '/', false, 0, 14, 0, false},
        {"14/0", '/', false, 0, 14, 0, false},
        {"7;255", ';', false, 255, 7, 0, false},
        {"x/y", '/', false, 0, 14, 0, false},
        {"7/255", ';', false, 0, 14, 0, false},  // wrong delimiter: one token that is no number
    };
    for (const auto &c : cases) {
        TSymbolRec symbol;
        // Not part of the text form; the check at the end of the loop shows that parsing leaves it
        // alone.
        symbol.Dummy = 42;
        symbol.SetSymbol(QString::fromUtf8(c.text), QChar(c.delimiter));
        EXPECT_EQ(symbol.Bitmapped, c.bitmapped) << c.text;
        EXPECT_EQ(symbol.Index(), c.slot1) << c.text;
        EXPECT_EQ(symbol.Number(), c.slot2) << c.text;
        // The other kind has no background or border, so those columns are only fillers in its
        // rows.
        if (c.bitmapped) {
            EXPECT_EQ(symbol.Background, c.background) << c.text;
            EXPECT_EQ(symbol.Border, c.border) << c.text;
        }
        EXPECT_EQ(symbol.Dummy, 42) << c.text;
    }
}

TEST(TSymbolRec, VariantsShareTheirFirstTwoSlots)
{
    TSymbolRec symbol;
    EXPECT_FALSE(symbol.Bitmapped);
    EXPECT_EQ(symbol.Number(), 14);
    EXPECT_EQ(symbol.Color(), clBlack);
    // Index shares its slot with Color, and Foreground with Number. Setting a value for one kind
    // overwrites the other kind's, so the fields mean something only together with Bitmapped.
    symbol.SetIndex(5);
    symbol.SetForeground(clRed);
    EXPECT_EQ(symbol.Color(), 5);
    EXPECT_EQ(symbol.Number(), clRed);
    symbol.SetNumber(33);
    EXPECT_EQ(symbol.Foreground(), 33);
}

TEST(TSymbolRec, AsStringWritesBothKinds)
{
    TSymbolRec symbol;
    EXPECT_EQ(symbol.AsString(u'/'), u"14/0");
    symbol.SetColor(clRed);
    symbol.SetNumber(7);
    // The number is written first although the colour sits in the first slot, matching the order
    // SetSymbol reads.
    EXPECT_EQ(symbol.AsString(u';'), u"7;255");

    symbol.Bitmapped = true;
    symbol.SetIndex(3);
    symbol.SetForeground(clBlack);
    symbol.Background = clWhite;
    symbol.Border = true;
    EXPECT_EQ(symbol.AsString(u'/'), u"B/3/0/16777215/Y");
    symbol.Border = false;
    EXPECT_EQ(symbol.AsString(u','), u"B,3,0,16777215,N");

    TSymbolRec copy;
    // The delimiter is not stored in the text, so the reader has to pass the one used for writing.
    copy.SetSymbol(symbol.AsString(u','), u',');
    EXPECT_TRUE(copy.Bitmapped);
    EXPECT_EQ(copy.Index(), 3);
    EXPECT_EQ(copy.Foreground(), clBlack);
    EXPECT_EQ(copy.Background, clWhite);
    EXPECT_FALSE(copy.Border);
}

TEST(TSymbolRec, SetToDefaultKeepsOtherFields)
{
    TSymbolRec symbol;
    // Fills both shared slots and the kind flag with values other than the defaults, so each of
    // them has to be reset.
    symbol.SetSymbol(QStringLiteral("B/3/255/7/Y"), u'/');
    symbol.Dummy = 9;
    symbol.SetToDefault();
    EXPECT_FALSE(symbol.Bitmapped);
    EXPECT_EQ(symbol.Number(), 14);
    EXPECT_EQ(symbol.Color(), 0);
    EXPECT_EQ(symbol.Dummy, 9);
}

// ---------------------------------------------------------------------------
// xyz_type

TEST(xyz_type, DimenPicksAxisAndRejectsOthers)
{
    const xyz_type point{1.5, -2.0, 3.25};
    EXPECT_EQ(point.Dimen(0), 1.5);
    EXPECT_EQ(point.Dimen(1), -2.0);
    EXPECT_EQ(point.Dimen(2), 3.25);
    // The values just outside the range on either side.
    for (int bad : {3, -1}) {
        try {
            (void)point.Dimen(bad);
            // Reached only if Dimen returned. The try block is used instead of EXPECT_THROW
            // because the message is checked too.
            ADD_FAILURE() << "no exception for " << bad;
        } catch (const Exception &e) {
            EXPECT_EQ(e.Message(), u"Invalid dimension, be [0..2]");
        }
    }
}

}  // namespace
