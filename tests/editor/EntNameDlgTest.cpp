// The "Entity Name" dialog: what it offers and what OK accepts.

#include "editor/ui/EntNameDlg.h"

#include "support/ScriptedHome.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace {

// Returns the entries in box order, so a comparison also catches a wrong order or a name offered
// twice.
QStringList Items(const QComboBox *box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

class EntNameDlgTest : public ::testing::Test {
protected:
    // Declared before the dialog, so the scripted home exists before the dialog is built and
    // outlives it.
    ScriptedHome home;
    TdlgEntName dialog;
};

// Pairs a typed name with what OK must do with it.
struct OkCase {
    const char *typed;
    bool accepted;
    const char *message;  // the warning, when refused
};
class OkButton : public EntNameDlgTest, public ::testing::WithParamInterface<OkCase> {};

TEST_P(OkButton, AcceptsOnlyANameWithoutColon)
{
    const OkCase &c = GetParam();
    // The label "New Name" comes back in the warnings with a colon added, as in "The New Name:
    // cannot be blank."
    dialog.Setup(QStringLiteral("Point Data"), QString(), nullptr, nullptr, QStringLiteral("New Name"),
                 QStringLiteral("Add a New Data Page"));
    dialog.NameBox()->setEditText(QString::fromUtf8(c.typed));
    // The answer is queued before the click, because the warning asks for it while btnOkClick
    // runs. Accepted names queue nothing, since no question is expected.
    if (!c.accepted)
        home.ui.reply(mrOk);
    dialog.btnOkClick();

    EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted);
    if (c.accepted) {
        EXPECT_TRUE(home.ui.requests().empty());
        // The name comes back trimmed: "  Gamma ray  " is read as "Gamma ray".
        EXPECT_EQ(dialog.Name(), QString::fromUtf8(c.typed).trimmed());
    } else {
        ASSERT_EQ(home.ui.messages().size(), 1);
        EXPECT_EQ(home.ui.messages()[0], QString::fromUtf8(c.message));
        // std::get throws if the request is not a message, so another kind of request also fails
        // the test.
        EXPECT_EQ(std::get<MessageRequest>(home.ui.requests()[0]).kind, MessageKind::Warning);
    }
}

// Three spaces give the same warning as an empty text, so the blank check must look at the trimmed
// name.
INSTANTIATE_TEST_SUITE_P(Names, OkButton,
                         ::testing::Values(OkCase{"  Gamma ray  ", true, ""},
                                           OkCase{"", false, "The New Name: cannot be blank."},
                                           OkCase{"   ", false, "The New Name: cannot be blank."},
                                           OkCase{"GR:1", false, "The New Name: cannot have a colon in it."}));

TEST_F(EntNameDlgTest, WithoutListsThereIsNoGroupBoxAndThePlainNameIsProposed)
{
    dialog.Setup(QStringLiteral("Interbed"), QString(), nullptr, nullptr, QString(), QStringLiteral("ignored"));
    // The dialog is not shown here, so isVisible would be false in either case; isHidden tells
    // whether the panel itself was hidden.
    EXPECT_TRUE(dialog.GroupPanel()->isHidden());
    EXPECT_EQ(dialog.windowTitle(), "Entity Name");  // no label: the captions stay
    EXPECT_EQ(dialog.NameLabel()->text(), "Entity Name:");
    EXPECT_EQ(Items(dialog.NameBox()), (QStringList{"Interbed"}));
    EXPECT_EQ(dialog.NameBox()->currentText(), "Interbed");
}

TEST_F(EntNameDlgTest, ListsAreOfferedWithTheGivenNameAndGroupAdded)
{
    const QStringList names{QStringLiteral("GR"), QStringLiteral("SP")};
    const QStringList groups{QStringLiteral("Logs"), QStringLiteral("Deep")};
    dialog.Setup(QStringLiteral("Point Data"), QStringLiteral("Shallow"), &names, &groups, QStringLiteral("New Name"),
                 QStringLiteral("Add a New Data Page"));
    EXPECT_FALSE(dialog.GroupPanel()->isHidden());
    EXPECT_EQ(dialog.windowTitle(), "Add a New Data Page");
    EXPECT_EQ(dialog.NameLabel()->text(), "New Name:");
    // "Point Data" is not among the names, so it is appended after them and selected; the group
    // "Shallow" is treated the same way.
    EXPECT_EQ(Items(dialog.NameBox()), (QStringList{"GR", "SP", "Point Data"}));
    EXPECT_EQ(dialog.NameBox()->currentText(), "Point Data");
    EXPECT_EQ(Items(dialog.GroupBox()), (QStringList{"Logs", "Deep", "Shallow"}));
    EXPECT_EQ(dialog.GroupBox()->currentText(), "Shallow");
}

TEST_F(EntNameDlgTest, NoGroupGivenSelectsNoGroupAndTypedNamesJoinTheList)
{
    const QStringList names{QStringLiteral("GR")};
    const QStringList groups{QStringLiteral("Logs")};
    dialog.Setup(QStringLiteral("GR"), QString(), &names, &groups, QStringLiteral("New Name"), QString());
    EXPECT_EQ(dialog.GroupBox()->currentText(), "");
    // The proposed name is already in the list and must not be added a second time.
    EXPECT_EQ(Items(dialog.NameBox()), (QStringList{"GR"}));

    dialog.NameBox()->setEditText(QStringLiteral("Caliper"));
    // Called directly in place of the user leaving the box; this is the step that adds the typed
    // text to the list.
    dialog.cbEdExit();
    EXPECT_EQ(Items(dialog.NameBox()), (QStringList{"GR", "Caliper"}));
    dialog.GroupBox()->setEditText(QStringLiteral("  Deep  "));
    dialog.btnOkClick();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Name(), "Caliper");
    EXPECT_EQ(dialog.Group(), "Deep");
}

// Without names to choose from the name box is a plain edit: its text runs
// across the whole box and no room is kept for a drop-down arrow; with names
// the arrow is there to drop them down.
TEST_F(EntNameDlgTest, ThePlainNameBoxKeepsNoRoomForAnArrow)
{
    const QStringList names{QStringLiteral("GR"), QStringLiteral("SP")};
    // The case without names comes twice, so the last pass checks that the arrow goes away again
    // after a Setup that had names.
    const struct {
        const QStringList *names;
        bool arrow;
    } cases[] = {{nullptr, false}, {&names, true}, {nullptr, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arrow);
        dialog.Setup(QStringLiteral("GR"), QString(), c.names, nullptr, QStringLiteral("New Name"), QString());
        // The box has to be laid out before its geometry means anything, so the dialog is shown
        // before measuring.
        dialog.show();
        QComboBox *box = dialog.NameBox();
        // QRect::right is left + width - 1, so an edit reaching the very edge of the box still
        // gives 1 here. The limit of 12 px below leaves room for a frame but not for an arrow.
        const int room = box->width() - box->lineEdit()->geometry().right();
        EXPECT_EQ(room > 12, c.arrow) << room << " px beside the text";
        dialog.hide();
    }
}

}  // namespace
