// The pattern percentage editor driven through its controls: names picked
// from the keyword picker, replaced, deleted and dragged, with the refusals.

#include "editor/ui/PatPercFrm.h"

#include "resources/ui/KeyPickr.h"
#include "resources/ui/DialogRunner.h"
#include "support/ScriptedHome.h"
#include "support/ShippedLibraries.h"
#include "support/WidgetInput.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Starts each test with three names that count as existing columns, not as additions. That
// difference decides later whether a deletion hides an entry or drops it.
class PercentEditor : public ::testing::Test {
protected:
    PercentEditor()
    {
        for (const char *name : {"Sand", "Silt", "Clay"})
            form.Changes.AddMember(QString::fromLatin1(name));
        // The names went straight into Changes, so the list has to be told to match them before it
        // is shown.
        form.SetCount();
        form.show();
    }
    QStringList rows() const
    {
        // Reads the rows that the list shows, not the entries of Changes, so an entry marked as
        // deleted does not appear here.
        QStringList out;
        for (int i = 0; i < form.lbPercent()->model()->rowCount(); ++i)
            out << form.RowText(i);
        return out;
    }
    // The picker's keyword at a row, picked with its Select button.
    QString pick(int row)
    {
        QListWidget *keywords = form.frmKeySlct()->lbKeywords();
        keywords->setCurrentRow(row);
        // Read before the click, so the returned name does not depend on what Select does to the
        // picker. The row must exist, because item() returns null for one out of range.
        const QString keyword = keywords->item(row)->text();
        form.frmKeySlct()->btnSelect()->click();
        return keyword;
    }

    // Members are built in this order and destroyed in reverse, so the form comes up after the
    // home and the libraries and goes before them.
    ScriptedHome home;
    ShippedLibraries libraries;
    TPatPercFrm form;
};

TEST_F(PercentEditor, ShowsTheNamesOfTheChanges)
{
    EXPECT_EQ(form.windowTitle(), "Pattern Percentage Editor");
    EXPECT_EQ(rows(), (QStringList{"Sand", "Silt", "Clay"}));
    EXPECT_TRUE(form.actAdd()->isEnabled());
    EXPECT_EQ(form.actReplace()->text(), "Replace a Column Name");
}

TEST_F(PercentEditor, OnePickerOpeningAddsEveryPickInOrderAndRefusesAUsedName)
{
    ClickWidget(form.btnAdd());
    ASSERT_TRUE(form.frmKeySlct()->isVisible());
    // The picks below use rows 0 to 2, so a short keyword list must end the test here.
    ASSERT_GT(form.frmKeySlct()->lbKeywords()->count(), 3);
    // The rows are picked as 0, 2, 1, so the result tells the order of picking apart from the
    // order of the keyword list.
    const QString first = pick(0);
    const QString second = pick(2);
    const QString third = pick(1);
    // The answer is queued before the pick that needs it, because the refusal message appears
    // during the click itself.
    home.ui.reply(mrOk);
    pick(2);
    EXPECT_EQ(rows(), (QStringList{"Sand", "Silt", "Clay", first, second, third}));
    EXPECT_EQ(home.ui.messages(), (QStringList{"The Column \"" + second + "\" is already used."}));
    EXPECT_TRUE(form.frmKeySlct()->isVisible());
    EXPECT_EQ(form.Changes.back()->Actn, eaAdd);
}

