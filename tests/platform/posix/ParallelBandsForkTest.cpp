// The worker pool in a forked child, which has none of its parent's threads.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

#include "platform/BandCoverage.h"

namespace {

// A child has none of the parent's workers; it must not wait for them.
TEST(ParallelBands, ForkedChildFinishes) {
    ASSERT_EQ(Coverage(500, 1), std::vector<int>(500, 1));  // the parent's pool exists
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        alarm(20);  // a hang ends the child instead of the test run
        const bool ok = Coverage(500, 1) == std::vector<int>(500, 1) && Coverage(800, 2) == std::vector<int>(800, 1);
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child was stopped by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(Coverage(500, 1), std::vector<int>(500, 1));
}

}  // namespace
