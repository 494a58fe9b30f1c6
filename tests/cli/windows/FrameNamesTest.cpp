// Windows' file systems ignore case: frames whose names differ only in case
// would overwrite each other, so their maps are refused as one name.
#include <gtest/gtest.h>

#include "cli/CliFixture.h"
#include "support/Pictures.h"

namespace {

namespace fs = std::filesystem;

class FrameNamesTest : public CliTest {};

TEST_F(FrameNamesTest, NamesThatDifferInCaseClash) {
    fs::create_directories(folder / "a");
    fs::create_directories(folder / "b");
    const struct {
        const char8_t* first;
        const char8_t* second;
    } cases[] = {{u8"a/F1.bmp", u8"b/f1.bmp"}, {u8"a/Кадр.bmp", u8"b/кАДР.bmp"}};
    for (const auto& c : cases) {
        const std::string first(reinterpret_cast<const char*>(c.first)),
            second(reinterpret_cast<const char*>(c.second));
        SCOPED_TRACE(first + " " + second);
        WritePicture(folder / fs::path(c.first), 160, 30);
        WritePicture(folder / fs::path(c.second), 160, 30);
        EXPECT_EQ(Run({"--out-dir", "out", first.c_str(), second.c_str()}), 2);
        EXPECT_NE(err.str().find("одно имя кадра"), std::string::npos) << err.str();
        EXPECT_FALSE(fs::exists(folder / "out"));
    }
}

}  // namespace
