// The symbol range window in its two modes.

#include "resources/ui/MoveRangeDlg.h"

#include "support/ScriptedUiServices.h"
#include "support/TestHome.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Installs a TestHome and scripted UI services around each test, so a browse request is recorded
// and answered from a queue instead of opening a file dialog.
class MoveRangeDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        home = std::make_unique<TestHome>();
        // The unique_ptr hands ownership to the installer and ui merely observes the object. The
        // downcast holds because the object just installed is a ScriptedUiServices.
        ui = &static_cast<ScriptedUiServices &>(installUiServices(std::make_unique<ScriptedUiServices>()));
    }
    void TearDown() override
    {
        // The services go before the home, the reverse of the order in SetUp.
        installUiServices(nullptr);
        home.reset();
    }

    std::unique_ptr<TestHome> home;
    ScriptedUiServices *ui = nullptr;
};

TEST_F(MoveRangeDlgTest, MoveHidesTheFileAndReturnsTheNumbers)
{
    TMoveRangeFrm form;
    form.SetMode(mrmMove);
    form.SetRange(TSymbolRange{QStringLiteral("ignored.sym"), 10, 20, 500});
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Move Symbols"));
    EXPECT_FALSE(form.EdtSrcName()->isVisible());
    EXPECT_EQ(form.EdtFromStart()->value(), 10);
    EXPECT_EQ(form.EdtFromEnd()->value(), 20);
    EXPECT_EQ(form.EdtToStart()->value(), 500);

    form.EdtFromEnd()->setValue(25);
    form.accept();
    const TSymbolRange range = form.Range();
    // SetRange was given a file name, but in move mode Range returns an empty one.
    EXPECT_EQ(range.fileName, QString());
    EXPECT_EQ(range.first, 10);
    EXPECT_EQ(range.last, 25);
    EXPECT_EQ(range.destination, 500);
}

TEST_F(MoveRangeDlgTest, ImportBrowsesForASymbolFile)
{
    TMoveRangeFrm form;
    form.SetMode(mrmImport);
    form.SetRange(TSymbolRange{QString(), 1, 5, 900});
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Import Symbols"));
    EXPECT_EQ(form.HelpContext(), 84);
    ASSERT_TRUE(form.EdtSrcName()->isVisible());

    const QString chosen = home->filePath(QStringLiteral("a rather long folder name/other library.sym"));
    // The answer is queued first because the browse request is made and answered while click()
    // runs.
    ui->reply(FileAnswer{true, chosen, 1});
    form.findChild<QToolButton *>()->click();
    ASSERT_EQ(ui->requests().size(), 1u);
    const FileRequest &request = std::get<FileRequest>(ui->requests().front());
    EXPECT_EQ(request.title, QStringLiteral("Browse"));
    EXPECT_EQ(request.filter, QStringLiteral("Symbol File (*.sym)|*.sym|All Files (*.*)|*.*"));
    EXPECT_EQ(request.defaultExt, QStringLiteral("sym"));
    EXPECT_EQ(form.EdtSrcName()->text(), chosen);
    EXPECT_EQ(form.EdtSrcName()->toolTip(), chosen);
    // With the cursor at the end, the field scrolls to the file name rather than to the start of a
    // long path.
    EXPECT_EQ(form.EdtSrcName()->cursorPosition(), chosen.size());

    form.EdtToStart()->setValue(950);
    form.accept();
    const TSymbolRange range = form.Range();
    EXPECT_EQ(range.fileName, chosen);
    EXPECT_EQ(range.first, 1);
    EXPECT_EQ(range.last, 5);
    EXPECT_EQ(range.destination, 950);
}

}  // namespace
