// The states of a job that ends in parts, event by event: whatever order
// the parts are taken and end in and whenever the job's own frame returns,
// the job is over once, after the last of them, and the failure it reports
// is the job's own or the first part's in order.

#include "compile/OrderedWork.h"
#include "platform/Compat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using TState = TJobParts::TState;

// One event: 'T' takes the next part, 'R' is the job's frame returning,
// a digit is that part ending.
struct TStatesCase {
    const char *Name;
    size_t Parts;
    std::string Events;
    std::vector<TState> After;  // the state after each event
};

const TStatesCase kCases[] = {
    {"the job returns after its parts",
     2,
     "TT01R",
     {TState::Offering, TState::Running, TState::Running, TState::AwaitingJob, TState::Over}},
    {"the job returns while its parts run",
     2,
     "TTR10",
     {TState::Offering, TState::Running, TState::Running, TState::Running, TState::Over}},
    {"the job returns while parts are offered",
     3,
     "TR0TT21",
     {TState::Offering, TState::Offering, TState::Offering, TState::Offering, TState::Running, TState::Running,
      TState::Over}},
    {"one part", 1, "T0R", {TState::Running, TState::AwaitingJob, TState::Over}},
    {"no parts", 0, "R", {TState::Over}},
};

TEST(OrderedWorkStates, AJobIsOverOnceAfterItsFrameAndEveryPart)
{
    for (const TStatesCase &c : kCases) {
        SCOPED_TRACE(c.Name);
        ASSERT_EQ(c.Events.size(), c.After.size());
        TJobParts parts(c.Parts);
        EXPECT_EQ(parts.State(), c.Parts ? TState::Offering : TState::AwaitingJob);
        int overs = 0;
        for (size_t i = 0; i < c.Events.size(); ++i) {
            const char event = c.Events[i];
            bool over = false;
            if (event == 'T')
                parts.Take();
            else if (event == 'R')
                over = parts.JobReturned(nullptr);
            else
                over = parts.PartEnded(size_t(event - '0'), nullptr);
            EXPECT_EQ(parts.State(), c.After[i]) << "after event " << i << " '" << event << "'";
            EXPECT_EQ(over, c.After[i] == TState::Over) << "after event " << i << " '" << event << "'";
            overs += over;
        }
        EXPECT_EQ(overs, 1);
        EXPECT_FALSE(parts.Failure());
    }
}

// Events the protocol never has are refused rather than counted.
TEST(OrderedWorkStates, EventsOutOfTurnAreRefused)
{
    TJobParts parts(1);
    EXPECT_THROW(parts.PartEnded(0, nullptr), std::logic_error);  // not taken
    EXPECT_EQ(parts.Take(), 0u);
    EXPECT_THROW(parts.Take(), std::logic_error);  // none left
    EXPECT_FALSE(parts.PartEnded(0, nullptr));
    EXPECT_THROW(parts.PartEnded(0, nullptr), std::logic_error);  // ended twice
    EXPECT_TRUE(parts.JobReturned(nullptr));
    EXPECT_THROW(parts.JobReturned(nullptr), std::logic_error);
}

QString MessageOf(const std::exception_ptr &failure)
{
    try {
        if (failure)
            std::rethrow_exception(failure);
    } catch (const Exception &e) {
        return e.Message();
    }
    return {};
}

// The job's own failure comes first; else the first failing part in order,
// not the first to fail in time.
TEST(OrderedWorkStates, TheFailureIsTheFramesElseTheFirstPartsInOrder)
{
    const auto failed = [](const char *what) { return std::make_exception_ptr(Exception(QString::fromLatin1(what))); };
    const struct {
        bool FrameFails;
        const char *Expected;
    } cases[] = {{false, "part 1"}, {true, "frame"}};
    for (const auto &c : cases) {
        TJobParts parts(3);
        for (int i = 0; i < 3; ++i)
            parts.Take();
        parts.PartEnded(2, failed("part 2"));
        parts.PartEnded(0, nullptr);
        parts.PartEnded(1, failed("part 1"));
        EXPECT_TRUE(parts.JobReturned(c.FrameFails ? failed("frame") : nullptr));
        EXPECT_EQ(MessageOf(parts.Failure()), QString::fromLatin1(c.Expected));
    }
}

}  // namespace
