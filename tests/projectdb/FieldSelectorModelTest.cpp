// The rows of a mapping grid: setting a row's target (the "<none>" entry, the
// add entry with its handler, plain values, a target two rows would share),
// the include toggle, and the two answers the transfer asks of a grid.

#include "projectdb/FieldSelectorModel.h"

#include "support/ScriptedHome.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Three rows: "Moisture" goes to "Water", "Density" and "Porosity" have no target.
TFieldSelectorModel ThreeRows()
{
    TFieldSelectorModel grid(dttPData);
    grid.Items = {AddTrackEntry, NoneEntry, QStringLiteral("Water"), QStringLiteral("Bulk")};
    grid.Rows = {{true, QStringLiteral("Moisture"), QStringLiteral("Water")},
                 {false, QStringLiteral("Density"), QString()},
                 {false, QStringLiteral("Porosity"), QString()}};
    return grid;
}

// What the add handler does when asked.
enum class Handler { None, Accept, AcceptRenamed, Refuse };

TGetFieldEvent MakeHandler(Handler kind, QStringList &asked)
{
    switch (kind) {
    case Handler::None:
        return {};
    case Handler::Accept:
        return [&asked](TFieldSelectorModel &, QString &name, QString &description) {
            asked << name + u'|' + description;
            return true;
        };
    case Handler::AcceptRenamed:
        return [&asked](TFieldSelectorModel &, QString &name, QString &description) {
            asked << name + u'|' + description;
            name = QStringLiteral("Density_g");
            return true;
        };
    case Handler::Refuse:
        return [&asked](TFieldSelectorModel &, QString &name, QString &description) {
            asked << name + u'|' + description;
            return false;
        };
    }
    return {};
}

struct SetRowCase {
    const char *name;
    const char *value;
    bool include;
    Handler handler;
    bool answer;
    bool rowIncluded;
    const char *rowTarget;
    QStringList asked;             // what the handler was given
    std::optional<QString> added;  // the target added to the offered ones
};

class SetRowTest : public ::testing::TestWithParam<SetRowCase> {
protected:
    ScriptedHome home;
};

