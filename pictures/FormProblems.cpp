// Why the bytes of a picture in any of the command line's forms cannot be
// read, where the form's structure shows it without decoding.
#include <zlib.h>

#include <cstring>
#include <optional>

#include "JpegReader.h"
#include "PictureProblems.h"
#include "PngReader.h"
#include "PnmReader.h"

namespace {

std::uint32_t Be32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

// What the chunks show of a damaged PNG: cut short, or a chunk whose
// checksum is wrong; nothing when every chunk up to the end is whole.
std::optional<AnsiString> PngChunkDamage(const std::uint8_t* data, std::size_t size) {
    std::size_t at = 8;
    while (true) {
        if (size - at < 12) return AnsiString("PNG повреждён (файл обрезан)");
        const std::uint32_t length = Be32(data + at);
        if (length > size - at - 12) return AnsiString("PNG повреждён (файл обрезан)");
        const std::uint8_t* type = data + at + 4;
        if (crc32(crc32(0, nullptr, 0), type, 4 + length) != Be32(type + 4 + length))
            return "PNG повреждён (контрольная сумма фрагмента " + AnsiString(reinterpret_cast<const char*>(type), 4) +
                   ")";
        if (std::memcmp(type, "IEND", 4) == 0) return std::nullopt;
        at += 12 + std::size_t{length};
    }
}

}  // namespace

AnsiString PictureBytesProblem(const std::uint8_t* data, std::size_t size, bool mayBeTga) {
    if (size == 0) return "файл пуст";
    if (size >= 2 && data[0] == 'B' && data[1] == 'M') return BmpProblem(data, size);
    if (LooksLikePnm(data, size)) {
        if (data[1] != '5' && data[1] != '6')
            return AnsiString("Netpbm вида P") + static_cast<char>(data[1]) + " не читается (только P5 и P6)";
        return "PGM/PPM повреждён (заголовок или длина)";
    }
    if (LooksLikePng(data, size))
        return PngChunkDamage(data, size).value_or("PNG повреждён или слишком велик (данные изображения)");
    if (LooksLikeJpeg(data, size)) {
        if (size < 4 || data[size - 2] != 0xFF || data[size - 1] != 0xD9) return "JPEG повреждён (файл обрезан)";
        return "JPEG повреждён, слишком велик или в виде, который не читается";
    }
    if (mayBeTga) return "TGA повреждён или в виде, который не читается";
    return "не картинка: ни BMP, PNG, JPEG, TGA, PGM, ни PPM";
}
