#pragma once
// Hostile files on the command line: the good depth map and texture that they
// start from, a call as the user makes it, and what each refusal must leave.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "CommandLine.h"
#include "support/BmpBuilder.h"
#include "support/FileSafety.h"

namespace hostile_files {

namespace fs = std::filesystem;
using namespace bmp_builder;
using file_safety::ReadBytes;
using file_safety::WriteBytes;

constexpr const char* kDepthMapRefused =
    "Обнаружены следующие ошибки:\n"
    "-Указан неверный путь к файлу карты глубины или этот файл не является корректным 8 или 24 битным BMP "
    "файлом\n";
constexpr const char* kTextureRefused =
    "Обнаружены следующие ошибки:\n"
    "-Указан неверный путь к файлу текстуры или этот файл не является корректным BMP файлом\n";

constexpr int kWidth = 40, kHeight = 30;

// A good 8-bit depth map of kWidth × kHeight, as hostile files start.
inline BmpLayoutPlan GreyMap() {
    BmpLayoutPlan plan;
    plan.width = kWidth;
    plan.height = kHeight;
    plan.bitsPerPixel = 8;
    plan.palette = GreyPalette();
    plan.pixel = [](int x, int y) { return static_cast<std::uint32_t>((x * 6 + y) % 256); };
    return plan;
}

inline std::string Bytes(const std::vector<std::uint8_t>& file) { return {file.begin(), file.end()}; }

// The good map with fields overwritten.
inline std::string Patched(BmpLayoutPlan plan, const std::vector<std::pair<std::size_t, std::uint32_t>>& fields) {
    std::vector<std::uint8_t> file = BuildBmp(plan);
    for (const auto& [at, value] : fields) PutLE(file, at, value, at == kBitsField ? 2 : 4);
    return Bytes(file);
}

// What the user sees for one call: the exit status, then standard error, then
// anything printed on standard output.
struct Outcome {
    int status;
    std::string errors;
    std::string printed;
};

inline Outcome Call(std::vector<std::string> args) {
    args.insert(args.begin(), "stereogram");
    std::vector<const char*> argv;
    for (const std::string& arg : args) argv.push_back(arg.c_str());
    std::ostringstream out, err;
    const int status = RunCommandLine(static_cast<int>(argv.size()), argv.data(), out, err);
    return {status, err.str(), out.str()};
}

// The refusal of a file: its role's lines as they stand, then one line that
// names the file and gives a reason.
inline void ExpectRoleLineAndReason(const std::string& errors, const std::string& roleLines, const std::string& file) {
    ASSERT_EQ(errors.substr(0, roleLines.size()), roleLines) << errors;
    const std::string reason = errors.substr(roleLines.size());
    const std::string named = "  " + file + ": ";
    EXPECT_EQ(reason.substr(0, named.size()), named) << errors;
    EXPECT_GT(reason.size(), named.size() + 1) << errors;
    EXPECT_EQ(reason.find('\n'), reason.size() - 1) << errors;
}

class HostileFilesTest : public file_safety::ScratchFolderTest {
protected:
    std::string map, texture, existing;  // a good depth map and texture, and an earlier result
    const std::string earlierResult = "an earlier result, not to be touched";

    void SetUp() override {
        ScratchFolderTest::SetUp();
        map = (folder / "map.bmp").string();
        texture = (folder / "texture.bmp").string();
        existing = (folder / "existing.bmp").string();
        WriteBytes(map, Bytes(BuildBmp(GreyMap())));
        WriteBytes(texture, Bytes(BuildBmp(GreyMap())));
        WriteBytes(existing, earlierResult);
        // The good files pass the checks: every refusal below is the hostile file's.
        ASSERT_EQ(Call({"--texture", texture, map, (folder / "good.bmp").string()}).status, 0);
        fs::remove(folder / "good.bmp");
    }
    // The hostile file as the depth map and as the texture, each time once with
    // a new result name and once with an existing result.
    void ExpectRefusedEverywhere(const std::string& hostile) {
        const std::string fresh = (folder / "fresh.bmp").string();
        const struct {
            const char* role;
            std::vector<std::string> args;
            const char* errors;
        } uses[] = {
            {"as the depth map", {hostile}, kDepthMapRefused},
            {"as the texture", {"--texture", hostile, map}, kTextureRefused},
        };
        for (const auto& use : uses) {
            for (const std::string& result : {fresh, existing}) {
                SCOPED_TRACE(std::string(use.role) + ", result " + fs::path(result).filename().string());
                fs::remove(fresh);  // each call starts as it should end, so a fault shows once
                WriteBytes(existing, earlierResult);
                std::vector<std::string> args = use.args;
                args.push_back(result);
                const Outcome outcome = Call(args);
                EXPECT_EQ(outcome.status, 2);
                ExpectRoleLineAndReason(outcome.errors, use.errors, hostile);
                EXPECT_EQ(outcome.printed, "") << "no stage of a run may start";
                EXPECT_FALSE(fs::exists(fresh));
                EXPECT_EQ(ReadBytes(existing), earlierResult);
            }
        }
    }
};

}  // namespace hostile_files
