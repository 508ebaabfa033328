// The keyword editor's actions on a table, without a window.

#include "ResourceTestSupport.h"

#include "platform/Encoding.h"
#include "resources/KeyEditModel.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Clay, Gravel, sand, Silt once loaded (name order ignores letter case).
const QByteArray EditedTable = "\xEF\xBB\xBF<KEY2.0>\r\n"
                               "Silt\t3/2.00/16777215/0/100/Y/1/1.00\r\n"
                               "sand\t2/2.00/16777215/0/100/Y/1/1.00\r\n"
                               "Clay\t1/2.00/16777215/0/100/Y/1/1.00\r\n"
                               "Gravel\t4/2.00/16777215/0/100/Y/1/1.00\r\n";

// Starts each test on a freshly loaded, unmodified table in which Clay, Gravel, sand and Silt hold
// the positions 0 to 3.
class KeyEditModelTest : public ResourceTest {
protected:
    void SetUp() override
    {
        // The override hides the base version from the framework, so it has to be called here.
        ResourceTest::SetUp();
        // A fatal failure in SetUp makes the framework skip the test body, so no test runs on an
        // empty table.
        ASSERT_TRUE(model.Load(WriteTestFile(dir, QStringLiteral("edited.qdkey"), EditedTable)));
    }

    QStringList Names() const
    {
        QStringList names;
        model.Keys().AssignNamesToList(names);
        return names;
    }
    QString SelectedName() const
    {
        return model.SelectedEntry() ? model.SelectedEntry()->Name : QStringLiteral("<none>");
    }
    void SelectName(const QString &name) { model.Select(model.Keys().IndexOfName(name)); }

    QTemporaryDir dir;
    TKeyEditModel model;
};

TEST_F(KeyEditModelTest, LoadSortsSelectsTheFirstAndIsUnmodified)
{
    EXPECT_EQ(Names(), (QStringList{"Clay", "Gravel", "sand", "Silt"}));
    EXPECT_EQ(model.Selected(), 0);
    EXPECT_FALSE(model.Modified());

    // A file that is no keyword table leaves the table as it was.
    model.AddKey(QStringLiteral("Peat"));
    // Peat was added first so that a failed load would show up twice: in the names and in the
    // modified flag, which a successful load clears.
    EXPECT_FALSE(model.Load(WriteTestFile(dir, QStringLiteral("bad.qdkey"), "not a table\r\n")));
    EXPECT_FALSE(model.Load(dir.filePath(QStringLiteral("missing.qdkey"))));
    EXPECT_EQ(Names(), (QStringList{"Clay", "Gravel", "Peat", "sand", "Silt"}));
    EXPECT_TRUE(model.Modified());
}

