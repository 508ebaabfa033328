// The names and groups editor driven through its controls: the nouns of each
// kind, the two sides, moves and drops, the member and group operations with
// their refusals and questions, and OK against Cancel.

#include "editor/ui/GroupsDlg.h"

#include "support/ScriptedHome.h"
#include "support/WidgetInput.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include <gtest/gtest.h>

#include <deque>

namespace {

// One answer of the name dialog: what the user leaves in the name and group
// boxes, or Cancel.
struct NameAnswer {
    QString name;
    // When an answer leaves this null, the group box keeps what the dialog had put in it. An
    // answer written with {} does just that.
    QString group;
    bool ok = true;
};

// What the name dialog was asked.
struct NameQuestion {
    QString name, group, label, caption;
    QStringList names, groups;
    // Tells a question without a group list from one with an empty list, since both are stored as
    // an empty list in groups.
    bool hasGroups = false;
};

class GroupsDialog : public ::testing::Test {
protected:
    GroupsDialog()
    {
        // Takes the place of the name dialog. Each question is recorded with the texts it came
        // with, and then the next prepared answer is used up, so asked and answers run in step.
        dialog.AskName = [this](QString &name, QString &group, const QStringList *names, const QStringList *groups,
                                const QString &label, const QString &caption) {
            asked.push_back(NameQuestion{name, group, label, caption, names ? *names : QStringList(),
                                         groups ? *groups : QStringList(), groups != nullptr});
            // A question the test did not plan for ends in an exception naming its caption, not in
            // an invented answer.
            if (answers.empty())
                throw Exception(QStringLiteral("unexpected name question: ") + caption);
            const NameAnswer answer = answers.front();
            answers.pop_front();
            // On Cancel the texts stay as they came in, and only the false result is passed on.
            if (answer.ok) {
                name = answer.name;
                if (!answer.group.isNull())
                    group = answer.group;
            }
            return answer.ok;
        };
    }

    void open(const std::vector<TGroupNames> &groups, int active = 0, TQDData kind = qdPoint)
    {
        dialog.SetDataType(kind);
        dialog.Initialize(groups, active);
        dialog.show();
    }
    void openSample(int active = 0)
    {
        // The entries are numbered through all groups: pH 0, Cl 1, NO3 2, Gamma 3 and Client 4.
        // Tests that look into Changes() use these numbers.
        open({{QStringLiteral("Chem"), {QStringLiteral("pH"), QStringLiteral("Cl"), QStringLiteral("NO3")}},
              {QStringLiteral("Geo"), {QStringLiteral("Gamma")}},
              {QStringLiteral("Job"), {QStringLiteral("Client")}}},
             active);
    }
    static QStringList rows(const QListWidget *list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }
    // A click on a row: it becomes the only selected one and its list has the focus.
    static void clickRow(QListWidget *list, int row)
    {
        // The item's rectangle is given in viewport coordinates, so the click goes to the viewport
        // and not to the list around it.
        ClickWidget(list->viewport(), list->visualItemRect(list->item(row)).center());
        // The offscreen window is never active, so the click's focus is given here.
        list->setFocus(Qt::MouseFocusReason);
    }
    QAction *menuAction(const QString &menu, const QString &caption)
    {
        // Both captions have to match exactly, and a pair that is not found gives null.
        for (QAction *top : dialog.MenuBar()->actions())
            if (top->text() == menu)
                for (QAction *action : top->menu()->actions())
                    if (action->text() == caption)
                        return action;
        return nullptr;
    }
    void trigger(const QString &menu, const QString &caption)
    {
        QAction *action = menuAction(menu, caption);
        // A failed ASSERT returns from this helper only. It keeps the null action from being
        // triggered, but the test that called it goes on.
        ASSERT_NE(action, nullptr) << menu.toStdString() << "/" << caption.toStdString();
        action->trigger();
    }
    // Reads the stored groups and not the list boxes. Comparing the two shows whether a move has
    // been stored yet.
    QStringList groupMembers(int group) const { return dialog.Result().Groups[size_t(group)].MemberNames(); }

