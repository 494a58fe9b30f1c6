// Pictures far larger than memory on the command line, under a limit of the
// address space that only a child of the test may have.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cli/HostileFiles.h"
#include "support/PictureFiles.h"
#include "support/Pictures.h"
#include "support/LargestBlock.h"
#include "support/ProcessLimits.h"


namespace {

using namespace hostile_files;


#if !defined(__SANITIZE_ADDRESS__)
std::string Sparse(const fs::path& path, int width, int height) {
    WriteSparseGreyPicture(path, width, height);
    return path.string();
}

// Its header, then a hole of the samples' full length.
std::string SparsePgm(const fs::path& path, int width, int height) {
    const std::string header = "P5\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    WriteBytes(path, header);
    fs::resize_file(path, header.size() + std::uintmax_t{1} * width * height);
    return path.string();
}
#endif

// Pictures far larger than memory, where only 256 MB more address space may
// be taken: a refusal or a clear error, never a crash, nothing written.
TEST_F(HostileFilesTest, HugePicturesAreRefusedWithinBoundedMemory) {
    // Claims of a few kilobytes: one beyond what either decoder takes, one
    // that the direct reader of 8-bit rows would take if the file held it.
    // The other forms' claims of a few kilobytes: each refused by what it
    // holds before anything is reserved.
    const std::string claims[] = {(folder / "claims-60000.bmp").string(), (folder / "claims-20000.bmp").string(),
                                  (folder / "claims.png").string(),       (folder / "claims.jpg").string(),
                                  (folder / "claims.tga").string(),       (folder / "claims.pgm").string()};
    WriteBytes(claims[0], Patched(GreyMap(), {{kWidthField, 60000}, {kHeightField, 60000}}));
    WriteBytes(claims[1], Patched(GreyMap(), {{kWidthField, 20000}, {kHeightField, 20000}}));
    const Samples grey{kWidth, kHeight, 1, std::vector<std::uint16_t>(kWidth * kHeight, 77)};
    WriteBytes(claims[2], WithClaimedSize(PngBytes(grey, 8), 30000, 30000));
    std::string jpeg = JpegBytes(Samples{8, 8, 3, std::vector<std::uint16_t>(8 * 8 * 3, 99)});
    jpeg.replace(jpeg.find("\xFF\xC0") + 5, 4, "\x9C\x40\x9C\x40");  // 40000 x 40000
    WriteBytes(claims[3], jpeg);
    std::string tga = Bytes(std::vector<std::uint8_t>{0, 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x30, 0x75, 0x30, 0x75, 8, 0});
    for (int i = 0; i < 20; ++i) tga += "\xFF\x80";
    WriteBytes(claims[4], tga);
    WriteBytes(claims[5], "P5\n30000 30000\n255\n" + std::string(4000, '\x80'));
    const struct {
        const char* why;
        std::string path;
        int mapStatus;
        std::string mapErrors;
        const char* reason;  // of a refused file, after its role's line
        // A texture is loaded at the checks: one whose picture memory cannot
        // hold fails the call as a run does.
        bool textureFindsNoMemory = false;
    } files[] = {
        // 10.8 GB and 1.2 GB as 24-bit rows.
        {"a few kilobytes claiming 60000 x 60000", claims[0], 2, kDepthMapRefused, "BMP повреждён (строк меньше, чем указано)"},
        {"a few kilobytes claiming 20000 x 20000", claims[1], 2, kDepthMapRefused, "BMP повреждён (строк меньше, чем указано)"},
        {"a PNG of a few hundred bytes claiming 30000 x 30000", claims[2], 2, kDepthMapRefused, "PNG повреждён или слишком велик (данные изображения)"},
        {"a JPEG of a few hundred bytes claiming 40000 x 40000", claims[3], 2, kDepthMapRefused,
         "JPEG повреждён, слишком велик или в виде, который не читается"},
        {"a run-length TGA of 58 bytes claiming 30000 x 30000", claims[4], 2, kDepthMapRefused, "TGA повреждён или в виде, который не читается"},
        {"a PGM of 4 kilobytes claiming 30000 x 30000", claims[5], 2, kDepthMapRefused, "PGM/PPM повреждён (заголовок или длина)"},
#if !defined(__SANITIZE_ADDRESS__)
        // Under the address sanitizer an allocation that fails ends the
        // process, so files that really hold such pictures are left to the
        // plain build.
        // 3.6 GB present: passed by its headers, as a map of its size is
        // well within the format; its stereogram's BMP (10.8 GB) is not,
        // which the checks say before anything is reserved.
        {"a sparse 3.6 GB file of 60000 x 60000 at 8 bits", Sparse(folder / "sparse-huge.bmp", 60000, 60000), 2,
         "Обнаружены следующие ошибки:\n-Стереограмма 60000 x 60000 слишком велика для BMP файла (больше 4 ГБ)\n",
         nullptr, true},
        // 400 MB present, 1.2 GB as rows: passed by its headers, so the run
        // is what finds that its pictures cannot be had.
        {"a sparse 400 MB file of 20000 x 20000 at 8 bits",
         Sparse(folder / "sparse-large.bmp", 20000, 20000), 1, "stereogram: Out of memory\n", nullptr, true},
        // A PGM map is judged by its header, as a BMP is: the lack of memory
        // is the run's, not a refusal of the file.
        {"a sparse 400 MB PGM of 20000 x 20000", SparsePgm(folder / "sparse-large.pgm", 20000, 20000), 1,
         "stereogram: Out of memory\n", nullptr, true},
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
        const std::string reason = file.reason ? "  " + file.path + ": " + file.reason + "\n" : "";
        const std::string asTexture =
            file.textureFindsNoMemory ? "1\nstereogram: Out of memory\n" : std::string("2\n") + kTextureRefused + reason;
        EXPECT_EQ(report, std::to_string(file.mapStatus) + "\n" + file.mapErrors + reason + asTexture);
        EXPECT_FALSE(fs::exists(fresh));
        EXPECT_EQ(ReadBytes(existing), earlierResult);
    }

#if defined(__SANITIZE_ADDRESS__)
    // Here the allocator can say what was asked of it: for the claims of
    // tiny files, no block near the claimed size, not even one that failed.
    for (const std::string& claim : claims) {
        SCOPED_TRACE(claim);
        LargestBlock watch;
        ASSERT_TRUE(watch.Watch());
        const Outcome outcome = Call({"--texture", claim, claim, (folder / "r.bmp").string()});
        const std::size_t largest = watch.Stop();
        EXPECT_EQ(outcome.status, 2);
        // The file is read whole (a few kilobytes) and the refusal is text:
        // 1 MB is far above both and far below even 400 MB of 8-bit rows.
        EXPECT_GT(largest, 0u) << "the hook saw nothing: it proves nothing";
        EXPECT_LT(largest, std::size_t{1} << 20);
    }
#endif
}

#if !defined(__SANITIZE_ADDRESS__)
// --reveal of a stereogram whose relief memory cannot hold says so in the
// platform's words, as a run does, and writes nothing: the 8-bit stereogram
// (400 MB) is read within the limit, its 24-bit relief (1.2 GB) is not.
TEST_F(HostileFilesTest, RevealWithoutMemoryIsOutOfMemory) {
    const std::string stereogram = Sparse(folder / "sparse-large.bmp", 20000, 20000);
    const std::string relief = (folder / "relief.png").string();
    const std::string report = file_safety::InChild([&] {
        if (!file_safety::LimitAddressSpace(std::size_t{640} << 20)) return std::string("(no limit set)");
        const Outcome outcome = Call({"--reveal", stereogram, relief});
        return std::to_string(outcome.status) + "\n" + outcome.errors + outcome.printed;
    });
    EXPECT_EQ(report, "1\nstereogram: Out of memory\n");
    EXPECT_FALSE(fs::exists(relief));
}

// The guides' strip counts: a map whose stereogram's BMP would just fit
// (54 + 196,608 × 21,797 bytes) is refused with the strip's rows, at most 49.
TEST_F(HostileFilesTest, GuidesStripCountsInTheBmpLimit) {
    const std::string wide = Sparse(folder / "wide.bmp", 65536, 21797);
    const std::string fresh = (folder / "fresh.bmp").string();
    const Outcome outcome = Call({"--guides", wide, fresh});
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.errors, "Обнаружены следующие ошибки:\n"
                              "-Стереограмма 65536 x 21846 слишком велика для BMP файла (больше 4 ГБ)\n");
    EXPECT_FALSE(fs::exists(fresh));
}
#endif

}  // namespace