TEST_F(KeyEditModelTest, NamingActions)
{
    struct Case {
        const char *what;
        const char *selected;  // selected before the action
        // Takes the model as an argument, so the table of cases can bind a name now and run the
        // action later on the reloaded model.
        std::function<TKeyNameResult(TKeyEditModel &)> action;
        TKeyNameResult result;
        QStringList names;
        const char *selectedAfter;
        bool modified;
    };
    const auto add = [](const char *name) {
        // Copies the pointer and not the text, which is fine as long as the callers pass string
        // literals.
        return [=](TKeyEditModel &m) { return m.AddKey(QString::fromUtf8(name)); };
    };
    const auto rename = [](const char *name) {
        return [=](TKeyEditModel &m) { return m.RenameSelected(QString::fromUtf8(name)); };
    };
    const QStringList unchanged{"Clay", "Gravel", "sand", "Silt"};
    // An empty name is answered with Exists as well; it has no result of its own. A rename must
    // leave the entry itself out of the clash check: "Sand" for "sand" is accepted, while "clay"
    // for "sand" collides with Clay. Refused names leave the table, the selection and the flag
    // alone.
    const Case cases[] = {
        {"add a new name",
         "Clay",
         add("Peat"),
         TKeyNameResult::Accepted,
         {"Clay", "Gravel", "Peat", "sand", "Silt"},
         "Peat",
         true},
        {"add at the end",
         "Clay",
         add("Till"),
         TKeyNameResult::Accepted,
         {"Clay", "Gravel", "sand", "Silt", "Till"},
         "Till",
         true},
        {"add a name differing in case only", "Gravel", add("SAND"), TKeyNameResult::Exists, unchanged, "Gravel",
         false},
        {"add an empty name", "Gravel", add(""), TKeyNameResult::Exists, unchanged, "Gravel", false},
        {"rename to its own name in another case",
         "sand",
         rename("Sand"),
         TKeyNameResult::Accepted,
         {"Clay", "Gravel", "Sand", "Silt"},
         "Sand",
         true},
        {"rename to another's name", "sand", rename("clay"), TKeyNameResult::Exists, unchanged, "sand", false},
        {"rename to the same text", "sand", rename("sand"), TKeyNameResult::Unchanged, unchanged, "sand", false},
        {"rename to nothing", "sand", rename(""), TKeyNameResult::Exists, unchanged, "sand", false},
        {"rename moves the entry into order",
         "Silt",
         rename("Alluvium"),
         TKeyNameResult::Accepted,
         {"Alluvium", "Clay", "Gravel", "sand"},
         "Alluvium",
         true},
        {"rename without a selection", "<none>", rename("Peat"), TKeyNameResult::NoSelection, unchanged, "<none>",
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Reloading restores the four entries and clears the flag, so no case sees the edits of
        // the one before.
        ASSERT_TRUE(model.Load(WriteTestFile(dir, QStringLiteral("edited.qdkey"), EditedTable)));
        SelectName(QString::fromUtf8(c.selected));
        EXPECT_EQ(c.action(model), c.result);
        EXPECT_EQ(Names(), c.names);
        EXPECT_EQ(SelectedName(), QString::fromUtf8(c.selectedAfter));
        EXPECT_EQ(model.Modified(), c.modified);
    }
}

TEST_F(KeyEditModelTest, DeleteSelectsTheItemAtTheOldPlaceOrTheFirst)
{
    struct Case {
        const char *deleted;
        QStringList names;
        const char *selectedAfter;
    };
    // The position is kept and the next entry moves up into it: with Gravel gone from position 1,
    // sand is there.
    const Case cases[] = {
        {"Clay", {"Gravel", "sand", "Silt"}, "Gravel"},
        {"Gravel", {"Clay", "sand", "Silt"}, "sand"},
        {"Silt", {"Clay", "Gravel", "sand"}, "Clay"},  // the last item: item 0
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.deleted);
        ASSERT_TRUE(model.Load(WriteTestFile(dir, QStringLiteral("edited.qdkey"), EditedTable)));
        SelectName(QString::fromUtf8(c.deleted));
        EXPECT_TRUE(model.DeleteSelected());
        EXPECT_EQ(Names(), c.names);
        EXPECT_EQ(SelectedName(), QString::fromUtf8(c.selectedAfter));
        EXPECT_TRUE(model.Modified());
    }

    // With a single entry there is no first item to fall back on, so the selection becomes -1 and
    // a second delete has nothing to do.
    TKeyEditModel single;
    single.AddKey(QStringLiteral("Only"));
    EXPECT_TRUE(single.DeleteSelected());
    EXPECT_EQ(single.Selected(), -1);
    EXPECT_FALSE(single.DeleteSelected());
}

TEST_F(KeyEditModelTest, FindSelectsTheFirstNameNotBelowTheText)
{
    struct Case {
        const char *typed;
        bool found;
        const char *selectedAfter;
    };
    // The search finds a lower bound in case-blind order, not a prefix: "H" falls between Gravel
    // and sand and gives sand. "Sim" sorts after Silt, the last name, so it finds nothing.
    const Case cases[] = {
        {"", true, "Clay"},       {"sand", true, "sand"},   {"SAND", true, "sand"}, {"Sa", true, "sand"},
        {"s", true, "sand"},      {"Silt", true, "Silt"},   {"H", true, "sand"},    {"Gr", true, "Gravel"},
        {"Sim", false, "Gravel"}, {"zzz", false, "Gravel"},  // past the end: nothing changes
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        // Gives each case the same start, so a failed search can be seen to leave Gravel selected.
        SelectName(QStringLiteral("Gravel"));
        EXPECT_EQ(model.Find(QString::fromUtf8(c.typed)), c.found);
        EXPECT_EQ(SelectedName(), QString::fromUtf8(c.selectedAfter));
    }
}

TEST_F(KeyEditModelTest, FindAfterARenameSeesTheNewOrder)
{
    SelectName(QStringLiteral("Silt"));
    // Moves the entry from the end of the table to the front. Find depends on name order, so the
    // table has to be in order again before the searches below.
    ASSERT_EQ(model.RenameSelected(QStringLiteral("Bedrock")), TKeyNameResult::Accepted);
    EXPECT_TRUE(model.Find(QStringLiteral("Be")));
    EXPECT_EQ(SelectedName(), QStringLiteral("Bedrock"));
    EXPECT_TRUE(model.Find(QStringLiteral("Sa")));
    EXPECT_EQ(SelectedName(), QStringLiteral("sand"));
    // Inserting after the rename lands in order too.
    ASSERT_EQ(model.AddKey(QStringLiteral("Basalt")), TKeyNameResult::Accepted);
    EXPECT_EQ(Names(), (QStringList{"Basalt", "Bedrock", "Clay", "Gravel", "sand"}));
}

