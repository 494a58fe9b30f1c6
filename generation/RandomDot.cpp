// Random-dot stereogram: every chain of linked pixels in a row shows the
// random colour drawn for the chain's root.
#include "RandomDot.h"

#include <vector>

#include "Data.h"
#include "LinkingModes.h"
#include "ParallelBands.h"
#include "PictureDraws.h"
#include "Random.h"
#include "ResultRows.h"
#include "RowLinking.h"
#include "StereogramRows.h"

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

class RandomDots : public StereogramRows {
public:
    explicit RandomDots(TModule& module)
        : module_(module), separation_(module), modes_(LinkingModes::Of(module)), start_(PictureRandomStart(module)) {}

    void Make(int begin, int end, const ResultRows& out) override {
        const int width = module_.ImageWidth;
        // Rows depend on each other only through the sequence: row y takes
        // draws y·W + 1 … (y + 1)·W, so each band starts from the state
        // skipped ahead.
        ForEachBand(end - begin, RowsPerBand(width), [&](int first, int last) {
            RandomSequence random = start_;
            random.Skip(static_cast<std::uint64_t>(begin + first) * width);
            std::vector<int> same(width);
            std::optional<ModeLinkedRow> linked;
            if (modes_) linked.emplace(*modes_);
            std::vector<COLORREF> drawn(width), colors(width);
            for (int y = begin + first; y < begin + last; ++y) {
                // Every column draws its colour before any linking, root or not.
                for (int x = 0; x < width; ++x) drawn[x] = DrawDot(random, module_.Options);
                const TDepthGrid::Value* depths = module_.DepthGrid->Row(y);
                if (linked) {
                    linked->Link(depths, y);
                    for (int x = 0; x < width; ++x) colors[x] = drawn[linked->Root(x)];
                } else {
                    LinkDepthRow(separation_, depths, width, same.data());
                    for (int x = width - 1; x >= 0; --x) colors[x] = same[x] == x ? drawn[x] : colors[same[x]];
                }
                WriteRow(colors.data(), width, out.Row(y));
            }
        });
    }

private:
    TModule& module_;
    const SeparationTable separation_;
    const std::optional<LinkingModes> modes_;
    const RandomSequence start_;  // before the picture's first draw
};

}  // namespace

std::unique_ptr<StereogramRows> RandomDotRows(TModule& module) { return std::make_unique<RandomDots>(module); }

void TModule::GenerateRandomDot() { MakeWholeStereogram(*this, *RandomDotRows(*this)); }
