// Frames: one stereogram per depth map, each exactly the one a single call
// makes for its map.
#include <gtest/gtest.h>

#include "ApngFrames.h"
#include "CliFixture.h"
#include "PictureLoader.h"
#include "PngReader.h"
#include "support/PictureFiles.h"
#include "support/Pictures.h"

namespace {

namespace fs = std::filesystem;

// Three maps of one size under maps and a texture as high as they are. Tests compare the whole
// listing of the scratch folder, "maps texture.bmp", so another file added here changes what they
// must expect.
class FramesTest : public CliTest {
protected:
    void SetUp() override {
        CliTest::SetUp();
        fs::create_directory(folder / "maps");
        // A square that moves from frame to frame.
        const char* const names[] = {"f0.bmp", "f1.bmp", "f2.bmp"};
        // The square moves 20 pixels a frame: it covers columns 41 to 89 in f0, 61 to 109 in f1
        // and 81 to 129 in f2, so it stays inside the 160 columns and the maps differ from one
        // another.
        for (int frame = 0; frame < 3; ++frame)
            WritePicture(folder / "maps" / names[frame], 160, 30, [frame](int x, int y, int) {
                return Grey(x > 40 + 20 * frame && x < 90 + 20 * frame && y > 5 && y < 25 ? 30 : 230);
            });
        WritePicture(folder / "texture.bmp", 70, 30);
    }
};

TEST_F(FramesTest, EachFrameIsWhatASingleCallMakes) {
    const std::vector<std::vector<const char*>> optionSets = {
        {}, {"--quality", "300", "--texture", "texture.bmp"}, {"--format", "png", "--guides", "--cross-eyed"}};
    for (const auto& options : optionSets) {
        SCOPED_TRACE(::testing::PrintToString(options));
        // This finds the form by its place: --format must stay first in its option set, with png
        // right after it. The size test keeps the empty set from being indexed.
        const bool png = options.size() > 1 && std::string(options[1]) == "png";
        std::vector<const char*> frames = options;
        frames.insert(frames.end(), {"--out-dir", "out", "maps/f0.bmp", "maps/f1.bmp", "maps/f2.bmp"});
        ASSERT_EQ(Run(frames), 0) << err.str();
        // Progress of frames goes to the error stream, so the standard output stays empty even
        // without --quiet.
        EXPECT_EQ(out.str(), "");
        std::string previous;
        for (const char* name : {"f0", "f1", "f2"}) {
            SCOPED_TRACE(name);
            std::vector<const char*> single;
            // A single call takes its form from the result's extension, so --format and its value
            // are left out and the rest is passed on unchanged.
            for (const char* option : options)
                if (std::string(option) != "--format" && std::string(option) != "png") single.push_back(option);
            const std::string map = std::string("maps/") + name + ".bmp";
            const std::string result = std::string("single.") + (png ? "png" : "bmp");
            // The list holds bare pointers into map and result, so both strings have to live until
            // Run returns.
            single.insert(single.end(), {map.c_str(), result.c_str()});
            ASSERT_EQ(Run(single), 0) << err.str();
            const std::string frame = Bytes(fs::path("out") / (std::string(name) + (png ? ".png" : ".bmp")));
            EXPECT_EQ(frame, Bytes(result));
            // This guards against a run that uses one map for every frame. In the first round
            // previous is empty, so the check begins to tell something at f1.
            EXPECT_NE(frame, previous);  // the relief moves
            previous = frame;
        }
        // Frames left from one option set could stand in for those that the next set fails to
        // make.
        fs::remove_all(folder / "out");
    }
}

// A damaged map among good ones: named, the others made, exit status 1.
TEST_F(FramesTest, AFailingFrameIsNamedAndTheOthersAreMade) {
    // The file starts with the BMP signature and then ends too soon, so it is refused as a cut-off
    // BMP rather than as an unknown kind of file.
    file_safety::WriteBytes(folder / "maps" / "f1.bmp", "BM damaged");
    EXPECT_EQ(Run({"--out-dir", "out", "maps/f0.bmp", "maps/f1.bmp", "maps/f2.bmp"}), 1);
    EXPECT_EQ(file_safety::Listing(folder / "out"), "f0.bmp f2.bmp");
    // The frames are counted by their place among the maps, not by successes: after the failure of
    // the second the next line says 3 of 3. The failure's report stands between the two progress
    // lines, in the order of the work.
    EXPECT_EQ(err.str(),
              "Кадр 1 из 3 готов: " + NativePath("out/f0.bmp") +
                  "\nstereogram: кадр из карты maps/f1.bmp не сделан:\nОбнаружены следующие ошибки:\n"
                  "-Указан неверный путь к файлу карты глубины или этот файл не является корректным 8 или 24 "
                  "битным BMP файлом\n  maps/f1.bmp: BMP повреждён (файл обрезан)\nКадр 3 из 3 готов: " +
                  NativePath("out/f2.bmp") + "\n");
}

// Maps whose frames would share a name are refused before anything is made.
TEST_F(FramesTest, MapsWithOneNameAreRefused) {
    fs::create_directory(folder / "other");
    WritePicture(folder / "other" / "f1.bmp", 160, 30);
    // A frame is named after its map without the folder, so maps/f1.bmp and other/f1.bmp clash,
    // and so does one map given twice.
    const std::vector<std::vector<const char*>> cases = {
        {"--out-dir", "out", "maps/f0.bmp", "maps/f1.bmp", "other/f1.bmp"},
        {"--out-dir", "out", "maps/f1.bmp", "maps/f1.bmp"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(::testing::PrintToString(args));
        EXPECT_EQ(Run(args), 2);
        EXPECT_NE(err.str().find("одно имя кадра \"f1\""), std::string::npos) << err.str();
        // Even the output folder must not appear, which shows that the names are compared before
        // the first frame is begun.
        EXPECT_FALSE(fs::exists(folder / "out"));
    }
}

TEST_F(FramesTest, BadFrameArgumentsAreRefused) {
    const std::vector<std::vector<const char*>> cases = {
        {"--out-dir", "out"},                                      // no map
        {"--out-dir", "out", "--format", "jpg", "maps/f0.bmp"},    // no such form
        {"maps/f0.bmp", "--out-dir"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(::testing::PrintToString(args));
        EXPECT_EQ(Run(args), 2);
        EXPECT_NE(err.str().find("Справка: stereogram --help"), std::string::npos) << err.str();
        EXPECT_FALSE(fs::exists(folder / "out"));
        EXPECT_FALSE(fs::exists(folder / "r.bmp"));
    }
}

// The form is named in any case, as a result's extension is read.
TEST_F(FramesTest, FormatInAnyCase) {
    // The two calls use different folders, so the second cannot pass on a file left by the first.
    ASSERT_EQ(Run({"--out-dir", "out", "--format", "PNG", "maps/f0.bmp"}), 0) << err.str();
    const std::string png = Bytes("out/f0.png");
    ASSERT_EQ(Run({"--out-dir", "single", "--format", "png", "maps/f0.bmp"}), 0) << err.str();
    EXPECT_EQ(png, Bytes("single/f0.png"));
}

// Whether the PNG holds exactly the pixels of the picture file.
::testing::AssertionResult SamePixels(const std::string& png, const fs::path& file) {
    std::unique_ptr<TBitmap> picture;
    if (!LoadAnyPicture(file.string(), picture)) return ::testing::AssertionFailure() << "cannot read " << file;
    // The frame is decoded by the PNG reader directly, while the picture file goes through the
    // general loader; the comparison is of colours, so a BMP and a PNG can be matched.
    const std::unique_ptr<BitmapImage> image = DecodePng(reinterpret_cast<const std::uint8_t*>(png.data()), png.size());
    // The sizes are compared before the loops, because the loops run over the picture's size and
    // would read past a smaller image.
    if (image == nullptr || image->width != picture->Width() || image->height != picture->Height())
        return ::testing::AssertionFailure() << "the frame does not decode at the picture's size";
    for (int y = 0; y < picture->Height(); ++y)
        for (int x = 0; x < picture->Width(); ++x)
            if (PixelColor(image->Row(y), x) != picture->Canvas()->Pixels(x, y))
                return ::testing::AssertionFailure() << "pixel " << x << ", " << y << " differs";
    return ::testing::AssertionSuccess();
}

// The animation's frames, in the maps' order, are the single calls' pictures.
TEST_F(FramesTest, TheAnimationHoldsEachFrame) {
    // The options come in two lists because --frame-ms and --format belong to the run of frames;
    // singleOptions keeps what shapes the picture itself.
    struct Case {
        std::vector<const char*> options, singleOptions;
        int frameMs;
        const char* animation;  // its folder is made, as a result's is
    };
    // The first case gives no --frame-ms and so pins the default of 100; the others take the
    // smallest and the largest value allowed, 10 and 10000. The third writes over the anim.png of
    // the first, so a finished animation can be replaced.
    const std::vector<Case> cases = {
        {{}, {}, 100, "anim.png"},
        {{"--frame-ms", "10"}, {}, 10, "new/anim.png"},
        {{"--format", "png", "--quality", "300", "--texture", "texture.bmp", "--frame-ms", "10000"},
         {"--quality", "300", "--texture", "texture.bmp"},
         10000,
         "anim.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.options));
        std::vector<const char*> frames = c.options;
        // The maps are given out of alphabetical order, so an animation that sorted its frames
        // would fail.
        frames.insert(frames.end(), {"--out-dir", "out", "--animation", c.animation, "maps/f2.bmp", "maps/f0.bmp", "maps/f1.bmp"});
        ASSERT_EQ(Run(frames), 0) << err.str();
        EXPECT_NE(err.str().find("Анимация готова: " + std::string(c.animation) + "\n"), std::string::npos) << err.str();
        // An empty result means that a checksum, a sequence number or a frame's control is wrong,
        // or that the file has no end chunk; the frames could not be compared then.
        const std::optional<ApngFile> apng = SplitApng(Bytes(c.animation));
        ASSERT_TRUE(apng.has_value());
        EXPECT_EQ(apng->declaredFrames, 3u);
        ASSERT_EQ(apng->frames.size(), 3u);
        const char* const order[] = {"f2", "f0", "f1"};
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(order[i]);
            std::vector<const char*> single = c.singleOptions;
            const std::string map = std::string("maps/") + order[i] + ".bmp";
            single.insert(single.end(), {map.c_str(), "single.bmp"});
            ASSERT_EQ(Run(single), 0) << err.str();
            EXPECT_TRUE(SamePixels(apng->frames[i].png, folder / "single.bmp"));
            // The delay is a fraction of a second with the milliseconds on top: 10000 over 1000 is
            // ten seconds.
            EXPECT_EQ(apng->frames[i].delayNumerator, c.frameMs);
            EXPECT_EQ(apng->frames[i].delayDenominator, 1000);
        }
        fs::remove_all(folder / "out");
    }
}

TEST_F(FramesTest, BadAnimationArgumentsAreRefused) {
    // One message serves two faults: a single map with --out-dir, and a call with no --out-dir at
    // all.
    const char* const severalMaps = "--animation собирает кадры нескольких карт: нужны --out-dir и хотя бы две карты глубины";
    // The numbers 9 and 10001 lie just outside the limits, and 1e3 would be in range if it were
    // read as a floating-point number, but plain digits are required.
    const std::vector<std::pair<std::vector<const char*>, std::string>> cases = {
        {{"--out-dir", "out", "--animation", "a.png", "maps/f0.bmp"}, severalMaps},
        {{"--animation", "a.png", "maps/f0.bmp", "r.bmp"}, severalMaps},
        {{"--out-dir", "out", "--frame-ms", "50", "maps/f0.bmp", "maps/f1.bmp"}, "--frame-ms нужен только вместе с --animation"},
        {{"--out-dir", "out", "--animation", "a.png", "--frame-ms", "9", "maps/f0.bmp", "maps/f1.bmp"},
         "--frame-ms: нужно целое число от 10 до 10000, а не \"9\""},
        {{"--out-dir", "out", "--animation", "a.png", "--frame-ms", "10001", "maps/f0.bmp", "maps/f1.bmp"},
         "--frame-ms: нужно целое число от 10 до 10000, а не \"10001\""},
        {{"--out-dir", "out", "--animation", "a.png", "--frame-ms", "1e3", "maps/f0.bmp", "maps/f1.bmp"},
         "--frame-ms: нужно целое число от 10 до 10000, а не \"1e3\""},
        {{"--out-dir", "out", "--animation", "a.bmp", "maps/f0.bmp", "maps/f1.bmp"},
         "--animation: анимация сохраняется в PNG, имя должно кончаться на .png, а не \"a.bmp\""},
        {{"--out-dir", "out", "maps/f0.bmp", "maps/f1.bmp", "--animation"}, "после --animation нужно значение"},
    };
    for (const auto& [args, line] : cases) {
        SCOPED_TRACE(::testing::PrintToString(args));
        EXPECT_EQ(Run(args), 2);
        EXPECT_NE(err.str().find("stereogram: " + line + "\n"), std::string::npos) << err.str();
        // The listing of the whole folder covers the frames' folder, the animation and r.bmp in
        // one check.
        EXPECT_EQ(file_safety::Listing(folder), "maps texture.bmp");
    }
}

// The animation may not replace a map, the texture or a frame: refused
// before anything is made.
TEST_F(FramesTest, TheAnimationReplacesNoInput) {
    // The inputs here are PNGs because an animation's name must end in .png: with a BMP map the
    // call would be refused for the name and the clash would not be reached.
    Samples grey{160, 30, 1, std::vector<std::uint16_t>(160 * 30, 128)};
    WriteFile(folder / "maps" / "g.png", PngBytes(grey, 8));
    Samples rgb{70, 30, 3, std::vector<std::uint16_t>(70 * 30 * 3, 50)};
    WriteFile(folder / "tex.png", PngBytes(rgb, 8));
    // The three names clash with a map, with the texture and with a frame still to be made. The
    // last needs --format png, as otherwise the frame would be out/f1.bmp and there would be no
    // clash.
    const std::vector<std::pair<std::vector<const char*>, std::string>> cases = {
        {{"--animation", "maps/g.png", "maps/f0.bmp", "maps/g.png"}, "-Анимация совпадает с файлом карты глубины maps/g.png"},
        {{"--animation", "tex.png", "--texture", "tex.png", "maps/f0.bmp", "maps/f1.bmp"}, "-Анимация совпадает с файлом текстуры"},
        {{"--animation", "out/f1.png", "--format", "png", "maps/f0.bmp", "maps/f1.bmp"}, "-Анимация совпадает с кадром из карты maps/f1.bmp"},
    };
    fs::create_directory(folder / "out");
    // The known content shows whether the refused calls touch a file that already lies where a
    // frame would go.
    file_safety::WriteBytes(folder / "out" / "f1.png", "earlier");
    for (const auto& [options, line] : cases) {
        SCOPED_TRACE(::testing::PrintToString(options));
        std::vector<const char*> args = {"--out-dir", "out"};
        args.insert(args.end(), options.begin(), options.end());
        EXPECT_EQ(Run(args), 2);
        EXPECT_NE(err.str().find(line + "\n"), std::string::npos) << err.str();
        EXPECT_EQ(Bytes("maps/g.png"), PngBytes(grey, 8));
        EXPECT_EQ(Bytes("tex.png"), PngBytes(rgb, 8));
        // No f0.png beside it: the refusal comes before the first frame, not when the animation is
        // about to be saved.
        EXPECT_EQ(file_safety::Listing(folder / "out"), "f1.png");
        EXPECT_EQ(Bytes("out/f1.png"), "earlier");
    }
}

// Without every frame, or with frames of different sizes, the animation is
// not saved (an earlier file stays, no temporary is left); the frames made
// are kept.
TEST_F(FramesTest, WithoutEveryFrameTheAnimationIsNotSaved) {
    // Each case spoils f1.bmp in its own way when its turn comes. The second writes a sound map
    // over the damaged one, so all three frames are made and just the width, 100 against 160,
    // stands in the way.
    const std::vector<std::pair<std::function<void()>, std::string>> cases = {
        {[&] { file_safety::WriteBytes(folder / "maps" / "f1.bmp", "BM damaged"); }, "сделаны не все кадры (2 из 3)"},
        {[&] { WritePicture(folder / "maps" / "f1.bmp", 100, 30); },
         "кадр " + NativePath("out/f1.bmp") + " размером 100 x 30, а первый кадр 160 x 30"},
    };
    file_safety::WriteBytes(folder / "anim.png", "earlier");
    for (const auto& [spoil, reason] : cases) {
        SCOPED_TRACE(reason);
        spoil();
        EXPECT_EQ(Run({"--out-dir", "out", "--animation", "anim.png", "maps/f0.bmp", "maps/f1.bmp", "maps/f2.bmp"}), 1);
        EXPECT_NE(err.str().find("stereogram: анимация anim.png не сделана: " + reason + "\n"), std::string::npos) << err.str();
        EXPECT_EQ(Bytes("anim.png"), "earlier");
        // The listing would show a temporary file left beside the animation; out is there because
        // the frames are kept.
        EXPECT_EQ(file_safety::Listing(folder), "anim.png maps out texture.bmp");
        // The frame after the spoilt one exists, so the trouble with f1 did not end the run.
        EXPECT_TRUE(fs::exists(folder / "out" / "f2.bmp"));
        fs::remove_all(folder / "out");
    }
}

// On a terminal the bar, drawn anew in place, ends at all frames done.
TEST_F(FramesTest, ATerminalSeesABar) {
    // The second argument of Run says that the error stream is a terminal, which turns the line
    // per frame into a bar.
    ASSERT_EQ(Run({"--out-dir", "out", "maps/f0.bmp", "maps/f1.bmp", "maps/f2.bmp"}, true), 0) << err.str();
    const std::string shown = err.str();
    // Each drawing starts with a carriage return and the code that clears the line, so a shorter
    // text leaves no tail of a longer one.
    EXPECT_EQ(shown.rfind("\r\033[K[", 0), 0u) << shown;
    // The start of the last drawing is found from the end; 4 is the length of the return and the
    // three-character clearing code, which leaves the text from the bar's bracket on.
    const std::string last = shown.substr(shown.rfind("\r\033[K") + 4);
    EXPECT_EQ(last.rfind("[##############################] 3/3 кадров, ", 0), 0u) << last;
    EXPECT_NE(last.find("кадр/с, осталось 0 с\n"), std::string::npos) << last;
    // The one line break is the one that closes the last drawing, as checked above; a break in an
    // earlier drawing would push the bar down the screen.
    EXPECT_EQ(std::count(shown.begin(), shown.end(), '\n'), 1);
}

}  // namespace