TEST_F(KeyEditModelTest, MergeWithoutAppendReplacesTheTable)
{
    // Clay appears here with just an index, which differs from the loaded one, so the test can
    // tell whose entry survives.
    const QString other =
        WriteTestFile(dir, QStringLiteral("other.qdkey"), "<KEY2.0>\r\nMarl\t9/1.50/255/0/60/N/2/1.00\r\nClay\t8\r\n");
    SelectName(QStringLiteral("Silt"));
    ASSERT_TRUE(model.Merge(other, false));
    EXPECT_EQ(Names(), (QStringList{"Clay", "Marl"}));
    // Index 8 comes from the other file; the loaded Clay had 1. Without append the same name does
    // not protect the edited entry.
    EXPECT_EQ(model.Keys().Items(0)->Index, 8);
    EXPECT_EQ(model.Keys().Items(1)->PercentWidth, 60);
    // Silt was selected but is not in the new table, so the selection falls back to the first
    // entry.
    EXPECT_EQ(SelectedName(), QStringLiteral("Clay"));
    // Unlike Load, a merge counts as an unsaved change, since the file being edited does not hold
    // these entries yet.
    EXPECT_TRUE(model.Modified());
}

TEST_F(KeyEditModelTest, AppendKeepsTheEditedEntryAndCountsAsAChange)
{
    SelectName(QStringLiteral("sand"));
    model.SetSelectedPercentWidth(40);
    // Saving clears the flag, so a true value further down can come from the merge alone.
    model.Save(dir.filePath(QStringLiteral("edited.qdkey")));
    ASSERT_FALSE(model.Modified());

    const QString other =
        WriteTestFile(dir, QStringLiteral("other.qdkey"), "<KEY2.0>\r\nSAND\t9/1.50/255/0/60/N/2/1.00\r\nMarl\t5\r\n");
    // SAND meets the existing sand, whose own values win: width 40 and index 2 stay, not 60 and 9.
    // Marl is the one new entry.
    ASSERT_TRUE(model.Merge(other, true));
    EXPECT_EQ(Names(), (QStringList{"Clay", "Gravel", "Marl", "sand", "Silt"}));
    const TKeyPattern *sand = model.Keys().Items(model.Keys().IndexOfName(QStringLiteral("sand")));
    EXPECT_EQ(sand->Name, QStringLiteral("sand"));
    EXPECT_EQ(sand->PercentWidth, 40);
    EXPECT_EQ(sand->Index, 2);
    // Marl was sorted in ahead of it, so sand moved from position 2 to 3 and the selected index
    // had to move along.
    EXPECT_EQ(SelectedName(), QStringLiteral("sand"));  // still the same entry
    EXPECT_TRUE(model.Modified());

    // Appending nothing new leaves the flag alone.
    model.Save(dir.filePath(QStringLiteral("edited.qdkey")));
    // Both names are in the table by now, so the merge succeeds without adding an entry.
    ASSERT_TRUE(model.Merge(other, true));
    EXPECT_FALSE(model.Modified());
}

TEST_F(KeyEditModelTest, MergeOfAFileThatIsNoTableChangesNothing)
{
    // The model is not reloaded between passes, so a rejected file that altered anything in the
    // first pass would also spoil the second.
    for (const bool append : {false, true}) {
        SCOPED_TRACE(append);
        // The line would be a valid entry, but the header line is missing, and that alone makes
        // the file no table.
        EXPECT_FALSE(model.Merge(WriteTestFile(dir, QStringLiteral("bad.txt"), "Clay\t1\r\n"), append));
        EXPECT_FALSE(model.Merge(dir.filePath(QStringLiteral("missing.qdkey")), append));
        EXPECT_EQ(Names(), (QStringList{"Clay", "Gravel", "sand", "Silt"}));
        EXPECT_FALSE(model.Modified());
    }
}

