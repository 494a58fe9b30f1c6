// make-icon <folder> <name> <ico> <size>...: draws the program's icon as PNG
// files, <folder>/<size>x<size>/apps/<name>.png, one for each size, and as
// the Windows icon file <ico> of every size.
// The icon itself is ProgramIcon's.
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "ProgramIcon.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace {

// The picture as a PNG file's bytes.
std::vector<std::uint8_t> Png(const IconPicture& picture, int size) {
    std::vector<std::uint8_t> bytes;
    const auto append = [](void* context, void* data, int length) {
        auto* out = static_cast<std::vector<std::uint8_t>*>(context);
        out->insert(out->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + length);
    };
    if (!stbi_write_png_to_func(append, &bytes, size, size, 4, picture.Bytes(), size * 4))
        throw std::runtime_error("cannot encode the icon of size " + std::to_string(size));
    return bytes;
}

void Put16(std::vector<std::uint8_t>& out, unsigned value) {
    out.push_back(std::uint8_t(value));
    out.push_back(std::uint8_t(value >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// A Windows icon file holding each size as a PNG image, the form the system
// reads since Vista.
void WriteIco(const std::string& path, const std::vector<std::pair<int, std::vector<std::uint8_t>>>& images) {
    std::vector<std::uint8_t> file;
    Put16(file, 0);  // reserved
    Put16(file, 1);  // an icon, not a cursor
    Put16(file, unsigned(images.size()));
    std::uint32_t offset = 6 + 16 * std::uint32_t(images.size());
    for (const auto& [size, png] : images) {
        file.push_back(std::uint8_t(size >= 256 ? 0 : size));  // width, 0 meaning 256
        file.push_back(std::uint8_t(size >= 256 ? 0 : size));  // height
        file.push_back(0);                                     // no palette
        file.push_back(0);                                     // reserved
        Put16(file, 1);                                        // colour planes
        Put16(file, 32);                                       // bits per pixel
        Put32(file, std::uint32_t(png.size()));
        Put32(file, offset);
        offset += std::uint32_t(png.size());
    }
    for (const auto& image : images) file.insert(file.end(), image.second.begin(), image.second.end());
    std::FILE* out = std::fopen(path.c_str(), "wb");
    const bool written = out != nullptr && std::fwrite(file.data(), 1, file.size(), out) == file.size();
    if (out == nullptr || std::fclose(out) != 0 || !written) throw std::runtime_error("cannot write " + path);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: make-icon <folder> <name> <ico> <size>...\n");
        return 2;
    }
    try {
        std::vector<std::pair<int, std::vector<std::uint8_t>>> images;
        for (int i = 4; i < argc; ++i) {
            const int size = std::stoi(argv[i]);
            if (size < 16 || size > 256) throw std::runtime_error(std::string("no icon of size ") + argv[i]);
            const std::filesystem::path folder =
                std::filesystem::path(argv[1]) / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
            std::filesystem::create_directories(folder);
            const IconPicture picture = DrawIcon(size);
            const std::string path = (folder / (std::string(argv[2]) + ".png")).string();
            if (!stbi_write_png(path.c_str(), size, size, 4, picture.Bytes(), size * 4))
                throw std::runtime_error("cannot write " + path);
            images.emplace_back(size, Png(picture, size));
        }
        WriteIco(argv[3], images);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make-icon: %s\n", error.what());
        return 1;
    }
    return 0;
}
