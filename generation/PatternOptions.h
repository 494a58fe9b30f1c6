#pragma once
// How a texture is laid under the picture, and the picture painted on the
// relief's surface: the command line's choices; the wizard leaves them as
// they start, which gives the pictures it always made.
#include <memory>

#include "Bitmap.h"

constexpr int kMinMagnify = 1, kMaxMagnify = 16;

// Where the texture's samples come from.
struct TextureLayout {
    // The texture repeats downwards and across instead of being refused
    // when lower than the map and reading white past its width.
    bool tile = false;
    // The texture's pixel that the picture's top left corner samples.
    int shiftX = 0, shiftY = 0;
    // Each texture pixel covers magnify × magnify picture pixels.
    int magnify = kMinMagnify;
};

struct PatternOptions {
    TextureLayout layout;
    // The colours painted on the relief, a picture of the map's size; empty
    // when none is used. Loaded by the checks, as the texture is.
    std::unique_ptr<TBitmap> textureMap;
};
