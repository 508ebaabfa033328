/*
 * Checks how clicks on column headers change the sort state of a list, and how the rows are then
 * ordered. A TEntListSort holds the sort column and, for each column, a tag for its direction, 0
 * ascending and 1 descending. ColumnClicked updates that state, CompareEntRows reads it to order
 * two rows, and SortEntList applies it to a whole TldEntList. The state is tried alone first, then
 * with a sort after each click, then with tags set by hand, and last as it starts out.
 */
#include "designer/EntListSort.h"

#include <gtest/gtest.h>

namespace {

// A row of the list: name, then the six sub-items; Data only tells rows apart.
TldEntRow Row(const char *name, const char *type, const char *left, TldBase *data = nullptr)
{
    // Column 0 is the caption and column n is sub-item n - 1, so type is column 1 and left is
    // column 3. The other sub-items are the same in every row and can't decide an order.
    return {data, QString::fromLatin1(name),
            QStringList{QString::fromLatin1(type), QStringLiteral("Body"), QString::fromLatin1(left),
                        QStringLiteral("0.00"), QStringLiteral("1.00"), QStringLiteral("2.00")}};
}

QStringList Names(const TldEntList &list)
{
    QStringList names;
    for (const TldEntRow &row : list.Rows)
        names << row.Caption;
    return names;
}

TEST(EntListSort, HeaderClicksTurnTheDirectionAndClearTheOtherArrows)
{
    TEntListSort sort;
    // A new list sorts by item type while the Name header shows the ascending arrow.
    EXPECT_EQ(sort.SortColumn, 1);
    EXPECT_EQ(sort.ArrowOf(0), TSortArrow::Down);
    EXPECT_EQ(sort.ArrowOf(1), TSortArrow::None);

    // The clicks share one sort object, so each row starts from the state the row before left. The
    // changed list names the clicked column first, then the one that lost its arrow: the first
    // click gives {3, 0}, not {3, 1}, because the arrow stood on Name although column 1 was
    // sorted.
    const struct {
        int column;
        std::vector<int> changed;
        int tag;
        TSortArrow arrow;
    } clicks[] = {
        {3, {3, 0}, 0, TSortArrow::Down},  // Left: ascending; Name loses its arrow
        {3, {3}, 1, TSortArrow::Up},       // Left again: descending
        {3, {3}, 0, TSortArrow::Down},     // and back
        {5, {5, 3}, 0, TSortArrow::Down},  // Right
        {7, {}, 0, TSortArrow::None},      // no such column: nothing changes
    };
    for (const auto &click : clicks) {
        SCOPED_TRACE(click.column);
        const TEntListSort before = sort;
        EXPECT_EQ(sort.ColumnClicked(click.column), click.changed);
        // An empty list means the click was ignored. The checks below must be skipped then, as
        // column 7 has no tag to look up.
        if (click.changed.empty()) {
            EXPECT_EQ(sort.Tags, before.Tags);
            continue;
        }
        EXPECT_EQ(sort.SortColumn, click.column);
        EXPECT_EQ(sort.Tags[size_t(click.column)], click.tag);
        EXPECT_EQ(sort.ArrowOf(click.column), click.arrow);
        for (int other = 0; other < kEntListColumns; ++other) {
            if (other != click.column) {
                EXPECT_EQ(sort.ArrowOf(other), TSortArrow::None) << other;
            }
        }
    }
}

TEST(EntListSort, LeftTwiceSortsUpThenDownWithTiesInNameOrder)
{
    TEntListSort sort;
    TldEntList list;
    // C stands before b here although both hold 1.00, so the b C of the result must come from the
    // name comparison and not from the input order.
    list.Rows = {Row("a", "Curve", "2.00"), Row("C", "Curve", "1.00"), Row("d", "Curve", "x"),
                 Row("b", "Curve", "1.00"), Row("e", "Curve", "0.00")};
    sort.ColumnClicked(3);
    SortEntList(list, sort, TFormatSettings{});
    // "x" is no number: it counts as -1, before 0.
    EXPECT_EQ(Names(list).join(u' '), QStringLiteral("d e b C a"));
    // The second click reverses the numbers but not the tie: b still precedes C.
    sort.ColumnClicked(3);
    SortEntList(list, sort, TFormatSettings{});
    EXPECT_EQ(Names(list).join(u' '), QStringLiteral("a b C e d"));
}

TEST(EntListSort, RowComparisons)
{
    TFormatSettings comma;
    comma.DecimalSeparator = u',';
    const struct {
        const char *what;
        int column, tag;
        TldEntRow a, b;
        const TFormatSettings *fmt;
        int expected;  // sign
    } cases[] = {
        {"names ignore case", 0, 0, Row("curve", "", ""), Row("Curve", "", ""), nullptr, 0},
        {"names ascending", 0, 0, Row("Apple", "", ""), Row("banana", "", ""), nullptr, -1},
        {"names descending", 0, 1, Row("Apple", "", ""), Row("banana", "", ""), nullptr, 1},
        {"kinds ignore case", 1, 0, Row("z", "curve", ""), Row("a", "Fill", ""), nullptr, -1},
        {"kind tie by name", 1, 1, Row("z", "Curve", ""), Row("a", "curve", ""), nullptr, 1},
        {"numbers, not texts", 3, 0, Row("a", "", "9.50"), Row("b", "", "10.00"), nullptr, -1},
        {"the user's separator", 3, 0, Row("a", "", "9,50"), Row("b", "", "10,00"), &comma, -1},
        {"unreadable before 0", 3, 0, Row("b", "", ""), Row("a", "", "0.00"), nullptr, -1},
        {"unreadable equals -1", 3, 0, Row("b", "", "?"), Row("a", "", "-1.00"), nullptr, 1},
        {"tie by name ascending even descending", 3, 1, Row("b", "", "1.00"), Row("a", "", "1.00"), nullptr, 1},
    };
    const TFormatSettings dot;
    for (const auto &c : cases) {
        TEntListSort sort;
        sort.SortColumn = c.column;
        // The tags of the other columns get -1, which is neither direction, so the row's own tag
        // is the one direction set.
        sort.Tags.fill(-1);
        sort.Tags[size_t(c.column)] = c.tag;
        const int result = CompareEntRows(c.a, c.b, sort, c.fmt ? *c.fmt : dot);
        // Reduced to its sign, since a comparison may return any positive or negative number.
        EXPECT_EQ((result > 0) - (result < 0), c.expected) << c.what;
    }
}

TEST(EntListSort, InitialStateSortsByItemTypeAndSelectionFollowsItsRow)
{
    // Made-up pointers that serve as identities to compare; no object stands behind them, so
    // nothing may dereference them.
    TldBase *const first = reinterpret_cast<TldBase *>(std::uintptr_t(0x10));
    TldBase *const second = reinterpret_cast<TldBase *>(std::uintptr_t(0x20));
    TldEntList list;
    list.Rows = {Row("b", "Text", "1.00", first), Row("a", "Curve", "2.00", second), Row("c", "curve", "0.00")};
    list.Selected = 0;
    SortEntList(list, TEntListSort{}, TFormatSettings{});
    EXPECT_EQ(Names(list).join(u' '), QStringLiteral("a c b"));
    // Selected is an index, so the sort has to move it from 0 to 2 along with row b.
    EXPECT_EQ(list.Selected, 2);
    EXPECT_EQ(list.Rows[size_t(list.Selected)].Data, first);
}

}  // namespace
