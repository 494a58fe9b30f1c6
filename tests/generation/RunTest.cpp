/*
 * Drives RunGeneration from start to end and checks what it leaves behind: the calls made on the
 * progress, the saved bitmap, the released buffers and the current directory. The fixture writes a
 * 90 x 40 depth map into a scratch folder and sets up a module to match; a test then changes what
 * it needs, runs, and reads the recorded calls or the file. The random sequence and the current
 * directory belong to the whole process, so SetUp restarts the first, and the test that chooses
 * another program folder puts the second back.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "Data.h"
#include "Exception.h"
#include "Files.h"
#include "ProgramFolder.h"
#include "Random.h"
#include "support/Pictures.h"
#include "support/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;

// A grey ramp with a raised square.
PixelBytes RaisedSquare(int x, int y, int) { return Grey((x > 30 && x < 60 && y > 10 && y < 30) ? 255 : x * 2); }

// Records every call of the run, in order, and keeps the list as a page would.
class RecordingProgress : public GenerationProgress {
public:
    // Survives a clear, so the tests can check the order of the whole run.
    std::vector<AnsiString> calls;
    std::vector<AnsiString> lines;

    void ClearLines() override {
        calls.push_back("clear");
        lines.clear();
    }
    void AddLine(const AnsiString& text) override {
        calls.push_back("add " + text);
        lines.push_back(text);
    }
    void ReplaceLine(int index, const AnsiString& text) override {
        calls.push_back("replace " + std::to_string(index) + " " + text);
        // at() throws for an index that was not added, so finishing a line that was never started
        // cannot pass unnoticed.
        lines.at(index) = text;
    }
    void HandlePendingEvents() override { calls.push_back("events"); }
    void SetButtonsEnabled(bool enabled) override { calls.push_back(enabled ? "buttons on" : "buttons off"); }
};

// The order matters: stage k writes line k, and a failure with n lines on the list stopped at
// entry n - 1.
const char* kStages[] = {"Загрузка карты глубины...", "Обработка карты глубины...", "Генерация стереограммы...",
                         "Сохранение изображения...", "Очищение ресурсов..."};

class RunTest : public ::testing::Test {
public:  // the failure table arranges each case on the fixture
    ScratchFolder scratch;
    // Members are initialised in the order they are declared, so scratch must stay above folder.
    const fs::path folder = scratch.Root();
    TModule module{nullptr};
    RecordingProgress progress;

    // Also called by hand between the failure cases, so it has to restore the map and the result
    // path. The map's size must equal ImageWidth and ImageHeight, or the run fails in its first
    // stage.
    void SetUp() override {
        RestartRandomSequence();
        WritePicture(folder / "map.bmp", 90, 40, RaisedSquare);
        module.DepthMapOk = module.ResultPathOk = true;
        module.DepthMapPath = (folder / "map.bmp").string();
        module.ResultPath = (folder / "out" / "result.bmp").string();
        module.ImageWidth = 90;
        module.ImageHeight = 40;
        module.Quality = 200;
    }

    // A file that cannot be opened reads as empty, which the callers' size and difference checks
    // then report.
    static std::vector<char> Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    void ExpectReleased() {
        EXPECT_EQ(module.Stereogram, nullptr);
        EXPECT_EQ(module.DepthMap, nullptr);
        EXPECT_EQ(module.DepthGrid, nullptr);
    }
};

TEST_F(RunTest, ReportsEveryStageAndHandlesEventsAtTenPoints) {
    module.RunGeneration(progress);

    std::vector<AnsiString> expected = {"buttons off", "clear", "events"};
    // Events are handled once after the clear, once inside each of the 5 stages and once between
    // stages: 1 + 5 + 4 = 10.
    for (int k = 0; k < 5; ++k) {
        expected.push_back("add " + AnsiString(kStages[k]) + " В процессе");
        expected.push_back("events");
        expected.push_back("replace " + std::to_string(k) + " " + kStages[k] + " Ок");
        if (k < 4) expected.push_back("events");
    }
    // The 22 expected entries plus the time line and the buttons make 24. A mismatch ends the test
    // here, because the iterators below need at least two calls.
    ASSERT_EQ(progress.calls.size(), expected.size() + 2);
    EXPECT_EQ(std::vector<AnsiString>(progress.calls.begin(), progress.calls.end() - 2), expected);
    // The time differs from run to run and its decimal mark may be a point or a comma, so only the
    // form is matched.
    EXPECT_TRUE(std::regex_match(progress.calls.end()[-2], std::regex("add Выполнено за: [0-9]+([.,][0-9]+)? сек")))
        << progress.calls.end()[-2];
    EXPECT_EQ(progress.calls.back(), "buttons on");
    EXPECT_EQ(progress.lines.size(), 6u);

    // Saved at its size, in a folder the run created; nothing left allocated.
    EXPECT_EQ(fs::file_size(folder / "out" / "result.bmp"), 54u + 272u * 40u);
    ExpectReleased();
    EXPECT_EQ(module.PixelsPerCm, 38.4f);
    EXPECT_EQ(module.EyeSeparation, 8.0f);
    EXPECT_EQ(module.ViewDistance, 20.0f);
    EXPECT_EQ(fs::path(GetCurrentDir()), fs::path(ExecutablePath()).parent_path());
}

TEST_F(RunTest, SecondRunReadsTheMapAgainAndDrawsNewDots) {
    module.RunGeneration(progress);
    const std::vector<char> first = Read(folder / "out" / "result.bmp");
    // The same picture is written again, so a difference between the files comes from the dots:
    // the test does not restart the random sequence between the runs.
    WritePicture(folder / "map.bmp", 90, 40, RaisedSquare);
    module.RunGeneration(progress);
    EXPECT_EQ(progress.lines.size(), 6u);
    const std::vector<char> second = Read(folder / "out" / "result.bmp");
    ASSERT_EQ(first.size(), second.size());
    EXPECT_NE(first, second);
}

TEST_F(RunTest, TexturedRunKeepsTheTexture) {
    module.Texture = std::make_unique<TBitmap>();
    module.Texture->SetWidth(150);
    module.Texture->SetHeight(40);
    module.Texture->SetPixelFormat(pf24bit);
    for (int y = 0; y < 40; ++y)
        for (int i = 0; i < 450; ++i) module.Texture->ScanLine(y)[i] = static_cast<std::uint8_t>(i * 7 + y);
    TBitmap* texture = module.Texture.get();
    module.UseTexture = true;
    module.RunGeneration(progress);
    EXPECT_EQ(module.Texture.get(), texture);
    // Every pixel of the bottom row is one of the texture's in that row.
    const std::vector<char> file = Read(folder / "out" / "result.bmp");
    // A row is 90 x 3 = 270 bytes, padded to 272 because BMP rows fill whole groups of four bytes;
    // 54 is the length of the headers.
    ASSERT_EQ(file.size(), 54u + 272u * 40u);
    // The file stores the bottom row first, so the bytes from offset 54 on belong to y = 39.
    const std::uint8_t* textureRow = texture->ScanLine(39);
    for (int x = 0; x < 90; ++x) {
        bool found = false;
        // The bytes are compared as unsigned, because a plain char may be negative from 128 up.
        for (int c = 0; c < 150 && !found; ++c)
            found = std::equal(file.begin() + 54 + 3 * x, file.begin() + 57 + 3 * x, textureRow + 3 * c,
                               [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
        EXPECT_TRUE(found) << x;
    }
}

// Each failure: its stage's line stays "В процессе", nothing stays allocated,
// the buttons come back, and the error names what went wrong. A result that
// cannot be made fails before the first stage, before any work: the list is
// left as it was.
TEST_F(RunTest, FailuresStopAtTheirStage) {
    struct Case {
        const char* what;
        std::function<void(RunTest&)> arrange;
        // Lines on the list when the run fails: 1 means the first stage had begun, 0 that none
        // had.
        std::size_t lines;
        const char* message;
    } cases[] = {
        {"depth map gone", [](RunTest& t) { fs::remove(t.folder / "map.bmp"); }, 1, "map.bmp"},
        {"depth map no longer a BMP",
         [](RunTest& t) { std::ofstream(t.folder / "map.bmp") << "not a picture"; }, 1, "map.bmp"},
        {"depth map of another size",
         [](RunTest& t) { WritePicture(t.folder / "map.bmp", 80, 40, RaisedSquare); }, 1, "80 x 40"},
        {"result folder two levels below a missing one",
         [](RunTest& t) { t.module.ResultPath = (t.folder / "a" / "b" / "r.bmp").string(); }, 0,
         "Cannot create file"},
        {"result name is a folder",
         [](RunTest& t) {
             // SetUp does not empty the scratch folder, so this folder stays; a case added after
             // this one has to remove it or use another result name.
             fs::create_directories(t.folder / "out" / "result.bmp");
         },
         0, "Cannot create file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        c.arrange(*this);
        progress = RecordingProgress();
        try {
            module.RunGeneration(progress);
            ADD_FAILURE() << "the run did not fail";
        } catch (const Exception& e) {
            EXPECT_NE(e.Message().find(c.message), AnsiString::npos) << e.Message();
        }
        // Has to end the test on a mismatch, because back() below needs a line to exist.
        ASSERT_EQ(progress.lines.size(), c.lines);
        if (c.lines == 0) {
            EXPECT_EQ(progress.calls, (std::vector<AnsiString>{"buttons off", "buttons on"}));
        } else {
            EXPECT_EQ(progress.lines.back(), AnsiString(kStages[c.lines - 1]) + " В процессе");
        }
        EXPECT_EQ(progress.calls.back(), "buttons on");
        ExpectReleased();
    }
}

// An installed wizard works in a folder of the user's: relative names are taken
// from the folder chosen, whatever the current folder is.
TEST_F(RunTest, RelativeNamesAreTakenFromTheChosenProgramFolder) {
    // The folder goes at the end of the test, which the current one may not.
    struct RestoreProgramFolder {
        // Runs even when an assertion ends the test early, and before the fixture's members are
        // destroyed.
        ~RestoreProgramFolder() {
            SetProgramFolder(ExtractFileDir(ExecutablePath()));
            SetCurrentDir(ProgramFolder());
        }
    } restore;
    SetProgramFolder(folder.string());
    // The backslash has to act as a folder separator: the file is expected inside rendered.
    module.ResultPath = "rendered\\cup.bmp";
    module.RunGeneration(progress);
    EXPECT_TRUE(fs::is_regular_file(folder / "rendered" / "cup.bmp"));
    EXPECT_EQ(fs::path(GetCurrentDir()), fs::canonical(folder));
}

}  // namespace
