#include "StereogramRows.h"

#include "Random.h"

void MakeWholeStereogram(TModule& module, StereogramRows& rows) {
    const int height = module.ImageHeight;
    if (rows.Summarizes()) rows.Summarize(0, height);
    rows.Make(0, height, ResultRows(*module.Stereogram));
    // A texture draws no colours, but the sequence advances as for random dots.
    ProgramRandom().Skip(static_cast<std::uint64_t>(module.ImageWidth) * height);
}
