// The main window at a first start on screens of many sizes and scales: the
// default bounds (a share of the screen) grow so that the design page keeps
// its body's room, as far as the screen allows, and the window stays whole
// on the screen. Remembered bounds stay as the user left them.

#include "designer/ui/VertLogDesign.h"
#include "mainwindow/ui/Qd8MainFrm.h"
#include "platform/ScreenMetrics.h"
#include "shell/QdDna.h"
#include "shell/USIniFile.h"
#include "support/SampleProject.h"
#include "support/ScriptedHome.h"
#include "support/ShippedLibraries.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>

#include <cmath>

namespace {

class FirstStartRoomTest : public ::testing::Test {
protected:
    FirstStartRoomTest()
    {
        ScreenMetrics::setScreenPpi(96);
        DNA().ProjectFolder = project.path();
        DNA().DesignFile = project.filePath(QStringLiteral("Lithology1.LDFX8"));
        DNA().CreatePreviews = false;
        RegisterDesignWindowPage();
        window = std::make_unique<TQd8MainFrm>();
        window->FormShow({});
        window->show();
    }
    ~FirstStartRoomTest() override { window.reset(); }

    // The default bounds the settings give a screen of that size in
    // device-independent pixels: from one inch in, to 80 % of the screen.
    static TRect DefaultBounds(QSize screen)
    {
        return TRect{96, 96, int(std::lround(screen.width() * 0.8)), int(std::lround(screen.height() * 0.8))};
    }

    TLogDesignVertFrm *DesignPage() const { return window->findChild<TLogDesignVertFrm *>(); }

    ScriptedHome home;
    ShippedLibraries libraries;
    SampleProject project;
    std::unique_ptr<TQd8MainFrm> window;
};

TEST_F(FirstStartRoomTest, TheDesignBodyKeepsItsRoomOnEveryScreenThatHasIt)
{
    ASSERT_NE(DesignPage(), nullptr) << "the remembered design does not open";
    const struct {
        QSize screen;  // device pixels
        double scale;
    } screens[] = {
        {{1920, 1080}, 1.0}, {{1920, 1080}, 1.25}, {{1920, 1080}, 1.5}, {{2560, 1440}, 1.5},
        {{1600, 900}, 1.0},  {{1600, 900}, 1.25},  {{1366, 768}, 1.0},  {{1366, 768}, 1.5},
        {{1280, 720}, 1.0},  {{1280, 720}, 1.5},   {{3840, 2160}, 2.0}, {{1280, 800}, 1.5},
    };
    for (const auto &s : screens) {
        const QSize desktop(int(s.screen.width() / s.scale), int(s.screen.height() / s.scale));
        SCOPED_TRACE(QStringLiteral("%1x%2 at %3 (%4x%5)")
                         .arg(s.screen.width())
                         .arg(s.screen.height())
                         .arg(s.scale)
                         .arg(desktop.width())
                         .arg(desktop.height())
                         .toStdString());
        DNA().MainBounds = DefaultBounds(desktop);
        window->RestoreBounds(desktop);
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        const QRect placed = window->geometry();
        // (The offscreen platform puts a frame of its own around the window.)
        EXPECT_TRUE(placed.width() <= desktop.width() && placed.height() <= desktop.height())
            << placed.width() << "x" << placed.height();
        const int body = DesignPage()->Part(dBody).Panel->height();
        if (desktop.height() >= 660 && desktop.width() >= 1000)
            EXPECT_GE(body, 300) << "window " << placed.width() << "x" << placed.height();
        else
            // A smaller screen is taken whole, and the body gets what it leaves.
            EXPECT_EQ(placed.size(), desktop) << "body " << body;
    }
}

TEST_F(FirstStartRoomTest, RememberedBoundsStayAsTheUserLeftThem)
{
    DNA().MainBounds = TRect{50, 60, 50 + 900, 60 + 500};
    DNA().QdINI->WriteInteger(QStringLiteral("SYS"), QStringLiteral("MAIN_FRM_BOTTOM"), 60 + 500);
    window->RestoreBounds(QSize(1280, 720));
    EXPECT_EQ(window->geometry().size(), QSize(900, 500));
}

}  // namespace
