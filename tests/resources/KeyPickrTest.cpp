/*
 * Exercises the keyword picker on real keyword files in a scripted home. The fixture writes a
 * table and makes it the current one; the tests then load or display the picker and look at its
 * rows, its selection and what it passes to OnSelect. Where a dialog runs modally, a
 * ScopedDialogRunner plays the user and has to be in place before the call or click that opens it.
 * Replies to messages are likewise queued in home.ui beforehand.
 */
#include "resources/ui/KeyPickr.h"

#include "resources/ui/DialogRunner.h"
#include "resources/ui/Keydlg.h"
#include "shell/QdDna.h"
#include "support/PathTitle.h"
#include "support/ScriptedHome.h"

#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Reads the visible list, not the table behind it, which the tests check separately through
// Keys().
QStringList Rows(const TfrmKeySelect &picker)
{
    QStringList rows;
    for (int i = 0; i < picker.lbKeywords()->count(); ++i)
        rows << picker.lbKeywords()->item(i)->text();
    return rows;
}

class KeyPicker : public testing::Test {
protected:
    // Members exist before the constructor body runs, so home can already supply the path. Tests
    // begin with Clay, Gravel and Sand holding the patterns 3, 4 and 5.
    KeyPicker()
    {
        keyFile = WriteTable(QStringLiteral("main.qdkey"), {"Clay", "Gravel", "Sand"});
        DNA().SetQdKeyWords(keyFile);
    }

    // Numbers the patterns from 3 in the order given. Using an existing name replaces that file,
    // which the cancel test needs to change the table on disk.
    QString WriteTable(const QString &name, std::initializer_list<const char *> names)
    {
        TKeyList keys;
        int pattern = 3;
        for (const char *keyword : names) {
            // Computed before pattern++ in the call below, so it refers to this keyword's own
            // number: Gravel with 4 gets a border, Clay with 3 and Sand with 5 do not.
            const bool border = pattern % 2 == 0;  // every other keyword has a border
            keys.AddKeyWord(QString::fromLatin1(keyword), pattern++, 2, 0xFFFFFF, 0x0000FF, 100, border, 1, 1.0, false);
        }
        const QString path = home.filePath(name);
        keys.SaveKeysToFile(path);
        return path;
    }

    ScriptedHome home;
    QString keyFile;
};

TEST_F(KeyPicker, ListsTheKeywordsInTableOrder)
{
    TfrmKeySelect picker;
    ASSERT_TRUE(picker.LoadPkrKeys(keyFile));
    EXPECT_EQ(Rows(picker), (QStringList{"Clay", "Gravel", "Sand"}));
    EXPECT_EQ(picker.Keys().Count(), 3);

    // A file that is no keyword table leaves the list and its table as they were.
    const QString bad = home.filePath(QStringLiteral("bad.qdkey"));
    QFile file(bad);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a keyword table\r\n");
    file.close();
    EXPECT_FALSE(picker.LoadPkrKeys(bad));
    EXPECT_FALSE(picker.LoadPkrKeys(home.filePath(QStringLiteral("missing.qdkey"))));
    EXPECT_EQ(Rows(picker), (QStringList{"Clay", "Gravel", "Sand"}));
    EXPECT_EQ(picker.Keys().Count(), 3);
}

