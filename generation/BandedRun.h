#pragma once
// The stereogram of a run made band by band: the depth grid holds a band of
// rows at a time, made from the decoded map as the band's rows are asked
// for, so that neither the grid nor the picture is ever held whole.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>

#include "Data.h"
#include "DepthRows.h"
#include "ResultRows.h"
#include "StereogramRows.h"

class StereogramBands {
public:
    // A band of the depth grid: 4 M depths (8 MB), work enough for every core.
    static constexpr std::size_t kGridBandDepths = std::size_t{1} << 22;

    // For the module's loaded map: raises what ProcessDepthMap raises; a
    // texture's rows are summarised here, a band of depths at a time. The
    // grid holds whole rows, gridDepths depths or one row at least.
    explicit StereogramBands(TModule& module, std::size_t gridDepths = kGridBandDepths);

    int Width() const { return module_.ImageWidth; }
    int Height() const { return module_.ImageHeight; }
    // The separation of the farthest depth of the whole picture: the
    // background's repeat. The first call goes through every row's depths.
    int FarthestSeparation();
    // Rows begin … end − 1 of the stereogram into out, in any order, on any
    // one thread at a time. Once every row has been made, the random
    // sequence stands past the picture's draws, as after a whole picture.
    void Make(int begin, int end, const ResultRows& out);
    // The save tells, on the run's thread, that every row is made; the run
    // hears it through the callback it set.
    void TellMade() const {
        if (made_) made_();
    }
    void WhenMade(std::function<void()> made) { made_ = std::move(made); }

private:
    // work(begin, end) for bands of rows that cover rows begin … end − 1,
    // each band's depths in the grid while it works.
    void ForEachDepthBand(int begin, int end, const std::function<void(int, int)>& work);
    // The grid to hold rows begin … end − 1, at most gridRows_: whether it
    // holds their depths already.
    bool Hold(int begin, int end);

    TModule& module_;
    int gridRows_;
    std::optional<DepthRowSource> depths_;
    int filledBegin_ = 0, filledEnd_ = 0;  // the rows whose depths the grid holds
    std::unique_ptr<StereogramRows> rows_;
    std::optional<int> farthest_;
    long long rowsMade_ = 0;
    std::function<void()> made_;
};
