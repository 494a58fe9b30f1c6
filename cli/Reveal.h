#pragma once
// The relief hidden in a stereogram, for viewers who cannot fuse one and for
// checking one: found from where the picture repeats itself.
#include <memory>

#include "Bitmap.h"

// A grey picture of the stereogram's size in the depth maps' convention,
// brighter deeper. For each pixel x of a row it finds the repeat distance s,
// among those that our depths give, for which the pixels x − s/2 and
// x − s/2 + s (the pair that the generators link for a pixel at x) show the
// same colour across the most of a window of columns around x; the smallest
// such s wins, since every multiple of a repeat repeats too. The distance
// becomes the depth that gives it, and the depths found are spread over the
// whole grey range. A pixel where nothing repeats (the left and right edges,
// shorter than half a repeat) takes the depth found next to it in its row.
// Exact on random dots; on a textured picture, whose texture may repeat by
// itself, a best guess.
std::unique_ptr<TBitmap> RevealRelief(const TBitmap& stereogram);
