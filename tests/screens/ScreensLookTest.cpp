// Every window tools/Screens draws, checked for cut texts, for the ways a
// dialog can differ from its siblings and for dialogs left unfinished.

#include "screens/FinishCheck.h"
#include "screens/FitCheck.h"
#include "screens/LookConsistency.h"
#include "screens/ScreenCatalog.h"
#include "screens/SiblingLook.h"

#include "shell/QdDna.h"
#include "support/TestHome.h"

#include <QCoreApplication>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// A home of the test's own, set up as the program's first start sets it up:
// the libraries and samples come from the share folder beside the program.
class ScreensHome : public TestHome {
public:
    ScreensHome()
    {
        TDNAStartup startup;
        startup.ExecutablePath = QCoreApplication::applicationFilePath();
        startup.ScreenSize = QSize(1280, 1024);
        AppContext::instance().install(std::make_unique<TDNA>(startup));
    }
};

TEST(ScreensLook, EveryTextOfEveryWindowFits)
{
    ScreensHome home;
    QStringList reports;
    const int failures = VisitScreens(home.path(), [&](QWidget &window, const QString &name) {
        for (const UnfitText &unfit : FindUnfitTexts(window))
            reports << DescribeUnfitText(name, unfit);
    });
    EXPECT_EQ(failures, 0);
    EXPECT_TRUE(reports.isEmpty()) << reports.join(u'\n').toStdString();
}

TEST(ScreensLook, EveryDialogAgreesWithItsSiblings)
{
    ScreensHome home;
    QStringList reports;
    TSiblingLook siblings;
    const int failures = VisitScreens(home.path(), [&](QWidget &window, const QString &name) {
        for (const QString &found : FindInconsistencies(window, DNA().Inches))
            reports << name + QStringLiteral(": ") + found;
        siblings.Add(window, name);
    });
    reports << siblings.Differences();
    EXPECT_EQ(failures, 0);
    EXPECT_TRUE(reports.isEmpty()) << reports.join(u'\n').toStdString();
}

TEST(ScreensLook, NoDialogLooksUnfinished)
{
    ScreensHome home;
    QStringList reports;
    const int failures = VisitScreens(home.path(), [&](QWidget &window, const QString &name) {
        for (const QString &found : FindUnfinishedLooks(window))
            reports << name + QStringLiteral(": ") + found;
    });
    EXPECT_EQ(failures, 0);
    EXPECT_TRUE(reports.isEmpty()) << reports.join(u'\n').toStdString();
}

}  // namespace
