// The horizontal designer page: made by the page factory for its kind, an
// empty page with "File" and "Edit" that may always close.

#include "designer/ui/HorzDesignFrm.h"

#include "design/ldBaseList.h"
#include "shell/ui/PageFactory.h"
#include "support/ScriptedHome.h"

#include <gtest/gtest.h>

#include <QToolButton>

#include <memory>

namespace {

TEST(HorzDesignTest, RegisteredPageIsAnEmptyDesignerThatMayAlwaysClose)
{
    ScriptedHome home;
    RegisterHorzDesignerPage();
    std::unique_ptr<TDocumentWindow> window(MakePageWindow(pHorzDesigner));
    auto *page = dynamic_cast<THorzDesignFrm *>(window.get());
    ASSERT_NE(page, nullptr);
    TDocumentPage &document = window->Document();
    EXPECT_EQ(document.PageKind(), pHorzDesigner);
    EXPECT_EQ(document.Caption(), QStringLiteral("Horizontal Designer"));
    EXPECT_NE(dynamic_cast<TDesignerPage *>(&document), nullptr);
    EXPECT_EQ(page->FileBtn->text(), QStringLiteral("File"));
    EXPECT_EQ(page->EditBtn->text(), QStringLiteral("Edit"));
    page->show();
    page->FileBtn->click();
    page->EditBtn->click();
    EXPECT_TRUE(home.ui.requests().empty());
    EXPECT_FALSE(document.Modified());
    EXPECT_TRUE(document.CloseQuery());
    EXPECT_EQ(page->DesignList().Count(), 0);
}

}  // namespace
