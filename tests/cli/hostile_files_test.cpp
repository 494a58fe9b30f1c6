// Files that are no usable BMP, given on the command line as the depth map and
// as the texture: each is refused by the checks, before any run, and the
// result is neither created nor touched.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <sstream>

#include "CommandLine.h"
#include "support/FileSafety.h"
#include "support/Pictures.h"
#include "support/ProcessLimits.h"
#include "platform/BmpBuilder.h"
#include "support/RunLength.h"

#if defined(__SANITIZE_ADDRESS__)
#include <atomic>

// From the sanitizer runtime; GCC installs no header that declares it.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, std::size_t),
                                                         void (*free_hook)(const volatile void*));
#endif

namespace {

namespace fs = std::filesystem;
using namespace bmp_builder;
using run_length::Delta;
using run_length::EndOfLine;
using run_length::EndOfPicture;
using run_length::Indices;
using run_length::Repeat;
using run_length::Stream;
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
BmpLayoutPlan GreyMap() {
    BmpLayoutPlan plan;
    plan.width = kWidth;
    plan.height = kHeight;
    plan.bitsPerPixel = 8;
    plan.palette = GreyPalette();
    plan.pixel = [](int x, int y) { return static_cast<std::uint32_t>((x * 6 + y) % 256); };
    return plan;
}

std::string Bytes(const std::vector<std::uint8_t>& file) { return {file.begin(), file.end()}; }

// A map of kWidth × kHeight run-length encoded up to the end of its top row,
// where damage goes on with the stream.
std::string EncodedMap(int bits, const std::function<void(run_length::Stream&)>& damage) {
    const Indices index = [bits](int x, int y) { return static_cast<std::uint8_t>((x / 5 + y) % (bits == 8 ? 256 : 16)); };
    run_length::Stream stream = run_length::Encode(kWidth, kHeight, bits, index);
    stream.resize(stream.size() - 4);  // the last end of line and the end of the picture
    damage(stream);
    return Bytes(run_length::File(kWidth, kHeight, bits, bits == 8 ? GreyPalette() : run_length::SixteenColours(), stream));
}

// The good map with fields overwritten.
std::string Patched(BmpLayoutPlan plan, const std::vector<std::pair<std::size_t, std::uint32_t>>& fields) {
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

Outcome Call(std::vector<std::string> args) {
    args.insert(args.begin(), "stereogram");
    std::vector<const char*> argv;
    for (const std::string& arg : args) argv.push_back(arg.c_str());
    std::ostringstream out, err;
    const int status = RunCommandLine(static_cast<int>(argv.size()), argv.data(), out, err);
    return {status, err.str(), out.str()};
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
                EXPECT_EQ(outcome.errors, use.errors);
                EXPECT_EQ(outcome.printed, "") << "no stage of a run may start";
                EXPECT_FALSE(fs::exists(fresh));
                EXPECT_EQ(ReadBytes(existing), earlierResult);
            }
        }
    }
};

