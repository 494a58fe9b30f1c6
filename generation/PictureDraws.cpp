/*
 * Hands out copies of a random state, so a picture's draws leave the program's sequence unmoved
 * until the skip afterwards.
 */
#include "PictureDraws.h"

#include <cstdint>

RandomSequence PictureRandomStart(const TModule& module) {
    return module.Options.randomStart ? RandomSequence(*module.Options.randomStart) : ProgramRandom();
}

void PassPictureDraws(const TModule& module) {
    if (!module.Options.randomStart)
        ProgramRandom().Skip(static_cast<std::uint64_t>(module.ImageWidth) * module.ImageHeight);
}
