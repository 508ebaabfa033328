// The cloud-service window: its text, and where its buttons lead.

#include "shell/ui/zYrtCCForm.h"

#include "support/ScriptedUiServices.h"
#include "platform/UiServices.h"
#include "support/TestHome.h"
#include "support/UrlCatcher.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTextBrowser>

namespace {

// Gives each test a fresh form. Members are built in the order declared, so the home folder and
// the URL catcher are in place before the form exists and outlive it; opened addresses end up in
// catcher.urls.
class ZYrtFormTest : public ::testing::Test {
protected:
    TestHome home;
    UrlCatcher catcher;
    TzYrtFrm form;
};

TEST_F(ZYrtFormTest, ShowsItsTextReadOnly)
{
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("zYrt Cloud Connect"));
    EXPECT_TRUE(form.RichEdit->isReadOnly());
    EXPECT_TRUE(form.RichEdit->toPlainText().contains(QStringLiteral("zYrt Cloud Connect")));
    EXPECT_EQ(form.btnClose->text(), QStringLiteral("&Close"));
}

TEST_F(ZYrtFormTest, MoreInformationOpensTheProductPageAndClosesWithOk)
{
    form.show();
    form.btnMoreInfo->click();
    ASSERT_EQ(catcher.urls.size(), 1);
    EXPECT_EQ(catcher.urls[0], QUrl(CloudProductPage));
    // The button closes the form with a result, unlike a click on the text.
    EXPECT_EQ(form.result(), mrOk);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(ZYrtFormTest, ClickingTheTextOpensThePageAndKeepsTheWindow)
{
    form.show();
    // Calls the handler directly, which opens the page but sets no result, so the window stays
    // until Close is clicked.
    form.btnMoreInfoClick(false);
    EXPECT_EQ(catcher.urls.size(), 1);
    EXPECT_TRUE(form.isVisible());
    form.btnClose->click();
    EXPECT_EQ(form.result(), mrClose);
}

}  // namespace
