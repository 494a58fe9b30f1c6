// --tile, --texture-shift, --magnify and --texture-map on the command line:
// their values, the options they need or refuse, and the files' checks.
#include <gtest/gtest.h>

#include <filesystem>

#include "CliFixture.h"
#include "support/Pictures.h"

namespace {

namespace fs = std::filesystem;

// Opens the refusals that come from checking the files. Refusals of the options themselves have
// another form, with the program's name in front and a pointer to the help after.
constexpr const char* kHeading = "Обнаружены следующие ошибки:\n";

// The sizes carry the cases: low.bmp has 14 rows against the map's 30, colours.bmp matches the map
// exactly, and wide.bmp is a single column too wide, the smallest mismatch there can be.
class PatternOptionsTest : public CliTest {
protected:
    void SetUp() override {
        CliTest::SetUp();
        WritePicture(folder / "map.bmp", 100, 30);
        WritePicture(folder / "low.bmp", 40, 14);
        WritePicture(folder / "colours.bmp", 100, 30);
        WritePicture(folder / "wide.bmp", 101, 30);
    }
};

// The values sit just outside the limits (0 and 17 for 1 to 16) or have something left over after
// a valid start, as in 2x and 1,2,3, so a parser that stops at the first bad character would fail
// here. The value -1,2 must be reported as a bad value of --texture-shift, not as an unknown
// option.
TEST_F(PatternOptionsTest, BadValuesAndPairsThatMakeNoSenseAreRefused) {
    const struct {
        std::vector<const char*> args;
        // Only the middle of the message; the loop adds the program's name and the help line
        // around it.
        const char* line;
    } cases[] = {
        {{"--texture", "low.bmp", "--magnify", "0", "map.bmp", "r.bmp"}, "--magnify: нужно целое число от 1 до 16, а не \"0\""},
        {{"--texture", "low.bmp", "--magnify", "17", "map.bmp", "r.bmp"}, "--magnify: нужно целое число от 1 до 16, а не \"17\""},
        {{"--texture", "low.bmp", "--magnify", "2x", "map.bmp", "r.bmp"}, "--magnify: нужно целое число от 1 до 16, а не \"2x\""},
        {{"--texture", "low.bmp", "--texture-shift", "3", "map.bmp", "r.bmp"},
         "--texture-shift: нужно X,Y - два целых числа от 0, а не \"3\""},
        {{"--texture", "low.bmp", "--texture-shift", "-1,2", "map.bmp", "r.bmp"},
         "--texture-shift: нужно X,Y - два целых числа от 0, а не \"-1,2\""},
        {{"--texture", "low.bmp", "--texture-shift", "1,2,3", "map.bmp", "r.bmp"},
         "--texture-shift: нужно X,Y - два целых числа от 0, а не \"1,2,3\""},
        {{"--texture", "low.bmp", "map.bmp", "r.bmp", "--texture-shift"}, "после --texture-shift нужно значение"},
        {{"--tile", "map.bmp", "r.bmp"}, "--tile нужен только вместе с --texture: повторять нечего"},
        {{"--texture-shift", "1,1", "map.bmp", "r.bmp"}, "--texture-shift нужен только вместе с --texture: сдвигать нечего"},
        {{"--magnify", "2", "map.bmp", "r.bmp"}, "--magnify нужен только вместе с --texture: увеличивать нечего"},
        {{"--texture", "low.bmp", "--texture-map", "colours.bmp", "map.bmp", "r.bmp"},
         "--texture-map и --texture вместе не используются: карта цветов сама раскрашивает рельеф, текстуре не "
         "остаётся места"},
        {{"--reveal", "map.bmp", "r.bmp", "--texture-map", "colours.bmp"},
         "--reveal берёт только STEREOGRAM и OUT, без других файлов и параметров"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        EXPECT_EQ(Run(c.args), 2);
        EXPECT_EQ(err.str(), std::string("stereogram: ") + c.line + "\nСправка: stereogram --help\n");
        // No case here may succeed, so r.bmp is never left over from an earlier one and needs no
        // removal between runs.
        EXPECT_FALSE(fs::exists(folder / "r.bmp"));
    }
}

// A texture lower than the map is refused unless tiled; magnified it needs
// fewer rows, shifted down more.
TEST_F(PatternOptionsTest, TextureHeightAndTextureMapAreChecked) {
    // Rows needed are the map's height divided by the magnification, rounded up, plus the shift
    // down. At magnification 3 that is 10 for 30 rows; a shift of 4 needs 14, just what low.bmp
    // has, and a shift of 5 needs 15 and is refused. A shift of 500 to the right leaves the height
    // message unchanged, and with --tile even 1000 rows down is accepted.
    const struct {
        std::vector<const char*> args;
        const char* errors;  // nullptr: made
    } cases[] = {
        {{"--texture", "low.bmp", "map.bmp", "r.bmp"}, "-Высота текстуры(14) меньше высоты карты глубины(30)\n"},
        {{"--texture", "low.bmp", "--tile", "map.bmp", "r.bmp"}, nullptr},
        {{"--texture", "low.bmp", "--tile", "--texture-shift", "1000,1000", "--magnify", "16", "map.bmp", "r.bmp"}, nullptr},
        {{"--texture", "low.bmp", "--magnify", "3", "map.bmp", "r.bmp"}, nullptr},  // rows 0 … 9
        {{"--texture", "low.bmp", "--magnify", "3", "--texture-shift", "0,4", "map.bmp", "r.bmp"}, nullptr},
        {{"--texture", "low.bmp", "--magnify", "3", "--texture-shift", "0,5", "map.bmp", "r.bmp"},
         "-Высота текстуры(14) меньше нужных 15 строк (карта глубины высотой 30, увеличение 3, сдвиг вниз 5)\n"},
        {{"--texture", "low.bmp", "--texture-shift", "500,0", "map.bmp", "r.bmp"},
         "-Высота текстуры(14) меньше высоты карты глубины(30)\n"},
        {{"--texture-map", "colours.bmp", "map.bmp", "r.bmp"}, nullptr},
        {{"--texture-map", "wide.bmp", "map.bmp", "r.bmp"},
         "-Размеры карты цветов(101 x 30) не совпадают с размерами карты глубины(100 x 30)\n"},
        {{"--texture-map", "missing.bmp", "map.bmp", "r.bmp"},
         "-Указан неверный путь к файлу карты цветов или этот файл не является корректным изображением\n"
         "  missing.bmp: нет такого файла\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        // Cases share one result name and some of them succeed. A picture left from the case
        // before would fail the check that a refusal makes nothing, or pass for the result of a
        // run that wrote none.
        fs::remove(folder / "r.bmp");
        if (c.errors == nullptr) {
            EXPECT_EQ(Run(c.args), 0) << err.str();
            // The result has the depth map's size, whatever the texture's size, shift or
            // magnification.
            EXPECT_EQ(SizeOfFile("r.bmp"), std::make_pair(100, 30));
        } else {
            EXPECT_EQ(Run(c.args), 2);
            // The missing texture map expects two lines after the heading, the general one and
            // then the file's name with the reason.
            EXPECT_EQ(err.str(), std::string(kHeading) + c.errors);
            EXPECT_FALSE(fs::exists(folder / "r.bmp"));
        }
    }
}

}  // namespace
