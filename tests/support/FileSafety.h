#pragma once
// What a failed run may leave behind, for the tests that make runs fail: the
// bytes of a file, the names in a folder, each test in a scratch folder of
// its own. ProcessLimits.h has what only POSIX can set up.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/ScratchFolder.h"

namespace file_safety {

namespace fs = std::filesystem;

inline std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Each test in a fresh, empty folder of its own, made by SetUp and removed
// by TearDown, so that a table of cases can start each case afresh.
class ScratchFolderTest : public ::testing::Test {
protected:
    fs::path folder;

    void SetUp() override { folder = scratch_.emplace().Root(); }
    void TearDown() override { scratch_.reset(); }

private:
    std::optional<ScratchFolder> scratch_;
};

// The names in a folder, sorted and joined by spaces: a temporary file left
// behind shows up as a name starting with a dot.
inline std::string Listing(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) names.push_back(entry.path().filename().string());
    if (error) return "(cannot list: " + error.message() + ")";
    std::sort(names.begin(), names.end());
    std::string joined;
    for (const std::string& name : names) joined += (joined.empty() ? "" : " ") + name;
    return joined;
}

}  // namespace file_safety
