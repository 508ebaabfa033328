/*
 * Runs the Excel import reader on workbooks written to a temporary folder and checks the blocks,
 * cell texts and errors it produces. The usual path is SetFilename, then GetAvailableBlocks, which
 * opens the workbook, then ExpectedBlocks, then NextBlock until it returns false. That order
 * matters because opening the workbook empties ExpectedBlocks. The format settings, the error
 * object and the cancel flag are shared by the whole program, so the fixture sets them up before
 * each test.
 */
#include "exchange/ImportReaders.h"

#include "platform/Compat.h"
#include "platform/XlsxWorkbook.h"
#include "shell/ErrorUnit.h"
#include "shell/HXStrings.h"
#include "shell/ZardozFrm.h"
#include "support/TestHome.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <xlsxwriter.h>

namespace {

class ExcelReaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TFormatSettings european = TFormatSettings::Invariant();
        // Decimal and thousand separators differ from the invariant ones, so a cell read without
        // the user's settings would show: 1.5 must come out as "1,5".
        european.DecimalSeparator = u',';
        european.ThousandSeparator = u'.';
        european.DateSeparator = u'.';
        // The slashes stand for the date separator set above, so 16 March 2017 reads 16.03.2017.
        european.ShortDateFormat = QStringLiteral("dd/mm/yyyy");
        SetLocalFormatSettings(european);
        // Error reports go to a file in the temporary folder, where log() reads them back.
        TErrorObj &reporter =
            SetErrorObj(std::make_unique<TErrorObj>(QString(), dir.filePath(QStringLiteral("ImportError.log"))));
        reporter.SetMode(elmFile);
        ZardozCancelled() = false;
    }
    void TearDown() override
    {
        // Runs before the fixture's members are destroyed, so the reporter is gone before the
        // folder that holds its log.
        FreeErrorObj();
        SetLocalFormatSettings(TFormatSettings::Invariant());
    }

    // A workbook of three sheets: a table, a single cell, and an empty one.
    QString workbook()
    {
        TXlWorkbook book;
        TXlWorksheet &data = book.AddSheet(QStringLiteral("DATA"));
        // SetCell counts rows and columns from 1. The blanks around " Depth " test trimming,
        // column 3 has data but no title, and row 3 leaves columns 2 and 3 empty.
        data.SetCell(1, 1, TXlValue::FromText(QStringLiteral(" Depth ")));
        data.SetCell(1, 2, TXlValue::FromText(QStringLiteral("GR")));
        data.SetCell(1, 4, TXlValue::FromText(QStringLiteral("Wet")));
        data.SetCell(2, 1, TXlValue::FromNumber(1.5));
        data.SetCell(2, 2, TXlValue::FromNumber(52.25));
        data.SetCell(2, 3, TXlValue::FromText(QStringLiteral("  sand  ")));
        data.SetCell(2, 4, TXlValue::FromBoolean(true));
        data.SetCell(3, 1, TXlValue::FromNumber(2));
        data.SetCell(3, 4, TXlValue::FromBoolean(false));
        book.AddSheet(QStringLiteral("Notes")).SetCell(1, 1, TXlValue::FromText(QStringLiteral("Remarks")));
        book.AddSheet(QStringLiteral("Empty"));
        TXlWorksheet &offset = book.AddSheet(QStringLiteral("Offset"));
        // This table starts at B3, so the reader has to skip two empty rows and an empty column to
        // find the titles.
        offset.SetCell(3, 2, TXlValue::FromText(QStringLiteral("Top")));
        offset.SetCell(3, 3, TXlValue::FromText(QStringLiteral("Base")));
        offset.SetCell(4, 2, TXlValue::FromNumber(0));
        offset.SetCell(4, 3, TXlValue::FromNumber(1.25));
        const QString path = dir.filePath(QStringLiteral("logs.xlsx"));
        QString error;
        // An ASSERT macro returns without a value, so it cannot be used in a function returning
        // QString.
        EXPECT_TRUE(book.SaveAs(path, error)) << error.toStdString();
        return path;
    }
    // The block's titles, then its rows, cells joined by '|'.
    static QStringList Contents(const TInputBlock &block)
    {
        // A block without titles or rows still gives one line, the empty string. ColTitles has to
        // be checked separately to tell that it has no titles.
        QStringList lines{block.ColTitles.join(u'|')};
        for (int r = 0; r < block.LineCount(); ++r) {
            QStringList row;
            for (int c = 0; c < block.ColCount; ++c)
                row << block.Cell(r, c);
            lines << row.join(u'|');
        }
        return lines;
    }
    QString log() const
    {
        QFile file(dir.filePath(QStringLiteral("ImportError.log")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    TestHome home;
    QTemporaryDir dir;
    TExcelReader reader;
};

TEST_F(ExcelReaderTest, WorksheetsAreTheBlocksByTitleCasedName)
{
    reader.SetFilename(workbook());
    reader.OpenFile();
    EXPECT_TRUE(ZardozGlobal().Lines().contains(QStringLiteral("Opening Excel ...")));
    reader.GetAvailableBlocks();
    EXPECT_TRUE(reader.IsOpen());
    EXPECT_EQ(reader.AvailableBlocks, (QStringList{"Data", "Notes", "Empty", "Offset"}));
}

TEST_F(ExcelReaderTest, ASheetsCellsAsTheUserReadsThem)
{
    reader.SetFilename(workbook());
    reader.GetAvailableBlocks();
    // Each entry is a block title, then the sheet to read. Sheet names match in any case: "data"
    // finds DATA.
    reader.ExpectedBlocks = QStringList{"Logs=data", "Comments=NOTES", "Nothing=Empty", "Shifted=offset"};
    ASSERT_TRUE(reader.NextBlock());
    EXPECT_EQ(reader.Block().Title, QStringLiteral("Logs"));
    // The untitled third column is named by its letter, "Column C", and the empty cells of the
    // last row stay as empty texts, giving "2|||False".
    EXPECT_EQ(Contents(reader.Block()), (QStringList{"Depth|GR|Column C|Wet", "1,5|52,25|sand|True", "2|||False"}));
    ASSERT_TRUE(reader.NextBlock());
    EXPECT_EQ(Contents(reader.Block()), QStringList{"Remarks"});
    ASSERT_TRUE(reader.NextBlock());
    // An empty sheet still counts as a block: NextBlock returns true and the block has no content.
    EXPECT_EQ(Contents(reader.Block()), QStringList{""});
    EXPECT_TRUE(reader.Block().ColTitles.isEmpty());
    ASSERT_TRUE(reader.NextBlock());
    EXPECT_EQ(Contents(reader.Block()), (QStringList{"Top|Base", "0|1,25"}));
    EXPECT_FALSE(reader.NextBlock());
    EXPECT_EQ(ErrorObj().ErrorCount, 0);
}

TEST_F(ExcelReaderTest, AMissingSheetIsReportedAndEndsTheBlocks)
{
    reader.SetFilename(workbook());
    reader.GetAvailableBlocks();
    // The second sheet exists, so the false result below shows that a missing sheet ends the run
    // and is not skipped.
    reader.ExpectedBlocks = QStringList{"Gone=Lithology", "Logs=Data"};
    EXPECT_FALSE(reader.NextBlock());
    EXPECT_TRUE(reader.Block().ColTitles.isEmpty());
    EXPECT_EQ(ErrorObj().ErrorCount, 1);
    EXPECT_TRUE(log().contains(QStringLiteral("Error reading worksheet")));
    EXPECT_TRUE(log().contains(QStringLiteral("Lithology")));
}

TEST_F(ExcelReaderTest, FindBlockOpensTheWorkbookFirst)
{
    reader.SetFilename(workbook());
    reader.ExpectedBlocks = QStringList{"Logs=Data"};
    EXPECT_FALSE(reader.FindBlock(QStringLiteral("Data")));  // opening emptied the wanted blocks
    reader.ExpectedBlocks = QStringList{"Logs=Data", "Comments=Notes"};
    // The search goes by sheet name, not block title, and places the reader so that NextBlock
    // delivers the found block, here the second.
    ASSERT_TRUE(reader.FindBlock(QStringLiteral("NOTES")));
    ASSERT_TRUE(reader.NextBlock());
    EXPECT_EQ(reader.Block().Title, QStringLiteral("Comments"));
    reader.FirstBlock();
    ASSERT_TRUE(reader.NextBlock());
    EXPECT_EQ(reader.Block().Title, QStringLiteral("Logs"));
}

TEST_F(ExcelReaderTest, WorkbooksThatCannotBeOpenedRaiseWithTheReason)
{
    const QString old = dir.filePath(QStringLiteral("old.xls"));
    QFile file(old);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // An .xlsx file is a zip archive, which these 520 bytes are not.
    file.write(QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(512, '\0'));
    file.close();
    reader.SetFilename(old);
    try {
        reader.GetAvailableBlocks();
        ADD_FAILURE() << "no exception";
    } catch (const Exception &e) {
        EXPECT_FALSE(e.Message().isEmpty());
    }
    // After the failed open the reader counts as closed, and the same object takes another
    // filename.
    EXPECT_FALSE(reader.IsOpen());

    reader.SetFilename(dir.filePath(QStringLiteral("none.xlsx")));
    EXPECT_THROW(reader.GetAvailableBlocks(), EAbort);
    EXPECT_TRUE(log().contains(QStringLiteral("Import error")));
}

// Dates of date-styled cells read in the user's short date format.
TEST_F(ExcelReaderTest, DateCellsInTheUsersShortDateFormat)
{
    const QString path = dir.filePath(QStringLiteral("dates.xlsx"));
    lxw_workbook *book = workbook_new(path.toUtf8().constData());
    lxw_worksheet *sheet = workbook_add_worksheet(book, "Levels");
    lxw_format *dateFormat = workbook_add_format(book);
    format_set_num_format(dateFormat, "yyyy-mm-dd");
    worksheet_write_string(sheet, 0, 0, "Sampled", nullptr);
    // The library stores a date as a number, and only the cell's format marks it as a date. Its
    // rows and columns count from 0, unlike SetCell's.
    lxw_datetime date = {2017, 3, 16, 0, 0, 0};
    worksheet_write_datetime(sheet, 1, 0, &date, dateFormat);
    // Closing is what writes the file, so it must come before the reader opens it.
    ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);

    reader.SetFilename(path);
    reader.GetAvailableBlocks();
    reader.ExpectedBlocks = QStringList{"Levels=Levels"};
    ASSERT_TRUE(reader.NextBlock());
    // The user's format wins over the cell's own yyyy-mm-dd.
    EXPECT_EQ(Contents(reader.Block()), (QStringList{"Sampled", "16.03.2017"}));
}

}  // namespace
