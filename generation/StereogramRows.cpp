#include "StereogramRows.h"

#include "Random.h"
#include "TextureMapped.h"

std::unique_ptr<StereogramRows> RunRows(TModule& module) {
    if (module.UseTexture) return TexturedRows(module);
    if (module.Pattern.textureMap) return TextureMappedRows(module);
    return RandomDotRows(module);
}

void MakeWholeStereogram(TModule& module, StereogramRows& rows) {
    const int height = module.ImageHeight;
    if (rows.Summarizes()) rows.Summarize(0, height);
    rows.Make(0, height, ResultRows(*module.Stereogram));
    // A texture draws no colours, but the sequence advances as for random dots.
    ProgramRandom().Skip(static_cast<std::uint64_t>(module.ImageWidth) * height);
}
