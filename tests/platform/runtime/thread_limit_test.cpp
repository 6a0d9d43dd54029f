// The thread limit: the cores the process may run on, unless a host sets it.
#include <sched.h>

#include <cstddef>

#include <gtest/gtest.h>

#include "platform/runtime/thread_limit.h"
#include "tests/support/thread_limit_override.h"

namespace {

TEST(ThreadLimitTest, StartsAsTheCoresOfTheAffinityMaskAndTakesAHostsSetting) {
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    EXPECT_EQ(platform::ThreadLimit(), CPU_COUNT(&all));

    // Bound to one core, as under taskset -c, the process keeps one thread busy.
    cpu_set_t one;
    CPU_ZERO(&one);
    for (std::size_t cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &all)) {
            CPU_SET(cpu, &one);
            break;
        }
    }
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    EXPECT_EQ(platform::ThreadLimit(), 1);
    ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);

    {
        const support::ThreadLimitOverride limit(3);
        EXPECT_EQ(platform::ThreadLimit(), 3);
    }
    platform::SetThreadLimit(-5);
    EXPECT_EQ(platform::ThreadLimit(), CPU_COUNT(&all)) << "a limit below 1 is the default";
    platform::SetThreadLimit(0);
}

}  // namespace
