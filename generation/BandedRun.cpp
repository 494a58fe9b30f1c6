#include "BandedRun.h"

#include <algorithm>
#include <cstddef>

#include "DepthRows.h"
#include "ParallelBands.h"
#include "PictureDraws.h"
#include "RunRows.h"

StereogramBands::StereogramBands(TModule& module, std::size_t gridDepths)
    : module_(module),
      gridRows_(static_cast<int>(std::clamp<std::size_t>(gridDepths / std::max(1, module.ImageWidth), 1,
                                                         static_cast<std::size_t>(std::max(1, module.ImageHeight))))) {
    CheckDepthMap(module);
    depths_.emplace(module);
    module.DepthGrid = std::make_unique<TDepthGrid>(module.ImageWidth, gridRows_);
    rows_ = RunRows(module);
    if (rows_->Summarizes())
        ForEachDepthBand(0, Height(), [this](int begin, int end) { rows_->Summarize(begin, end); });
}

bool StereogramBands::Hold(int begin, int end) {
    // A picture whose grid holds every row fills it once.
    if (begin >= filledBegin_ && end <= filledEnd_) return true;
    module_.DepthGrid->MoveTo(begin);
    filledBegin_ = begin;
    filledEnd_ = end;
    return false;
}

void StereogramBands::ForEachDepthBand(int begin, int end, const std::function<void(int, int)>& work) {
    for (int first = begin; first < end; first += gridRows_) {
        const int last = std::min(end, first + gridRows_);
        if (!Hold(first, last)) depths_->FillOnCores(*module_.DepthGrid, first, last);
        work(first, last);
    }
}

int StereogramBands::FarthestSeparation() {
    if (!farthest_) {
        TDepthGrid::Value farthest = 0;
        ForEachDepthBand(0, Height(), [&](int begin, int end) {
            for (int y = begin; y < end; ++y) {
                const TDepthGrid::Value* row = module_.DepthGrid->Row(y);
                farthest = std::max(farthest, *std::max_element(row, row + Width()));
            }
        });
        farthest_ = module_.Separation(farthest);
    }
    return *farthest_;
}

void StereogramBands::Make(int begin, int end, const ResultRows& out) {
    for (int first = begin; first < end; first += gridRows_) {
        const int last = std::min(end, first + gridRows_);
        if (Hold(first, last)) {
            rows_->Make(first, last, out);
            continue;
        }
        // Each part of the band makes its depths and then its rows from them,
        // while they are in its core's cache: one pass on the workers. Parts
        // of a quarter of the usual band: a run's first pass meets workers
        // still starting, and with more parts those that start first take
        // more (a 600² picture took a sixth longer with the usual parts).
        ForEachBand(last - first, std::max(1, RowsPerBand(Width()) / 4), [&](int a, int b) {
            depths_->Fill(*module_.DepthGrid, first + a, first + b);
            rows_->Make(first + a, first + b, out);
        });
    }
    rowsMade_ += end - begin;
    if (rowsMade_ == Height()) PassPictureDraws(module_);
}
