#pragma once
// Bitmaps to save and a folder of their own to save them in, for the cases of
// the BMP save.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "Bitmap.h"
#include "Exception.h"
#include "support/ScratchFolder.h"

// A bitmap whose every pixel has its own colour, with the padding of every
// row in memory set to 0xAB, which must never reach a file.
inline void Paint(TBitmap& bitmap, int width, int height) {
    bitmap.SetWidth(width);
    bitmap.SetHeight(height);
    bitmap.SetPixelFormat(pf24bit);
    const std::size_t rowSize = BitmapImage::RowSizeFor(width);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = bitmap.ScanLine(y);
        for (int x = 0; x < width; ++x) {
            row[3 * x] = static_cast<std::uint8_t>(x);           // blue
            row[3 * x + 1] = static_cast<std::uint8_t>(y);       // green
            row[3 * x + 2] = static_cast<std::uint8_t>(x ^ y);   // red
        }
        std::fill(row + 3 * width, row + rowSize, 0xAB);
    }
}

inline std::vector<std::uint8_t> Encode(const TBitmap& bitmap) {
    std::vector<std::uint8_t> bytes;
    bitmap.WriteBmp([&](const std::uint8_t* data, std::size_t size) { bytes.insert(bytes.end(), data, data + size); });
    return bytes;
}

inline std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The action raises the program's Exception with this message.
inline void ExpectError(const std::function<void()>& action, const std::string& message) {
    try {
        action();
        ADD_FAILURE() << "no error, expected \"" << message << "\"";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), message);
    }
}

class BmpSave : public ::testing::Test {
protected:
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder_)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    ScratchFolder scratch_;
    const std::filesystem::path folder_ = scratch_.Root();
};
