// A notice as one line of a log or of an unattended run's output: its kind
// once, its own caption and text, without the rules that set its parts
// apart on the screen.

#include "platform/UiServices.h"

#include <gtest/gtest.h>

namespace {

TEST(NoticeLine, SaysItsKindOnceAndLeavesTheRulesOut)
{
    const struct {
        MessageKind kind;
        const char *caption;
        const char *text;
        const char *line;
    } cases[] = {
        {MessageKind::Error, "Error:", "No printers are installed.\n____", "Error: No printers are installed."},
        {MessageKind::Error, "Error:", "Error: missing file [none.ldat8].", "Error: missing file [none.ldat8]."},
        {MessageKind::Warning, "Warning!", "Unable to find the file: x", "Warning: Unable to find the file: x"},
        {MessageKind::Error, "Bad Depth", "The depth is below the base.",
         "Error: Bad Depth: The depth is below the base."},
        {MessageKind::Error, "Error:", "The table's text\n_____\nthe run's own words",
         "Error: The table's text the run's own words"},
        {MessageKind::Information, "", "Errors: 3 of 5 entries", "Information: Errors: 3 of 5 entries"},
    };
    for (const auto &c : cases) {
        MessageRequest request;
        request.kind = c.kind;
        request.caption = QString::fromUtf8(c.caption);
        request.text = QString::fromUtf8(c.text);
        EXPECT_EQ(describe(request), QString::fromUtf8(c.line)) << c.text;
    }
}

}  // namespace
