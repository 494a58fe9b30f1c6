#pragma once
// JPEGs in the forms that stb_image_write does not write, made with
// libjpeg-turbo's encoder: progressive, and CMYK as Adobe's files store it.
#include <string>

#include "support/PictureFiles.h"

enum class JpegForm { kBaseline, kProgressive, kCmyk };

// samples: 1 channel (grey), 3 (red, green, blue) or, for kCmyk, 4 (C, M, Y,
// K as stored). Quality 100, no subsampling, so flat 8 × 8 blocks come back
// exactly.
std::string LibjpegBytes(const Samples& samples, JpegForm form);
