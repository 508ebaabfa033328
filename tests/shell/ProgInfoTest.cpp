// The about box: its texts, its icon (and the box without one), the
// diagnostic report button and the maker's mail and web links.

#include "shell/ui/ProgInfo.h"

#include "platform/Compat.h"
#include "shell/QdDna.h"
#include "support/ScriptedHome.h"
#include "support/UrlCatcher.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

namespace {

// Each test gets its own scripted home, and ui is only a reference into it. Members are built in
// declaration order, so home has to stay declared before ui.
class ProgInfoTest : public ::testing::Test {
protected:
    // Runs once the fixture's members exist and before the test body builds a form, so the form
    // finds a fixed date. Both date labels expect the same day, March 05, 2026.
    void SetUp() override { DNA().Executable_Date = int(EncodeDate(2026, 3, 5)); }

    ScriptedHome home;
    ScriptedUiServices &ui = home.ui;
    UrlCatcher catcher;
};

TEST_F(ProgInfoTest, ShowsNameBuildDatesAndIcon)
{
    TProgInfoForm form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("About"));
    EXPECT_EQ(form.size(), QSize(705, 388));
    EXPECT_EQ(form.lblProgramName->text(), QStringLiteral("Quendal 8"));
    EXPECT_EQ(form.lblRevisionDate->text(), QStringLiteral("Last Revised: March 05, 2026 - 64 bit"));
    EXPECT_TRUE(form.lblCrashReporter->text().endsWith(QStringLiteral("March 05, 2026")))
        << form.lblCrashReporter->text().toStdString();
    EXPECT_EQ(form.OkButton->text(), QStringLiteral("&OK"));
    EXPECT_EQ(form.DiagButton->toolTip(), QStringLiteral("Display a diagnostic report."));

    form.show();
    EXPECT_FALSE(form.ProgramIcon->pixmap().isNull());
    EXPECT_TRUE(ui.asked().isEmpty());
}

TEST_F(ProgInfoTest, AMissingIconIsReportedAndTheBoxOpensWithoutIt)
{
    // The missing picture is reported through the scripted services, so the OK that answers it is
    // queued before the form is shown.
    ui.reply(mrOk);
    TProgInfoForm form;
    // Changing the path after construction still takes effect, because the icon is loaded when the
    // form is shown and not in its constructor.
    form.IconFile = home.filePath(QStringLiteral("missing.svg"));
    form.show();
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.ProgramIcon->pixmap().isNull());
    ASSERT_EQ(ui.asked().size(), 1);
    EXPECT_TRUE(ui.asked().front().contains(QStringLiteral("missing.svg")));
}

TEST_F(ProgInfoTest, DiagnosticButtonRunsTheReportShownWithNoExtraText)
{
    {
        // Built before a runner is set, this form has its button disabled. The second form, built
        // after SetDiagReportRunner, has it enabled.
        TProgInfoForm without;
        EXPECT_FALSE(without.DiagButton->isEnabled());
    }
    QStringList runs;
    SetDiagReportRunner([&runs](const QString &extra, bool show) {
        // The brackets make an empty extra text visible in the result: a click gives "[] show".
        runs << (QStringLiteral("[") + extra + QStringLiteral("] ") + (show ? "show" : "save"));
    });
    TProgInfoForm form;
    ASSERT_TRUE(form.DiagButton->isEnabled());
    form.DiagButton->click();
    EXPECT_EQ(runs, QStringList{QStringLiteral("[] show")});
}

TEST_F(ProgInfoTest, MailAndWebLinksGoToTheMaker)
{
    TProgInfoForm form;
    // Emitting the signal stands in for a click. The link text is only "#", so the real address
    // has to come from the form's handler.
    emit form.lblEmail->linkActivated(QStringLiteral("#"));
    emit form.lblWeb->linkActivated(QStringLiteral("#"));
    ASSERT_EQ(catcher.urls.size(), 2);
    EXPECT_EQ(catcher.urls[0].scheme(), QStringLiteral("mailto"));
    // In a mailto URL the mail address is the path, since there is no host part.
    EXPECT_EQ(catcher.urls[0].path(), MakerSupportMail);
    EXPECT_EQ(catcher.urls[1], QUrl(MakerWebSite));
}

}  // namespace
