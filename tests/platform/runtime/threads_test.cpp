// The platform's threads: how many an add-in may keep busy, and how a thread for pure work starts.
#include <pthread.h>
#include <sched.h>
#include <signal.h>

#include <cstddef>
#include <thread>

#include <gtest/gtest.h>

#include "platform/runtime/threads.h"
#include "tests/support/thread_limit_override.h"

namespace {

TEST(ThreadLimitTest, StartsAsTheCoresOfTheAffinityMaskAndTakesAHostsSetting) {
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    // The default counts the cores in the affinity mask, which can be fewer than the machine has.
    EXPECT_EQ(platform::ThreadLimit(), CPU_COUNT(&all));

    // Bound to one core, as under taskset -c, the process keeps one thread busy.
    cpu_set_t one;
    CPU_ZERO(&one);
    // Takes the first core in the mask, since core 0 may be outside it.
    for (std::size_t cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &all)) {
            CPU_SET(cpu, &one);
            break;
        }
    }
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    // The limit must follow the narrowed mask, so a value remembered from the first call would
    // fail here.
    EXPECT_EQ(platform::ThreadLimit(), 1);
    // Restored before the later checks, which compare with the full count again.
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

namespace {

TEST(ThreadsTest, AWorkThreadTakesNoSignalMeantForTheProcessAndTheCallersMaskStays) {
    sigset_t caller_before;
    // With a null set, pthread_sigmask changes nothing and only reads the current mask.
    ASSERT_EQ(pthread_sigmask(SIG_BLOCK, nullptr, &caller_before), 0);
    sigset_t worker;
    sigemptyset(&worker);
    // A signal mask belongs to one thread, so the worker has to read its own. The join below must
    // come before worker is examined, because the lambda writes to it by reference.
    std::thread thread = platform::StartWorkThread([&worker] { pthread_sigmask(SIG_BLOCK, nullptr, &worker); });
    thread.join();
    for (const int meant_for_the_process : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGCHLD}) {
        EXPECT_EQ(sigismember(&worker, meant_for_the_process), 1) << meant_for_the_process;
    }
    // These arise from what the thread itself does, such as writing to a broken pipe or a bad
    // memory access, so they must stay deliverable to it.
    for (const int its_own : {SIGPIPE, SIGXFSZ, SIGSEGV, SIGBUS, SIGFPE}) {
        EXPECT_EQ(sigismember(&worker, its_own), 0) << its_own;
    }
    sigset_t caller_after;
    ASSERT_EQ(pthread_sigmask(SIG_BLOCK, nullptr, &caller_after), 0);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
        // Compared with the earlier mask and not with 0, because the test process may have been
        // started with some signals already blocked.
        EXPECT_EQ(sigismember(&caller_after, signal), sigismember(&caller_before, signal)) << signal;
    }
}

}  // namespace
