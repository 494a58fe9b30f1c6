#include "Guides.h"

#include <algorithm>
#include <cstring>

namespace {

// The discs' radius: large enough to find at a glance, small beside the
// distance between them.
int MarkRadius(int separation, const GuideMarks& marks) {
    return marks.radius.value_or(std::clamp(separation / 12, 3, 12));
}

}  // namespace

int FarthestSeparation(TModule& module) {
    TDepthGrid::Value farthest = 0;
    for (int y = 0; y < module.ImageHeight; ++y) {
        const TDepthGrid::Value* row = module.DepthGrid->Row(y);
        farthest = std::max(farthest, *std::max_element(row, row + module.ImageWidth));
    }
    return module.Separation(farthest);
}

int GuideStripHeight(int separation, const GuideMarks& marks) { return 4 * MarkRadius(separation, marks) + 1; }

std::unique_ptr<TBitmap> WithGuides(const TBitmap& stereogram, int separation, const GuideMarks& marks) {
    const int width = stereogram.Width(), height = stereogram.Height();
    const int strip = GuideStripHeight(separation, marks);
    const int radius = MarkRadius(separation, marks);
    const int stripTop = marks.below ? height : 0, pictureTop = marks.below ? 0 : strip;
    const int left = width / 2 - separation / 2;
    const int centres[2] = {left, left + separation};
    const int middle = strip / 2;

    auto picture = std::make_unique<TBitmap>();
    picture->SetWidth(width);
    picture->SetHeight(strip + height);
    picture->SetPixelFormat(pf24bit);
    for (int y = 0; y < strip; ++y) {
        std::uint8_t* const row = picture->ScanLine(stripTop + y);
        std::memset(row, 0xFF, 3 * static_cast<std::size_t>(width));
        const int dy = y - middle;
        for (const int centre : centres) {
            for (int x = std::max(0, centre - radius); x <= std::min(width - 1, centre + radius); ++x) {
                const int dx = x - centre;
                if (dx * dx + dy * dy <= radius * radius) std::memset(row + 3 * static_cast<std::size_t>(x), 0, 3);
            }
        }
    }
    const std::size_t pixelBytes = 3 * static_cast<std::size_t>(width);
    for (int y = 0; y < height; ++y) std::memcpy(picture->ScanLine(pictureTop + y), stereogram.ScanLine(y), pixelBytes);
    return picture;
}
