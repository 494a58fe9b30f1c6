#pragma once
// Random-dot stereograms: every chain of linked pixels in a row shows the
// random colour drawn for the chain's root.
#include <memory>

#include "StereogramRows.h"

// The rows of a random-dot picture, for the module's depth grid and options.
std::unique_ptr<StereogramRows> RandomDotRows(TModule& module);