    ScriptedHome home;
    TdlgGroups dialog;
    std::deque<NameAnswer> answers;
    std::vector<NameQuestion> asked;
};

TEST_F(GroupsDialog, EachKindNamesItsMembers)
{
    // Before a data type is set, the dialog has a neutral caption that names no kind of member.
    EXPECT_EQ(dialog.windowTitle(), "Choices Dialog");
    struct Case {
        TQDData kind;
        const char *caption, *menu, *add, *cRef;
    };
    const Case cases[] = {
        {qdPoint, "Point Data - Columns/Groups", "Columns", "Add a Column", "Column"},
        {qdText, "Edit Text - Names/Groups", "Names", "Add an Edit Text", "Edit Text"},
        {qdNote, "Edit Note - Names/Groups", "Names", "Add an Edit Note", "Edit Note"},
    };
    for (const Case &c : cases) {
        // Each case gets its own dialog, so no text can be left over from the kind before.
        TdlgGroups fresh;
        fresh.SetDataType(c.kind);
        EXPECT_EQ(fresh.windowTitle(), QString::fromLatin1(c.caption));
        EXPECT_EQ(fresh.NamesMenu()->title(), QString::fromLatin1(c.menu));
        EXPECT_EQ(fresh.NamesMenu()->actions().first()->text(), QString::fromLatin1(c.add));
        EXPECT_EQ(fresh.MemberPopup()->actions().first()->text(), QString::fromLatin1(c.add));
        EXPECT_EQ(fresh.cRef(), QString::fromLatin1(c.cRef));
    }
}

TEST_F(GroupsDialog, SidesShowTheActiveGroupAndTheFirstOther)
{
    // With group 1 active on the left, the right side shows the first group that is not on the
    // left. That is Chem at index 0, not the group after the active one.
    openSample(1);
    EXPECT_EQ(dialog.cbSrc()->currentText(), "Geo");
    EXPECT_EQ(dialog.cbDst()->currentText(), "Chem");
    EXPECT_EQ(rows(dialog.lstDst()), (QStringList{"pH", "Cl", "NO3"}));
    EXPECT_EQ(dialog.ActiveGrp(), 1);
    EXPECT_TRUE(dialog.btnExclude()->isEnabled());

    TdlgGroups single;
    // An active index of -1 falls back to the first group. With a single group there is nothing to
    // show on the right, so that side and all four move buttons are disabled.
    single.Initialize({{QStringLiteral("Only"), {QStringLiteral("A")}}}, -1);
    single.show();
    EXPECT_EQ(rows(single.lstSrc()), (QStringList{"A"}));
    for (QWidget *w : {static_cast<QWidget *>(single.cbDst()), static_cast<QWidget *>(single.lstDst()),
                       static_cast<QWidget *>(single.btnInclude()), static_cast<QWidget *>(single.btnIncAll()),
                       static_cast<QWidget *>(single.btnExclude()), static_cast<QWidget *>(single.btnExcAll())})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
}

TEST_F(GroupsDialog, MovesAreStoredOnOkAndDroppedOnCancel)
{
    openSample();
    clickRow(dialog.lstSrc(), 1);
    ClickWidget(dialog.btnInclude());
    EXPECT_EQ(rows(dialog.lstSrc()), (QStringList{"pH", "NO3"}));
    EXPECT_EQ(rows(dialog.lstDst()), (QStringList{"Gamma", "Cl"}));
    // The row that took the moved one's place is selected.
    EXPECT_TRUE(dialog.lstSrc()->item(1)->isSelected());
    EXPECT_EQ(groupMembers(0), (QStringList{"pH", "Cl", "NO3"}));  // nothing stored yet

    ClickWidget(dialog.btnCancel());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(groupMembers(1), (QStringList{"Gamma"}));

    // Cancel has left the stored groups alone, but the lists still show the earlier move. The
    // result below proves it: the left side ends as pH, NO3, Gamma, Cl, whereas reloaded lists
    // would have given pH, Cl, NO3, Gamma.
    dialog.show();
    ClickWidget(dialog.btnExcAll());
    ClickWidget(dialog.btnOk());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(groupMembers(0), (QStringList{"pH", "NO3", "Gamma", "Cl"}));
    EXPECT_TRUE(groupMembers(1).isEmpty());
    // The right list is empty now, so there is nothing left to take back.
    EXPECT_FALSE(dialog.btnExclude()->isEnabled());
}

TEST_F(GroupsDialog, DropsReorderWithinAListAndMoveToTheOther)
{
    openSample();
    QListWidget *left = dialog.lstSrc();
    clickRow(left, 0);
    // Below the last row: to the end.
    dialog.DropMembers(left, left, QPoint(5, left->viewport()->height() - 2));
    EXPECT_EQ(rows(left), (QStringList{"Cl", "NO3", "pH"}));
    // pH is in row 2 after the first drop. Dropped on row 1 it takes that place, and NO3 moves
    // down by one.
    clickRow(left, 2);
    dialog.DropMembers(left, left, left->visualItemRect(left->item(1)).center());
    EXPECT_EQ(rows(left), (QStringList{"Cl", "pH", "NO3"}));
    clickRow(left, 0);
    // The point is near the top of the other list, yet Cl ends up behind Gamma: this move adds at
    // the end and does not insert at the point.
    dialog.DropMembers(left, dialog.lstDst(), QPoint(5, 5));
    EXPECT_EQ(rows(dialog.lstDst()), (QStringList{"Gamma", "Cl"}));
}

TEST_F(GroupsDialog, ChoosingTheOtherSidesGroupBeepsAndGoesBack)
{
    openSample();
    // The calls follow real use: the box opens, the index changes, then the choice is reported. A
    // refused choice has to go back to Geo, and the box no longer shows Geo by the time the choice
    // is reported.
    dialog.GroupDropDown(TdlgGroups::sdDst);
    dialog.cbDst()->setCurrentIndex(0);  // Chem, shown on the left
    dialog.GroupChosen(TdlgGroups::sdDst);
    EXPECT_EQ(dialog.cbDst()->currentText(), "Geo");
    dialog.GroupDropDown(TdlgGroups::sdDst);
    // The box lists all three groups, including the one shown on the left, so index 2 is Job.
    dialog.cbDst()->setCurrentIndex(2);
    dialog.GroupChosen(TdlgGroups::sdDst);
    EXPECT_EQ(rows(dialog.lstDst()), (QStringList{"Client"}));
}

TEST_F(GroupsDialog, AddRefusesReservedAndUsedNamesThenAddsToTheFocusedSide)
{
    openSample();
    answers = {{"sample date", {}}, {"cl", {}}, {"Sulphate", {}}};
    // One reply for each refusal message. The third name is accepted without any message.
    home.ui.reply(mrOk).reply(mrOk);
    // The click gives the right list the focus, which decides that Geo is offered as the group and
    // that the new member is added there.
    clickRow(dialog.lstDst(), 0);
    trigger("Columns", "Add a Column");
    trigger("Columns", "Add a Column");
    trigger("Columns", "Add a Column");
    EXPECT_EQ(home.ui.messages(),
              (QStringList{"\"sample date\" is reserved.", "The Column \"cl\" is already in use."}));
    // Three commands lead to three questions: a refused name ends the command and the dialog does
    // not ask again by itself.
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0].caption, "Add a Column");
    EXPECT_EQ(asked[0].label, "Column Name");
    EXPECT_EQ(asked[0].group, "Geo");
    EXPECT_EQ(asked[0].groups, (QStringList{"Chem", "Geo", "Job"}));
    EXPECT_EQ(rows(dialog.lstDst()), (QStringList{"Gamma", "Sulphate"}));
    const TChanges &changes = dialog.Changes();
    EXPECT_EQ(changes.back()->Name, "Sulphate");
    EXPECT_EQ(changes.back()->Actn, eaAdd);
}

