#pragma once
// The pictures that tests write as depth maps and textures, and what they read
// back from saved files, all through the program's own BMP code.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>

#include "AnsiString.h"

// A pixel's blue, green and red bytes, as a 24-bit BMP stores them.
using PixelBytes = std::array<std::uint8_t, 3>;
// The bytes of pixel (x, y) of a picture width pixels wide.
using PixelRule = std::function<PixelBytes(int x, int y, int width)>;

// Bytes that differ from pixel to pixel and row to row: no two neighbours
// alike, so a shifted or dropped row shows.
PixelBytes Pattern(int x, int y, int width);
// The grey of a level, kept to its low byte.
PixelBytes Grey(int level);
// Black at the left to nearly white at the right.
PixelBytes GreyRamp(int x, int y, int width);

// The path as the program's UTF-8 text (path.string() is the ANSI code page
// on Windows, which loses Cyrillic letters).
std::string Utf8(const std::filesystem::path& path);

// A 24-bit BMP of width × height pixels, each coloured by the rule.
void WritePicture(const std::filesystem::path& path, int width, int height, const PixelRule& rule = Pattern);

// An 8-bit grey BMP of width × height pixels, all black: its headers and
// palette, then rows that are a hole of the file's full length, taking no
// disk. For pictures far larger than a test would write.
void WriteSparseGreyPicture(const std::filesystem::path& path, int width, int height);

// The length of the 24-bit BMP file that a run saves for a picture of this size.
std::uintmax_t SavedSize(int width, int height);

// The size of the picture in a BMP file, or -1 × -1 when it does not load.
std::pair<int, int> SizeOfFile(const AnsiString& path);
