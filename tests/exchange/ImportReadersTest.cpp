/*
 * Turns delimited text files, spreadsheet ranges and dBASE tables into blocks of titles and text
 * cells, and checks the outcome. A file test writes its input into a temporary folder, names it to
 * a reader and calls NextBlock() until it returns false, reading Block() after each success.
 * ExpectedBlocks chooses the tagged blocks and has to be set after the file is opened, since
 * opening empties it. Messages are collected in a log file in that folder. The number format, the
 * cancel flag and the reporter are shared by the whole program, so the file fixture sets them
 * before each test.
 */
#include "exchange/ImportReaders.h"

#include "exchange/DbfImage.h"
#include "platform/CodePageChoice.h"
#include "platform/Compat.h"
#include "platform/Encoding.h"
#include "platform/LineReader.h"
#include "platform/XlsxWorkbook.h"
#include "shell/ErrorUnit.h"
#include "shell/HXStrings.h"
#include "shell/ZardozFrm.h"
#include "support/MemoryCap.h"
#include "support/TestHome.h"
#include "support/TestPaths.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <rapidcheck/gtest.h>

namespace {

// The rows of a block, each as its first `width` cells.
QList<QStringList> Rows(const TInputBlock &block, int width)
{
    // Cell() answers an empty string for a cell the row lacks, so each row comes out as wide as
    // asked.
    QList<QStringList> rows;
    for (int r = 0; r < block.LineCount(); ++r) {
        QStringList row;
        for (int c = 0; c < width; ++c)
            row << block.Cell(r, c);
        rows << row;
    }
    return rows;
}

// A home of the test's own, a folder for input files, and a reporter that
// logs to a file the test reads back.
class ReaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Numbers and dates are written in the local format, so a fixed one is set here; tests of
        // other separators change it themselves. The new reporter starts this test's count at 0
        // and writes to its own log.
        SetLocalFormatSettings(TFormatSettings::Invariant());
        TErrorObj &reporter =
            SetErrorObj(std::make_unique<TErrorObj>(QString(), dir.filePath(QStringLiteral("ImportError.log"))));
        reporter.SetMode(elmFile);
        ZardozCancelled() = false;
    }
    void TearDown() override
    {
        // The reporter goes while the folder of its log still exists, and the cancel flag is
        // dropped so that a test that sets it does not stop the readers of the next.
        FreeErrorObj();
        ZardozCancelled() = false;
    }

    QString write(const QByteArray &bytes, const QString &name = QStringLiteral("input.txt"))
    {
        // Gives back the path for SetFilename(). Without a name the file is input.txt, so a test
        // that needs two files at once has to name them.
        return WriteFileBytes(dir.filePath(name), bytes);
    }
    // The reports logged so far.
    QString log() const
    {
        QFile file(dir.filePath(QStringLiteral("ImportError.log")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    int reports() const { return ErrorObj().ErrorCount; }

    TestHome home;
    QTemporaryDir dir;
};

// ===========================================================================
// TInputBlock
// ===========================================================================
TEST(InputBlockTest, RowsGrowInStepsAndWidthNeverShrinks)
{
    TInputBlock block;
    EXPECT_EQ(block.Capacity(), 8);
    EXPECT_EQ(block.LineWidth(), 25);
    QList<int> capacities;
    // Notes the capacity each time it changes. The steps are 4, then 16 four times, then a quarter
    // of the capacity rounded down: 76 + 19 = 95 and 95 + 23 = 118.
    for (int n = 1; n <= 100; ++n) {
        block.SetLineCount(n);
        if (capacities.isEmpty() || capacities.last() != block.Capacity())
            capacities << block.Capacity();
    }
    EXPECT_EQ(capacities, (QList<int>{8, 12, 28, 44, 60, 76, 95, 118}));

    // Asking for 10 leaves the 25 there are. Clear() drops the rows and sets the capacity back to
    // 8 but keeps a width once reached, here 30.
    block.SetLineWidth(10);
    EXPECT_EQ(block.LineWidth(), 25);
    block.Clear();
    block.SetLineWidth(30);
    block.Clear();
    EXPECT_EQ(block.LineWidth(), 30);
    EXPECT_EQ(block.Capacity(), 8);
    EXPECT_EQ(block.LineCount(), 0);
}

// Rows written in place read as empty until the text they index is handed
// over, and then as their spans of it, each row of the text it was built in.
TEST(InputBlockTest, RowsWrittenInPlaceReadOnceTheirTextIsClosed)
{
    TInputBlock block;
    // The reservation is no limit: five rows are added below.
    block.ReserveRows(3, 2);
    // OpenRow() takes the place where the row starts in the text to come, and AddCell() a start
    // counted from there and a length. In "SandClay12" the row opened at 4 has its cells at 4 to
    // 6, "Cla", and at 7 to 8, "y1".
    block.OpenRow(0);
    block.AddCell({0, 4});
    block.AddCell({4, 0});
    block.OpenRow(4);
    block.AddCell({0, 3});
    block.AddCell({3, 2});
    EXPECT_EQ(block.LineCount(), 2);
    EXPECT_EQ(block.Cell(0, 0), QString());
    // Hands over the text for the rows opened so far. Later rows count from 0 in the next text, so
    // the row opened at 5 there has an empty cell of length 0 and then "Mud".
    block.CloseRows(QStringLiteral("SandClay12"));
    block.OpenRow(0);
    block.AddCell({0, 4});
    block.AddCell({4, 1});
    block.OpenRow(5);
    block.AddCell({0, 0});
    block.AddCell({0, 3});
    block.OpenRow(8);
    block.AddCell({0, 2});
    block.CloseRows(QStringLiteral("Silt7Mud??"));
    EXPECT_EQ(
        Rows(block, 3),
        (QList<QStringList>{{"Sand", "", ""}, {"Cla", "y1", ""}, {"Silt", "7", ""}, {"", "Mud", ""}, {"??", "", ""}}));
}

TEST(InputBlockTest, TheTwentySixthCellWidensTheBlockAndKeepsEarlierRows)
{
    TInputBlock block;
    // Without titles the first line added is already a data row.
    block.hasColTitles = false;
    QStringList narrow;
    QStringList wide;
    for (int c = 0; c < 26; ++c) {
        if (c < 3)
            narrow << QString::number(c);
        wide << QStringLiteral("w%1").arg(c);
    }
    block.AddDelimString(narrow.join(u','), u',');
    block.AddDelimString(wide.join(u','), u',');
    // The width starts at 25, so the row of 26 cells forces a wider block while the first row
    // keeps its three. Cells past a row's end and rows past the last read as empty.
    EXPECT_EQ(block.LineWidth(), 26);
    EXPECT_EQ(block.ColCount, 26);
    EXPECT_EQ(block.Cell(0, 2), QStringLiteral("2"));
    EXPECT_EQ(block.Cell(0, 25), QString());
    EXPECT_EQ(block.Cell(1, 25), QStringLiteral("w25"));
    EXPECT_EQ(block.Cell(5, 0), QString());
}

// Titles and data rows are cut by one rule, so every cell stays under its title.
TEST(InputBlockTest, TitlesAndRowsAreCutAlike)
{
    // Each case adds the title line first and one data line after it. A comma or tab ends a cell
    // each time it occurs, so two in a row leave an empty cell, while a run of blanks cuts once. A
    // delimiter at the very end opens no further cell.
    const struct {
        const char *what;
        QChar delim;
        QString titles;
        QString row;
        QStringList expectedTitles;
        QStringList expectedCells;
    } cases[] = {
        {"empty cells kept", u',', "A,,B", "1,,2", {"A", "", "B"}, {"1", "", "2"}},
        {"trailing delimiter adds no cell", u',', "A,B,", "1,2,", {"A", "B"}, {"1", "2"}},
        {"leading delimiter", u',', ",B", ",2", {"", "B"}, {"", "2"}},
        {"cells not trimmed", u',', "A, B", "1, 2", {"A", " B"}, {"1", " 2"}},
        {"quoted delimiter", u',', "\"Depth, m\",Value", "\"1,5\",2", {"Depth, m", "Value"}, {"1,5", "2"}},
        {"doubled quotes", u',', "A,B", "\"say \"\"hi\"\"\",x", {"A", "B"}, {"say \"hi\"", "x"}},
        {"empty quoted cell", u',', "A,B,C", "\"\",,3", {"A", "B", "C"}, {"", "", "3"}},
        {"unterminated quote", u',', "A,B", "1,\"2,3", {"A", "B"}, {"1", "2,3"}},
        {"text after the closing quote", u',', "A,B", "\"a\"b,c", {"A", "B"}, {"ab", "c"}},
        {"single quotes are text", u',', "A,B", "5',6", {"A", "B"}, {"5'", "6"}},
        {"space runs", u' ', "A   B", "1   2", {"A", "B"}, {"1", "2"}},
        {"quoted spaces", u' ', "\"Top depth\" Base", "1 2", {"Top depth", "Base"}, {"1", "2"}},
        {"tab", u'\t', "A\t\tC", "1\t\t3", {"A", "", "C"}, {"1", "", "3"}},
        {"semicolon", u';', "A;B", "1,5;2,5", {"A", "B"}, {"1,5", "2,5"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TInputBlock block;
        block.AddDelimString(c.titles, c.delim);
        block.AddDelimString(c.row, c.delim);
        EXPECT_EQ(block.ColTitles, c.expectedTitles);
        EXPECT_EQ(block.ColCount, c.expectedTitles.size());
        ASSERT_EQ(block.LineCount(), 1);
        EXPECT_EQ(Rows(block, int(c.expectedCells.size())).first(), c.expectedCells);
        EXPECT_EQ(block.Cell(0, int(c.expectedCells.size())), QString());
    }
}

TEST(InputBlockTest, BlankLinesAddNothingAndUntitledBlocksCountTheirWidestRow)
{
    TInputBlock block;
    // A line of blanks is dropped before titles are taken, so it does not use up the title line.
    block.AddDelimString(QStringLiteral("  \t "), u',');
    EXPECT_TRUE(block.ColTitles.isEmpty());
    block.hasColTitles = false;
    block.AddDelimString(QStringLiteral("1,2,3"), u',');
    block.AddDelimString(QStringLiteral("4"), u',');
    EXPECT_EQ(block.LineCount(), 2);
    EXPECT_EQ(block.ColCount, 3);
}

TEST(InputBlockTest, ColumnByNameIgnoresCase)
{
    TInputBlock block;
    block.AddDelimString(QStringLiteral("DEPTH,Gamma"), u',');
    EXPECT_EQ(block.ColumnByName(QStringLiteral("depth")), 0);
    EXPECT_EQ(block.ColumnByName(QStringLiteral("GAMMA")), 1);
    try {
        // An unknown name throws instead of giving a number such as -1; the next line is reached
        // just when it does not.
        block.ColumnByName(QStringLiteral("Density"));
        ADD_FAILURE() << "no exception";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("The column 'Density' was not found in input block"));
    }
}

// ===========================================================================
// Spreadsheet blocks
// ===========================================================================
TEST(InputBlockTest, SpreadsheetCellsAsTheUserSeesThem)
{
    // The decimal comma shows in the cell text but no thousands separator does: 1234.5 gives
    // 1234,5. Numbers are rounded to 15 significant digits, which turns 0.1 + 0.2 into 0,3 and the
    // 18-digit number into 1,23456789012346E17. Errors and empty cells give empty text, and text
    // keeps its blanks.
    TFormatSettings european = TFormatSettings::Invariant();
    european.DecimalSeparator = u',';
    european.ThousandSeparator = u'.';
    SetLocalFormatSettings(european);
    const struct {
        TXlValue value;
        QString text;
    } cases[] = {
        {TXlValue::FromNumber(1234.5), "1234,5"},
        {TXlValue::FromNumber(0.1 + 0.2), "0,3"},
        {TXlValue::FromNumber(-2), "-2"},
        {TXlValue::FromNumber(123456789012345678.0), "1,23456789012346E17"},
        {TXlValue::FromText(" Sand "), " Sand "},
        {TXlValue::FromBoolean(true), "True"},
        {TXlValue::FromBoolean(false), "False"},
        {TXlValue::FromError("#DIV/0!"), ""},
        {TXlValue(), ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(XlCellText(c.value), c.text);
    // This test has no fixture to set the format anew, so it puts the shared one back itself.
    SetLocalFormatSettings(TFormatSettings::Invariant());
}

TEST(InputBlockTest, SpreadsheetRowsBecomeTitlesAndTrimmedCells)
{
    // Rows and columns count from 1 in the array. Row 1 gives the titles and the later rows the
    // data; both are trimmed here, though XlCellText() keeps blanks. The empty title cell at
    // column 3 is named after its column letter, "Column C", and the number 7 becomes the title
    // "7".
    TXlArray values(3, 4);
    values.At(1, 1) = TXlValue::FromText(" Depth ");
    values.At(1, 2) = TXlValue::FromText("Key");
    values.At(1, 4) = TXlValue::FromNumber(7);
    values.At(2, 1) = TXlValue::FromNumber(1.5);
    values.At(2, 2) = TXlValue::FromText("  Sand ");
    values.At(2, 3) = TXlValue::FromError("#N/A");
    values.At(3, 4) = TXlValue::FromBoolean(true);
    TInputBlock block;
    block.AddVarArray(values);
    EXPECT_EQ(block.ColTitles, (QStringList{"Depth", "Key", "Column C", "7"}));
    EXPECT_EQ(block.ColCount, 4);
    EXPECT_EQ(Rows(block, 4), (QList<QStringList>{{"1.5", "Sand", "", ""}, {"", "", "", "True"}}));

    TInputBlock single;
    // A single empty cell still makes a titled column, with no data row under it.
    TXlArray one(1, 1);
    single.AddVarArray(one);
    EXPECT_EQ(single.ColTitles, QStringList{"Column A"});
    EXPECT_EQ(single.LineCount(), 0);

    TInputBlock wide;
    // More columns than the 25 at the start widen the block. The letters go on after Z as in a
    // sheet: index 25 is Z, 26 AA and 27 AB.
    wide.AddVarArray(TXlArray(1, 28));
    EXPECT_EQ(wide.LineWidth(), 28);
    EXPECT_EQ(wide.ColTitles.value(25), QStringLiteral("Column Z"));
    EXPECT_EQ(wide.ColTitles.value(27), QStringLiteral("Column AB"));

    TInputBlock none;
    none.AddVarArray(TXlArray());
    EXPECT_TRUE(none.ColTitles.isEmpty());
}

// ===========================================================================
// TASCIIReader
// ===========================================================================
class AsciiReaderTest : public ReaderTest {
protected:
    // Reads every block the reader delivers: "title|name|titles|rows".
    QStringList readAll(const QByteArray &text, bool listBlocks, const QStringList &expected = {})
    {
        // The fixture's one reader serves several readings in a test, so the last file is closed
        // first, and the counter gives each file a name of its own that messages can be matched
        // by.
        reader.CloseFile();
        reader.SetFilename(write(text, QStringLiteral("blocks%1.txt").arg(++files)));
        if (listBlocks) {
            // Opening the file empties ExpectedBlocks, so the list is filled in after
            // GetAvailableBlocks() and not before.
            reader.GetAvailableBlocks();
            reader.ExpectedBlocks = expected;
        }
        QStringList blocks;
        while (reader.NextBlock()) {
            const TInputBlock &block = reader.Block();
            QStringList rows;
            for (const QStringList &row : Rows(block, block.ColCount))
                rows << row.join(u',');
            blocks << block.Title + u'|' + block.Name + u'|' + block.ColTitles.join(u',') + u'|' + rows.join(u';');
        }
        return blocks;
    }

    // Its delimiter is a tab unless a test sets another.
    TASCIIReader reader;
    int files = 0;
};

TEST_F(AsciiReaderTest, AFileWithoutTagsIsOneUntitledBlock)
{
    reader.Delim = u',';
    // CRLF, LF and CR are mixed in one file and each ends a line. Blank lines are passed over, and
    // the blanks around the title line do not get into the titles.
    EXPECT_EQ(readAll("\r\n  Depth,Value  \r\n\r\n1,10\n2,20\r3,30\r\n", false),
              QStringList{"untitled|untitled|Depth,Value|1,10;2,20;3,30"});
    EXPECT_EQ(reports(), 0);
    EXPECT_FALSE(reader.NextBlock());
}

TEST_F(AsciiReaderTest, TaggedBlocksByTheirExpectedTitles)
{
    const QByteArray file = "<LITHOLOGY>\nDepth\tKeyword\n10\tSand\n</LITHOLOGY>\n"
                            "stray line outside blocks\n"
                            "<Notes>\nText\nignored\n</Notes>\n"
                            "<Gamma>\nDepth\tGR\n1\t50\n2\t55\n</Gamma>\n";
    reader.SetFilename(write(file));
    reader.GetAvailableBlocks();
    EXPECT_EQ(reader.AvailableBlocks, (QStringList{"Lithology", "Notes", "Gamma"}));
    // An expected block is written as the title wanted, an equals sign and the tag name, which is
    // matched without regard to case. The block keeps the tag's own spelling as its name. Notes is
    // not expected and is passed over; the stray line between blocks becomes the title line of an
    // untitled block.
    EXPECT_EQ(readAll(file, true, {"Lith=lithology", "GR=GAMMA"}),
              (QStringList{"Lith|LITHOLOGY|Depth,Keyword|10,Sand", "untitled|untitled|stray line outside blocks|",
                           "GR|Gamma|Depth,GR|1,50;2,55"}));
    EXPECT_EQ(reports(), 0);
}

TEST_F(AsciiReaderTest, ATaggedFileReadWithoutItsBlockListIsAnEmptyUntitledBlock)
{
    // Without the list no block name is looked for, so both tags count as unmatched closing tags.
    // The first ends an untitled block before a line was read, the second ends the one with the
    // data.
    EXPECT_EQ(readAll("<Lithology>\nDepth\tKeyword\n10\tSand\n</Lithology>\n", false),
              (QStringList{"untitled|untitled||", "untitled|untitled|Depth,Keyword|10,Sand"}));
    EXPECT_EQ(reports(), 2);
    EXPECT_TRUE(log().contains(" unmatched closing tag: <Lithology>\r\n Looking for ''"));
    EXPECT_TRUE(log().contains(" unmatched closing tag: </Lithology>\r\n Looking for ''"));
}

// An opening tag ends a block whose closing tag is missing; nothing of the
// next block is lost or given another name.
TEST_F(AsciiReaderTest, AMissingClosingTagEndsTheBlockAtTheNextOpeningTag)
{
    // A has no closing tag and is ended by the opening tag of B, with a report. C has none either,
    // but the end of the file ends it without one, so one report is expected.
    const QByteArray file = "<A>\nx\ty\n1\t2\n<B>\nz\n3\n</B>\n<C>\nw\n4\n";
    reader.SetFilename(write(file));
    reader.GetAvailableBlocks();
    EXPECT_EQ(reader.AvailableBlocks, (QStringList{"A", "B", "C"}));
    EXPECT_EQ(readAll(file, true, {"a=A", "b=B", "c=C"}), (QStringList{"a|A|x,y|1,2", "b|B|z|3", "c|C|w|4"}));
    EXPECT_EQ(reports(), 1);
    EXPECT_TRUE(log().contains(" missing closing tag before: <B>\r\n Looking for 'A'"));
}

TEST_F(AsciiReaderTest, UnmatchedClosingTagsAreReportedAndTheBlockDelivered)
{
    // The closing tag of B ends A early, with A's name in the report. A's own closing tag then
    // comes when no block is open, so its report looks for an empty name.
    const QByteArray file = "<A>\nx\n1\n</B>\n</A>\n<C>\nw\n4\n</C>\n";
    EXPECT_EQ(readAll(file, true, {"a=A", "c=C"}), (QStringList{"a|A|x|1", "c|C|w|4"}));
    EXPECT_EQ(reports(), 2);
    EXPECT_TRUE(log().contains(" unmatched closing tag: </B>\r\n Looking for 'A'"));
    EXPECT_TRUE(log().contains(" unmatched closing tag: </A>\r\n Looking for ''"));
}

TEST_F(AsciiReaderTest, UnwantedBlocksArePassedOverWithinOneCall)
{
    const QByteArray file = "<A>\nx\n1\n</A>\n<B>\ny\n2\n<C>\nz\n3\n</C>\n";
    // Just C is expected, so the first call reads on past A and B before it returns.
    EXPECT_EQ(readAll(file, true, {"c=C"}), QStringList{"c|C|z|3"});
    EXPECT_EQ(reports(), 1);  // B's missing closing tag
}

TEST_F(AsciiReaderTest, FindBlockPositionsOnTheNamedBlock)
{
    reader.SetFilename(write("<A>\nx\n1\n</A>\n<B>\ny\n2\n<C>\nz\n3\n</C>\n"));
    reader.GetAvailableBlocks();
    reader.ExpectedBlocks = QStringList{"a=A", "b=B", "c=C"};
    // FindBlock() moves the reader and NextBlock() then reads the block found. It also goes
    // backwards: C is read first and B after it.
    ASSERT_TRUE(reader.FindBlock(QStringLiteral("c")));
    ASSERT_TRUE(reader.NextBlock());
    EXPECT_EQ(reader.Block().Title, QStringLiteral("c"));
    EXPECT_EQ(reader.Block().Cell(0, 0), QStringLiteral("3"));
    EXPECT_TRUE(reader.FindBlock(QStringLiteral("B")));
    ASSERT_TRUE(reader.NextBlock());
    EXPECT_EQ(reader.Block().Name, QStringLiteral("B"));
    EXPECT_FALSE(reader.FindBlock(QStringLiteral("D")));
}

TEST_F(AsciiReaderTest, TestDelimiterProposesTheFirstCandidateOfTheSampleLine)
{
    // A given delimiter that occurs in the sample line is kept and the answer is true. Otherwise
    // the candidates are tried in a fixed order, not by their place in the line: "Depth
    // Value,Unit" gives the comma although the blank comes first. In a tagged file the sample is
    // the line after the tag. With no candidate or no sample line the delimiter stays as given.
    const struct {
        QByteArray file;
        QChar given;
        bool result;
        QChar proposed;
    } cases[] = {
        {"Depth;Value\n1;2\n", u',', false, u';'},
        {"Depth,Value\n", u',', true, u','},
        {"<A>\nDepth|Value\n1|2\n</A>\n", u',', false, u'|'},
        {"Depth Value,Unit\n", u'\t', false, u','},
        {"Depth/m\tValue\n", u';', false, u'\t'},
        {"Top\\Base\n", u',', false, u'\\'},
        {"Top\xC2\xA6"
         "Base\n",
         u',', false, QChar(0x00A6)},
        {"Top Base\n", u',', false, u' '},
        {"TopBase\n", u',', false, u','},
        {"<A>\n</A>\n", u';', false, u';'},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        reader.CloseFile();
        reader.SetFilename(write(c.file, QStringLiteral("delim%1.txt").arg(++files)));
        // The argument is changed in place, so each case works on a copy; the reader's own Delim
        // is left alone, as the last check shows.
        QChar delim = c.given;
        EXPECT_EQ(reader.TestDelimiter(delim), c.result);
        EXPECT_EQ(delim, c.proposed);
        EXPECT_EQ(reader.Delim, u'\t');
    }
}

TEST_F(AsciiReaderTest, ByteOrderMarksAndEightBitText)
{
    // Ω has no place in Windows-1252, so the ANSI case writes another second title; the checks
    // therefore look at the first title and the data row apart.
    const QString text = QStringLiteral("Température,Ω\n1,2\n");
    const struct {
        const char *what;
        QByteArray bytes;
        QString firstTitle;
    } cases[] = {
        {"UTF-8 with mark", EncodeText(text, TextEncoding::Utf8, true), "Température"},
        {"UTF-8 without mark", EncodeText(text, TextEncoding::Utf8, false), "Température"},
        {"UTF-16 LE", EncodeText(text, TextEncoding::Utf16LE, true), "Température"},
        {"UTF-16 BE", EncodeText(text, TextEncoding::Utf16BE, true), "Température"},
        {"ANSI", EncodeWindows1252(QStringLiteral("Température,x\n1,2\n")), "Température"},
    };
    reader.Delim = u',';
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList blocks = readAll(c.bytes, false);
        ASSERT_EQ(blocks.size(), 1);
        EXPECT_TRUE(blocks[0].startsWith(QStringLiteral("untitled|untitled|") + c.firstTitle + u','));
        EXPECT_TRUE(blocks[0].endsWith(QStringLiteral("|1,2")));
    }
}

// A text file that is not UTF-8 is read in the code page chosen, and the
// warning names it; a UTF-8 file, with a mark or without, reads as UTF-8
// whatever is chosen, without a word.
TEST_F(AsciiReaderTest, TextIsReadInTheCodePageChosenAndTheWarningNamesIt)
{
    const struct {
        const char *what;
        QString text;
        int codePage;
        bool utf8;
        bool mark;
    } cases[] = {
        {"cp1251", QStringLiteral("Глина,Песок"), 1251, false, false},
        {"cp1250", QStringLiteral("Žlutý jíl,Štěrk"), 1250, false, false},
        {"cp1252", QStringLiteral("Argile grès,Sable"), 1252, false, false},
        {"cp866", QStringLiteral("Глина,Суглинок"), 866, false, false},
        {"KOI8-R", QStringLiteral("Глина,Супесь"), 20866, false, false},
        {"UTF-8 without a mark", QStringLiteral("Глина,grès"), 1251, true, false},
        {"UTF-8 with a mark", QStringLiteral("Žlutý,Глина"), 1250, true, true},
    };
    reader.Delim = u',';
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(IsCodePageSupported(c.codePage));
        const QString content = c.text + QStringLiteral("\n1,2\n");
        const QByteArray bytes =
            c.utf8 ? EncodeText(content, TextEncoding::Utf8, c.mark) : EncodeCodePage(content, c.codePage);
        ErrorObj().ErrorCount = 0;
        // The UTF-8 cases choose a code page too, which must have no effect: 65001, the number of
        // UTF-8, is reported as used.
        reader.CodePage = c.codePage;
        const QStringList blocks = readAll(bytes, false);
        ASSERT_EQ(blocks.size(), 1);
        EXPECT_EQ(blocks[0], QStringLiteral("untitled|untitled|") + c.text + QStringLiteral("|1,2"));
        EXPECT_EQ(reader.CodePageUsed(), c.utf8 ? 65001 : c.codePage);
        // The log grows over the cases, so the warning is looked up with the number of this case's
        // file in it.
        const QString warning = QStringLiteral("\"blocks%1.txt\" is not UTF-8 text; it was read in the code page %2.")
                                    .arg(files)
                                    .arg(CodePageCaption(c.codePage));
        EXPECT_EQ(log().contains(warning), !c.utf8) << log().toStdString();
    }
}

TEST_F(AsciiReaderTest, ALineLongerThanTheLimitIsRefusedWithTheFileAndLine)
{
    // The limit is lowered to 32 bytes for this test. The line end is not counted: "1," and 30
    // letters make exactly 32 and are read, one letter more is refused.
    const TLineByteLimitScope limit(32);
    reader.Delim = u',';
    const QByteArray atLimit = "1," + QByteArray(30, 'x');
    EXPECT_EQ(readAll("Depth,Value\r\n" + atLimit + "\r\n", false),
              QStringList{"untitled|untitled|Depth,Value|" + QString::fromLatin1(atLimit)});

    for (const bool tagged : {false, true}) {
        SCOPED_TRACE(tagged ? "tagged" : "plain");
        // Both heads take two lines, the blank one included, so the line at the limit is the third
        // and the long one the fourth in either file.
        const QByteArray head = tagged ? "<Lithology>\r\nDepth,Value\r\n" : "Depth,Value\r\n\r\n";
        reader.CloseFile();
        const QString path = write(head + atLimit + "\r\n" + atLimit + "y\r\n", QStringLiteral("long.txt"));
        reader.SetFilename(path);
        try {
            // In the tagged file the long line can be met while the tags are listed, so that call
            // is inside the try as well.
            if (tagged)
                reader.GetAvailableBlocks();
            reader.NextBlock();
            ADD_FAILURE() << "the file was read";
        } catch (const ELineTooLong &error) {
            EXPECT_EQ(error.Message(),
                      QStringLiteral("Line 4 of \"%1\" is longer than 32 bytes; the file is not read.").arg(path));
        }
        EXPECT_FALSE(reader.IsOpen());
    }
}

// A wide first line does not make room for its width in every line after
// it: the room taken follows what the file can hold. Half a megabyte of
// short lines under a line of 20,000 cells once asked for tens of gigabytes.
TEST_F(AsciiReaderTest, AWideFirstLineReservesNoMoreThanTheFileHolds)
{
    reader.Delim = u',';
    QByteArray text = QByteArray(20000, ',') + "\n";  // the titles: 20,001 of them
    // Room for the full width in each row would be 240,000 times 20,001, about 4.8 billion cells.
    for (int i = 0; i < 240000; ++i)
        text += "1\n";
    reader.SetFilename(write(text, QStringLiteral("wide.csv")));
    // The reading runs under a cap of 256 MiB. A wrong row count is thrown, so it ends in an
    // outcome other than Finished just as running out of memory does.
    const TCappedOutcome outcome = RunWithMemoryCap(
        [&] {
            if (!reader.NextBlock() || reader.Block().LineCount() != 240000)
                throw std::runtime_error("the rows were not read");
        },
        qint64(256) << 20);
    if (outcome == TCappedOutcome::Unsupported)
        GTEST_SKIP() << "address space cannot be capped in a sanitizer build";
    EXPECT_EQ(outcome, TCappedOutcome::Finished) << CappedOutcomeName(outcome);
}

// A quoted cell may hold line breaks, as spreadsheets write them: the row
// runs on to the line where the quote closes, and no part of it becomes a
// row of its own.
TEST_F(AsciiReaderTest, AQuotedCellMayHoldLineBreaks)
{
    // Whichever line end the file uses, a break inside quotes is given as a single LF, so the CR
    // and the CRLF files yield the same kind of text. Blank lines and blanks within the quotes
    // stay, and a line within them that looks like a tag is data. Titles follow the same rule.
    const struct {
        const char *what;
        QChar delim;
        QByteArray file;
        QString expected;
    } cases[] = {
        {"line break", u',', "Depth,Remark,Value\r\n1,\"wet\r\nsoft\",10\r\n2,dry,20\r\n",
         "Depth,Remark,Value|1,wet\nsoft,10;2,dry,20"},
        {"blank lines and blanks inside", u',', "A,B\n1,\"first  \n\n  third\"\n2,x\n", "A,B|1,first  \n\n  third;2,x"},
        {"doubled quotes and a delimiter", u',', "A,B\n\"say \"\"hi\"\"\nthen\",2\n", "A,B|say \"hi\"\nthen,2"},
        {"a line that looks like a tag", u',', "A,B\n1,\"x\n<B>\"\n2,y\n", "A,B|1,x\n<B>;2,y"},
        {"titles over two lines", u',', "\"Depth\n(m)\",Value\n1,2\n", "Depth\n(m),Value|1,2"},
        {"several lines, cells after", u',', "A,B,C\n\"a\nb\nc\",\"d\ne\",f\n", "A,B,C|a\nb\nc,d\ne,f"},
        {"tab", u'\t', "A\tB\n\"a\nb\"\t2\n", "A,B|a\nb,2"},
        {"space", u' ', "A B\n\"top\nbase\"   2\n", "A,B|top\nbase,2"},
        {"CR line ends", u',', "A,B\r1,\"x\ry\"\r2,z\r", "A,B|1,x\ny;2,z"},
        {"UTF-16", u',', EncodeText(QStringLiteral("A,B\r\n1,\"x\r\ny\"\r\n"), TextEncoding::Utf16LE, true),
         "A,B|1,x\ny"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        reader.Delim = c.delim;
        EXPECT_EQ(readAll(c.file, false), QStringList{QStringLiteral("untitled|untitled|") + c.expected});
    }
    EXPECT_EQ(reports(), 0);

    reader.Delim = u',';
    reader.CloseFile();
    reader.SetFilename(TestPaths::Fixtures() + QStringLiteral("/tables/quoted-line-breaks.csv"));
    ASSERT_TRUE(reader.NextBlock());
    const TInputBlock &block = reader.Block();
    // The first row's description runs over two lines and the second's holds quotes and a blank
    // line; the file still gives three rows.
    EXPECT_EQ(block.ColTitles, (QStringList{"Hole", "Depth", "Description", "Recovery"}));
    EXPECT_EQ(Rows(block, 4), (QList<QStringList>{
                                  {"BH1", "1.20", "Firm brown CLAY\nwith rare gravel", "95"},
                                  {"BH1", "2.50", "Soft grey \"alluvial\" SILT,\n\nlocally sandy", "80"},
                                  {"BH2", "0.40", "Made ground", "100"},
                              }));
}

// Blocks of a tagged file are found past quoted cells that hold a line
// looking like a tag, inside a block or in a stray line between blocks
// (which stays one untitled block).
TEST_F(AsciiReaderTest, QuotedLineBreaksInTaggedBlocks)
{
    reader.Delim = u',';
    // A's quoted cell holds a line like its closing tag, and the stray line holds one like B's
    // opening tag. Listing the tags and reading the blocks have to follow the same quotes: a
    // listing that ignored them would name B twice.
    const QByteArray file = "<A>\nx,y\n1,\"a\n</A>\"\n</A>\n\"<B>\nnot a block\"\n<B>\nz\n2\n</B>\n";
    EXPECT_EQ(readAll(file, true, {"a=A", "b=B"}),
              (QStringList{"a|A|x,y|1,a\n</A>", "untitled|untitled|<B>\nnot a block|", "b|B|z|2"}));
    EXPECT_EQ(reader.AvailableBlocks, (QStringList{"A", "B"}));
    EXPECT_EQ(reports(), 0);
}

// A quote that no later quote closes is no cell running to the end of the
// file: its line is read with the rest of the line as the cell, the next
// lines stay rows, and the user is told the line.
TEST_F(AsciiReaderTest, AQuoteLeftOpenToTheEndOfTheFileIsReported)
{
    reader.Delim = u',';
    EXPECT_EQ(readAll("A,B\n1,\"open\n2,3\n", false), QStringList{"untitled|untitled|A,B|1,open;2,3"});
    EXPECT_EQ(reports(), 1);
    EXPECT_TRUE(log().contains(QStringLiteral("Line 2 of \"%1\": a quoted cell is not closed before the end of the "
                                              "file; the rest of the line is read as that cell.")
                                   .arg(dir.filePath(QStringLiteral("blocks%1.txt").arg(files)))))
        << log().toStdString();
}

TEST_F(AsciiReaderTest, AnEmptyFirstCellOfATabRowKeepsItsColumn)
{
    // The tab at the start of a line is a delimiter here and not a blank to trim. If it were
    // dropped, Depth would slide into the first column and the 3 of the last row with it.
    EXPECT_EQ(readAll("\tDepth\tValue\nA\t1\t2\n\t3\t4\n", false),
              QStringList{"untitled|untitled|,Depth,Value|A,1,2;,3,4"});
}

// The reader with every file decoded whole before it is cut, as a file in an
// 8-bit code page is: the way every file was read before UTF-8 was walked as
// its bytes, kept as the reference those bytes must read the same as.
class TDecodingReader : public TASCIIReader {
public:
    // Set before a file is opened, so that whole readings go the decoding way.
    TDecodingReader() { WalkUtf8Bytes = false; }
};

// What a reading gave: each block (names, sizes, titles and every cell of
// every row) and each message reported, without its heading (that carries
// the time).
std::vector<std::string> ReadingOf(TASCIIReader &reader, const QString &path, QChar delim, int codePage,
                                   bool hasColTitles, bool listBlocks, const QString &logPath)
{
    // Both readers compared write to one log, so the size before the reading marks where its own
    // messages begin; a log not there yet has size 0.
    const qint64 logBefore = QFileInfo(logPath).size();
    reader.Delim = delim;
    reader.CodePage = codePage;
    reader.SetFilename(path);
    // This has to be settled before the first block is read, since it decides whether the first
    // line is titles or data.
    reader.Block().hasColTitles = hasColTitles;
    if (listBlocks) {
        reader.GetAvailableBlocks();
        reader.ExpectedBlocks = {QStringLiteral("a=A"), QStringLiteral("b=B")};
    }
    std::vector<std::string> reading;
    while (reader.NextBlock()) {
        const TInputBlock &block = reader.Block();
        reading.push_back(QStringLiteral("block %1|%2 cols %3 width %4 rows %5 titles [%6]")
                              .arg(block.Title, block.Name)
                              .arg(block.ColCount)
                              .arg(block.LineWidth())
                              .arg(block.LineCount())
                              .arg(block.ColTitles.join(u'|'))
                              .toStdString());
        for (int r = 0; r < block.LineCount(); ++r) {
            QStringList cells;
            // Reads one cell past the width as well, which must come out the same from both
            // readers.
            for (int c = 0; c <= block.LineWidth(); ++c)
                cells << block.Cell(r, c);
            reading.push_back("  [" + cells.join(u'|').toStdString() + "]");
        }
    }
    reader.CloseFile();
    QFile log(logPath);
    if (log.open(QIODevice::ReadOnly)) {
        log.seek(logBefore);
        for (const QString &line : QString::fromUtf8(log.readAll()).split(u'\n'))
            if (!line.contains(QStringLiteral("Reader error: ")) && !line.contains(QStringLiteral("Reader warning: ")))
                reading.push_back("  message: " + line.toStdString());
    }
    return reading;
}

// Random delimited text: ragged rows of plain, empty and quoted cells, quoted
// cells holding delimiters, doubled quotes and line breaks, blanks around
// cells and lines, blank lines, tag lines, text after a closing quote and
// quotes left open, every kind of line end, non-ASCII characters, and in
// UTF-8 with a mark or without, in UTF-16, or in an 8-bit code page. A file
// in UTF-8 is walked as its bytes, any other decoded whole: every file reads
// as it reads decoded whole.
RC_GTEST_FIXTURE_PROP(AsciiReaderTest, EveryFileReadsAsItReadsDecodedWhole, ())
{
    // Every choice is drawn at full size from the first case on: the texts
    // stay small anyway, and ranges scaled down to the early cases' sizes
    // would leave most of them a line or two of the first choices.
    const auto draw = [](auto gen) { return *rc::gen::resize(rc::kNominalSize, std::move(gen)); };
    // The upper end is left out: inRange(0, 5) draws 0 to 4.
    const auto inRange = [&draw](int low, int high) { return draw(rc::gen::inRange(low, high)); };
    // Written as UTF-8 bytes, like the text they go into; the last one takes two bytes but is one
    // character.
    static const char *const delimiters[] = {",", ";", "\t", " ", "\xC2\xA6"};
    const int delimiter = inRange(0, 5);
    const QByteArray delim = delimiters[delimiter];
    enum { Utf8, Utf8Marked, Utf16LE, Utf16BE, EightBit };
    // The weights add up to 12, so two files in three are UTF-8, the kind the byte walk reads: 6
    // parts without a mark and 2 with one.
    const int encoding =
        draw(rc::gen::weightedElement<int>({{6, Utf8}, {2, Utf8Marked}, {1, Utf16LE}, {1, Utf16BE}, {2, EightBit}}));
    const auto pick = [&draw](std::initializer_list<const char *> choices) {
        return QByteArray(draw(rc::gen::elementOf(std::vector<const char *>(choices))));
    };
    const auto lineEnd = [&] { return pick({"\r\n", "\n", "\r"}); };
    // Half the files are mostly plain rows, the ones cut straight from bytes.
    const bool mostlyPlain = *rc::gen::arbitrary<bool>();
    // A run of characters, now and then one that cuts or quotes.
    const auto run = [&](bool inQuotes) {
        QByteArray text;
        const int length = inRange(0, 7);
        for (int i = 0; i < length; ++i) {
            // In mostly plain files the kinds outside quotes stop at 16, which leaves short pieces
            // of text and non-ASCII characters. Up to 23 they add blanks and delimiters, and at 21
            // a lone quote or, inside quotes, a line break.
            const int kind = inRange(0, mostlyPlain && !inQuotes ? 17 : 24);
            if (kind < 14)
                text += pick({"a", "Z", "7", "1.25", "-", "SAND", "x y"});
            else if (kind < 17)
                text += encoding == EightBit ? pick({"\xC0", "\xE9\xF2", "\xFF", "\xA6"})
                                             : pick({"\xC3\xA9", "\xCE\xA9", "\xE6\xBC\xA2", "\xF0\x9F\x98\x80"});
            else if (kind < 19)
                text += pick({" ", "\t", "  "});
            else if (kind < 21)
                text += inQuotes ? pick({"\"\"", ",", ";", "\t", "<", "\xC2\xA6"}) : pick({",", ";", "<"});
            else if (kind < 22)
                text += inQuotes ? lineEnd() : QByteArray("\"");
            else
                text += delim;
        }
        return text;
    };
    const auto cell = [&] {
        // One cell in ten is empty, two are wholly quoted, one may have text or a blank outside
        // its quotes and six are plain runs.
        switch (inRange(0, 10)) {
        case 0:
            return QByteArray();
        case 1:
        case 2:
            return '"' + run(true) + '"';
        case 3:  // text after the closing quote, or blanks around the quotes
            return pick({"", " "}) + '"' + run(true) + '"' + run(false);
        default:
            return run(false);
        }
    };
    QByteArray file;
    const int lines = inRange(0, 16);
    for (int line = 0; line < lines; ++line) {
        // Of the 16 kinds, 0 and 1 make a blank line and a tag line, 2 puts a blank or tab before
        // the cells, 3 adds a delimiter at the end and 4 a blank or tab; the other 11 leave the
        // line as it is.
        const int kind = inRange(0, 16);
        if (kind == 0) {
            file += pick({"", " ", "\t", " \t "}) + lineEnd();
            continue;
        }
        if (kind == 1) {
            file += pick({"<A>", "</A>", "<B>", "</B>", " <A> "}) + lineEnd();
            continue;
        }
        if (kind == 2)
            file += pick({" ", "\t"});
        const int cells = inRange(1, 7);
        for (int c = 0; c < cells; ++c) {
            // A run of three blanks counts as one delimiter, so files cut at blanks get both
            // lengths.
            if (c > 0)
                file += delim == " " ? pick({" ", "   "}) : delim;
            file += cell();
        }
        if (kind == 3)
            file += delim;
        if (kind == 4)
            file += pick({" ", "\t"});
        if (line + 1 < lines || *rc::gen::arbitrary<bool>())
            file += lineEnd();
    }
    if (inRange(0, 4) == 0)  // a quote left open to the end of the file
        file += '"' + pick({"open", "x, y", "1\t2"});
    // The text is built as UTF-8 bytes, so a mark is just put in front, and UTF-16 is encoded from
    // it at the end. The 8-bit file stays as built.
    if (encoding == Utf8Marked)
        file.prepend("\xEF\xBB\xBF");
    else if (encoding == Utf16LE || encoding == Utf16BE)
        file = EncodeText(QString::fromUtf8(file), encoding == Utf16LE ? TextEncoding::Utf16LE : TextEncoding::Utf16BE,
                          true);
    RC_TAG(encoding, delimiter);

    const QString path = write(file, QStringLiteral("generated.txt"));
    const QString logPath = dir.filePath(QStringLiteral("ImportError.log"));
    // UTF-8 and marked UTF-16 files do not depend on the code page; the 8-bit bytes need one.
    const int codePage = encoding == EightBit ? 1251 : 0;
    const bool hasColTitles = draw(rc::gen::weightedElement<bool>({{3, true}, {1, false}}));
    const bool listBlocks = draw(rc::gen::weightedElement<bool>({{3, false}, {1, true}}));
    const QChar delimChar = QString::fromUtf8(delim).at(0);
    TDecodingReader decoding;
    const std::vector<std::string> expected =
        ReadingOf(decoding, path, delimChar, codePage, hasColTitles, listBlocks, logPath);
    const std::vector<std::string> read =
        ReadingOf(reader, path, delimChar, codePage, hasColTitles, listBlocks, logPath);
    RC_ASSERT(read == expected);
}

TEST_F(AsciiReaderTest, AMissingFileIsReportedAndAbortsSilently)
{
    reader.SetFilename(dir.filePath(QStringLiteral("nothing.txt")));
    // The file is opened at the first read and not when it is named. The message is already in the
    // log when EAbort comes, the exception that by custom stops work without a message of its own.
    EXPECT_THROW(reader.NextBlock(), EAbort);
    EXPECT_FALSE(reader.IsOpen());
    EXPECT_EQ(reports(), 1);
    EXPECT_TRUE(log().contains(QStringLiteral("Import error")));
    EXPECT_TRUE(
        log().contains(QStringLiteral(" file does not exist \"") + dir.filePath(QStringLiteral("nothing.txt")) + u'"'));
}

TEST_F(AsciiReaderTest, CancelStopsEveryFurtherBlock)
{
    reader.SetFilename(write("<A>\nx\n1\n</A>\n<B>\ny\n2\n</B>\n"));
    reader.GetAvailableBlocks();
    reader.ExpectedBlocks = QStringList{"a=A", "b=B"};
    ASSERT_TRUE(reader.NextBlock());
    // B is still unread, so false comes from the flag and not from the end of the file.
    ZardozCancelled() = true;
    EXPECT_FALSE(reader.NextBlock());
}

TEST_F(AsciiReaderTest, OpeningEmptiesTheExpectedBlocksAndCloseEmptiesBothLists)
{
    reader.SetFilename(write("<A>\nx\n1\n</A>\n"));
    reader.ExpectedBlocks = QStringList{"a=A"};
    // FirstBlock() opens the file, and with that the list set before is lost. Closing clears the
    // list of tags but keeps the folder of the file, with a slash at its end.
    reader.FirstBlock();
    EXPECT_TRUE(reader.ExpectedBlocks.isEmpty());
    reader.GetAvailableBlocks();
    reader.CloseFile();
    EXPECT_TRUE(reader.AvailableBlocks.isEmpty());
    EXPECT_FALSE(reader.IsOpen());
    EXPECT_EQ(reader.Path(), dir.path() + u'/');
}

// ===========================================================================
// TDBFReadr
// ===========================================================================
class DbfBlockReaderTest : public ReaderTest {
protected:
    TDBFReadr reader;
};

TEST_F(DbfBlockReaderTest, TheTableIsOneBlockOfItsLiveRecords)
{
    TFormatSettings european = TFormatSettings::Invariant();
    european.DecimalSeparator = u',';
    SetLocalFormatSettings(european);
    // Numbers are stored with a decimal point whatever the local format, and are written out with
    // the local comma: 12.50 becomes 12,5. The second record is marked deleted and gives no row.
    // The block is called Data, not after the file.
    reader.SetFilename(write(
        DbfImage({{"DEPTH", 'N', 8, 2}, {"KEY", 'C', 10}, {"WET", 'L', 1}},
                 {{{"   12.50", "Sand", "Y"}}, {{"   13.00", "Gone", "N"}, true}, {{"    4.25", "Caf\xE9", "F"}}}),
        QStringLiteral("lith.dbf")));
    reader.GetAvailableBlocks();
    EXPECT_EQ(reader.AvailableBlocks, QStringList{"Data"});
    EXPECT_TRUE(reader.FindBlock(QStringLiteral("data")));
    EXPECT_FALSE(reader.FindBlock(QStringLiteral("Lithology")));
    ASSERT_TRUE(reader.NextBlock());
    const TInputBlock &block = reader.Block();
    EXPECT_EQ(block.Title, QStringLiteral("Data"));
    EXPECT_EQ(block.ColTitles, (QStringList{"DEPTH", "KEY", "WET"}));
    EXPECT_EQ(Rows(block, 3), (QList<QStringList>{{"12,5", "Sand", "True"}, {"4,25", "Café", "False"}}));
    EXPECT_EQ(reports(), 0);
    SetLocalFormatSettings(TFormatSettings::Invariant());
}

// Numbers that are no numbers and dates that are no dates keep their text as
// stored, and one report counts them and names the first few by record and
// field.
TEST_F(DbfBlockReaderTest, CellsThatDoNotReadAsTheirTypeKeepTheirTextAndAreListed)
{
    // The fourth record is deleted: its "ERR" is not among the eight, but it keeps its number, so
    // the next one is record 5. Five cells are listed and the other three just counted. An empty
    // date is no fault and is not counted.
    reader.SetFilename(
        write(DbfImage({{"DEPTH", 'N', 8}, {"GR", 'F', 6}, {"WHEN", 'D', 8}}, {{{"*****", "1", "20170316"}},
                                                                               {{"2", "x", "20171399"}},
                                                                               {{"123,420", "4", ""}},
                                                                               {{"4", "5", "ERR"}, true},
                                                                               {{"ERR", "6", "16.03.17"}},
                                                                               {{"6", "ERR", "20170316"}},
                                                                               {{"7", "1.5", "2017"}}}),
              QStringLiteral("stars.dbf")));
    ASSERT_TRUE(reader.NextBlock());
    EXPECT_EQ(Rows(reader.Block(), 3), (QList<QStringList>{{"*****", "1", "3/16/2017"},
                                                           {"2", "x", "20171399"},
                                                           {"123,420", "4", ""},
                                                           {"ERR", "6", "16.03.17"},
                                                           {"6", "ERR", "3/16/2017"},
                                                           {"7", "1.5", "2017"}}));
    EXPECT_EQ(reports(), 1);
    EXPECT_TRUE(log().contains(
        QStringLiteral("8 cells of \"stars.dbf\" do not read as their field's type and keep their text as stored:\r\n"
                       " record 1, field DEPTH: \"*****\" is no number\r\n"
                       " record 2, field GR: \"x\" is no number\r\n"
                       " record 2, field WHEN: \"20171399\" is no date\r\n"
                       " record 3, field DEPTH: \"123,420\" is no number\r\n"
                       " record 5, field DEPTH: \"ERR\" is no number\r\n"
                       " and 3 more.")))
        << log().toStdString();
}

// FoxPro and dBASE IV tables hold plain dBASE records and are imported as
// dBASE III tables are.
TEST_F(DbfBlockReaderTest, FoxProAndDbaseFourTablesAreImported)
{
    for (const uint8_t version : {0x8B, 0xF5, 0x30}) {
        SCOPED_TRACE(int(version));
        reader.CloseFile();
        reader.SetFilename(write(DbfImage({{"DEPTH", 'N', 8, 2}, {"_NullFlags", '0', 1, 0, 0x01}, {"KEY", 'C', 10}},
                                          {{{"   12.50", "\x00", "Sand"}}, {{"   13.00", "\x00", "Clay"}}}, version),
                                 QStringLiteral("table%1.dbf").arg(version)));
        ASSERT_TRUE(reader.NextBlock());
        // The system field is left out of a table with version 0x30, which moves KEY from column 2
        // to column 1; the other two versions keep it as a column.
        const int hidden = version == 0x30 ? 1 : 0;  // the system field of a Visual FoxPro table
        EXPECT_EQ(reader.Block().ColTitles.size(), 3 - hidden);
        EXPECT_EQ(reader.Block().ColTitles.last(), QStringLiteral("KEY"));
        EXPECT_EQ(reader.Block().Cell(1, 0), QStringLiteral("13"));
        EXPECT_EQ(reader.Block().Cell(1, 2 - hidden), QStringLiteral("Clay"));
    }
    EXPECT_EQ(reports(), 0);
}

// Every kind of field as the import takes it, cell by cell, from a table
// of one field per case: a deleted record between the live ones is left out
// and still counts in the record numbers the report gives.
TEST_F(DbfBlockReaderTest, EachFieldKindIsConvertedIntoItsCell)
{
    // A character cell keeps its leading blanks and ends at a zero byte. Numbers are written anew,
    // so 1.5E3 gives 1500 and -0.00 gives 0. A date of zeros and a logical value of neither kind
    // give an empty cell without a report; text that is no number or date stays and is reported.
    const struct {
        char type;
        int len;
        QByteArray stored;
        QString cell;
    } cases[] = {
        {'C', 8, "Sand", "Sand"},
        {'C', 8, "  lead", "  lead"},
        {'C', 8, QByteArray("ab\0cd", 5), "ab"},
        {'C', 8, "Caf\xE9", QStringLiteral("Caf\u00E9")},
        {'C', 8, "", ""},
        {'N', 8, "   12.50", "12.5"},
        {'F', 8, "  -0.125", "-0.125"},
        {'N', 8, "", ""},
        {'N', 8, "   -0.00", "0"},
        {'N', 8, QByteArray("12\0", 3), "12"},
        {'N', 8, "1.5E3", "1500"},
        {'N', 8, "0.00001", "1E-5"},
        {'N', 8, "ERR", "ERR"},
        {'D', 8, "20170316", "3/16/2017"},
        {'D', 8, "00000000", ""},
        {'D', 8, "", ""},
        {'D', 8, "2017031x", "2017031x"},
        {'L', 1, "T", "True"},
        {'L', 1, "y", "True"},
        {'L', 1, "n", "False"},
        {'L', 1, "F", "False"},
        {'L', 1, "?", ""},
        {'L', 1, "", ""},
        {'L', 3, "  Y", "True"},
        {'L', 3, QByteArray("\0T", 2), ""},
        {'M', 10, "        12", ""},  // no memo file beside the table
        {'M', 10, "", ""},
    };
    std::vector<DbfFieldSpec> fields;
    DbfRecord live;
    DbfRecord deleted{{}, true};
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Fields are named by the index of their case, so F12 in the report is the number "ERR"
        // and F16 the date "2017031x".
        fields.push_back({QByteArray("F") + QByteArray::number(qulonglong(i)), cases[i].type, cases[i].len});
        live.Values.push_back(cases[i].stored);
        deleted.Values.push_back("9");
    }
    // The live record is stored first and third. Two bad cells in two live records make the four
    // reported.
    reader.SetFilename(write(DbfImage(fields, {live, deleted, live}), QStringLiteral("kinds.dbf")));
    ASSERT_TRUE(reader.NextBlock());
    const TInputBlock &block = reader.Block();
    ASSERT_EQ(block.LineCount(), 2);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(std::string(1, cases[i].type) + " " + cases[i].stored.toStdString());
        EXPECT_EQ(block.Cell(0, int(i)), cases[i].cell);
        EXPECT_EQ(block.Cell(1, int(i)), cases[i].cell);
    }
    EXPECT_TRUE(log().contains(
        QStringLiteral("4 cells of \"kinds.dbf\" do not read as their field's type and keep their text as stored:\r\n"
                       " record 1, field F12: \"ERR\" is no number\r\n"
                       " record 1, field F16: \"2017031x\" is no date\r\n"
                       " record 3, field F12: \"ERR\" is no number\r\n"
                       " record 3, field F16: \"2017031x\" is no date")))
        << log().toStdString();
}

// A Visual FoxPro memo field holds the memo's block number in binary: the
// text of that block of the memo file is the cell's.
TEST_F(DbfBlockReaderTest, BinaryMemoReferencesReadTheirTexts)
{
    std::vector<uint32_t> blocks;
    // The memo file shares the table's base name and is written before the table is opened.
    // MemoImage() fills in the block number of the text.
    write(MemoImage('F', {"Soft brown CLAY"}, blocks), QStringLiteral("memo.fpt"));
    QByteArray reference(4, '\0');
    // The field holds the number itself in four bytes; a reference of zero has no memo and gives
    // an empty cell.
    PutU32(reference, 0, blocks.front());
    reader.SetFilename(write(DbfImage({{"NOTES", 'M', 4}, {"KEY", 'C', 6}},
                                      {{{reference, "Sand"}}, {{QByteArray(4, '\0'), "Clay"}}}, 0x30),
                             QStringLiteral("memo.dbf")));
    ASSERT_TRUE(reader.NextBlock());
    EXPECT_EQ(Rows(reader.Block(), 2), (QList<QStringList>{{"Soft brown CLAY", "Sand"}, {"", "Clay"}}));
}

// A large table's text is built in several pieces: rows on either side of
// every piece's end read as they were stored.
TEST_F(DbfBlockReaderTest, RowsOfALargeTableReadRightAcrossItsPiecesOfText)
{
    constexpr int kRecords = 30000;  // about two million characters of cells
    std::vector<DbfRecord> records;
    records.reserve(kRecords);
    const QByteArray filler(56, 'x');
    // Every thousandth record is deleted, which takes out 30 and leaves 29,970 rows.
    for (int r = 0; r < kRecords; ++r)
        records.push_back({{filler + QByteArray::number(r), QByteArray::number(r) + ".50"}, r % 1000 == 999});
    reader.SetFilename(write(DbfImage({{"KEY", 'C', 64}, {"DEPTH", 'N', 10, 2}}, records), QStringLiteral("big.dbf")));
    ASSERT_TRUE(reader.NextBlock());
    const TInputBlock &block = reader.Block();
    ASSERT_EQ(block.LineCount(), kRecords - kRecords / 1000);
    // Counts live records, so it falls behind the record number by one at each deleted record.
    int row = 0;
    for (int r = 0; r < kRecords; ++r) {
        if (r % 1000 == 999)
            continue;
        const QString key = QString::fromLatin1(filler) + QString::number(r);
        const QString depth = QString::number(r) + QStringLiteral(".5");
        // Compared by hand and stopped at the first difference, which keeps a shifted table from
        // giving thousands of failures.
        if (block.Cell(row, 0) != key || block.Cell(row, 1) != depth) {
            ADD_FAILURE() << "record " << r + 1 << " reads " << block.Cell(row, 0).toStdString() << " | "
                          << block.Cell(row, 1).toStdString();
            break;
        }
        ++row;
    }
}

TEST_F(DbfBlockReaderTest, AnEmptyTableGivesTitlesOnly)
{
    reader.SetFilename(write(DbfImage({{"A", 'C', 4}, {"B", 'N', 4}}, {}), QStringLiteral("empty.dbf")));
    ASSERT_TRUE(reader.NextBlock());
    EXPECT_EQ(reader.Block().ColTitles, (QStringList{"A", "B"}));
    EXPECT_EQ(reader.Block().LineCount(), 0);
    EXPECT_GE(reader.Block().LineWidth(), 2);
}

// The text of a table is read in its code page: the one a ".cpg" file
// beside it names, else the one of its language-driver byte; only when
// neither names one is it guessed (UTF-8 when valid, else Windows-1252).
TEST_F(DbfBlockReaderTest, TextIsReadInTheCodePageTheTableNames)
{
    const QByteArray cp1251 = "\xCF\xE5\xF1\xEE\xEA";  // "Песок" in code page 1251
    const QString sand = QStringLiteral("Песок");
    const struct {
        const char *what;
        uint8_t driver;
        const char *cpg;  // nullptr: no .cpg file
        QByteArray stored;
        QString cell;
        bool conflict = false;  // the two marks disagree, and the import says so
    } cases[] = {
        {"driver byte 1251", 0xC9, nullptr, cp1251, sand},
        {".cpg file alone", 0x00, "1251", cp1251, sand},
        {".cpg file over the driver byte", 0x57, "ANSI 1251\r\n", cp1251, sand, true},
        {".cpg naming UTF-8", 0x00, "UTF-8", sand.toUtf8(), sand},
        {"OEM driver byte 866", 0x26, nullptr, "\x8F\xA5\xE1\xAE\xAA", sand},
        {"neither: guessed", 0x00, nullptr, cp1251, QStringLiteral("\u00CF\u00E5\u00F1\u00EE\u00EA")},
        {".cpg naming nothing known: the driver byte", 0xC9, "no such page", cp1251, sand},
        // The two marks disagree: the one the text reads in without an
        // invalid byte wins, the ".cpg" file's when both do.
        {".cpg naming UTF-8 over text in the driver byte's 1251", 0xC9, "UTF-8", cp1251, sand, true},
        {".cpg naming UTF-8 over text in the driver byte's 866", 0x26, "UTF-8", "\x8F\xA5\xE1\xAE\xAA", sand, true},
        {".cpg naming UTF-8 of UTF-8 text over a driver byte 1251", 0xC9, "UTF-8", sand.toUtf8(), sand, true},
    };
    int conflicts = 0;
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // A name for each case keeps its ".cpg" file from the other tables and lets the log be
        // searched by table.
        const QString name = QStringLiteral("cyrillic%1").arg(++n);
        QByteArray image = DbfImage({{"KEY", 'C', 10}}, {{{c.stored}}});
        // Byte 29 of a dBASE header is the language-driver byte.
        image[29] = char(c.driver);
        reader.CloseFile();
        reader.SetFilename(write(image, name + QStringLiteral(".dbf")));
        // Written after the table is named but before NextBlock() opens it, in time for the code
        // page to be chosen.
        if (c.cpg)
            write(c.cpg, name + QStringLiteral(".cpg"));
        ASSERT_TRUE(reader.NextBlock());
        EXPECT_EQ(reader.Block().Cell(0, 0), c.cell);
        conflicts += c.conflict ? 1 : 0;
        EXPECT_EQ(log().count(QStringLiteral("\".cpg\" file of \"%1.dbf\" names code page").arg(name)),
                  c.conflict ? 1 : 0)
            << log().toStdString();
    }
    // The total over the cases rules out a warning about a table for which no case expected one.
    EXPECT_EQ(log().count(QStringLiteral("names code page")), conflicts);
}

TEST_F(DbfBlockReaderTest, ARefusedTableLeavesTheReaderClosed)
{
    // A table of an unsupported version is refused with an exception that carries the message,
    // unlike the missing file below, which is reported in the log and ends in EAbort.
    reader.SetFilename(write(DbfImage({{"A", 'C', 4}}, {{{"x"}}}, 0x04), QStringLiteral("seven.dbf")));
    try {
        reader.NextBlock();
        ADD_FAILURE() << "no exception";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(),
                  QStringLiteral("The table \"seven.dbf\" is a dBASE 7 table; dBASE 7 tables are not supported."));
    }
    EXPECT_FALSE(reader.IsOpen());
    reader.SetFilename(dir.filePath(QStringLiteral("none.dbf")));
    EXPECT_THROW(reader.FirstBlock(), EAbort);
    EXPECT_TRUE(log().contains(QStringLiteral("Import error")));
}

}  // namespace