TEST_F(KeyPicker, DisplaySelectsTheGivenKeyword)
{
    struct Case {
        const char *keyword;
        const char *selected;
    };
    // Matching is exact in letter case here: "gravel" selects nothing. A new picker for each case
    // keeps an earlier selection from carrying over.
    for (const Case c : {Case{"Gravel", "Gravel"}, Case{"Sand", "Sand"}, Case{"Basalt", ""}, Case{"gravel", ""}}) {
        TfrmKeySelect picker;
        picker.Display(QString::fromLatin1(c.keyword));
        EXPECT_TRUE(picker.isVisible());
        EXPECT_TRUE(TitleNames(picker.windowTitle(), QStringLiteral("Keyword Selector"), keyFile))
            << picker.windowTitle().toStdString();
        EXPECT_EQ(picker.SelectedKeyword(), QString::fromLatin1(c.selected)) << c.keyword;
        EXPECT_TRUE(picker.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    }
}

TEST_F(KeyPicker, DisplayOfAnUnreadableTableShowsTheNoticeOnly)
{
    const QString bad = home.filePath(QStringLiteral("bad.qdkey"));
    QFile file(bad);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<PATTERNS>\r\n");
    file.close();
    DNA().SetQdKeyWords(bad);
    // The notice comes up inside Display, so its answer must be queued before that call.
    home.ui.reply(mrOk);
    TfrmKeySelect picker;
    picker.Display(QStringLiteral("Sand"));
    EXPECT_FALSE(picker.isVisible());
    // Fatal, because the next line reads element 0.
    ASSERT_EQ(home.ui.messages().size(), 1);
    EXPECT_TRUE(home.ui.messages()[0].contains(QStringLiteral("Failed to load key word file: ") + bad));
}

TEST_F(KeyPicker, SelectTellsTheChosenKeyword)
{
    TfrmKeySelect picker;
    QStringList told;
    picker.OnSelect = [&](const QString &keyword) { told << keyword; };
    picker.Display(QStringLiteral("Clay"));
    picker.btnSelect()->click();
    picker.lbKeywords()->setCurrentRow(2);
    // Emits the list's signal directly; a double click must report the keyword just as the button
    // does.
    emit picker.lbKeywords()->itemDoubleClicked(picker.lbKeywords()->item(2));
    EXPECT_EQ(told, (QStringList{"Clay", "Sand"}));
    // The window stays open: the handler decides.
    EXPECT_TRUE(picker.isVisible());

    // Nothing selected: a warning, nothing told.
    picker.lbKeywords()->clearSelection();
    home.ui.reply(mrOk);
    // Clearing the selection leaves row 2 current, so the warning shows that the picker goes by
    // the selection and not by the current row.
    picker.btnSelect()->click();
    EXPECT_EQ(home.ui.messages(), QStringList{QStringLiteral("No keyword has been selected.")});
    EXPECT_EQ(told.size(), 2);
}

TEST_F(KeyPicker, CurrentPatternIsTheSelectedEntry)
{
    TfrmKeySelect picker;
    picker.Display(QStringLiteral("Gravel"));
    // Gravel is entry 1 in name order and has both a border and pattern 4, so a legend left at
    // another entry would differ.
    const TKeyPattern *gravel = picker.Keys().Items(1);
    const TPatLegend legend = picker.CurrentPattern();
    EXPECT_EQ(legend.Caption, QStringLiteral("Gravel"));
    EXPECT_EQ(legend.Border, gravel->Border);
    EXPECT_EQ(legend.PatRec, gravel->GetPatternRec());
    EXPECT_EQ(legend.PatRec.Number, 4);
}

TEST_F(KeyPicker, ModalPickForThePatternLegend)
{
    // The user picks "Sand" and presses Select: the picker ends with OK.
    {
        // Returning picker.result() hands on the code that the button itself set, so the pick
        // succeeds only if Select has accepted the dialog. In a picker opened by Display the same
        // button leaves the window open.
        ScopedDialogRunner runner([](QDialog &dialog) {
            auto &picker = dynamic_cast<TfrmKeySelect &>(dialog);
            picker.lbKeywords()->setCurrentRow(2);
            picker.btnSelect()->click();
            return picker.result();
        });
        TPatLegend legend;
        ASSERT_TRUE(SelectKeywordPattern(legend));
        EXPECT_EQ(legend.Caption, QStringLiteral("Sand"));
        EXPECT_EQ(legend.PatRec.Number, 5);
    }
    // Closed without a choice: nothing.
    {
        ScopedDialogRunner runner([](QDialog &dialog) {
            auto &picker = dynamic_cast<TfrmKeySelect &>(dialog);
            picker.btnClose()->click();
            return picker.result();
        });
        TPatLegend legend;
        // A marker: a cancelled pick must leave the caller's legend untouched.
        legend.Caption = QStringLiteral("kept");
        EXPECT_FALSE(SelectKeywordPattern(legend));
        EXPECT_EQ(legend.Caption, QStringLiteral("kept"));
    }
}

TEST_F(KeyPicker, KeywordManagerRenameReloadsWithoutSelection)
{
    TfrmKeySelect picker;
    picker.Display(QStringLiteral("Gravel"));
    QString searched;
    int managerRow = -1;
    // Plays the keyword manager: it first records the keyword and row the manager opened with,
    // then renames that entry and saves to the current file.
    ScopedDialogRunner runner([&](QDialog &dialog) {
        auto &manager = dynamic_cast<TKeyEditDlg &>(dialog);
        searched = manager.edtSearch()->text();
        managerRow = manager.lbKeywords()->currentIndex().row();
        // isVisibleTo asks whether the button itself is hidden, so the answer holds even if the
        // manager is not on screen.
        EXPECT_FALSE(manager.btnCancel()->isVisibleTo(&manager));
        manager.Keys().Items(1)->Name = QStringLiteral("Pebbles");
        // The name was changed directly in the entry, so the order has to be restored before
        // saving.
        manager.Keys().Sort();
        manager.Keys().SaveKeysToFile(DNA().QdKeyWords());
        return int(QDialog::Accepted);
    });
    picker.btnKeyEdit()->click();
    EXPECT_EQ(searched, QStringLiteral("Gravel"));
    EXPECT_EQ(managerRow, 1);
    EXPECT_EQ(Rows(picker), (QStringList{"Clay", "Pebbles", "Sand"}));
    // The picker looks for the remembered Gravel after reloading; the rename is not followed, so
    // no row is selected.
    EXPECT_EQ(picker.SelectedKeyword(), QString());
}

TEST_F(KeyPicker, KeywordManagerOtherFileReloadsEvenOnCancel)
{
    const QString other = WriteTable(QStringLiteral("other.qdkey"), {"Anhydrite", "Sand"});
    TfrmKeySelect picker;
    picker.Display(QStringLiteral("Sand"));
    ScopedDialogRunner runner([&](QDialog &) {
        // The result says cancelled, yet the current file has changed, so the picker has to
        // compare the file as well as the result.
        DNA().SetQdKeyWords(other);
        return int(QDialog::Rejected);
    });
    picker.btnKeyEdit()->click();
    EXPECT_EQ(Rows(picker), (QStringList{"Anhydrite", "Sand"}));
    // The remembered keyword is still there and selected again.
    EXPECT_EQ(picker.SelectedKeyword(), QStringLiteral("Sand"));
}

TEST_F(KeyPicker, KeywordManagerCancelOnSameFileKeepsTheList)
{
    TfrmKeySelect picker;
    picker.Display(QStringLiteral("Clay"));
    // Changed on disk behind the picker's back, but the manager was cancelled.
    WriteTable(QStringLiteral("main.qdkey"), {"Marl"});
    // The same file and a cancelled manager mean no reload; otherwise Marl would be the only row.
    ScopedDialogRunner runner([](QDialog &) { return int(QDialog::Rejected); });
    picker.btnKeyEdit()->click();
    EXPECT_EQ(Rows(picker), (QStringList{"Clay", "Gravel", "Sand"}));
    EXPECT_EQ(picker.SelectedKeyword(), QStringLiteral("Clay"));
}

}  // namespace
