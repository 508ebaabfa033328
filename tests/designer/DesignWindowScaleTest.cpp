// The design window's layout on a scaled screen: ctest runs these cases a
// second time with QT_SCALE_FACTOR=1.5, where the sizes given to the sections
// and tool bars must still leave them usable.

#include "designer/VertLogDesignTestSupport.h"

#include <QApplication>
#include <QFrame>
#include <QToolBar>
#include <QToolButton>

namespace {

class DesignWindowScaleTest : public DesignWindowTest {
protected:
    void SetUp() override
    {
        DesignWindowTest::SetUp();
        window->resize(1200, 820);
        window->Set_Designer(dBody);
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }
};

// The smallest height, in device-independent pixels, at which the body shows
// its column titles and a few rows of its columns.
constexpr int kUsableBodyHeight = 240;

TEST_F(DesignWindowScaleTest, TheBodySectionKeepsAUsableHeight)
{
    auto *body = window->findChild<QFrame *>(QStringLiteral("Log_Body_Panel"));
    ASSERT_NE(body, nullptr);
    ASSERT_TRUE(body->isVisible());
    EXPECT_GE(body->height(), kUsableBodyHeight) << "at a scale of " << window->devicePixelRatioF();
}

TEST_F(DesignWindowScaleTest, NoToolBarFoldsItsButtonsAway)
{
    const QList<QToolBar *> bars = window->findChildren<QToolBar *>();
    ASSERT_FALSE(bars.isEmpty());
    for (QToolBar *bar : bars) {
        if (!bar->isVisible())
            continue;
        const auto *overflow = bar->findChild<QToolButton *>(QStringLiteral("qt_toolbar_ext_button"));
        EXPECT_TRUE(overflow == nullptr || !overflow->isVisible())
            << bar->objectName().toStdString() << " at a scale of " << window->devicePixelRatioF();
    }
}

}  // namespace
