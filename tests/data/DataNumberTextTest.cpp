#include "data/DataNumberText.h"
#include "data/DataObjects.h"
#include "data/NumberTexts.h"
#include "shell/LocalFormatScope.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using datatest::NumberTexts;

uint64_t bitsOf(double value)
{
    return std::bit_cast<uint64_t>(value);
}

// The bytes reader against the general reader of a file's cell, which works on
// the whole text as a string: the same kind, the same bits, the same text.
TEST(DataNumberTextTest, BytesReaderGivesTheGeneralReadersCell)
{
    LocalFormatScope invariant(TFormatSettings::Invariant());
    for (const char *text : NumberTexts) {
        TFloatValue general;
        general.USSetValue(QString::fromUtf8(text));
        TFloatValue bytes;
        bytes.USSetValue(std::string_view(text));
        EXPECT_EQ(bytes.FloatKind(), general.FloatKind()) << '"' << text << '"';
        EXPECT_EQ(bitsOf(bytes.Value()), bitsOf(general.Value())) << '"' << text << '"';
        EXPECT_EQ(bytes.Text(), general.Text()) << '"' << text << '"';
    }
}

TEST(DataNumberTextTest, ReadsTheNumberFormsOfFiles)
{
    struct Case {
        const char *text;
        double value;
        bool fileForm;  // the text is the one this program writes for the value
    } cases[] = {
        {"12.5", 12.5, true},
        {"-12.75", -12.75, true},
        {"0", 0, true},
        {"12.50", 12.5, false},
        {"007", 7, false},
        {".5", 0.5, false},
        {"+3", 3, false},
        {" 7", 7, false},
        {"7\r", 7, false},
        {"1E-5", 1e-5, true},
        {"1e-5", 1e-5, false},
        {"2.5E20", 2.5e20, true},
        {"1e+5", 1e5, false},
        {"100000", 1e5, true},
        {"0.0001", 1e-4, true},
        {"0.00001", 1e-5, false},
        {"1E15", 1e15, true},
        {"5E-300", 5e-300, true},
        {"123456789012345", 123456789012345, true},
        {"1234567890123456", 1234567890123456, false},
    };
    for (const Case &c : cases) {
        double value = 0;
        bool fileForm = !c.fileForm;
        ASSERT_TRUE(ParseFileNumber(c.text, value, fileForm)) << c.text;
        EXPECT_EQ(bitsOf(value), bitsOf(c.value)) << c.text;
        EXPECT_EQ(fileForm, c.fileForm) << c.text;
    }
}

// Programs that write a fixed count of decimals add zeros (and a point) to the
// text this program writes; such texts are told apart from other forms.
TEST(DataNumberTextTest, FixedDecimalsAreTheWrittenFormWithZeros)
{
    struct Case {
        const char *text;
        bool written;
        bool pointAdded;
        int zeros;
    } cases[] = {
        {"12.5", true, false, 0},
        {"12.50", true, false, 1},
        {"3.000", true, true, 3},
        {"7.", true, true, 0},
        {"0.000", true, true, 3},
        {"1234.5000", true, false, 3},
        {"0.10", true, false, 1},
        {"-2.50", true, false, 1},
        {"100.0", true, true, 1},
        {"-0.000", false, false, 0},
        {"007.50", false, false, 0},
        {"100", true, false, 0},
        {"1000000000000000.0", false, false, 0},  // beyond the fixed-notation range
        {"0.000010", false, false, 0},            // written as "1E-5"
        {"1E-5", true, false, 0},
        {"1.0E-5", false, false, 0},
        {" 12.50", false, false, 0},
        {"1.0000000000000000000000000000000000000000000000000000000000000000", false, false, 0},  // 64 zeros
    };
    for (const Case &c : cases) {
        double value = 0;
        TWrittenForm form;
        ASSERT_TRUE(ParseFileNumber(c.text, value, form)) << c.text;
        EXPECT_EQ(form.written, c.written) << c.text;
        EXPECT_EQ(form.pointAdded, c.pointAdded) << c.text;
        EXPECT_EQ(form.zeros, c.zeros) << c.text;
    }
}

// Such cells keep no copy of their text, yet give it back unchanged: read,
// copied, and after their number changed.
TEST(DataNumberTextTest, FixedDecimalCellsKeepTheirText)
{
    for (const char *text : {"12.50", "3.000", "7.", "0.000", "-0.000", "1234.5000", "100.0", "-2.50", "0.0001000"}) {
        TFloatValue cell;
        cell.USSetValue(std::string_view(text));
        EXPECT_EQ(cell.Text().toStdString(), text);
        TFloatValue general;
        general.USSetValue(QString::fromUtf8(text));
        EXPECT_TRUE(cell == general) << text;
        TFloatValue copy = cell;
        EXPECT_EQ(copy.Text().toStdString(), text);
        copy.SetNumber(copy.Value() + 1);
        EXPECT_EQ(copy.Text().toStdString(), text) << "the text stays when the number changes";
        TFloatValue moved = std::move(copy);
        EXPECT_EQ(moved.Text().toStdString(), text);
        moved.SetValue(2.5, fkReal);
        EXPECT_EQ(moved.Text().toStdString(), text);
        moved.USSetValue(std::string_view("8"));
        EXPECT_EQ(moved.Text().toStdString(), "8");
    }
}

