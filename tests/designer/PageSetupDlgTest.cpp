// The page setup dialog: the size shown in the chosen unit, what OK writes
// back, and the printer's printable page.

#include "designer/ui/PageSetupDlg.h"

#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace {

// Drives the page setup dialog through its controls and checks the page size and the unit it
// leaves behind. Sizes are stored in thousandths of an inch and shown in inches or centimetres, so
// the checks turn on the factor 2.54. The unit lives in the shared DNA settings, so each test sets
// it before it builds a dialog, and OK writes it back.
class PageSetupDlgTest : public ::testing::Test {
protected:
    TestHome home;
};

TEST_F(PageSetupDlgTest, UnitSwitchShowsTheStoredSize)
{
    DNA().Inches = true;
    TPageSetupDlg dialog;
    dialog.SetPageSize(8500, 11000);
    EXPECT_DOUBLE_EQ(dialog.PageWidthEd->value(), 8.5);
    // This value must be dropped by the unit switch: the height then shows 27.94, which is the
    // stored 11 inches times 2.54, and not 99 converted.
    dialog.PageHeightEd->setValue(99);  // typed, not confirmed
    dialog.CmRb->click();
    EXPECT_NEAR(dialog.PageWidthEd->value(), 21.59, 1e-9);
    EXPECT_NEAR(dialog.PageHeightEd->value(), 27.94, 1e-9);
    dialog.InRb->click();
    EXPECT_DOUBLE_EQ(dialog.PageWidthEd->value(), 8.5);
    EXPECT_DOUBLE_EQ(dialog.PageHeightEd->value(), 11.0);
    EXPECT_TRUE(DNA().Inches);
}

TEST_F(PageSetupDlgTest, OkWritesThousandthsAndTheUnit)
{
    // The A4 case shows the rounding: 21 / 2.54 is 8.2677 inches, stored as 8268, and 29.7 / 2.54
    // is 11.6929, stored as 11693.
    struct Case {
        const char *name;
        bool inches;
        double width, height;
        int designWidth, designHeight;
    } const cases[] = {
        {"A4 in centimetres", false, 21, 29.7, 8268, 11693},
        {"letter in inches", true, 8.5, 11, 8500, 11000},
        {"letter in centimetres", false, 21.59, 27.94, 8500, 11000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The shared unit starts as the opposite of the one chosen, so the check at the end can
        // pass only if OK wrote it.
        DNA().Inches = !c.inches;
        TPageSetupDlg dialog;
        dialog.SetPageSize(1000, 1000);
        (c.inches ? dialog.InRb : dialog.CmRb)->click();
        // A spin box rounds a value to its number of decimals, so the precision is raised before
        // the values are set.
        dialog.PageWidthEd->setDecimals(4);
        dialog.PageHeightEd->setDecimals(4);
        dialog.PageWidthEd->setValue(c.width);
        dialog.PageHeightEd->setValue(c.height);
        dialog.OkBtnClick();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.PgWidth, c.designWidth);
        EXPECT_EQ(dialog.PgHeight, c.designHeight);
        EXPECT_EQ(DNA().Inches, c.inches);
    }
}

TEST_F(PageSetupDlgTest, PrintablePageOfThePrinter)
{
    DNA().Inches = false;
    TPageSetupDlg dialog;
    // The printer query is replaced before ShowPrinter uses it. With no printer the page is 8 by
    // 10 inches, shown as 20.32 by 25.4 centimetres.
    dialog.PrinterPage = [] { return TPrintablePage(); };
    dialog.ShowPrinter();
    EXPECT_EQ(dialog.PrinterLbl->text(), QStringLiteral("No Printer Selected"));
    // The sizes shown are said to be a stand-in page's, not a printer's.
    EXPECT_FALSE(dialog.DefaultPageLbl->isHidden());
    EXPECT_NEAR(dialog.PrintWidthEd->value(), 20.32, 1e-9);
    EXPECT_NEAR(dialog.PrintHeightEd->value(), 25.4, 1e-9);
    dialog.InRb->click();
    dialog.findChild<QPushButton *>(QStringLiteral("UsePrinterBtn"))->click();
    dialog.OkBtnClick();
    EXPECT_EQ(dialog.PgWidth, 8000);
    EXPECT_EQ(dialog.PgHeight, 10000);

    // The OK above left the shared unit at inches, so this dialog shows 45.5 unconverted.
    TPageSetupDlg other;
    other.PrinterPage = [] { return TPrintablePage{true, QStringLiteral("Plotter"), 33.0, 45.5}; };
    other.ShowPrinter();
    EXPECT_EQ(other.PrinterLbl->text(), QStringLiteral("Plotter"));
    EXPECT_TRUE(other.DefaultPageLbl->isHidden());
    EXPECT_DOUBLE_EQ(other.PrintHeightEd->value(), 45.5);
}

TEST_F(PageSetupDlgTest, CancelLeavesSizeAndUnit)
{
    DNA().Inches = true;
    int width = 8500;
    int height = 11000;
    // ShowPageSetupDlg blocks until the dialog closes, so the steps are queued to run inside it.
    QTimer::singleShot(0, [] {
        auto *dialog = qobject_cast<TPageSetupDlg *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->CmRb->click();
        dialog->PageWidthEd->setValue(10);
        dialog->reject();
    });
    EXPECT_FALSE(ShowPageSetupDlg(width, height));
    EXPECT_EQ(width, 8500);
    EXPECT_EQ(height, 11000);
    EXPECT_TRUE(DNA().Inches);
}

}  // namespace
