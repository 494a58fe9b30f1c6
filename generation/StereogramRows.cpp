#include "StereogramRows.h"


void MakeWholeStereogram(TModule& module, StereogramRows& rows) {
    const int height = module.ImageHeight;
    if (rows.Summarizes()) rows.Summarize(0, height);
    rows.Make(0, height, ResultRows(*module.Stereogram));
    PassPictureDraws(module);
}

RandomSequence PictureRandomStart(const TModule& module) {
    return module.Options.randomStart ? RandomSequence(*module.Options.randomStart) : ProgramRandom();
}

void PassPictureDraws(const TModule& module) {
    if (!module.Options.randomStart)
        ProgramRandom().Skip(static_cast<std::uint64_t>(module.ImageWidth) * module.ImageHeight);
}