// What the quick reader leaves to the general one: texts that are no numbers
// to it, and the few forms only the general reader takes apart.
TEST(DataNumberTextTest, LeavesOtherTextsToTheGeneralReader)
{
    for (const char *text : {"nan", "inf", "-inf", "+inf", "infinity", "0x1A", "1,5", "1e400", "1e-400",
                             "\xc2\xa0"
                             "7",
                             "+-1", "--1", "", " ", ".", "1e", "12 34", "n/d"}) {
        double value = 42;
        bool fileForm = true;
        EXPECT_FALSE(ParseFileNumber(text, value, fileForm)) << '"' << text << '"';
        EXPECT_EQ(value, 42) << text;
        EXPECT_FALSE(fileForm) << text;
    }
}

// Plain decimals, as tables are full of them, read as from_chars reads them,
// and they are the written form (perhaps with zeros added after the point)
// exactly when dropping those zeros gives the text this program writes for
// the number.
TEST(DataNumberTextTest, PlainDecimalsReadAsFromCharsAndTheWriterTellThem)
{
    std::mt19937 random(20261215);
    auto digits = [&](int count, bool leadingZero) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += char('0' + ((i == 0 && !leadingZero) ? 1 + random() % 9 : random() % 10));
        return text;
    };
    std::vector<std::string> texts = {"0",
                                      "-0",
                                      "0.0",
                                      "-0.000",
                                      "5.",
                                      "0.0001",
                                      "0.00001",
                                      "0.000123000",
                                      "999999999999999",
                                      "999999999999999.5",
                                      "100.0",
                                      "1.05",
                                      "007.50",
                                      "0.1234567890123456789",
                                      "123456789012345.0",
                                      "12345678901234.56"};
    for (int i = 0; i < 20000; ++i) {
        std::string text = random() % 4 == 0 ? "-" : "";
        const int whole = int(random() % 17);
        text += whole == 0 ? "0" : digits(whole, random() % 8 == 0);
        if (random() % 5 != 0) {
            text += '.';
            text += digits(int(random() % 19), true);
            text += std::string(random() % 3 == 0 ? random() % 4 : 0, '0');
        }
        texts.push_back(text);
    }
    for (const std::string &text : texts) {
        double value = 0;
        TWrittenForm form;
        ASSERT_TRUE(ParseFileNumber(text, value, form)) << text;
        double expected = 0;
        std::from_chars(text.data(), text.data() + text.size(), expected);
        ASSERT_EQ(bitsOf(value), bitsOf(expected)) << text;

        std::string kept = text;
        int zeros = 0;
        bool pointAdded = false;
        if (kept.find('.') != std::string::npos) {
            while (kept.back() == '0') {
                kept.pop_back();
                ++zeros;
            }
            pointAdded = kept.back() == '.';
            if (pointAdded)
                kept.pop_back();
        }
        std::string written;
        AppendUSFloat(written, value);
        const bool isWritten = written == kept && zeros <= TWrittenForm::MaxZeros;
        ASSERT_EQ(form.written, isWritten) << text;
        if (isWritten) {
            EXPECT_EQ(form.pointAdded, pointAdded) << text;
            EXPECT_EQ(form.zeros, zeros) << text;
        }

        // Read where more follows it, as a row's cells are, it tells the same.
        const std::string inRow = text + '\t';
        double rowValue = 0;
        TWrittenForm rowForm;
        const char *stop = ReadPlainDecimal(inRow.data(), inRow.data() + inRow.size(), rowValue, rowForm);
        if (stop) {
            ASSERT_EQ(stop, inRow.data() + text.size()) << text;
            EXPECT_EQ(bitsOf(rowValue), bitsOf(value)) << text;
            EXPECT_EQ(rowForm.written, form.written) << text;
            EXPECT_EQ(rowForm.pointAdded, form.pointAdded) << text;
            EXPECT_EQ(rowForm.zeros, form.zeros) << text;
        }
    }
}

// A cell whose text is the written form of its number keeps no copy of it:
// written and read again, every number comes back with the same bits.
TEST(DataNumberTextTest, WrittenNumbersReadBackExactly)
{
    const double values[] = {0.1,  1.0 / 3,           -2.5e-7, 6.02214076e23,          1e15, 999999999999999, 1e-4,
                             5e-5, 4582968481181.625, 1.5e300, 2.2250738585072014e-308};
    for (double value : values) {
        std::string text;
        AppendUSFloat(text, value);
        double back = 0;
        bool fileForm = false;
        ASSERT_TRUE(ParseFileNumber(text, back, fileForm)) << text;
        EXPECT_TRUE(fileForm) << text;
        TFloatValue cell;
        cell.USSetValue(std::string_view(text));
        EXPECT_EQ(cell.Text().toStdString(), text);
        EXPECT_EQ(bitsOf(cell.Value()), bitsOf(back)) << text;
    }
}

}  // namespace