TEST_F(GroupsDialog, AddToANewGroupShowsItOnTheRight)
{
    openSample();
    // No group is called Strength yet, so the answer creates it along with its first member, and
    // the right side changes over to it.
    answers = {{"UCS", "Strength"}};
    trigger("Columns", "Add a Column");
    EXPECT_EQ(dialog.cbDst()->currentText(), "Strength");
    EXPECT_EQ(rows(dialog.lstDst()), (QStringList{"UCS"}));
}

TEST_F(GroupsDialog, RenameActsOnTheSelectedMemberEvenWhenAnotherHasItsName)
{
    open({{QStringLiteral("Job"), {QStringLiteral("Client")}}, {QStringLiteral("Site"), {QStringLiteral("Client")}}}, 0,
         qdText);
    answers = {{"Owner", {}}};
    // The right list is Site, whose Client is entry 1. The rename has to go by the selected row,
    // since a search by name would find Job's Client, entry 0, first.
    clickRow(dialog.lstDst(), 0);
    trigger("Names", "Rename an Edit Text");
    EXPECT_EQ(asked[0].name, "Client");
    EXPECT_EQ(asked[0].caption, "Rename an Edit Text");
    // A rename passes no group list at all, so the name dialog has no group to offer.
    EXPECT_FALSE(asked[0].hasGroups);
    EXPECT_EQ(rows(dialog.lstSrc()), (QStringList{"Client"}));
    EXPECT_EQ(rows(dialog.lstDst()), (QStringList{"Owner"}));
    EXPECT_EQ(dialog.Changes()[0]->Actn, eaNone);
    EXPECT_EQ(dialog.Changes()[1]->Edit, "Owner");
    EXPECT_EQ(dialog.Changes()[1]->Actn, eaEdit);
}

