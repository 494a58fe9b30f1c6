#pragma once
// The depths on a thread whatever its x87 precision: grey 153 at Quality 10
// is depth 205 in extended precision and 206 in double (the whole product
// comes out one less), so depths that followed the thread's rounding at 53
// bits would show in every pixel.
#include <cstdint>
#include <memory>
#include <string>

#include "Data.h"
#include "X87Reference.h"

namespace precision_check {

using x87::k53Bits;
using x87::PrecisionControl;

// Depths of a grey-153 map tall enough to be split into bands for the band
// workers, made on the calling thread; empty when every depth is 205 and the
// thread's own precision is as it was, otherwise what differed.
inline std::string DepthsOfGrey153() {
    const unsigned short before = PrecisionControl();
    TModule module(nullptr);
    module.ImageWidth = 256;
    module.ImageHeight = 1024;
    module.Quality = 10;
    module.DepthMap = std::make_unique<TBitmap>();
    module.DepthMap->SetWidth(module.ImageWidth);
    module.DepthMap->SetHeight(module.ImageHeight);
    module.DepthMap->SetPixelFormat(pf24bit);
    for (int y = 0; y < module.ImageHeight; ++y)
        for (int x = 0; x < 3 * module.ImageWidth; ++x) module.DepthMap->ScanLine(y)[x] = 153;
    module.ProcessDepthMap();
    std::string report;
    for (int y = 0; y < module.ImageHeight && report.empty(); ++y)
        for (int x = 0; x < module.ImageWidth; ++x)
            if (module.DepthGrid->Row(y)[x] != 205) {
                report = "depth " + std::to_string(module.DepthGrid->Row(y)[x]) + " at " + std::to_string(x) +
                         ", " + std::to_string(y) + " instead of 205; ";
                break;
            }
    if (PrecisionControl() != before) report += "the thread's own precision was changed";
    return report;
}

}  // namespace precision_check
