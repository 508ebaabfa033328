#include "compile/ui/PageFrameBoxes.h"

#include <gtest/gtest.h>

#include <QComboBox>

#include <memory>
#include <vector>

namespace {

// Each of the six boxes holds its own page's setting: a frame whose six
// values differ in every way the types allow shows in the right boxes and
// reads back as it was.
TEST(PageFrameBoxes, EachPagesHeaderAndFooterKeepTheirOwnBox)
{
    std::vector<std::unique_ptr<QComboBox>> owned;
    auto box = [&owned] {
        owned.push_back(std::make_unique<QComboBox>());
        owned.back()->addItems({QStringLiteral("None"), QStringLiteral("1"), QStringLiteral("2")});
        return owned.back().get();
    };
    const TPageFrameBoxes boxes{{box(), box(), box()}, {box(), box(), box()}};
    for (int shift = 0; shift < 3; ++shift) {
        TPageFrameSettings frame;
        frame.Page1Header = THeaderType(shift % 3);
        frame.PageMidHeader = THeaderType((shift + 1) % 3);
        frame.PageNHeader = THeaderType((shift + 2) % 3);
        frame.Page1Footer = TFooterType((shift + 2) % 3);
        frame.PageMidFooter = TFooterType(shift % 3);
        frame.PageNFooter = TFooterType((shift + 1) % 3);
        ShowPageFrame(boxes, frame);
        EXPECT_EQ(boxes.Headers[1]->currentIndex(), (shift + 1) % 3);
        EXPECT_EQ(boxes.Footers[2]->currentIndex(), (shift + 1) % 3);
        EXPECT_EQ(ReadPageFrame(boxes), frame) << "shift " << shift;
    }
}

}  // namespace
