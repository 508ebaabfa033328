/*
 * Checks how an AGS group is paired with a program table. ProposeAgsTable runs over a table of
 * cases, each with a group, its headings and the columns of a design, and its answer is compared
 * by table name and by ordered field pairs. The second test turns the shipped AGS sample design
 * into the same TAgsDesignTable list through AgsDesignTables, so the names and kinds written by
 * hand in the first test are held against a real design. Both functions take plain values, so no
 * wizard has to be opened.
 */
#include "ags/AgsTableProposal.h"

#include "ags/AgsWizardTestSupport.h"
#include "design/ldBaseList.h"

#include <gtest/gtest.h>

namespace {

using TFields = std::vector<std::pair<QString, QString>>;

QStringList Headings(std::initializer_list<const char *> names)
{
    QStringList headings;
    for (const char *name : names)
        headings << QString::fromLatin1(name);
    return headings;
}

struct ProposalCase {
    const char *what;
    const char *group;
    QStringList headings;
    // Empty when no design is open, which leaves the pairing to the AGS standard alone.
    std::vector<TAgsDesignTable> design;
    QString table;  // empty: no proposal
    // Program field first, AGS heading second. The order counts in the comparison, and a field may
    // occur twice: CORE gives Value three times, one for each recovery.
    TFields fields;
};

TEST(AgsTableProposalTest, PairsAGroupByTheOpenDesignElseByTheStandard)
{
    // The SAMP column accepts both symbol kinds, so the group's own headings decide between them:
    // SAMP_TOP alone gives Point Symbol, SAMP_TOP with SAMP_BASE gives Symbol.
    const std::vector<TAgsDesignTable> agsDesign = {
        {{qdSymbol, qdPtSymbol}, QStringLiteral("SAMP"), QString()},
        {{qdLithology}, QStringLiteral("GEOL"), QString()},
        {{qdInterval, qdTmInterval}, QStringLiteral("ISPT_NVAL"), QString()},
    };
    // ISPT shows the order of choice. With no design it becomes Point Data with a Depth; a design
    // column named ISPT_NVAL turns it into Interval Data with Top and Base. The same column tied
    // to the group OTHER is passed over, and Point Data comes back. The well case shows that names
    // match whatever their letter case.
    const ProposalCase cases[] = {
        {"strata as the standard describes them",
         "GEOL",
         Headings({"LOCA_ID", "GEOL_TOP", "GEOL_BASE", "GEOL_DESC", "GEOL_LEG"}),
         {},
         QStringLiteral("Lithology"),
         {{"Top", "GEOL_TOP"}, {"Base", "GEOL_BASE"}, {"Lithology", "GEOL_LEG"}, {"Description", "GEOL_DESC"}}},
        {"strata with the program's lithology keyword beside the legend code",
         "GEOL",
         Headings({"LOCA_ID", "GEOL_TOP", "GEOL_BASE", "GEOL_LEG", "GEOL_DESC", "GEOL_QKEY"}),
         {},
         QStringLiteral("Lithology"),
         {{"Top", "GEOL_TOP"}, {"Base", "GEOL_BASE"}, {"Lithology", "GEOL_QKEY"}, {"Description", "GEOL_DESC"}}},
        {"samples as point symbols at their top",
         "SAMP",
         Headings({"LOCA_ID", "SAMP_TOP", "SAMP_REF", "SAMP_TYPE"}),
         {},
         QStringLiteral("Point Symbol"),
         {{"Depth", "SAMP_TOP"}, {"Description", "SAMP_REF"}}},
        {"blow counts as point data",
         "ISPT",
         Headings({"LOCA_ID", "ISPT_TOP", "ISPT_NVAL", "ISPT_REP"}),
         {},
         QStringLiteral("Point Data"),
         {{"Depth", "ISPT_TOP"}, {"Value", "ISPT_NVAL"}}},
        {"core recoveries, one table per value",
         "CORE",
         Headings({"HOLE_ID", "CORE_TOP", "CORE_BOT", "CORE_PREC", "CORE_SREC", "CORE_RQD"}),
         {},
         QStringLiteral("Interval Data"),
         {{"Top", "CORE_TOP"},
          {"Base", "CORE_BOT"},
          {"Value", "CORE_PREC"},
          {"Value", "CORE_SREC"},
          {"Value", "CORE_RQD"}}},
        {"a grouped kind without its value heading proposes nothing",
         "ISPT",
         Headings({"LOCA_ID", "ISPT_TOP", "ISPT_REP"}),
         {},
         QString(),
         {}},
        {"a group neither pairs", "PREF", Headings({"HOLE_ID", "PREF_TDEP"}), {}, QString(), {}},
        {"the design's histogram of a heading: interval data of that value",
         "ISPT",
         Headings({"LOCA_ID", "ISPT_TOP", "ISPT_NVAL", "ISPT_BASE"}),
         agsDesign,
         QStringLiteral("Interval Data"),
         {{"Top", "ISPT_TOP"}, {"Base", "ISPT_BASE"}, {"Value", "ISPT_NVAL"}}},
        {"the design's symbol column: point symbols for a group of one depth",
         "SAMP",
         Headings({"LOCA_ID", "SAMP_TOP", "SAMP_REF"}),
         agsDesign,
         QStringLiteral("Point Symbol"),
         {{"Depth", "SAMP_TOP"}, {"Description", "SAMP_REF"}}},
        {"the design's symbol column: interval symbols for a group of top and base",
         "SAMP",
         Headings({"LOCA_ID", "SAMP_TOP", "SAMP_BASE"}),
         agsDesign,
         QStringLiteral("Symbol"),
         {{"Top", "SAMP_TOP"}, {"Base", "SAMP_BASE"}}},
        {"a design column of another group's heading does not pair",
         "ISPT",
         Headings({"LOCA_ID", "ISPT_TOP", "ISPT_NVAL"}),
         {{{qdInterval}, QStringLiteral("ISPT_NVAL"), QStringLiteral("OTHER")}},
         QStringLiteral("Point Data"),
         {{"Depth", "ISPT_TOP"}, {"Value", "ISPT_NVAL"}}},
        {"a design column named after a user group",
         "WELL",
         Headings({"LOCA_ID", "WELL_TOP", "WELL_BASE"}),
         {{{qdWellConstruction}, QStringLiteral("well"), QString()}},
         QStringLiteral("Construction"),
         {{"Top", "WELL_TOP"}, {"Base", "WELL_BASE"}}},
    };
    for (const ProposalCase &c : cases) {
        SCOPED_TRACE(c.what);
        const TAgsTableProposal proposal = ProposeAgsTable(QString::fromLatin1(c.group), c.headings, c.design);
        EXPECT_EQ(proposal.HxTable, c.table);
        EXPECT_EQ(proposal.Fields, c.fields);
    }
}

TEST(AgsTableProposalTest, TheAgsSampleDesignNamesTheTablesItDraws)
{
    TldBaseList design(true);
    ASSERT_TRUE(design.LoadFromXMLFile(agswizard::Shipped(QStringLiteral("Samples/GeotechnicalAGS.LDFX8"))));
    const std::vector<TAgsDesignTable> tables = AgsDesignTables(design);
    // Name and kind must be met by one and the same entry. Further tables in the design don't
    // disturb the test, so columns can be added to the sample freely.
    const auto draws = [&tables](const char *name, TQDData kind) {
        return std::any_of(tables.begin(), tables.end(), [&](const TAgsDesignTable &t) {
            return t.Name == QLatin1String(name) && t.Kinds.Contains(kind);
        });
    };
    EXPECT_TRUE(draws("GEOL", qdLithology));
    EXPECT_TRUE(draws("SAMP", qdPtSymbol));
    EXPECT_TRUE(draws("ISPT_NVAL", qdInterval));
}

}  // namespace
