/*
 * Checks which dates a TTimeDateFilter lets pass and how it hands its settings back. A filter
 * reads its kind, dates and use of time from a TDNA when it is built, works on its own values
 * while it lives, and records changes in the TDNA when it is destroyed. The tests therefore set
 * the TDNA first, keep the filter in a block, and look at the TDNA only after that block has
 * ended.
 */
#include "shell/DateFilter.h"

#include "platform/AppContext.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

constexpr TDateTime kDay = 43466;                            // 1 January 2019
// The whole part of a TDateTime counts days and the fraction is the time of day: 0.6458333 of 24
// hours is 15.5 hours.
constexpr TDateTime kAfternoon = kDay + 0.6458333333333334;  // 15:30

class DateFilterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The context is reset and the home directory redirected before the TDNA is built, so that
        // it starts from an empty temporary home.
        AppContext::instance().reset();
        qputenv("QUENDAL_HOME", home.path().toUtf8());
        TDNAStartup startup;
        startup.ExecutablePath = home.path() + "/bin/quendal";
        startup.ScreenSize = QSize(800, 600);
        dna = std::make_unique<TDNA>(startup);
    }
    void TearDown() override
    {
        // Torn down in reverse: the TDNA goes before the context is reset.
        dna.reset();
        AppContext::instance().reset();
        qputenv("QUENDAL_HOME", savedHome);
    }
    // Initialised when the fixture is constructed, thus before SetUp overwrites the variable.
    QByteArray savedHome = qgetenv("QUENDAL_HOME");
    QTemporaryDir home;
    std::unique_ptr<TDNA> dna;
};

TEST_F(DateFilterTest, DatesPassByFilterKind)
{
    struct Case {
        const char *title;
        TFilterType type;
        bool useTime;
        TDateTime exact, start, end;
        TDateTime date;
        bool passes;
    };
    // Exact cases use only the exact date and range cases only start and end; the rest stay 0.
    // Without time the fraction is cut before comparing, so kDay + 10.9 still falls on the end day
    // kDay + 10. With time a small tolerance applies: 0.9e-7 of a day is about 0.008 seconds.
    const Case cases[] = {
        {"no filter passes everything, also 0", ftNone, false, 0, 0, 0, 0, true},
        {"exact whole day: 15:30 on the day", ftExact, false, kDay, 0, 0, kAfternoon, true},
        {"exact whole day: the day after", ftExact, false, kDay, 0, 0, kDay + 1, false},
        {"exact with time: midnight misses 15:30", ftExact, true, kDay, 0, 0, kAfternoon, false},
        {"exact with time: 15:30 within 0.009 s", ftExact, true, kAfternoon, 0, 0, kAfternoon + 0.9e-7, true},
        {"range: start included", ftRange, false, 0, kDay, kDay + 10, kDay, true},
        {"range: end included, time cut", ftRange, false, 0, kDay, kDay + 10, kDay + 10.9, true},
        {"range: inside", ftRange, false, 0, kDay, kDay + 10, kDay + 5, true},
        {"range: after", ftRange, false, 0, kDay, kDay + 10, kDay + 11, false},
        {"reversed range passes only its ends", ftRange, false, 0, kDay + 10, kDay, kDay + 5, false},
        {"reversed range: an end", ftRange, false, 0, kDay + 10, kDay, kDay + 10, true},
        {"range with time: before the start time", ftRange, true, 0, kAfternoon, kDay + 2, kDay + 0.1, false},
        {"range with time: after the start time", ftRange, true, 0, kAfternoon, kDay + 2, kDay + 0.7, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        dna->DateFilterType = c.type;
        dna->UseTime = c.useTime;
        dna->ExactDate = c.exact;
        dna->StartDate = c.start;
        dna->EndDate = c.end;
        // Built after the settings, which it reads on construction, and gone at the end of each
        // turn, before the next case sets new ones.
        TTimeDateFilter filter(*dna);
        EXPECT_EQ(filter.DateWithinRange(c.date), c.passes);
    }
}

TEST_F(DateFilterTest, SettingsGoBackWhenTheFilterEnds)
{
    dna->DateFilterType = ftExact;
    dna->ExactDate = kAfternoon;
    {
        TTimeDateFilter filter(*dna);
        EXPECT_DOUBLE_EQ(filter.ExactDate, kDay);  // whole day without UseTime
        filter.FilterType = ftRange;
        filter.UseTime = true;
        // The date and its time are kept apart: StartDate shows the whole day, while
        // StartDateTime() gives both together. Likewise kDay + 3.25 shows as kDay + 3, with 0.25,
        // or 06:00, as its time.
        filter.SetStartDateTime(kAfternoon);
        filter.SetEndDateTime(kDay + 3.25);
        EXPECT_DOUBLE_EQ(filter.StartDate, kDay);
        EXPECT_DOUBLE_EQ(filter.EndDate, kDay + 3);
    }
    EXPECT_EQ(dna->DateFilterType, ftRange);
    EXPECT_TRUE(dna->UseTime);
    EXPECT_DOUBLE_EQ(dna->ExactDate, kAfternoon);  // as set, not cut
    EXPECT_DOUBLE_EQ(dna->StartDate, kAfternoon);
    EXPECT_DOUBLE_EQ(dna->EndDate, kDay + 3.25);

    // A second filter picks up what the first one recorded, times included.
    TTimeDateFilter again(*dna);
    EXPECT_EQ(again.FilterType, ftRange);
    EXPECT_DOUBLE_EQ(again.StartDateTime(), kAfternoon);
    EXPECT_DOUBLE_EQ(again.EndDateTime(), kDay + 3.25);
}

// A filter records only what was changed in it, and only where the setting
// still holds what it read: a run that only read the filter leaves alone
// what the user set while it ran.
TEST_F(DateFilterTest, AFilterWritesBackOnlyWhatItChangedAndTheUserDidNot)
{
    const struct {
        const char *name;
        bool userSets;    // the user sets type 2 and start 40000 while the filter lives
        bool filterSets;  // the filter is given type 1 and start kDay + 5
        TFilterType type;
        TDateTime start;
    } cases[] = {
        {"only read", false, false, ftNone, 39127},
        {"only read, the user changed it meanwhile", true, false, ftRange, 40000},
        {"changed in the filter", false, true, ftExact, kDay + 5},
        {"changed in both: the user's stays", true, true, ftRange, 40000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        dna->DateFilterType = ftNone;
        dna->StartDate = 39127;
        dna->EndDate = 39447;
        {
            TTimeDateFilter filter(*dna);
            if (c.filterSets) {
                filter.FilterType = ftExact;
                filter.SetStartDateTime(kDay + 5);
            }
            // The user's change falls between the filter's construction and its end. In the last
            // case the filter read ftNone but finds ftRange when it ends, so its own ftExact is
            // dropped.
            if (c.userSets) {
                dna->DateFilterType = ftRange;
                dna->StartDate = 40000;
            }
        }
        EXPECT_EQ(dna->DateFilterType, c.type);
        EXPECT_DOUBLE_EQ(dna->StartDate, c.start);
        // Neither side touches the end date, so it has to survive in every case.
        EXPECT_DOUBLE_EQ(dna->EndDate, 39447);
    }
}

}  // namespace
