/*
 * Finds the reason, in Russian, why a picture cannot be read. The file system is asked first, and
 * the bytes are judged only when it shows no obstacle. For a BMP, the size its headers call for is
 * compared with the bytes present, with a general reason when that proves nothing.
 */
#include "PictureProblems.h"

#include <climits>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "Files.h"
#include "InputFile.h"

namespace {

namespace fs = std::filesystem;

// Each byte is widened to unsigned before its shift, as a top byte of 0x80 or more would not fit
// an int.
std::uint32_t Le32(const std::uint8_t* p) {
    return std::uint32_t{p[3]} << 24 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0];
}

// What the headers of a damaged uncompressed BMP show: fewer bytes than its
// rows need; nothing otherwise.
std::optional<AnsiString> BmpDamage(const std::uint8_t* data, std::size_t size) {
    // The last field read below, the compression, ends at byte 34.
    if (size < 34) return AnsiString("BMP повреждён (файл обрезан)");
    const std::uint64_t width = Le32(data + 18), bits = data[28] | data[29] << 8, compression = Le32(data + 30);
    const std::int32_t height = static_cast<std::int32_t>(Le32(data + 22));
    // These limits also keep the sum below within 64 bits: a row is under 2^33 bytes, and there
    // are at most 2^31 rows.
    if (compression != 0 || width > 0x7FFFFFFF || bits == 0 || bits > 32) return std::nullopt;
    // Widened before negating, since −2^31 has no positive 32-bit counterpart.
    const std::uint64_t rows = height < 0 ? -static_cast<std::int64_t>(height) : height;
    // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, so 151 / 32 * 4 = 16 bytes,
    // not 15.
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

AnsiString BmpProblem(const std::uint8_t* data, std::size_t size) {
    return BmpDamage(data, size).value_or("BMP повреждён или в виде, который не читается");
}

AnsiString PictureProblem(const AnsiString& path) {
    AnsiString reason;
    if (const std::optional<AnsiString> problem = FileProblem(path)) {
        reason = *problem;
    } else {
        const InputFile file(path.c_str());
        // An unknown length counts as 0, so the reason is then the one for empty data.
        const std::vector<std::uint8_t> bytes = file.ReadHead(file.Length().value_or(0));
        reason = PictureBytesProblem(bytes.data(), bytes.size(), HasExtension(path, ".tga"));
    }
    return "  " + path + ": " + reason;
}
