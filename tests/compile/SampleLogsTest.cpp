// The sample logs the program ships: each command file compiles its
// borehole headless, and on the first page every body column shows its data
// (the page differs inside the column from the same design compiled without
// data), every scale bar its ticks and labels.

#include "compile/BatchCompile.h"
#include "compile/BatchNotices.h"
#include "compile/CmdLineBatch.h"
#include "compile/LogDocument.h"
#include "data/QDDataModule.h"
#include "design/ldBaseList.h"
#include "design/ldBaseObj.h"
#include "design/ldBodyLines.h"
#include "log/QDBaseList.h"
#include "shell/DateFilter.h"

#include "compile/SampleTestSupport.h"

#include <QFile>

using namespace outputtest;

namespace {

// The parameter is the name of a command file; SampleTest supplies the test fixture itself, and
// WithParamInterface adds GetParam() to it.
class SampleLogs : public SampleTest, public ::testing::WithParamInterface<const char *> {};

bool IsWhite(QRgb pixel)
{
    // The mask drops the alpha byte, so 0xFFFFFFFF and 0x00FFFFFF both count as white.
    return (pixel & 0xFFFFFF) == 0xFFFFFF;
}

TEST_P(SampleLogs, EveryBodyColumnShowsItsDataOnTheFirstPage)
{
    // The design file and compile settings are read from DNA() further down, so the sample is
    // compiled first.
    const std::unique_ptr<TCommands> commands = CompileSample(QString::fromUtf8(GetParam()));
    ASSERT_TRUE(commands->errors.isEmpty()) << commands->errors.join(u'\n').toStdString();
    ASSERT_NE(commands->Document(), nullptr);
    TLogDocument &log = *commands->Document();

    // The same design compiled without data.
    TldBaseList design(true);
    ASSERT_TRUE(design.LoadFromXMLFile(DNA().DesignFile));
    TQDDataModule nothing;
    TTimeDateFilter filter(DNA());
    QStringList warnings;
    std::unique_ptr<TQDBaseList> emptyLog =
        CompileLog(nothing, design, LogCompileSettingsOf(DNA()), QStringLiteral("empty"), filter, warnings);
    TLogDocument empty(LogDocumentSettingsOf(DNA()));
    empty.LoadFromList(emptyLog);

    const int dpi = 60;
    // Page sizes are in thousandths of an inch: a width of 8500 at 60 dpi gives 510 pixels. Both
    // logs are rendered at this one size, so their pixels can be compared position by position.
    const int w = MulDiv(log.ScreenDraw().fPageWidth, dpi, 1000);
    const int h = MulDiv(log.ScreenDraw().fPageHeight, dpi, 1000);
    log.RefreshLibraries();
    empty.RefreshLibraries();
    const std::unique_ptr<TLVPages> pages = log.CalculatePages();
    const std::unique_ptr<TLVPages> emptyPages = empty.CalculatePages();
    const QImage page = log.RenderPage(*pages, 0, w, h, dpi, 0, 0);
    const QImage bare = empty.RenderPage(*emptyPages, 0, w, h, dpi, 0, 0);
    ASSERT_EQ(page.size(), bare.size());
    // BodyStart and BodyEnd are in inches. The two pixels taken off at each end keep the body's
    // border rows out of the count; a body starting at 0.5 inch is searched from row 32.
    const int top = int((*pages)[0].BodyStart * dpi) + 2;
    const int bottom = int((*pages)[0].BodyEnd * dpi) - 2;
    ASSERT_LT(top + 20, bottom);

    int columns = 0;
    for (const TldBase *item : design) {
        if (item->LocID != liBody || item->ldID == ldBodyLine)
            continue;
        const TRect r = item->Location;
        int ink = 0;
        // A scale bar is judged by its non-white pixels alone, not by its difference from the page
        // without data.
        if (item->ldID == ldScaleBar) {
            // Ticks and labels on either side of the axis.
            const int axis = MulDiv(r.Left, dpi, 1000);
            // At 60 dpi the band reaches 20 pixels to either side of the axis, clamped to the page
            // so that pixel() stays within the image.
            for (int y = top; y < bottom; ++y)
                for (int x = std::max(0, axis - dpi / 3); x < std::min(w, axis + dpi / 3); ++x)
                    ink += IsWhite(page.pixel(x, y)) ? 0 : 1;
        } else {
            // The inset of three pixels keeps the column's edges out of the comparison: a column
            // from 1000 to 2000 is searched from pixel 63 up to, but not including, 117.
            const int left = MulDiv(r.Left, dpi, 1000) + 3;
            const int right = MulDiv(r.Right, dpi, 1000) - 3;
            for (int y = top; y < bottom; ++y)
                for (int x = left; x < right; ++x)
                    ink += page.pixel(x, y) != bare.pixel(x, y) ? 1 : 0;
        }
        // An expectation rather than an assertion, so one empty column does not hide the others.
        EXPECT_GE(ink, 30) << GetParam() << ": column " << item->EntName.toStdString() << " of kind " << int(item->ldID)
                           << " at " << r.Left << "-" << r.Right << " shows no data";
        ++columns;
    }
    // Guards against a pass with hardly any column examined.
    EXPECT_GE(columns, 6);
}

// Every text of the first page's header, the borehole's values among them,
// ends inside the header's frame: nothing is drawn between the frame and the
// page's right edge.
TEST_P(SampleLogs, NothingOfTheHeaderRunsPastItsFrame)
{
    const std::unique_ptr<TCommands> commands = CompileSample(QString::fromUtf8(GetParam()));
    ASSERT_TRUE(commands->errors.isEmpty()) << commands->errors.join(u'\n').toStdString();
    ASSERT_NE(commands->Document(), nullptr);
    TLogDocument &log = *commands->Document();
    TldBaseList design(true);
    ASSERT_TRUE(design.LoadFromXMLFile(DNA().DesignFile));
    int frameRight = 0;
    for (const TldBase *item : design)
        if (item->LocID == liHeader1 && item->ldID == ldHeadRect)
            frameRight = std::max(frameRight, item->Location.Right);
    // Without a header frame the search below would start near the page's left edge and measure
    // nothing useful.
    ASSERT_GT(frameRight, 0);

    const int dpi = 96;
    const int w = MulDiv(log.ScreenDraw().fPageWidth, dpi, 1000);
    const int h = MulDiv(log.ScreenDraw().fPageHeight, dpi, 1000);
    log.RefreshLibraries();
    const std::unique_ptr<TLVPages> pages = log.CalculatePages();
    const QImage page = log.RenderPage(*pages, 0, w, h, dpi, 0, 0);
    const int bodyTop = int((*pages)[0].BodyStart * dpi);
    int ink = 0;
    for (int y = 0; y < bodyTop; ++y)
        for (int x = MulDiv(frameRight, dpi, 1000) + 3; x < w; ++x)
            ink += IsWhite(page.pixel(x, y)) ? 0 : 1;
    EXPECT_EQ(ink, 0) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Shipped, SampleLogs, ::testing::Values("MW-3.txt", "GB-12.txt", "Kestrel-1.txt"),
                         [](const auto &info) {
                             std::string name = info.param;
                             // Test names may not hold dashes or dots, so "MW-3.txt" becomes
                             // "MW3txt". The cast to uchar matters because isalnum is undefined
                             // for negative char values.
                             name.erase(std::remove_if(name.begin(), name.end(),
                                                       [](char c) { return !std::isalnum(uchar(c)); }),
                                        name.end());
                             return name;
                         });

}  // namespace