TEST_F(GroupsDialog, RenameRefusesReservedNamesButAllowsALetterCaseChange)
{
    openSample();
    // "TOP" is reserved in any letter case. "PH" differs from the member's present name only in
    // letter case and does not count as a duplicate.
    answers = {{"TOP", {}}, {"PH", {}}};
    home.ui.reply(mrOk);
    clickRow(dialog.lstSrc(), 0);
    trigger("Columns", "Rename a Column");
    // The refusal leaves the selection alone, so the second command acts on pH again without
    // another click.
    trigger("Columns", "Rename a Column");
    EXPECT_EQ(home.ui.messages(), (QStringList{"\"TOP\" is reserved."}));
    EXPECT_EQ(rows(dialog.lstSrc()), (QStringList{"PH", "Cl", "NO3"}));
}

TEST_F(GroupsDialog, DeleteAsksAndMarksTheMember)
{
    openSample();
    answers = {{"Cl", {}}, {"Cl", {}}};
    clickRow(dialog.lstSrc(), 1);
    // Deleting asks twice, first for the name in the name dialog and then for a confirmation. The
    // first round is cancelled at the confirmation, so nothing may change until the second.
    home.ui.reply(mrCancel).reply(mrOk);
    trigger("Columns", "Delete a Column");
    EXPECT_EQ(rows(dialog.lstSrc()), (QStringList{"pH", "Cl", "NO3"}));
    clickRow(dialog.lstSrc(), 1);
    trigger("Columns", "Delete a Column");
    EXPECT_EQ(home.ui.messages(), (QStringList{"Delete the Column \"Cl\"?", "Delete the Column \"Cl\"?"}));
    // The names on offer come from every group, not just from the list that has the focus.
    EXPECT_EQ(asked[0].names, (QStringList{"pH", "Cl", "NO3", "Gamma", "Client"}));
    EXPECT_EQ(rows(dialog.lstSrc()), (QStringList{"pH", "NO3"}));
    EXPECT_EQ(dialog.Changes()[1]->Actn, eaDelete);
}

