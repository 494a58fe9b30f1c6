// Random-dot stereogram: every chain of linked pixels in a row shows the
// random colour drawn for the chain's root.
#include <vector>

#include "Data.h"
#include "LinkingModes.h"
#include "ParallelBands.h"
#include "Random.h"
#include "ResultRows.h"
#include "RowLinking.h"

namespace {

// A dot's colour from its one draw, so that every choice of colours takes
// the sequence's values in the same order.
COLORREF DrawDot(RandomSequence& random, const RunOptions& options) {
    switch (options.dots) {
    case DotColours::kGrey:
        return static_cast<COLORREF>(random.Below(256)) * 0x010101;
    case DotColours::kBlackWhite:
        return random.Below(2) == 0 ? 0x000000 : 0xFFFFFF;
    case DotColours::kPalette:
        return options.palette[static_cast<std::size_t>(random.Below(static_cast<int>(options.palette.size())))];
    case DotColours::kColour:
        break;
    }
    return static_cast<COLORREF>(random.Below(65025) + 100);
}

}  // namespace

void TModule::GenerateRandomDot() {
    const int width = ImageWidth, height = ImageHeight;
    const SeparationTable separation(*this);
    const std::optional<LinkingModes> modes = LinkingModes::Of(*this);
    // Rows depend on each other only through the sequence: row y takes draws
    // y·W + 1 … (y + 1)·W, so each band starts from the state skipped ahead.
    const RandomSequence start = ProgramRandom();
    ForEachBand(height, RowsPerBand(width), [&](int begin, int end) {
        RandomSequence random = start;
        random.Skip(static_cast<std::uint64_t>(begin) * width);
        std::vector<int> same(width);
        std::optional<ModeLinkedRow> linked;
        if (modes) linked.emplace(*modes);
        std::vector<COLORREF> drawn(width), colors(width);
        for (int y = begin; y < end; ++y) {
            // Every column draws its colour before any linking, root or not.
            for (int x = 0; x < width; ++x) drawn[x] = DrawDot(random, Options);
            if (linked) {
                linked->Link(DepthGrid->Row(y), y);
                for (int x = 0; x < width; ++x) colors[x] = drawn[linked->Root(x)];
            } else {
                LinkDepthRow(separation, DepthGrid->Row(y), width, same.data());
                for (int x = width - 1; x >= 0; --x) colors[x] = same[x] == x ? drawn[x] : colors[same[x]];
            }
            WriteRow(colors.data(), width, Stereogram->ScanLine(y));
        }
    });
    ProgramRandom().Skip(static_cast<std::uint64_t>(width) * height);
}
