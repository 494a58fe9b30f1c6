#pragma once
// A module set up as the run sets it up before its generation stage: the
// viewing constants, a depth grid and an empty 24-bit result.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "Data.h"
#include "Random.h"

// A 24-bit bitmap of width × height whose pixel (x, y) is colour(x, y).
inline std::unique_ptr<TBitmap> ColourPicture(int width, int height, const std::function<COLORREF(int, int)>& colour) {
    auto picture = std::make_unique<TBitmap>();
    picture->SetWidth(width);
    picture->SetHeight(height);
    picture->SetPixelFormat(pf24bit);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const COLORREF c = colour(x, y);
            std::uint8_t* p = picture->ScanLine(y) + 3 * x;
            p[0] = static_cast<std::uint8_t>(c >> 16);
            p[1] = static_cast<std::uint8_t>(c >> 8);
            p[2] = static_cast<std::uint8_t>(c);
        }
    return picture;
}

class GenerationTest : public ::testing::Test {
protected:
    TModule module{nullptr};

    void SetUp() override {
        RestartRandomSequence();
        module.PixelsPerCm = kRunPixelsPerCm;
        module.EyeSeparation = kRunEyeSeparation;
        module.ViewDistance = kRunViewDistance;
    }

    // A depth grid of width × height from depth(x, y), and a result bitmap.
    void Prepare(int width, int height, const std::function<int(int, int)>& depth) {
        module.ImageWidth = width;
        module.ImageHeight = height;
        module.DepthGrid = std::make_unique<TDepthGrid>(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const int z = depth(x, y);
                ASSERT_TRUE(z >= std::numeric_limits<TDepthGrid::Value>::min() &&
                            z <= std::numeric_limits<TDepthGrid::Value>::max())
                    << "the grid cannot hold depth " << z;
                module.DepthGrid->Row(y)[x] = static_cast<TDepthGrid::Value>(z);
            }
        module.Stereogram = std::make_unique<TBitmap>();
        module.Stereogram->SetWidth(width);
        module.Stereogram->SetHeight(height);
        module.Stereogram->SetPixelFormat(pf24bit);
    }

    // The smallest depth whose separation is s.
    int DepthGiving(int s) {
        for (int z = 0; z < 100000; ++z)
            if (module.Separation(z) == s) return z;
        ADD_FAILURE() << "no depth gives separation " << s;
        return 0;
    }

    // Pixel (x, y) of the result as a COLORREF.
    COLORREF ResultAt(int x, int y) const {
        const std::uint8_t* p = module.Stereogram->ScanLine(y) + 3 * x;
        return static_cast<COLORREF>(p[2] | (p[1] << 8) | (p[0] << 16));
    }
};
