#pragma once
// Which kind of stereogram the module's run makes.
#include <memory>

#include "StereogramRows.h"

// The rows of a textured picture when the run uses a texture, of a picture
// painted with the texture map when it has one, of random dots otherwise.
std::unique_ptr<StereogramRows> RunRows(TModule& module);
