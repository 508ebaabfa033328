// The log viewer on each shipped sample, compiled and saved as a ".QDT8"
// file first: the page count of the log, paging to every end, the pages
// drawn on the grey background, and a scale applied and set back.

#include "compile/LogDocument.h"
#include "compile/ui/LogViewOptions.h"
#include "platform/Compat.h"
#include "shell/HXStrings.h"
#include "shell/QdDna.h"

#include "compile/LogViewTestSupport.h"

#include <QLineEdit>

namespace {

class LogViewSamples : public LogViewTest, public ::testing::WithParamInterface<const char *> {};

bool IsWhite(QRgb pixel)
{
    return (pixel & 0xFFFFFF) == 0xFFFFFF;
}

// The pixels of the page at the view's left that are neither white nor the
// page's outline: what the log drew.
int InkOnPage(const QImage &shown)
{
    int ink = 0;
    for (int y = 40; y < shown.height() - 40; y += 2)
        for (int x = 40; x < 500; x += 2)
            ink += IsWhite(shown.pixel(x, y)) ? 0 : 1;
    return ink;
}

TEST_P(LogViewSamples, ShowsEveryPageOfTheSample)
{
    const QString sample = QString::fromLatin1(GetParam());
    const QString file = CompileSample(sample);
    ASSERT_FALSE(file.isEmpty()) << GetParam();
    int expected = 0;
    {
        TLogDocument document(LogDocumentSettingsOf(DNA()));
        ASSERT_TRUE(document.LoadFromFile(file));
        expected = document.GetPageCount();
    }
    ASSERT_GE(expected, 1);

    auto view = MakeView();
    ASSERT_TRUE(view->LoadFromFile(file));
    Paint(*view);
    EXPECT_EQ(view->PageCount(), expected);
    EXPECT_EQ(view->Caption(), QStringLiteral("View - ") + sample);
    EXPECT_EQ(view->StatusText(TLogViewerFrm::spPage), QStringLiteral("1 of %1").arg(expected));
    const QImage first = view->PaintBox()->grab().toImage();
    EXPECT_GT(InkOnPage(first), 500);
    EXPECT_EQ(first.pixel(first.width() - 2, 2) & 0xFFFFFF, 0xC0C0C0u);

    view->LastPage();
    Paint(*view);
    EXPECT_EQ(view->ShownPageIndex(), expected - 1);
    EXPECT_EQ(view->StatusText(TLogViewerFrm::spPage), QStringLiteral("%1 of %1").arg(expected));
    EXPECT_GT(InkOnPage(view->PaintBox()->grab().toImage()), 500);
    view->PriorPage();
    Paint(*view);
    EXPECT_EQ(view->ShownPageIndex(), std::max(0, expected - 2));
    view->FirstPage();
    view->NextPage();
    Paint(*view);
    EXPECT_EQ(view->ShownPageIndex(), std::min(1, expected - 1));

    // Twice the depth on a page at half the scale, then back.
    QLineEdit *scale = view->ViewOptions()->ScaleEd();
    const QString original = scale->text();
    scale->setText(FloatToStr(StrToFloat(original, LocalFormatSettings()) * 2.0, LocalFormatSettings()));
    view->ApplyExecute();
    EXPECT_LE(view->PageCount(), expected);
    EXPECT_GE(view->PageCount(), (expected + 1) / 2);
    scale->setText(original);
    view->ApplyExecute();
    EXPECT_EQ(view->PageCount(), expected);
    EXPECT_FALSE(view->Modified());
    EXPECT_TRUE(ui->requests().empty());
}

INSTANTIATE_TEST_SUITE_P(Shipped, LogViewSamples, ::testing::Values("MW-3", "GB-12", "Kestrel-1"),
                         [](const auto &info) {
                             std::string name = info.param;
                             std::erase(name, '-');
                             return name;
                         });

}  // namespace
