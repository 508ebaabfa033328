#include "shell/ui/PageTabs.h"

#include "screens/FitCheck.h"
#include "support/TestHome.h"

#include <QApplication>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

const char *const kPageNames[] = {"BH Info", "E-TEXT",       "Strata",     "Interval Data 1",
                                  "Samples", "Point Text 1", "Groundwater"};

// A window of the data editor's shape: pages stacked down the left side,
// more of them than the side holds.
struct PagesWindow {
    QWidget window;
    QTabWidget *tabs;

    explicit PagesWindow(QTabWidget *pages, int height) : tabs(pages)
    {
        tabs->setParent(&window);
        tabs->setTabPosition(QTabWidget::West);
        tabs->setUsesScrollButtons(true);
        for (const char *name : kPageNames)
            tabs->addTab(new QWidget, QString::fromLatin1(name));
        window.resize(400, height);
        tabs->setGeometry(0, 0, 400, height);
        window.show();
        QApplication::processEvents();
    }

    // The first tab the scroll buttons cut, if any.
    std::optional<int> CutTab() const
    {
        const QTabBar &bar = *tabs->tabBar();
        const QRect room = TabRoomOf(bar);
        for (int i = 0; i < bar.count(); ++i) {
            const QRect shown = bar.tabRect(i) & room;
            if (!shown.isEmpty() && shown != bar.tabRect(i))
                return i;
        }
        return std::nullopt;
    }
};

// The first window height at which a plain tab widget shows a tab cut in
// half by its scroll buttons.
int HeightThatCutsATab()
{
    for (int height = 160; height < 600; height += 7) {
        PagesWindow plain(new QTabWidget, height);
        if (plain.CutTab())
            return height;
    }
    return 0;
}

QStringList Reports(QWidget &window)
{
    QStringList lines;
    for (const UnfitText &unfit : FindUnfitTexts(window))
        lines << DescribeUnfitText(QStringLiteral("window"), unfit);
    return lines;
}

TEST(PageTabsTest, ATabCutByTheScrollButtonsIsReportedAndPageTabsLeaveItOut)
{
    TestHome home;
    const int height = HeightThatCutsATab();
    ASSERT_GT(height, 0) << "no window height cuts a tab";

    PagesWindow plain(new QTabWidget, height);
    EXPECT_FALSE(Reports(plain.window).isEmpty()) << "the fit check misses a half tab";

    PagesWindow pages(new TPageTabs, height);
    const std::optional<int> cut = pages.CutTab();
    ASSERT_TRUE(cut);
    EXPECT_EQ(Reports(pages.window), QStringList());

    // Nothing of the cut tab is drawn: its part before the scroll buttons
    // shows the background alone.
    QTabBar &bar = *pages.tabs->tabBar();
    const QImage picture = bar.grab().toImage();
    const QRect shown = bar.tabRect(*cut) & TabRoomOf(bar);
    const QRect inner = shown.adjusted(2, 2, -4, -2);
    const QRgb background = picture.pixel(inner.topLeft() * picture.devicePixelRatio());
    int differing = 0;
    for (int y = inner.top(); y <= inner.bottom(); ++y)
        for (int x = inner.left(); x <= inner.right(); ++x)
            differing += picture.pixel(QPoint(x, y) * picture.devicePixelRatio()) != background;
    EXPECT_EQ(differing, 0);

    // Scrolled to, the same tab is whole and drawn with its name.
    pages.tabs->setCurrentIndex(*cut);
    QApplication::processEvents();
    EXPECT_TRUE(TabRoomOf(bar).contains(bar.tabRect(*cut)));
    EXPECT_EQ(Reports(pages.window), QStringList());
}

}  // namespace
