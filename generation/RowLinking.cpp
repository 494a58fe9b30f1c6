#include "RowLinking.h"

#include <algorithm>
#include <cstring>

#include "Data.h"

SeparationTable::SeparationTable(TModule& module) : module_(module), separations_(kTabulated) {
    for (int z = 0; z < kTabulated; ++z) separations_[z] = module.Separation(z);
    ordered_ = std::is_sorted(separations_.begin(), separations_.end());
}

int SeparationTable::Untabulated(int z) const { return module_.Separation(z); }

int RowsPerBand(int width) { return std::max(1, (1 << 16) / std::max(1, width)); }

void WriteRow(const COLORREF* colors, int width, std::uint8_t* row) {
    // Four bytes at a time, the fourth overwritten by the next pixel; the
    // last pixel's three bytes one by one, so nothing past the row is touched.
    int x = 0;
    for (; x + 1 < width; ++x) {
        const auto v = static_cast<std::uint32_t>(SwapRedBlue(static_cast<int>(colors[x])));
        const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                                       static_cast<std::uint8_t>(v >> 16), 0};
        std::memcpy(row + 3 * x, bytes, 4);
    }
    for (; x < width; ++x) {
        const COLORREF v = static_cast<COLORREF>(SwapRedBlue(static_cast<int>(colors[x])));
        row[3 * x] = static_cast<std::uint8_t>(v);
        row[3 * x + 1] = static_cast<std::uint8_t>(v >> 8);
        row[3 * x + 2] = static_cast<std::uint8_t>(v >> 16);
    }
}
