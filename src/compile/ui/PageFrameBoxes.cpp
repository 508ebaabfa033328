/*
 * Copies six combo box indexes to and from the page-frame settings, with array places 0, 1 and 2
 * standing for first, middle and last page.
 */
#include "compile/ui/PageFrameBoxes.h"

#include <QComboBox>

// The index is cast straight to the type, so the items of a box must stand in the order of the
// enum's numbers.
TPageFrameSettings ReadPageFrame(const TPageFrameBoxes &boxes)
{
    TPageFrameSettings frame;
    frame.Page1Header = THeaderType(boxes.Headers[0]->currentIndex());
    frame.PageMidHeader = THeaderType(boxes.Headers[1]->currentIndex());
    frame.PageNHeader = THeaderType(boxes.Headers[2]->currentIndex());
    frame.Page1Footer = TFooterType(boxes.Footers[0]->currentIndex());
    frame.PageMidFooter = TFooterType(boxes.Footers[1]->currentIndex());
    frame.PageNFooter = TFooterType(boxes.Footers[2]->currentIndex());
    return frame;
}

void ShowPageFrame(const TPageFrameBoxes &boxes, const TPageFrameSettings &frame)
{
    boxes.Headers[0]->setCurrentIndex(frame.Page1Header);
    boxes.Headers[1]->setCurrentIndex(frame.PageMidHeader);
    boxes.Headers[2]->setCurrentIndex(frame.PageNHeader);
    boxes.Footers[0]->setCurrentIndex(frame.Page1Footer);
    boxes.Footers[1]->setCurrentIndex(frame.PageMidFooter);
    boxes.Footers[2]->setCurrentIndex(frame.PageNFooter);
}
