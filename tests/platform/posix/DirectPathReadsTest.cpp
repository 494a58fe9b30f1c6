// A file refused by its headers is judged from its head alone, counted by
// the bytes the kernel says this process read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "support/BmpBuilder.h"
#include "platform/DirectFileLoad.h"

using namespace bmp_builder;

namespace {

// Bytes this process has read from files so far; nothing where the kernel
// does not count them.
std::optional<std::uint64_t> BytesReadSoFar() {
    std::ifstream io("/proc/self/io");
    std::string key;
    std::uint64_t value = 0;
    while (io >> key >> value) {
        if (key == "rchar:") return value;
    }
    return std::nullopt;
}

// The headers lie in the first 64 KiB: when they are refused there, the rest
// of a long file is not read.
TEST_F(DirectFileLoad, LongFileRefusedByItsHeadersIsNotReadFurther) {
    if (!BytesReadSoFar()) GTEST_SKIP() << "the kernel does not count the bytes a process reads";
    BmpLayoutPlan rle;
    rle.width = 64;
    rle.bitsPerPixel = 8;
    rle.height = -64;  // top-down, which run-length files cannot be
    rle.compression = 1;
    rle.palette = GreyPalette();
    const std::vector<std::pair<const char*, std::vector<std::uint8_t>>> heads = {
        {"zeros", std::vector<std::uint8_t>(100, 0)},
        {"RLE-compressed from the top down", BuildBmp(rle)},
    };
    constexpr std::size_t kLength = std::size_t{64} << 20;
    for (const auto& [name, head] : heads) {
        SCOPED_TRACE(name);
        const std::string path = Write(head, std::min(head.size(), kLength));
        std::filesystem::resize_file(path, kLength);  // the rest sparse zeros
        const std::uint64_t before = *BytesReadSoFar();
        EXPECT_EQ(Load(path), nullptr);
        EXPECT_LT(*BytesReadSoFar() - before, std::uint64_t{1} << 20);
    }
}

}  // namespace