TEST_F(HostileFilesTest, EveryFileThatIsNoUsableBmpIsRefusedByTheChecks) {
    const std::string good = Bytes(BuildBmp(GreyMap()));
    BmpLayoutPlan sixteenColours = GreyMap();
    sixteenColours.palette.resize(16);
    sixteenColours.pixel = [](int x, int y) { return static_cast<std::uint32_t>((x + y) % 16); };

    const struct {
        const char* why;
        std::string bytes;  // written as hostile.bmp
    } files[] = {
        {"cut ten bytes before the end of the pixels", good.substr(0, good.size() - 10)},
        {"cut inside the info header", good.substr(0, 30)},
        {"one row more than the file holds", Patched(GreyMap(), {{kHeightField, kHeight + 1}})},
        {"pixel data offset past the end of the file", Patched(GreyMap(), {{kPixelOffsetField, 0xFFFFFFF0u}})},
        {"256 palette colours where the pixel offset leaves room for 16",
         Patched(sixteenColours, {{kColoursUsedField, 256}})},
        {"12 bits per pixel, no BMP bit depth", Patched(GreyMap(), {{kBitsField, 12}})},
        {"uncompressed rows labelled RLE8: the first run overruns its row", Patched(GreyMap(), {{kCompressionField, 1}})},
        {"RLE8 rows without the end of the picture", EncodedMap(8, [](Stream& s) { EndOfLine(s); })},
        {"RLE4 cut inside a literal run",
         Bytes(run_length::File(kWidth, kHeight, 4, run_length::SixteenColours(), {0, 5, 0x12, 0x34}))},
        {"RLE8 with a run past the end of the top row", EncodedMap(8, [](Stream& s) {
             Repeat(s, 1, 7);
             EndOfPicture(s);
         })},
        {"RLE4 with a delta above the top row, then a pixel", EncodedMap(4, [](Stream& s) {
             Delta(s, 0, 1);
             Repeat(s, 1, 7);
             EndOfPicture(s);
         })},
        {"RLE8 rows from the top down", Patched(GreyMap(), {{kCompressionField, 1}, {kHeightField, -kHeight}})},
        {"RLE8 claiming more pixels than 256 for each byte of its stream",
         Bytes(run_length::File(kWidth, kHeight, 8, GreyPalette(), {0, 1}))},
        {"a 64-byte info header, which no BMP version has", Patched(GreyMap(), {{kHeaderSizeField, 64}})},
        {"a PNG signature", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
        {"an empty file", ""},
    };
    const std::string hostile = (folder / "hostile.bmp").string();
    for (const auto& file : files) {
        SCOPED_TRACE(file.why);
        WriteBytes(hostile, file.bytes);
        ExpectRefusedEverywhere(hostile);
    }
    SCOPED_TRACE("a folder named like a picture");
    fs::remove(hostile);
    fs::create_directory(hostile);
    ExpectRefusedEverywhere(hostile);
}

#if defined(__SANITIZE_ADDRESS__)
// The largest single block asked of the allocator while watching is on.
std::atomic<bool> watching{false};
std::atomic<std::size_t> largestBlock{0};
void NoteBlock(const volatile void*, std::size_t size) {
    if (!watching) return;
    std::size_t seen = largestBlock;
    while (size > seen && !largestBlock.compare_exchange_weak(seen, size)) {
    }
}
void ForgetBlock(const volatile void*) {}
#endif

#if !defined(__SANITIZE_ADDRESS__)
std::string Sparse(const fs::path& path, int width, int height) {
    WriteSparseGreyPicture(path, width, height);
    return path.string();
}
#endif

// Pictures far larger than memory, where only 256 MB more address space may
// be taken: a refusal or a clear error, never a crash, nothing written.
TEST_F(HostileFilesTest, HugePicturesAreRefusedWithinBoundedMemory) {
    // Claims of a few kilobytes: one beyond what either decoder takes, one
    // that the direct reader of 8-bit rows would take if the file held it.
    const std::string claims[] = {(folder / "claims-60000.bmp").string(), (folder / "claims-20000.bmp").string()};
    WriteBytes(claims[0], Patched(GreyMap(), {{kWidthField, 60000}, {kHeightField, 60000}}));
    WriteBytes(claims[1], Patched(GreyMap(), {{kWidthField, 20000}, {kHeightField, 20000}}));
    const struct {
        const char* why;
        std::string path;
        int mapStatus;
        std::string mapErrors;
    } files[] = {
        // 10.8 GB and 1.2 GB as 24-bit rows.
        {"a few kilobytes claiming 60000 x 60000", claims[0], 2, kDepthMapRefused},
        {"a few kilobytes claiming 20000 x 20000", claims[1], 2, kDepthMapRefused},
#if !defined(__SANITIZE_ADDRESS__)
        // Under the address sanitizer an allocation that fails ends the
        // process, so files that really hold such pictures are left to the
        // plain build.
        // 3.6 GB present: passed by its headers, as a map of its size is
        // well within the format; the run finds no memory for its pictures.
        {"a sparse 3.6 GB file of 60000 x 60000 at 8 bits",
         Sparse(folder / "sparse-huge.bmp", 60000, 60000), 1, "stereogram: Out of memory\n"},
        // 400 MB present, 1.2 GB as rows: passed by its headers, so the run
        // is what finds that its pictures cannot be had.
        {"a sparse 400 MB file of 20000 x 20000 at 8 bits",
         Sparse(folder / "sparse-large.bmp", 20000, 20000), 1, "stereogram: Out of memory\n"},
#endif
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.why);
        const std::string fresh = (folder / "fresh.bmp").string();
        const std::string report = file_safety::InChild([&] {
            if (!file_safety::LimitAddressSpace(std::size_t{256} << 20)) return std::string("(no limit set)");
            const Outcome asMap = Call({file.path, fresh});
            const Outcome asTexture = Call({"--texture", file.path, map, existing});
            return std::to_string(asMap.status) + "\n" + asMap.errors + std::to_string(asTexture.status) + "\n" +
                   asTexture.errors;
        });
        EXPECT_EQ(report, std::to_string(file.mapStatus) + "\n" + file.mapErrors + "2\n" + kTextureRefused);
        EXPECT_FALSE(fs::exists(fresh));
        EXPECT_EQ(ReadBytes(existing), earlierResult);
    }

#if defined(__SANITIZE_ADDRESS__)
    // Here the allocator can say what was asked of it: for the claims of
    // tiny files, no block near the claimed size, not even one that failed.
    static const bool hooked = __sanitizer_install_malloc_and_free_hooks(NoteBlock, ForgetBlock) != 0;
    ASSERT_TRUE(hooked);
    for (const std::string& claim : claims) {
        SCOPED_TRACE(claim);
        largestBlock = 0;
        watching = true;
        const Outcome outcome = Call({"--texture", claim, claim, (folder / "r.bmp").string()});
        watching = false;
        EXPECT_EQ(outcome.status, 2);
        // The file is read whole (a few kilobytes) and the refusal is text:
        // 1 MB is far above both and far below even 400 MB of 8-bit rows.
        EXPECT_GT(largestBlock.load(), 0u) << "the hook saw nothing: it proves nothing";
        EXPECT_LT(largestBlock.load(), std::size_t{1} << 20);
    }
#endif
}

}  // namespace
