// The index-sheet window: its two modes, and printing a symbol library into a PDF.

#include "resources/ui/FPatIndex.h"

#include "support/ScriptedUiServices.h"
#include "resources/PatIndexSheet.h"
#include "resources/SymbolsObj.h"
#include "support/TestHome.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace {

// The window runs against a temporary home and scripted UI services, so a message it raises is
// recorded in the script and answered from there instead of waiting for a user.
class PatIndexFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        home = std::make_unique<TestHome>();
        // The installed services are owned elsewhere; this pointer is borrowed and stays usable
        // until TearDown replaces them.
        ui = &static_cast<ScriptedUiServices &>(installUiServices(std::make_unique<ScriptedUiServices>()));
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp, so the services go while the home still exists.
        installUiServices(nullptr);
        home.reset();
    }

    // A library of 41 records: numbers 1..40, every fifth one empty.
    QString WriteLibrary() const
    {
        TSymbolList library;
        // A record's position is its symbol number, so record 0 has to be there to keep number 1
        // at index 1.
        for (int n = 0; n <= 40; ++n) {
            symbol_type symbol;
            // Multiples of five keep the default record without segments; 0 is among them. The
            // others get two strokes that form a cross.
            if (n % 5 != 0) {
                symbol.total_segments = 2;
                symbol.segment[0] = symbol_segment{-10, 0, 10, 0};
                symbol.segment[1] = symbol_segment{0, -10, 0, 10};
            }
            library.List().push_back(symbol);
        }
        const QString path = home->filePath(QStringLiteral("test.sym"));
        // An ASSERT macro returns without a value, so it cannot be used in a function that returns
        // the path.
        EXPECT_TRUE(library.SaveToFile(path));
        return path;
    }

    // Counts the page objects in the raw file. The lookahead keeps the page tree's "/Type /Pages"
    // out of the count, and Latin-1 gives each byte a character, so binary data does no harm. It
    // works only while page objects are written uncompressed. A file that cannot be opened gives
    // -1, which no real count equals.
    static int PdfPageCount(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return -1;
        const QString pdf = QString::fromLatin1(file.readAll());
        return int(pdf.count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"))));
    }

    std::unique_ptr<TestHome> home;
    ScriptedUiServices *ui = nullptr;
};

TEST_F(PatIndexFormTest, EachModeHasItsCaptionsAndCount)
{
    // One window goes through both modes, so the second pass also shows that nothing of the first
    // mode is left behind.
    TPatIndexFrm form;
    const struct {
        bool symbols;
        const char *caption;
        const char *perRowLabel;
        const char *skip;
        int perRow;
        int help;
    } cases[] = {
        {true, "Create a Symbol Index", "Symbols per Row", "Skip Empty Symbols ( recommended)", 20, 1013},
        {false, "Create a Pattern Index", "Patterns Per Row:", "Skip Empty Patterns (recommended)", 10, 2520},
    };
    for (const auto &c : cases) {
        form.SetSymbolMode(c.symbols);
        EXPECT_EQ(form.windowTitle(), QString::fromLatin1(c.caption));
        EXPECT_EQ(form.PerRowLabel()->text(), QString::fromLatin1(c.perRowLabel));
        EXPECT_EQ(form.SkipEmptyCb()->text(), QString::fromLatin1(c.skip));
        EXPECT_EQ(form.PatsPerRow()->value(), c.perRow);
        EXPECT_EQ(form.HelpContext(), c.help);
        EXPECT_TRUE(form.SkipEmptyCb()->isChecked());
        EXPECT_EQ(form.RowsColumnsGb()->title(), QStringLiteral("Appearance"));
        EXPECT_EQ(form.OkBtn()->text(), QStringLiteral("Print"));
    }
}

TEST_F(PatIndexFormTest, PrintsTheSymbolIndexIntoAPdf)
{
    TPatIndexFrm form;
    form.Filename = WriteLibrary();
    // The mode has to be set before the row count below, because it puts its own default of 20
    // into that field.
    form.SetSymbolMode(true);
    const QString pdf = home->filePath(QStringLiteral("index.pdf"));
    form.Printer().setOutputFormat(QPrinter::PdfFormat);
    form.Printer().setOutputFileName(pdf);
    form.show();
    // Two to a row and every number: 1000 cells over several pages.
    form.PatsPerRow()->setValue(2);
    // With skipping off the sheet runs over 1000 numbers, although the library holds only 41
    // records.
    form.SkipEmptyCb()->setChecked(false);
    form.OkBtn()->click();

    EXPECT_EQ(form.result(), QDialog::Accepted);
    // No message may have come up; if one did, its text is shown with the failure.
    EXPECT_TRUE(ui->asked().isEmpty()) << ui->asked().join(u'\n').toStdString();
    EXPECT_EQ(form.Printer().docName(), QStringLiteral("Quendal Symbol Index"));
    // The pages the layout needs for 1000 cells, and the document has them all.
    const int dpi = form.Printer().logicalDpiY();
    const TIndexCellLayout layout(form.Printer().width(), 2, TIndexKind::Symbols, IndexDigitSize(dpi));
    // The expected count is worked out from the printer's own page size and resolution, which are
    // not set here. Offering all 1000 cells yields as many as one page can hold.
    const size_t perPage = IndexPageCells(layout, form.Printer().width(), form.Printer().height(), 1000).size();
    // Stops here on zero, which would otherwise be the divisor two lines down.
    ASSERT_GT(perPage, 0u);
    // Division rounded up, so a partly filled last page counts: twelve to a page would give (1000
    // + 11) / 12 = 84.
    const int pages = int((1000 + perPage - 1) / perPage);
    EXPECT_GT(pages, 1);
    EXPECT_EQ(form.PagesPrinted(), pages);
    EXPECT_EQ(PdfPageCount(pdf), pages);
}

TEST_F(PatIndexFormTest, AnEmptyLibraryIsReportedAndTheWindowStaysOpen)
{
    // The answer has to be queued before the click, since the message is raised while the click is
    // being handled.
    ui->reply(mrOk);
    TPatIndexFrm form;
    // This file is never written, so there are no symbols to put on the sheet.
    form.Filename = home->filePath(QStringLiteral("missing.sym"));
    form.SetSymbolMode(true);
    form.Printer().setOutputFormat(QPrinter::PdfFormat);
    form.Printer().setOutputFileName(home->filePath(QStringLiteral("none.pdf")));
    form.show();
    form.OkBtn()->click();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.PagesPrinted(), 0);
    ASSERT_EQ(ui->asked().size(), 1);
    EXPECT_TRUE(ui->asked().front().contains(QStringLiteral("nothing to print"))) << ui->asked().front().toStdString();
}

}  // namespace
