#pragma once
// The command line's reader of depth maps, textures and stereograms: BMP as
// the wizard reads it, and the forms that depth maps come in from other
// tools: PNG (1 to 16 bits; grey, grey with alpha, RGB, RGBA, palette;
// interlaced or not), JPEG (baseline or progressive; grey, colour, CMYK),
// TGA, binary PGM and PPM. Alpha is ignored; 16-bit samples are rounded to
// 8 bits (v × 255 / 65535, to nearest).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "AnsiString.h"
#include "Bitmap.h"

// Stores a new bitmap in slot whatever the outcome, as LoadBitmapFile does;
// true when the file yielded an image. A grey picture becomes a palette image
// of greys, as an 8-bit grey BMP loads. TGA has no signature: only a file
// whose name ends in ".tga" (any case) is tried as one. Files above 2 GB are
// refused. Raises std::bad_alloc when there is no memory for the file or the
// picture, as LoadBitmapFile does.
bool LoadAnyPicture(const AnsiString& path, std::unique_ptr<TBitmap>& slot);

// The picture's size from what the file says of itself, without decoding it:
// the BMP forms that ProbeBmpSize judges, and every other form whose headers
// and structure pass their reader's checks (PNG chunks and checksums, JPEG
// markers up to the end, TGA packets, PGM/PPM lengths). False otherwise;
// raises std::bad_alloc when there is no memory to read the file into.
bool ProbeAnyPicture(const AnsiString& path, int& width, int& height);

// The same for a file's bytes already read (standard input's): any form but
// TGA, which only a name tells.
bool LoadPictureBytes(const std::vector<std::uint8_t>& bytes, std::unique_ptr<TBitmap>& slot);

// The same decoding of a file's bytes, for the forms beyond BMP.
std::unique_ptr<BitmapImage> DecodePicture(const std::uint8_t* data, std::size_t size, bool mayBeTga);