TEST_F(PercentEditor, ReplaceRenamesTheSelectedRowAndClosesThePicker)
{
    int pickRow = 1;
    QString picked;
    // The runner takes the place of the user while the picker runs as a dialog inside trigger().
    // It captures by reference, so changing pickRow later redirects the next replacement, and
    // picked reports the keyword back.
    ScopedDialogRunner runner([&](QDialog &dialog) {
        picked = pick(pickRow);
        return dialog.result();
    });
    form.SelectRow(1);
    form.actReplace()->trigger();
    EXPECT_EQ(rows(), (QStringList{"Sand", picked, "Clay"}));
    // An existing column becomes an edit that keeps its old Name, so the change from Silt to the
    // new name can still be told.
    EXPECT_EQ(form.Changes[1]->Actn, eaEdit);
    EXPECT_EQ(form.Changes[1]->Name, "Silt");
    EXPECT_EQ(form.frmKeySlct()->result(), QDialog::Accepted);
    // The handler must be gone once the picker closes, or a later pick could still replace this
    // row.
    EXPECT_FALSE(form.frmKeySlct()->OnSelect);

    // A row added in this editor stays an addition when replaced.
    form.AddKeyword(QStringLiteral("Peat"));
    form.SelectRow(3);
    // The keyword of row 1 is already in the list from the first replacement, so another one is
    // picked.
    pickRow = 3;
    form.actReplace()->trigger();
    EXPECT_EQ(form.Changes[3]->Actn, eaAdd);
    EXPECT_EQ(form.Changes[3]->CurrName(), picked);
    EXPECT_EQ(form.RowText(3), picked);
}

TEST_F(PercentEditor, ReplaceWithoutASelectedRowChangesNothing)
{
    home.ui.reply(mrOk);
    // Should the picker open despite the missing selection, this would pick a keyword, and the
    // unchanged rows below would reveal it.
    ScopedDialogRunner runner([&](QDialog &dialog) {
        pick(0);
        return dialog.result();
    });
    form.lbPercent()->clearSelection();
    form.ReplaceClick();
    EXPECT_EQ(home.ui.messages(), (QStringList{"Nothing selected..."}));
    EXPECT_EQ(rows(), (QStringList{"Sand", "Silt", "Clay"}));
}

TEST_F(PercentEditor, DeleteAsksThenHidesOrDropsTheEntry)
{
    form.AddKeyword(QStringLiteral("Peat"));
    // The answers are used in order: the first deletion is cancelled, the second and the one by
    // key are confirmed.
    home.ui.reply(mrCancel).reply(mrOk).reply(mrOk);
    form.SelectRow(0);
    ClickWidget(form.btnDelete());
    EXPECT_EQ(rows(), (QStringList{"Sand", "Silt", "Clay", "Peat"}));
    ClickWidget(form.btnDelete());
    EXPECT_EQ(form.Changes[0]->Actn, eaDelete);
    // The Delete key in the list, on the added row: it leaves no entry.
    form.SelectRow(2);
    // Sand is hidden by now, so row 2 of the list is Peat, although its entry is at index 3 of
    // Changes.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(form.lbPercent(), &key);
    EXPECT_EQ(rows(), (QStringList{"Silt", "Clay"}));
    // Of the four entries Peat is gone and Sand stays with its mark, which leaves three entries
    // behind two visible rows.
    EXPECT_EQ(form.Changes.size(), 3u);
    EXPECT_EQ(home.ui.messages().first(), "Delete the Column \"Sand\"?");
}

TEST_F(PercentEditor, DraggingMovesTheEntryAndSelectsItsRow)
{
    // Marking the entry directly bypasses the list, hence the SetCount that follows. Silt
    // disappears and Clay becomes row 1.
    form.Changes[1]->SetActn(eaDelete);  // hidden rows do not count
    form.SetCount();
    const QRect first = form.lbPercent()->visualRect(form.lbPercent()->model()->index(0, 0));
    // Dropped on row 0, Clay takes that place and Sand moves down.
    form.DropRow(1, first.center());
    EXPECT_EQ(rows(), (QStringList{"Clay", "Sand"}));
    EXPECT_EQ(form.SelectedRow(), 0);
    // A point near the bottom edge stands for a drop below the last row, which moves the entry to
    // the end.
    form.DropRow(0, QPoint(5, form.lbPercent()->viewport()->height() - 2));
    EXPECT_EQ(rows(), (QStringList{"Sand", "Clay"}));
}

TEST_F(PercentEditor, OkAndCancel)
{
    ClickWidget(form.btnOk());
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // Accepting closed the dialog, so it is shown again before Cancel is clicked.
    form.show();
    ClickWidget(form.btnCancel());
    EXPECT_EQ(form.result(), QDialog::Rejected);
}

}  // namespace
