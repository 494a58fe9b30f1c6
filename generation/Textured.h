#pragma once
// Textured stereograms: the roots of the chains sample the texture, which
// repeats with the largest separation met so far as its period.
#include <memory>

#include "StereogramRows.h"

// The rows of a textured picture, for the module's depth grid, texture and
// options; they need every row summarised first.
std::unique_ptr<StereogramRows> TexturedRows(TModule& module);
