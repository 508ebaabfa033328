/*
 * Runs the backup description dialog against a real restore index and checks how the two exchange
 * one entry. The fixture loads an index from an empty temporary folder, inserts an unposted entry
 * and makes that index the current one, which is how the dialog finds it without being handed
 * anything. A test sets the mode, shows the dialog, types, clicks a button and, where edits are to
 * be kept, calls StoreEntry itself. What reached the entry is then read from the index.
 */
#include "projectdb/ui/BackupDescDlg.h"

#include "projectdb/RestoreDlg.h"
#include "support/TestHome.h"
#include "support/WidgetInput.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

// The inserted entry stays pending through these tests: Pending() returns it, while Entries()
// holds posted ones and so starts empty.
class BackupDescDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Path carries its closing slash, and it must be set before LoadIndex, which takes no
        // folder argument.
        index.Path = folder.path() + u'/';
        index.LoadIndex();
        index.Insert({QStringLiteral("Alpha170305.zip"), made, QString()});
    }

    TestHome home;
    QTemporaryDir folder;
    TdlgRestore index;
    // Declared after index on purpose: members are built in order and destroyed in reverse, so the
    // scope begins with a living index and ends before it goes.
    TRestoreIndexScope current{index};
    const QDateTime made{QDate(2017, 3, 5), QTime(14, 20)};
};

// A new backup: the name is editable, the date shown, the description empty.
TEST_F(BackupDescDlgTest, ShowsTheNewEntry)
{
    TdlgBackupDesc dialog;
    dialog.SetDlgMode(false);
    dialog.show();

    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Backup File Description"));
    EXPECT_TRUE(dialog.edtFilename()->isVisible());
    EXPECT_FALSE(dialog.txtFilename()->isVisible());
    EXPECT_EQ(dialog.edtFilename()->text(), QStringLiteral("Alpha170305.zip"));
    // Formatted with the same default locale and short format as the expectation, so the check
    // holds under whatever locale the tests run.
    EXPECT_EQ(dialog.txtFiledate()->text(), QLocale().toString(made, QLocale::ShortFormat));
    EXPECT_TRUE(dialog.edtDesc()->text().isEmpty());
    EXPECT_EQ(dialog.edtFilename()->maxLength(), 90);
    EXPECT_EQ(dialog.edtDesc()->maxLength(), 255);

    ClickWidget(dialog.btnOk());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// OK stores what was typed in the pending entry.
TEST_F(BackupDescDlgTest, StoreEntryTakesTheEdits)
{
    TdlgBackupDesc dialog;
    dialog.SetDlgMode(false);
    dialog.show();
    dialog.edtFilename()->setText(QStringLiteral("Before transfer.zip"));
    dialog.edtDesc()->setText(QStringLiteral("boreholes B1 to B9"));
    ClickWidget(dialog.btnOk());
    // The click alone closes the dialog; the edits reach the entry through this call, which the
    // test makes as the dialog's caller.
    dialog.StoreEntry();

    const TBackupEntry *entry = index.Pending();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->Filename, QStringLiteral("Before transfer.zip"));
    EXPECT_EQ(entry->Description, QStringLiteral("boreholes B1 to B9"));
    EXPECT_EQ(entry->FileDate, made);
    EXPECT_TRUE(index.Entries().empty());  // posting is the backup's
}

// Cancel closes the dialog without touching the entry.
TEST_F(BackupDescDlgTest, CancelKeepsTheEntry)
{
    TdlgBackupDesc dialog;
    dialog.SetDlgMode(false);
    dialog.show();
    dialog.edtDesc()->setText(QStringLiteral("typed, then cancelled"));
    ClickWidget(dialog.btnCancel());

    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(index.Pending()->Description.isEmpty());
}

// Showing an existing entry: the name is text, not an edit, and stays as it is.
TEST_F(BackupDescDlgTest, ExistingEntryShowsTheNameAsText)
{
    // Mode true swaps the edit for a label, so StoreEntry has no typed name to take and the file
    // name must come out unchanged.
    TdlgBackupDesc dialog;
    dialog.SetDlgMode(true);
    dialog.show();
    EXPECT_FALSE(dialog.edtFilename()->isVisible());
    EXPECT_TRUE(dialog.txtFilename()->isVisible());
    EXPECT_EQ(dialog.txtFilename()->text(), QStringLiteral("Alpha170305.zip"));
    dialog.edtDesc()->setText(QStringLiteral("described later"));
    dialog.StoreEntry();
    EXPECT_EQ(index.Pending()->Filename, QStringLiteral("Alpha170305.zip"));
    EXPECT_EQ(index.Pending()->Description, QStringLiteral("described later"));
}

}  // namespace
