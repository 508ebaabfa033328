// The pattern import window: the range it asks for and the file it needs.

#include "resources/ui/PatternImportX.h"

#include "ResourceTestSupport.h"
#include "support/ScriptedUiServices.h"
#include "resources/ui/DialogRunner.h"
#include "support/TestHome.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Puts a scripted object in the place of the user interface services, so that the Browse button
// takes an answer queued by the test instead of opening a file chooser.
class ImportPatternsWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The installed services own the object; ui merely points at it, cast back to the scripted
        // type so that tests can queue replies and read the requests.
        ui = &static_cast<ScriptedUiServices &>(installUiServices(std::make_unique<ScriptedUiServices>()));
    }
    void TearDown() override { installUiServices(nullptr); }

    TestHome home;
    QTemporaryDir dir;
    ScriptedUiServices *ui = nullptr;
};

TEST_F(ImportPatternsWindow, OkNeedsAnExistingFile)
{
    const QString library = WriteTestFile(dir, QStringLiteral("lib.HxPat"), "<PATTERNS/>");
    const QString legacy = WriteTestFile(dir, QStringLiteral("old.pat"), QByteArray(206, '\0'));
    TImportPatternsXFrm form;
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Import Patterns"));
    EXPECT_FALSE(form.OkButton()->isEnabled());

    const struct {
        QString name;
        bool enabled;
    } cases[] = {
        {library, true},    {library + QStringLiteral("x"), false},
        {legacy, true},     {dir.path(), false},  // a folder is no file
        {QString(), false}, {dir.filePath(QStringLiteral("other.HxPat")), false},
    };
    // One form goes through all rows, and good names alternate with bad ones at first, so the
    // button has to switch off again as well as on.
    for (const auto &c : cases) {
        form.FileNameEdit()->setText(c.name);
        EXPECT_EQ(form.OkButton()->isEnabled(), c.enabled) << c.name.toStdString();
        EXPECT_EQ(form.FileNameEdit()->toolTip(), c.name);
    }
}

// A long path the chooser gives shows from its start, where its folders
// tell where it is; a path being typed keeps its cursor where the user types.
TEST_F(ImportPatternsWindow, AChosenPathShowsFromItsStart)
{
    QDir(dir.path()).mkpath(QStringLiteral("Halvorix/Quendal8/Libraries/Patterns/Imported"));
    const QString source =
        WriteTestFile(dir, QStringLiteral("Halvorix/Quendal8/Libraries/Patterns/Imported/Geotechnical.HxPat"),
                      "<PATTERNS/>");
    TImportPatternsXFrm form;
    form.show();
    // The reply has to be queued before the click, because the click asks for the file and fills
    // in the name before it returns.
    ui->reply(FileAnswer{true, source, 1});
    form.BrowseButton()->click();
    ASSERT_EQ(form.FileNameEdit()->text(), source);
    // QLineEdit::setText leaves the cursor at the end of the text, so position 0 shows that the
    // form moves it after a choice.
    EXPECT_EQ(form.FileNameEdit()->cursorPosition(), 0);

    form.activateWindow();
    // A widget has the keyboard focus only while its window is active, so the check of hasFocus
    // would fail without this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.FileNameEdit()->setFocus();
    ASSERT_TRUE(form.FileNameEdit()->hasFocus());
    form.FileNameEdit()->end(false);
    // Inserting changes the text just as typing does; a form that moved the cursor to the start on
    // every change would fail here.
    form.FileNameEdit()->insert(QStringLiteral("x"));
    EXPECT_EQ(form.FileNameEdit()->cursorPosition(), form.FileNameEdit()->text().size());
}

TEST_F(ImportPatternsWindow, OkReturnsTheUsersRangeAndCancelNothing)
{
    const QString source = WriteTestFile(dir, QStringLiteral("other.HxPat"), "<PATTERNS/>");
    int runs = 0;
    int answer = QDialog::Accepted;
    // The lambda plays the user each time the dialog is run, and what it returns is the dialog's
    // result. It holds answer by reference, so the assignment further down turns the second run
    // into a cancel.
    const ScopedDialogRunner runner([&](QDialog &dialog) {
        ++runs;
        auto &form = dynamic_cast<TImportPatternsXFrm &>(dialog);
        // The form starts from the values the caller passes in, which is why all four variables
        // are reset before the second call.
        EXPECT_EQ(form.FromEdit()->value(), 1);
        EXPECT_EQ(form.ToEdit()->value(), 100);
        EXPECT_EQ(form.InsertEdit()->value(), 1);
        EXPECT_TRUE(form.FileNameEdit()->text().isEmpty());
        form.FromEdit()->setValue(5);
        form.ToEdit()->setValue(7);
        form.InsertEdit()->setValue(20);
        ui->reply(FileAnswer{true, source, 1});
        form.BrowseButton()->click();
        return answer;
    });

    int from = 1, to = 100, insert = 1;
    QString fileName;
    ASSERT_TRUE(ShowImportPatterns(from, to, insert, fileName));
    EXPECT_EQ(from, 5);
    EXPECT_EQ(to, 7);
    EXPECT_EQ(insert, 20);
    EXPECT_EQ(fileName, source);
    const FileRequest &request = std::get<FileRequest>(ui->requests().back());
    EXPECT_EQ(request.mode, FileDialogMode::Open);
    EXPECT_EQ(request.filter,
              QStringLiteral("Patterns (*.HxPat)|*.hxpat|Old Patterns (*.pat)|*.pat|All Files (*.*)|*.*"));

    answer = QDialog::Rejected;
    from = 1, to = 100, insert = 1, fileName.clear();
    EXPECT_FALSE(ShowImportPatterns(from, to, insert, fileName));
    // Without this count, a second call that returned false without showing the window would pass
    // as a cancel.
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(from, 1);
    EXPECT_EQ(to, 100);
    EXPECT_EQ(insert, 1);
    EXPECT_TRUE(fileName.isEmpty());
}

}  // namespace
