#pragma once
// The depth grid's rows from the depth map, for the whole picture at once or
// band by band.
#include "Data.h"

// Raises what ProcessDepthMap raises for a map or a Quality it cannot use.
void CheckDepthMap(const TModule& module);

// The depths of the picture's rows begin … end − 1 into the grid, which holds
// them, on the machine's cores.
void FillDepthRows(const TModule& module, TDepthGrid& grid, int begin, int end);
