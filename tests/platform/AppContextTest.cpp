#include "platform/AppContext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> g_destroyed;

struct First {
    int value = 1;
    ~First() { g_destroyed.push_back("first"); }
};
struct Second {
    ~Second() { g_destroyed.push_back("second"); }
};

TEST(AppContext, CreatesOnFirstUseInstallsFakesAndResetsNewestFirst)
{
    AppContext context;
    g_destroyed.clear();
    EXPECT_FALSE(context.has<First>());
    context.service<First>().value = 7;
    EXPECT_EQ(context.service<First>().value, 7);  // the same object again
    context.service<Second>();

    auto fake = std::make_unique<First>();
    fake->value = 42;
    context.install(std::move(fake));  // the replaced one is destroyed
    EXPECT_EQ(g_destroyed, std::vector<std::string>{"first"});
    EXPECT_EQ(context.service<First>().value, 42);

    g_destroyed.clear();
    context.reset();
    EXPECT_EQ(g_destroyed, (std::vector<std::string>{"first", "second"}));  // installed last, destroyed first
    EXPECT_FALSE(context.has<Second>());
}

}  // namespace
