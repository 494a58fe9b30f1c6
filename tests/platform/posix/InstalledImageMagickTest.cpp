// The installed ImageMagick asked again what it once answered: its own
// run-length files and ours must read as we read them. It is a program of the
// Linux machine that builds and tests.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Bitmap.h"
#include "platform/ImageMagickAnswers.h"
#include "platform/RunLengthFiles.h"
#include "support/ScratchFolder.h"

using namespace run_length_files;

namespace {

// The installed ImageMagick asked again, under the label "live": a file it
// refuses is a skip with its own message, since what it accepts beyond the
// format is its own affair; whatever it reads must read as ours.
class InstalledImageMagick : public ::testing::Test {
protected:
    ScratchFolder scratch;
    const fs::path folder = scratch.Root();
    std::vector<std::string> refusals;

    struct Answer {
        bool ok;
        std::string output;  // standard output
        std::string errors;  // standard error, whatever the status
    };
    Answer Command(const std::string& command) const {
        const fs::path errors = folder / "errors";
        Answer answer{false, "", ""};
        if (std::FILE* pipe = popen((command + " 2>'" + errors.string() + "'").c_str(), "r")) {
            char buffer[65536];
            for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
                answer.output.append(buffer, got);
            answer.ok = pclose(pipe) == 0;
        }
        std::ifstream in(errors);
        answer.errors.assign(std::istreambuf_iterator<char>(in), {});
        return answer;
    }
    // ImageMagick's pixels of the file, or nothing when it refuses it, which
    // is noted with what it said.
    std::optional<std::string> MagickRgb(const std::string& what, const fs::path& path) {
        const std::string command = "convert '" + path.string() + "' -depth 8 rgb:-";
        const Answer answer = Command(command);
        if (answer.ok) return answer.output;
        Refused(what, command, answer);
        return std::nullopt;
    }
    void Refused(const std::string& what, const std::string& command, const Answer& answer) {
        refusals.push_back(what + "\n  " + command + "\n  " +
                           (answer.errors.empty() ? "failed without a message\n" : answer.errors));
    }
    fs::path Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
        const fs::path path = folder / name;
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                     static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    void SkipForRefusals() {
        std::string all;
        for (const std::string& refusal : refusals) all += "\n" + refusal;
        if (!refusals.empty()) GTEST_SKIP() << "ImageMagick refused " << refusals.size() << " of them:" << all;
    }
};

// ImageMagick writes its 8-bit palette files run-length encoded (with an end
// of line after the last row): we read them as it does.
TEST_F(InstalledImageMagick, ItsOwnEncodedFilesReadAsItReadsThem) {
    const fs::path path = folder / "magick.bmp";
    for (const imagemagick::OwnFile& own : imagemagick::kOwnFiles) {
        std::string command = own.command;
        command.replace(command.find("FILE"), 4, "'" + path.string() + "'");
        SCOPED_TRACE(command);
        const Answer written = Command(command);
        if (!written.ok) {
            Refused("writing", command, written);
            continue;
        }
        std::ifstream in(path, std::ios::binary);
        const std::vector<std::uint8_t> file{std::istreambuf_iterator<char>(in), {}};
        ASSERT_GT(file.size(), 34u);
        ASSERT_EQ(file[30], 1) << "ImageMagick wrote no RLE8 file";
        const std::unique_ptr<BitmapImage> image = Load(file);
        ASSERT_NE(image, nullptr);
        if (const std::optional<std::string> magick = MagickRgb("reading", path)) {
            EXPECT_EQ(Rgb(*image), *magick);
        }
    }
    SkipForRefusals();
}

// Our encoder's files, and streams of every escape, read by ImageMagick as by us.
TEST_F(InstalledImageMagick, ReadsOurEncodedFilesAsWeDo) {
    for (const auto& [name, file] : OurEncodedFiles()) {
        SCOPED_TRACE(name);
        const std::unique_ptr<BitmapImage> image = Decode(file);
        ASSERT_NE(image, nullptr);
        if (const std::optional<std::string> magick = MagickRgb(name, Write("ours.bmp", file))) {
            EXPECT_EQ(Rgb(*image), *magick);
        }
    }
    SkipForRefusals();
}

}  // namespace
