#pragma once
// Guide marks for fusing a stereogram: two dots above the picture (or below
// it), as far apart as its background repeats. A viewer converges until the two dots
// become three; the picture is then seen at the background's depth.
#include <cstdint>
#include <optional>

// Where the marks go and how large they are: by default above the picture,
// their radius a twelfth of the separation, from 3 to 12 pixels.
struct GuideMarks {
    bool below = false;
    std::optional<int> radius;
};

// The strip's height for marks this far apart: 4 radii and a row.
int GuideStripHeight(int separation, const GuideMarks& marks = {});

// Row y of the strip of GuideStripHeight rows, `width` pixels of blue,
// green and red bytes: white, with two black discs whose centres lie on the
// strip's middle row at columns c − s/2 and c − s/2 + s (c the picture's
// middle column, s the separation, halves truncated, as the generators place
// a pair), clipped at the picture's sides. The strip goes above the
// stereogram's rows, or after them when the marks go below.
void DrawGuideRow(std::uint8_t* row, int width, int y, int separation, const GuideMarks& marks = {});
