// The checks' limit of a BMP result: its file, 54 bytes of headers and H rows
// of 3 × W bytes padded to 4, must fit the format's 32-bit size field.
#include <gtest/gtest.h>

#include "FileChecks.h"

namespace {

TEST(BmpSizeProblemTest, RefusesExactlyTheFilesPast4GB) {
    const struct {
        int width, height;
        bool fits;
        const char* why;
    } cases[] = {
        // Rows of 196,608 bytes: 54 + 196,608 × 21,845 = 4,294,901,814.
        {65536, 21845, true, "the tallest that fits at this width"},
        {65536, 21846, false, "one row more: 4,295,098,422"},
        // Rows of 4 bytes (3 and a byte of padding): 54 + 4 × 1,073,741,810 = 4,294,967,294.
        {1, 1073741810, true, "the tallest one pixel wide"},
        {1, 1073741811, false, "one row more: 4,294,967,298"},
        {40000, 40000, false, "4.8 GB"},
        {600, 600, true, "the default picture"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const std::optional<AnsiString> problem = BmpSizeProblem(c.width, c.height);
        EXPECT_EQ(problem.has_value(), !c.fits);
        if (problem) {
            EXPECT_EQ(*problem, "-Стереограмма " + std::to_string(c.width) + " x " + std::to_string(c.height) +
                                    " слишком велика для BMP файла (больше 4 ГБ)");
        }
    }
}

}  // namespace
