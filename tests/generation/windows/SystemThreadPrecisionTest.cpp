// A thread that the system itself starts runs at the precision Windows gives
// it, 53 bits: the depths it makes are the extended ones all the same.
#include <gtest/gtest.h>

#include "SystemThread.h"
#include "generation/x86_64/PrecisionCheck.h"

namespace {

using namespace precision_check;

TEST(X87Precision, DepthsOnAThreadThatTheSystemStartedAreTheExtendedOnes) {
    unsigned short startedWith = 0;
    std::string report;
    ASSERT_TRUE(RunOnSystemThread([&] {
        startedWith = PrecisionControl();
        report = DepthsOfGrey153();
    }));
    EXPECT_EQ(report, "");
    // What the case stands on: were the thread at 64 bits already, it would
    // prove nothing.
    EXPECT_EQ(startedWith, k53Bits);
}

}  // namespace
