/*
 * Write puts bytes into the case's folder, and Load hands the image back in a smart pointer.
 */
#pragma once
// A folder of its own for each direct-path case, and the file loader's image
// of a file written there.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Bitmap.h"
#include "ImageLoader.h"
#include "support/ScratchFolder.h"

// Takes over the bare handle that the loader and decoders return; null stays null.
inline std::unique_ptr<BitmapImage> Own(HBITMAP image) { return std::unique_ptr<BitmapImage>(image); }

class DirectFileLoad : public ::testing::Test {
protected:
    std::string Write(const std::vector<std::uint8_t>& bytes, std::size_t length) {
        const std::string path = (folder_ / "map.bmp").string();
        // Truncation matters: each call reuses one file name. A length below the vector's size
        // writes a cut file; it must not exceed that size.
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(length));
        return path;
    }
    static std::unique_ptr<BitmapImage> Load(const std::string& path) {
        return Own(LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    }
    ScratchFolder scratch_;
    const std::filesystem::path folder_ = scratch_.Root();
};