TEST_F(KeyEditModelTest, ImportOfAPreviousTableWritesTheCurrentFormat)
{
    // The entries carry two, six and one field, so the save has to fill up a different number of
    // missing ones each time.
    const QString previous = WriteTestFile(dir, QStringLiteral("old.key"),
                                           "<KEY99>\r\nSandstone\t12/2.5\r\nCoal\t7/1/0/255/50/N\r\nFill\t5\r\n");
    ASSERT_TRUE(model.Merge(previous, false));
    const QString target = dir.filePath(QStringLiteral("old.qdkey"));
    model.Save(target);
    // The merge set the flag; writing the target clears it.
    EXPECT_FALSE(model.Modified());

    const QStringList lines = SplitLines(DecodeText(ReadTestFile(target)).text);
    // One header line and three entries.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines.at(0), QStringLiteral("<KEY2.0>"));
    EXPECT_EQ(lines.at(1).section(u'\t', 0, 0), QStringLiteral("Coal"));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        SCOPED_TRACE(lines.at(i).toStdString());
        // The part after the tab must hold all eight fields, however few the old file had.
        EXPECT_EQ(lines.at(i).section(u'\t', 1).split(u'/').size(), 8);
    }
    // Sandstone comes last in name order although it stood first in the source, and its density
    // 2.5 is written with two decimals.
    EXPECT_TRUE(lines.at(3).startsWith(QStringLiteral("Sandstone\t12/2.50/")));
}

TEST(KeyEditSaveQuestion, DecisionFollowsTheAnswer)
{
    struct Case {
        bool modified;
        ModalResult answer;
        TSaveDecision decision;
    };
    // The answer mrNone depends on the flag: without changes no question is needed and the action
    // goes on, but with changes it must stop, or they would be lost.
    const Case cases[] = {
        {false, mrNone, TSaveDecision::Proceed}, {true, mrYes, TSaveDecision::SaveThenProceed},
        {true, mrNo, TSaveDecision::Proceed},    {true, mrCancel, TSaveDecision::Stop},
        {true, mrNone, TSaveDecision::Stop},  // the question closed without an answer
    };
    for (const Case &c : cases)
        EXPECT_EQ(DecideOnSave(c.modified, c.answer), c.decision) << c.modified << ' ' << c.answer;
}

TEST(KeyEditNames, MessagesAndExtensions)
{
    EXPECT_EQ(KeywordExistsMessage(QStringLiteral("Sand")), QStringLiteral("\"Sand\" already exists."));
    // For an empty name the quotes are dropped too.
    EXPECT_EQ(KeywordExistsMessage(QString()), QStringLiteral(" already exists."));

    struct Case {
        const char *name;
        bool standard;
        const char *standardName;
    };
    // The check ignores letter case, but the standard name always gets the lower-case extension.
    // Just the last suffix is replaced, so Table.qdkey.bak becomes Table.qdkey.qdkey, and the dot
    // in the folder name /k.d is not taken for one.
    const Case cases[] = {
        {"/k/Table.qdkey", true, "/k/Table.qdkey"},
        {"/k/Table.QDKEY", true, "/k/Table.qdkey"},
        {"/k/Table.key", false, "/k/Table.qdkey"},
        {"/k/Table", false, "/k/Table.qdkey"},
        {"/k.d/Table.qdkey.bak", false, "/k.d/Table.qdkey.qdkey"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HasStandardKeywordExtension(QString::fromUtf8(c.name)), c.standard);
        EXPECT_EQ(WithStandardKeywordExtension(QString::fromUtf8(c.name)), QString::fromUtf8(c.standardName));
    }
}

TEST(KeyEditListing, LinesOfTheTextListing)
{
    TKeyList keys;
    // The two colours differ so that swapped columns would show: the first is the fill colour, so
    // Sand lists ABCDEF under Color and 123456 under Fill Color.
    keys.AddKeyWord(QStringLiteral("Sand"), 12, 2, 0x123456, 0xABCDEF, 80, true, 1, 1.0, false);
    keys.AddKeyWord(QStringLiteral("Clay"), 3, 1, 0xFFFFFF, 0, 100, false, 1, 1.0, false);
    // Entry 1 is Sand although it was added first, because the list keeps name order and Clay
    // comes before it.
    keys.Items(1)->Density = 2.5;
    TFormatSettings user;
    // The comma shows that the separator is taken from the settings passed in: 2.5 is listed as
    // 2,50.
    user.DecimalSeparator = u',';

    const QByteArray bytes = KeywordListing(keys, user);
    // Fatal, because three bytes are cut off below and would be text if the mark were missing.
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    // Equal counts mean that no line feed stands without a carriage return before it.
    EXPECT_EQ(bytes.count("\r\n"), bytes.count('\n'));
    const QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
    const QStringList expected{
        QStringLiteral("Quendal KeyWord List"),
        QStringLiteral("--------------------"),
        QStringLiteral("KeyWord\tPattern\tDensity\tWidth(%)\tBorder\tColor\tFill Color"),
        QString(),
        QStringLiteral("Clay\t3\t1,00\t100\tFalse\t000000\tFFFFFF"),
        QStringLiteral("Sand\t12\t2,50\t80\tTrue\tABCDEF\t123456"),
        QString(),  // after the last line end
    };
    EXPECT_EQ(lines, expected);
}

}  // namespace
