#pragma once
// Why a picture that the command line was given cannot be read, in one line
// for the user: the file's own name, then the reason.
#include <cstddef>
#include <cstdint>

#include "AnsiString.h"

// "<name>: <reason>" for the file: it is missing, a folder, unreadable,
// empty, too large, not a picture the command reads, or which form is
// damaged and how where that shows without decoding (a PNG cut short or with
// a wrong checksum, a JPEG without its end, a Netpbm form not read).
// Indented, to follow its role's line in a list.
AnsiString PictureProblem(const AnsiString& path);

// The reason alone for the file's bytes; mayBeTga as the loader takes it.
// Each front that links its own picture forms says it for them.
AnsiString PictureBytesProblem(const std::uint8_t* data, std::size_t size, bool mayBeTga);

// The reason alone for bytes that start as a BMP.
AnsiString BmpProblem(const std::uint8_t* data, std::size_t size);
