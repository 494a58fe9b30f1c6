// The depths are the extended format's whatever precision the thread's x87
// unit rounds at: Windows starts the threads it makes at 53 bits.
#include <gtest/gtest.h>

#include <thread>

#include "PrecisionCheck.h"

namespace {

using namespace precision_check;

TEST(X87Precision, DepthsOnAThreadAt53BitsAreTheExtendedOnes) {
    std::string report;
    std::thread([&] {
        x87::SetPrecisionControl(k53Bits);
        report = DepthsOfGrey153();
    }).join();
    EXPECT_EQ(report, "");
}

}  // namespace