// Row 1 ("Density", no target yet) is set.
TEST_P(SetRowTest, PutsTheTargetIntoTheRow)
{
    const SetRowCase &c = GetParam();
    TFieldSelectorModel grid = ThreeRows();
    grid.Rows[1] = {true, QStringLiteral("Density"), QStringLiteral("Bulk")};
    QStringList asked;
    EXPECT_EQ(grid.SetRow(QString::fromUtf8(c.value), 1, c.include, MakeHandler(c.handler, asked)), c.answer);
    EXPECT_EQ(grid.Rows[1].Include, c.rowIncluded);
    EXPECT_EQ(grid.Rows[1].HxField, QString::fromUtf8(c.rowTarget));
    EXPECT_EQ(asked, c.asked);
    EXPECT_EQ(grid.AddedField, c.added.has_value());
    if (c.added) {
        EXPECT_EQ(grid.Items.last(), *c.added);
    } else {
        EXPECT_EQ(grid.Items.size(), 4);
    }
    // The other rows are untouched and no one was warned.
    EXPECT_EQ(grid.Rows[0].HxField, QStringLiteral("Water"));
    EXPECT_TRUE(home.ui.requests().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Values, SetRowTest,
    ::testing::Values(
        SetRowCase{"None", "<none>", true, Handler::Accept, true, false, "", {}, std::nullopt},
        SetRowCase{"NoneAnyCase", "<NONE>", true, Handler::Accept, true, false, "", {}, std::nullopt},
        SetRowCase{"AddAccepted",
                   "<add a new track>",
                   true,
                   Handler::Accept,
                   true,
                   true,
                   "Density",
                   {"Density|Density"},
                   QStringLiteral("Density")},
        SetRowCase{"AddAcceptedRenamed",
                   "<Add A New Track>",
                   true,
                   Handler::AcceptRenamed,
                   true,
                   true,
                   "Density_g",
                   {"Density|Density"},
                   QStringLiteral("Density_g")},
        SetRowCase{"AddRefused",
                   "<add a new track>",
                   true,
                   Handler::Refuse,
                   false,
                   false,
                   "",
                   {"Density|Density"},
                   std::nullopt},
        SetRowCase{"AddWithoutHandler", "<add a new track>", true, Handler::None, false, false, "", {}, std::nullopt},
        SetRowCase{"ValueIncluded", "Gamma", true, Handler::None, true, true, "Gamma", {}, std::nullopt},
        SetRowCase{"ValueExcluded", "Gamma", false, Handler::None, true, false, "", {}, std::nullopt},
        SetRowCase{"OwnTargetAgain", "bulk", true, Handler::None, true, true, "bulk", {}, std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

// A target another row holds is refused with a warning naming both entities.
TEST(FieldSelectorModelTest, TargetOfAnotherRowIsRefused)
{
    struct Case {
        const char *value;
        bool include;
        bool warned;
    };
    for (const Case c : {Case{"Water", true, true}, Case{"WATER", true, true}, Case{"Water", false, false}}) {
        SCOPED_TRACE(c.value);
        ScriptedHome home;
        if (c.warned)
            home.ui.reply(mrOk);
        TFieldSelectorModel grid = ThreeRows();
        grid.Rows[2] = {true, QStringLiteral("Porosity"), QStringLiteral("Bulk")};
        EXPECT_EQ(grid.SetRow(QString::fromUtf8(c.value), 2, c.include), !c.warned);
        EXPECT_FALSE(grid.Rows[2].Include);
        EXPECT_TRUE(grid.Rows[2].HxField.isEmpty());
        EXPECT_EQ(grid.Rows[0].HxField, QStringLiteral("Water"));
        EXPECT_TRUE(grid.Rows[0].Include);
        ASSERT_EQ(home.ui.requests().size(), c.warned ? 1u : 0u);
        if (c.warned) {
            const auto &request = std::get<MessageRequest>(home.ui.requests()[0]);
            EXPECT_EQ(request.kind, MessageKind::Warning);
            EXPECT_TRUE(request.text.contains(QStringLiteral("\"Moisture\"")));
            EXPECT_TRUE(request.text.contains(QStringLiteral("\"Porosity\"")));
            EXPECT_TRUE(request.text.contains(QStringLiteral("\"") + QString::fromUtf8(c.value) + u'"'));
        }
    }
}

// A new target made through the add entry may not be one another row holds.
TEST(FieldSelectorModelTest, AddedTargetHeldByAnotherRowIsRefused)
{
    ScriptedHome home;
    home.ui.reply(mrOk);
    TFieldSelectorModel grid = ThreeRows();
    const TGetFieldEvent rename = [](TFieldSelectorModel &, QString &name, QString &) {
        name = QStringLiteral("Water");
        return true;
    };
    EXPECT_FALSE(grid.SetRow(AddTrackEntry, 1, true, rename));
    EXPECT_FALSE(grid.Rows[1].Include);
    EXPECT_TRUE(grid.Rows[1].HxField.isEmpty());
    EXPECT_EQ(home.ui.messages().size(), 1);
}

TEST(FieldSelectorModelTest, SetRowOutsideTheRowsChangesNothing)
{
    TFieldSelectorModel grid = ThreeRows();
    for (int row : {-1, 3})
        EXPECT_FALSE(grid.SetRow(QStringLiteral("Bulk"), row, true));
    EXPECT_EQ(grid.Rows.size(), 3u);
    EXPECT_TRUE(grid.Rows[1].HxField.isEmpty());
}

// Unticking empties the target; ticking again leaves it empty.
TEST(FieldSelectorModelTest, ToggleIncludeEmptiesTheTargetOnUntick)
{
    TFieldSelectorModel grid = ThreeRows();
    grid.ToggleInclude(0);
    EXPECT_FALSE(grid.Rows[0].Include);
    EXPECT_TRUE(grid.Rows[0].HxField.isEmpty());
    grid.ToggleInclude(0);
    EXPECT_TRUE(grid.Rows[0].Include);
    EXPECT_TRUE(grid.Rows[0].HxField.isEmpty());
    grid.ToggleInclude(7);  // no such row
    EXPECT_EQ(grid.Rows.size(), 3u);
}

TEST(FieldSelectorModelTest, ClearGrdLeavesOneEmptyRow)
{
    TFieldSelectorModel grid = ThreeRows();
    grid.ClearGrd();
    ASSERT_EQ(grid.RowCount(), 2);
    EXPECT_TRUE(grid.Rows[0].QdField.isEmpty());
    EXPECT_FALSE(grid.Rows[0].Include);
    grid.SetRowCount(4);
    EXPECT_EQ(grid.Rows.size(), 3u);
}

// The answer for an entity: its row's mark and target, its own name when the
// target is empty or no row lists it; a blank entity is not transferred.
TEST(FieldSelectorModelTest, CheckIncludeFieldOfAnEntity)
{
    struct Case {
        const char *entity;
        bool answer;
        const char *target;
    };
    TFieldSelectorModel grid = ThreeRows();
    grid.Rows.push_back({true, QStringLiteral("Gamma"), QString()});
    for (const Case c :
         {Case{"Moisture", true, "Water"}, Case{"MOISTURE", true, "Water"}, Case{"Density", false, "Density"},
          Case{"Gamma", true, "Gamma"}, Case{"Unlisted", true, "Unlisted"}, Case{"  ", false, "untouched"}}) {
        SCOPED_TRACE(c.entity);
        QString target = QStringLiteral("untouched");
        EXPECT_EQ(grid.CheckIncludeField(QString::fromUtf8(c.entity), target), c.answer);
        EXPECT_EQ(target, QString::fromUtf8(c.target));
    }
}

// The answer for a target: the mark of the first row naming it, True when none does.
TEST(FieldSelectorModelTest, CheckIncludeFieldOfATarget)
{
    struct Case {
        const char *target;
        bool answer;
    };
    TFieldSelectorModel grid = ThreeRows();
    grid.Rows.push_back({false, QStringLiteral("Gamma"), QStringLiteral("Counts")});
    for (const Case c : {Case{"Water", true}, Case{"water", true}, Case{"Counts", false}, Case{"Elsewhere", true}}) {
        SCOPED_TRACE(c.target);
        EXPECT_EQ(grid.CheckIncludeField(QString::fromUtf8(c.target)), c.answer);
    }
    TFieldSelectorModel empty;
    empty.Rows.clear();
    EXPECT_TRUE(empty.CheckIncludeField(QStringLiteral("Water")));
}

}  // namespace
