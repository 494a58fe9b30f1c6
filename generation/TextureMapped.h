#pragma once
// The stereogram that paints a picture of the map's size on the relief: the
// hidden object shows the picture's colours, with random dots shading them.
#include <memory>

#include "Data.h"
#include "StereogramRows.h"

// Every chain of linked pixels takes the texture map's colour at the chain's
// nearest surface point: of the middles of its links, where both eyes see
// the point that the link stands for, the one of the smallest depth (the
// root's own column when nothing links to the root), mixed a quarter with
// the grey of the random draw at the root, so that areas of one colour still
// carry a pattern to fuse. The random sequence advances as for a random-dot
// picture. Needs module.Pattern.textureMap of the map's size.
void GenerateTextureMapped(TModule& module);

// Its rows, for the module's depth grid and options.
std::unique_ptr<StereogramRows> TextureMappedRows(TModule& module);
