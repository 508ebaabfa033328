/*
 * Pins EnsureTrailingBreak with a table of texts: a break is added unless a text of at least five
 * characters already ends in one, in capitals or not.
 */
#include "resources/RTFEditor.h"

#include <gtest/gtest.h>

TEST(EnsureTrailingBreak, AddsABreakUnlessOneEndsTheText)
{
    const struct {
        const char *text;
        const char *result;
    } cases[] = {
        {"a<BR>", "a<BR>"},
        {"a", "a<br>"},
        {"", "<br>"},
        {"<br>", "<br><br>"},  // shorter than five characters: always
        {"a<br>b", "a<br>b<br>"},
        {"ab<br> ", "ab<br> <br>"},
        {"<b>x</b><br>", "<b>x</b><br>"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(EnsureTrailingBreak(QString::fromUtf8(c.text)), QString::fromUtf8(c.result)) << c.text;
}
