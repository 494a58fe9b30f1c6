#pragma once
// The program's icon, drawn at any size from 16 to 256 pixels: the files of
// the desktop's menu and the Windows resources are drawn from it at build
// time, and the Linux wizard's windows carry it.
//
// The motif is a small random-dot stereogram of its own: a tile of coloured
// dots whose rows repeat with a fixed period, a disc in the middle shifted by
// one dot so that it stands out when the eyes fuse neighbouring periods, and
// the two guide dots, one period apart, that such pictures carry above them.
// Fixed numbers throughout, so every build draws the same pixels.
#include <cstdint>
#include <vector>

struct IconPixel {
    std::uint8_t r, g, b, a;
};

class IconPicture {
public:
    explicit IconPicture(int size) : size_(size), pixels_(std::size_t(size) * size, IconPixel{0, 0, 0, 0}) {}
    int Size() const { return size_; }
    IconPixel& At(int x, int y) { return pixels_[std::size_t(y) * size_ + x]; }
    // Rows top to bottom, each pixel red, green, blue and alpha.
    const std::uint8_t* Bytes() const { return &pixels_[0].r; }

private:
    int size_;
    std::vector<IconPixel> pixels_;
};

IconPicture DrawIcon(int size);
