// Page names of grouped tables while a data module is shown.

#include "editor/GroupNamer.h"

#include <gtest/gtest.h>

namespace {

struct NamingCase {
    TQDData kind;
    const char *given;
    const char *shown;
};

// One namer through a whole load: the cases run in order on the same namer.
TEST(GroupNamer, NamesEveryGroupOfOneLoad)
{
    const NamingCase load[] = {
        {qdPoint, "", "Point Data 1"},
        {qdPoint, "Default", "Point Data"},
        {qdPoint, "", "Point Data 2"},
        {qdPoint, "dEfAuLt", "Point Data"},
        {qdPoint, "Gamma", "Gamma"},
        // Each kind counts on its own.
        {qdInterval, "", "Interval Data 1"},
        {qdPoint, "", "Point Data 3"},
        {qdTmInterval, "Default", "Time Data"},
    };
    TGroupNamer namer;
    for (const NamingCase &c : load) {
        QString group = QString::fromUtf8(c.given);
        namer.CheckGroupName(group, c.kind);
        EXPECT_EQ(group, QString::fromUtf8(c.shown)) << c.given;
    }
}

TEST(GroupNamer, NumberingRestartsWithANewNamer)
{
    QString first;
    TGroupNamer().CheckGroupName(first, qdPointText);
    QString again;
    TGroupNamer().CheckGroupName(again, qdPointText);
    EXPECT_EQ(first, "Point Text 1");
    EXPECT_EQ(again, first);
}

TEST(GroupNamer, NumberedNamesHaveOneBlankBeforeTheirNumber)
{
    EXPECT_EQ(NumberedName(QStringLiteral("Interbed"), 1), "Interbed 1");
    EXPECT_EQ(NumberedName(QStringLiteral("Interbed"), 42), "Interbed 42");
    EXPECT_EQ(NumberedName(QStringLiteral("Interbed"), 1234), "Interbed 1234");
}

}  // namespace
