/*
 * Builds small dBASE files in a temporary folder, loads them into the viewer dialog with
 * SetFilename, and checks what the user would see through the grid's model, its column widths and
 * its painted pixels. The fixture gives each test a new folder and dialog; table() writes the
 * shared four-record table, while the last test makes its own empty and malformed files. Format
 * settings are program-wide, so they are set to invariant before each test, as the expected
 * numbers use a decimal point.
 */
#include "exchange/ui/DBFFileViewDlg.h"

#include "exchange/DbfImage.h"
#include "platform/Compat.h"
#include "shell/HXStrings.h"
#include "support/TestHome.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QTableView>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class DbfViewTest : public ::testing::Test {
protected:
    void SetUp() override { SetLocalFormatSettings(TFormatSettings::Invariant()); }

    QString table()
    {
        // Each record takes 50 bytes: the deletion flag plus 8, 40 and 1 for the fields. The four
        // records cover a deleted one, an empty text, and the logical values T, F, ? and Y.
        return WriteFileBytes(dir.filePath(QStringLiteral("samples.dbf")),
                              DbfImage({{"DEPTH", 'N', 8, 2}, {"DESCRIPTION", 'C', 40}, {"OK", 'L', 1}},
                                       {{{"    1.00", "Brown silty clay with some gravel", "T"}},
                                        {{"    2.50", "Sand", "F"}, true},
                                        {{"    4.00", "", "?"}},
                                        {{"   10.00", "Rock", "Y"}}}));
    }
    QString text(int row, int column) const { return view.Grid()->model()->index(row, column).data().toString(); }
    QString title(int column) const
    {
        return view.Grid()->model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    }

    TestHome home;
    QTemporaryDir dir;
    TdlgDBFView view;
};

TEST_F(DbfViewTest, EveryRecordInFileOrderUnderTheFieldNames)
{
    const QString file = table();
    view.SetFilename(file);
    EXPECT_EQ(view.windowTitle(), QStringLiteral("dBase File Viewer - ") + file);
    const QAbstractItemModel &model = *view.Grid()->model();
    ASSERT_EQ(model.columnCount(), 4);
    ASSERT_EQ(model.rowCount(), 4);
    EXPECT_EQ(title(0), QStringLiteral("Rec No."));
    EXPECT_EQ(title(1), QStringLiteral("DEPTH"));
    EXPECT_EQ(title(2), QStringLiteral("DESCRIPTION"));
    EXPECT_EQ(title(3), QStringLiteral("OK"));
    // Trailing zeros go, so "2.50" reads 2.5. T and Y both show True, and ? shows nothing. The
    // deleted record keeps its number, so later ones do not shift.
    const QStringList rows[] = {
        {"1", "1", "Brown silty clay with some gravel", "True"},
        {"2", "2.5", "Sand", "False"},  // deleted, still shown
        {"3", "4", "", ""},
        {"4", "10", "Rock", "True"},
    };
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(text(r, c), rows[r][c]) << r << "," << c;
}

TEST_F(DbfViewTest, ColumnsFitTheirWidestTextButNeverNarrowerThanTheDefault)
{
    view.SetFilename(table());
    const QFontMetrics metrics(view.font());
    // Repeats the width rule in the dialog's font: a widest text below the default gives the
    // default, and one at or above it gives its own width plus 8 pixels.
    const auto fitted = [&](const QStringList &texts) {
        int widest = 0;
        for (const QString &t : texts)
            widest = std::max(widest, metrics.horizontalAdvance(t));
        return widest < TdlgDBFView::DefaultColWidth ? TdlgDBFView::DefaultColWidth : widest + 8;
    };
    EXPECT_EQ(view.Grid()->columnWidth(0), fitted({"Rec No.", "1", "2", "3", "4"}));
    EXPECT_EQ(view.Grid()->columnWidth(2),
              fitted({"DESCRIPTION", "Brown silty clay with some gravel", "Sand", "Rock"}));
    EXPECT_EQ(view.Grid()->columnWidth(3), fitted({"OK", "True", "False"}));
    EXPECT_GT(view.Grid()->columnWidth(2), view.Grid()->columnWidth(3));
}

TEST_F(DbfViewTest, OddDataRowsAreBandedOutsideTheRecordColumn)
{
    view.SetFilename(table());
    view.resize(700, 300);
    view.show();
    QApplication::processEvents();
    // A selected or current cell would be painted in highlight colours, so both are cleared and
    // the repaint is processed before the grab.
    view.Grid()->clearSelection();
    view.Grid()->setCurrentIndex(QModelIndex());
    QApplication::processEvents();
    const QImage shot = view.Grid()->viewport()->grab().toImage();
    const auto pixelAt = [&](int row, int column) {
        const QRect cell = view.Grid()->visualRect(view.Grid()->model()->index(row, column));
        // Near the bottom right corner, to read the cell's background and not its text. visualRect
        // gives viewport coordinates, hence the grab of the viewport.
        return shot.pixelColor(cell.right() - 3, cell.bottom() - 2);
    };
    const QColor band = TdlgDBFView::BandColor();
    // The desktop's own row colours, as in every other grid of the program.
    EXPECT_EQ(band, view.Grid()->palette().color(QPalette::AlternateBase));
    EXPECT_EQ(pixelAt(1, 1), view.Grid()->palette().color(QPalette::Base));
    // Model rows count from 0, so the banded rows 0 and 2 are the first and third records.
    EXPECT_EQ(pixelAt(0, 1), band);
    EXPECT_EQ(pixelAt(2, 3), band);
    EXPECT_NE(pixelAt(1, 1), band);
    EXPECT_NE(pixelAt(0, 0), band);
    EXPECT_NE(pixelAt(3, 2), band);
}

TEST_F(DbfViewTest, AnEmptyTableShowsTitlesOnlyAndABadOneRaises)
{
    view.SetFilename(WriteFileBytes(dir.filePath(QStringLiteral("empty.dbf")), DbfImage({{"A", 'C', 4}}, {})));
    EXPECT_EQ(view.Grid()->model()->rowCount(), 0);
    // The record number column is there besides the one field, even without records.
    EXPECT_EQ(view.Grid()->model()->columnCount(), 2);

    const QString bad = WriteFileBytes(dir.filePath(QStringLiteral("bad.dbf")),
                                       QByteArray("\x01not a table at all......................"));
    try {
        view.SetFilename(bad);
        // Reached only if SetFilename returns normally, so a missing exception fails the test.
        ADD_FAILURE() << "no exception";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Not a DBF file"));
    }
}

}  // namespace