TEST_F(GroupsDialog, ChangeCaseOfTheSelectedMembers)
{
    openSample();
    clickRow(dialog.lstSrc(), 0);
    // Adds a second row to the selection and keeps the first. Cl between them stays unselected and
    // has to stay unchanged.
    dialog.lstSrc()->item(2)->setSelected(true);
    dialog.ChangeCase(TCaseChange::Upper);
    EXPECT_EQ(rows(dialog.lstSrc()), (QStringList{"PH", "Cl", "NO3"}));
    EXPECT_EQ(dialog.Changes()[0]->Actn, eaEdit);
    EXPECT_EQ(dialog.Changes()[2]->Actn, eaEdit);  // already upper case, still renamed
    EXPECT_EQ(dialog.Changes()[1]->Actn, eaNone);
}

TEST_F(GroupsDialog, GroupRenameKeepsTheMovesAndRefusesATakenName)
{
    openSample();
    clickRow(dialog.lstSrc(), 0);
    // pH is now on the right but not stored there. If the group rename reloaded the lists from the
    // stored groups, pH would jump back to the left.
    ClickWidget(dialog.btnInclude());
    answers = {{"geo", {}}, {"Chemistry", {}}};
    home.ui.reply(mrOk);
    trigger("Groups", "Rename a Group");
    trigger("Groups", "Rename a Group");
    EXPECT_EQ(home.ui.messages(), (QStringList{"The group 'geo' aready exists."}));
    // The second question still offers Chem, so the refused "geo" has not changed the group.
    EXPECT_EQ(asked[1].name, "Chem");
    EXPECT_EQ(asked[1].label, "New Name");
    EXPECT_EQ(dialog.cbSrc()->currentText(), "Chemistry");
    EXPECT_EQ(rows(dialog.lstSrc()), (QStringList{"Cl", "NO3"}));
    EXPECT_EQ(rows(dialog.lstDst()), (QStringList{"Gamma", "pH"}));
}

TEST_F(GroupsDialog, AddAndDeleteGroups)
{
    openSample();
    answers = {{"chem", {}}, {"Empty", {}}, {"Chem", {}}, {"Chem", {}}, {"Job", {}}};
    // Four replies for five commands: the refusal of "chem", the cancelled deletion and the two
    // confirmed ones each show a message, while adding Empty shows none.
    home.ui.reply(mrOk).reply(mrCancel).reply(mrOk).reply(mrOk);
    trigger("Groups", "Add a Group");
    trigger("Groups", "Add a Group");
    EXPECT_EQ(dialog.cbDst()->currentText(), "Empty");
    trigger("Groups", "Delete a Group");  // cancelled
    trigger("Groups", "Delete a Group");
    trigger("Groups", "Delete a Group");
    EXPECT_EQ(home.ui.messages(),
              (QStringList{"The Group \"chem\" already exists.",
                           "The Group \"Chem\" contains 3 Columns! Are you sure you want to delete all of them?",
                           "The Group \"Chem\" contains 3 Columns! Are you sure you want to delete all of them?",
                           "The Group \"Job\" contains 1 Column!  Are you sure you want to delete the Column also?"}));
    EXPECT_EQ(asked[2].groups, QStringList());
    // When a group is to be deleted, the group names are offered in the name box and no separate
    // group list is passed. Empty is already among them.
    EXPECT_EQ(asked[2].names, (QStringList{"Chem", "Geo", "Job", "Empty"}));
    // Of the four groups Chem and Job are gone, which leaves Geo and Empty.
    ASSERT_EQ(dialog.Result().Groups.size(), 2u);
    // Entries 0 to 2 belonged to Chem and 4 to Job. They stay in the list with eaDelete, so the
    // numbers still hold, and Gamma in Geo at 3 is untouched.
    for (int i : {0, 1, 2, 4})
        EXPECT_EQ(dialog.Changes()[size_t(i)]->Actn, eaDelete) << i;
    EXPECT_EQ(dialog.Changes()[3]->Actn, eaNone);
}

}  // namespace
