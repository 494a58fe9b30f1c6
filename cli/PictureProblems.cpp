/*
 * Explains in one line why a picture could not be used, looking only at the file system and the
 * raw bytes. PictureProblem first asks FileProblem whether the path can be read at all, and
 * DepthMapProblem adds standard input; both hand the bytes to PictureBytesProblem, which picks the
 * format by its opening bytes. Nothing here decodes pixels, and a sound picture would still get a
 * damage line, so these are for pictures that already failed to load.
 */
#include "PictureProblems.h"

#include <zlib.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "Files.h"
#include "InputFile.h"
#include "JpegReader.h"
#include "PngReader.h"
#include "PnmReader.h"
#include "StandardStreams.h"

namespace {

namespace fs = std::filesystem;

// Widened before shifting: a byte of 0x80 or more shifted by 24 as an int would reach the sign
// bit.
std::uint32_t Le32(const std::uint8_t* p) {
    return std::uint32_t{p[3]} << 24 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0];
}

std::uint32_t Be32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

// What the chunks show of a damaged PNG: cut short, or a chunk whose
// checksum is wrong; nothing when every chunk up to the end is whole.
std::optional<AnsiString> PngChunkDamage(const std::uint8_t* data, std::size_t size) {
    std::size_t at = 8;
    while (true) {
        // A chunk is 12 bytes (length, type, checksum) around its data; `at` never passes `size`,
        // so the subtraction can't wrap.
        if (size - at < 12) return AnsiString("PNG повреждён (файл обрезан)");
        const std::uint32_t length = Be32(data + at);
        if (length > size - at - 12) return AnsiString("PNG повреждён (файл обрезан)");
        const std::uint8_t* type = data + at + 4;
        // The checksum covers the type and the data but not the length, hence 4 + length from
        // `type`.
        if (crc32(crc32(0, nullptr, 0), type, 4 + length) != Be32(type + 4 + length))
            return "PNG повреждён (контрольная сумма фрагмента " + AnsiString(reinterpret_cast<const char*>(type), 4) +
                   ")";
        if (std::memcmp(type, "IEND", 4) == 0) return std::nullopt;
        at += 12 + std::size_t{length};
    }
}

// What the headers of a damaged uncompressed BMP show: fewer bytes than its
// rows need; nothing otherwise.
std::optional<AnsiString> BmpDamage(const std::uint8_t* data, std::size_t size) {
    // 34 is where the last field read, the compression at 30, ends.
    if (size < 34) return AnsiString("BMP повреждён (файл обрезан)");
    const std::uint64_t width = Le32(data + 18), bits = data[28] | data[29] << 8, compression = Le32(data + 30);
    const std::int32_t height = static_cast<std::int32_t>(Le32(data + 22));
    // With these limits the largest product below is (2^33 - 4) * 2^31, which still fits 64 bits
    // with the offset added.
    if (compression != 0 || width > 0x7FFFFFFF || bits == 0 || bits > 32) return std::nullopt;
    // A negative height means rows stored top first; widened before the minus, since -2^31 has no
    // positive int32.
    const std::uint64_t rows = height < 0 ? -static_cast<std::int64_t>(height) : height;
    // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, so 16 bytes.
    const std::uint64_t rowBytes = (width * bits + 31) / 32 * 4;
    if (Le32(data + 10) + rowBytes * rows > size) return AnsiString("BMP повреждён (строк меньше, чем указано)");
    return std::nullopt;
}

// The file's problem before its bytes: nothing when it can be read.
std::optional<AnsiString> FileProblem(const AnsiString& path) {
    std::error_code error;
    const fs::path name(std::u8string(path.begin(), path.end()));
    const fs::file_status status = fs::status(name, error);
    if (!fs::exists(status)) {
        const fs::path folder = name.parent_path();
        // A bare name has an empty parent, which is not a missing folder.
        if (!folder.empty() && !fs::is_directory(folder, error)) return AnsiString("нет такой папки");
        return AnsiString("нет такого файла");
    }
    if (fs::is_directory(status)) return AnsiString("это папка, а не файл");
    if (!fs::is_regular_file(status)) return AnsiString("это не обычный файл");
    const InputFile file(path.c_str());
    if (!file.Open()) return AnsiString("нет прав на чтение");
    const std::optional<std::uint64_t> length = file.Length();
    if (length && *length > static_cast<std::uint64_t>(INT_MAX)) return AnsiString("файл больше 2 ГБ");
    return std::nullopt;
}

}  // namespace

AnsiString PictureBytesProblem(const std::uint8_t* data, std::size_t size, bool mayBeTga) {
    if (size == 0) return "файл пуст";
    if (size >= 2 && data[0] == 'B' && data[1] == 'M')
        return BmpDamage(data, size).value_or("BMP повреждён или в виде, который не читается");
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
    // TGA has no signature at its start, so the caller's word decides, after the other formats are
    // ruled out.
    if (mayBeTga) return "TGA повреждён или в виде, который не читается";
    return "не картинка: ни BMP, PNG, JPEG, TGA, PGM, ни PPM";
}

AnsiString DepthMapProblem(const AnsiString& path) {
    if (path != kStandardStream) return PictureProblem(path);
    const std::vector<std::uint8_t>& bytes = StandardInputBytes();
    // Standard input has no name, so no extension could vouch for TGA.
    return "  стандартный ввод: " +
           (bytes.empty() ? AnsiString("пуст") : PictureBytesProblem(bytes.data(), bytes.size(), false));
}

AnsiString PictureProblem(const AnsiString& path) {
    AnsiString reason;
    if (const std::optional<AnsiString> problem = FileProblem(path)) {
        reason = *problem;
    } else {
        const InputFile file(path.c_str());
        const std::vector<std::uint8_t> bytes = file.ReadHead(file.Length().value_or(0));
        reason = PictureBytesProblem(bytes.data(), bytes.size(), HasExtension(path, ".tga"));
    }
    return "  " + path + ": " + reason;
}
