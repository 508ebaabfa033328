// The section scroll box: its keys move within the scroll ranges, every move
// is stored in HorizPos / VertPos and reported.

#include "designer/ui/ScrllPos.h"

#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

namespace {

// Holds a small box around a much larger widget, with the scroll limits read from the live bars so
// that no test depends on the style's scroll bar width.
class ScrollTrackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto *content = new QWidget;
        content->resize(1000, 800);
        box.setWidget(content);
        box.resize(220, 220);
        // The box has to be shown and laid out before the viewport height and the bar ranges below
        // mean anything.
        box.show();
        clientHeight = box.viewport()->height();
        hMax = box.horizontalScrollBar()->maximum();
        vMax = box.verticalScrollBar()->maximum();
        ASSERT_GT(hMax, 0);
        // Leaves room for more than two pages, so a page step from either end is not cut short by
        // the other end.
        ASSERT_GT(vMax, 2 * clientHeight);
    }
    void Press(Qt::Key key) { QTest::keyClick(&box, key); }
    std::pair<int, int> Pos() const { return {box.HorizPos(), box.VertPos()}; }

    TestHome home;
    TScrollTrack box;
    int clientHeight = 0;
    int hMax = 0;
    int vMax = 0;
};

// One key press moves one axis: End goes right first and down on the next press, and Home goes
// left first and then up. The third End changes nothing and must not be reported, so each signal
// has been sent once when the counts are read.
TEST_F(ScrollTrackTest, EndAndHomeGoAcrossFirstThenDown)
{
    QSignalSpy horiz(&box, &TScrollTrack::HorizMoved);
    QSignalSpy vert(&box, &TScrollTrack::VertMoved);
    Press(Qt::Key_End);
    EXPECT_EQ(Pos(), std::make_pair(hMax, 0));
    Press(Qt::Key_End);  // fully right: now to the bottom
    EXPECT_EQ(Pos(), std::make_pair(hMax, vMax));
    Press(Qt::Key_End);  // at both ends: nothing
    EXPECT_EQ(Pos(), std::make_pair(hMax, vMax));
    EXPECT_EQ(horiz.count(), 1);
    EXPECT_EQ(vert.count(), 1);
    Press(Qt::Key_Home);
    EXPECT_EQ(Pos(), std::make_pair(0, vMax));
    Press(Qt::Key_Home);
    EXPECT_EQ(Pos(), std::make_pair(0, 0));
    EXPECT_EQ(box.horizontalScrollBar()->value(), 0);
    EXPECT_EQ(box.verticalScrollBar()->value(), 0);
}

TEST_F(ScrollTrackTest, PagesStopAtTheEnds)
{
    struct Step {
        Qt::Key key;
        int from;
        int expected;
    };
    // A page is one viewport height. Moves that would overshoot stop at the limit: Page Down from
    // vMax - 1 gives vMax, and Page Up from clientHeight - 1 gives 0.
    const Step steps[] = {
        {Qt::Key_PageDown, 0, clientHeight},
        {Qt::Key_PageDown, vMax - 1, vMax},
        {Qt::Key_PageDown, vMax, vMax},
        {Qt::Key_PageUp, vMax, vMax - clientHeight},
        {Qt::Key_PageUp, clientHeight, 0},
        {Qt::Key_PageUp, clientHeight - 1, 0},
        {Qt::Key_Down, 0, box.verticalScrollBar()->singleStep()},
        {Qt::Key_Up, 0, 0},
        {Qt::Key_Down, vMax, vMax},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(testing::Message() << "key " << s.key << " from " << s.from);
        box.SetVertPos(s.from);
        // Confirms the starting point, as the expected value means nothing from any other
        // position.
        ASSERT_EQ(box.VertPos(), s.from);
        Press(s.key);
        EXPECT_EQ(box.VertPos(), s.expected);
        EXPECT_EQ(box.verticalScrollBar()->value(), s.expected);
    }
    box.SetHorizPos(0);
    Press(Qt::Key_Left);
    EXPECT_EQ(box.HorizPos(), 0);
    Press(Qt::Key_Right);
    EXPECT_EQ(box.HorizPos(), box.horizontalScrollBar()->singleStep());
}

// A request beyond the range stores the clamped value the bar accepted, not the number asked for.
TEST_F(ScrollTrackTest, SetPositionsStoreWhatTheBarTook)
{
    QSignalSpy vert(&box, &TScrollTrack::VertMoved);
    box.SetVertPos(vMax + 500);
    EXPECT_EQ(box.VertPos(), vMax);
    box.SetVertPos(vMax);  // unchanged, still reported
    EXPECT_EQ(vert.count(), 2);
    box.verticalScrollBar()->setValue(17);  // the user drags the bar
    EXPECT_EQ(box.VertPos(), 17);
    EXPECT_TRUE(box.HorzEnabled());
    EXPECT_TRUE(box.VertEnabled());
    // Content of 100 x 100 fits inside the 220 px box, which leaves neither bar a range to scroll.
    box.widget()->resize(100, 100);
    // Lets the pending layout work run, so the bars have their new ranges before they are queried.
    QApplication::processEvents();
    EXPECT_FALSE(box.HorzEnabled());
    EXPECT_FALSE(box.VertEnabled());
}

}  // namespace
