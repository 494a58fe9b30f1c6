// The depth arithmetic at 64-bit precision whatever the thread started with:
// Windows starts the threads it makes at 53 bits.
#include <gtest/gtest.h>

#include <thread>

#include "PrecisionCheck.h"

namespace {

using namespace precision_check;

void SetPrecisionControl(unsigned short bits) {
    unsigned short word;
    __asm__ volatile("fnstcw %0" : "=m"(word));
    word = static_cast<unsigned short>((word & ~0x0300) | bits);
    __asm__ volatile("fldcw %0" : : "m"(word));
}

TEST(ExtendedPrecision, DepthsOnAThreadAt53BitsAreTheExtendedOnes) {
    std::string report;
    std::thread([&] {
        SetPrecisionControl(k53Bits);
        report = DepthsOfGrey153();
    }).join();
    EXPECT_EQ(report, "");
}

}  // namespace
