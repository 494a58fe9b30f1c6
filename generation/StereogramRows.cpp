/*
 * Drives one generator over all rows: any summaries first, then the picture, then the sequence's
 * skip.
 */
#include "StereogramRows.h"

#include "PictureDraws.h"

void MakeWholeStereogram(TModule& module, StereogramRows& rows) {
    const int height = module.ImageHeight;
    if (rows.Summarizes()) rows.Summarize(0, height);
    rows.Make(0, height, ResultRows(*module.Stereogram));
    PassPictureDraws(module);
}

