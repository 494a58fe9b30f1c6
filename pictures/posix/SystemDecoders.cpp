// libpng and libjpeg-turbo, reading from memory. Both report errors by a long
// jump back to the function that set it up: no C++ object lives in the
// frames that the jump leaves, and the receiver is called only between the
// libraries' calls.
#include "SystemDecoders.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>
#include <png.h>

#include "PictureLayouts.h"

namespace {

// --- PNG ---

struct PngSource {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at;
};

void ReadPngBytes(png_structp png, png_bytep out, png_size_t count) {
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    if (count > source->size - source->at) png_error(png, "cut short");
    std::memcpy(out, source->data + source->at, count);
    source->at += count;
}

void PngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void PngWarning(png_structp, png_const_charp) {}

// Set up for the rows as stored: no transformation but putting interlaced
// passes together. Warnings are ignored; what libpng would let pass as a
// benign error (too much image data, a bad ancillary chunk) is an error, and
// so is any checksum fault. The chunks that only describe the picture are
// skipped, so libpng inflates nothing but the image data.
bool ReadPng(png_structp png, png_infop info, PngSource& source, const PngLayout& layout,
             std::vector<std::uint8_t>& rows, const RowReceiver& receive) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, &source, ReadPngBytes);
    png_set_benign_errors(png, 0);
    png_set_crc_action(png, PNG_CRC_ERROR_QUIT, PNG_CRC_ERROR_QUIT);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_set_user_limits(png, 0x7FFFFFFF, 0x7FFFFFFF);
    png_read_info(png, info);
    if (png_get_image_width(png, info) != layout.width || png_get_image_height(png, info) != layout.height)
        return false;
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const std::size_t rowBytes = static_cast<std::size_t>(layout.RowBytes());
    if (png_get_rowbytes(png, info) != rowBytes) return false;
    const int height = static_cast<int>(layout.height);
    if (passes == 1) {
        // One row at a time, handed over as it comes.
        for (int y = 0; y < height; ++y) {
            png_read_row(png, rows.data(), nullptr);
            if (!receive(y, rows.data())) return false;
        }
        return true;
    }
    // The passes fill a picture of stored rows, handed over once complete.
    for (int pass = 0; pass < passes; ++pass)
        for (int y = 0; y < height; ++y) png_read_row(png, rows.data() + rowBytes * static_cast<std::size_t>(y), nullptr);
    for (int y = 0; y < height; ++y)
        if (!receive(y, rows.data() + rowBytes * static_cast<std::size_t>(y))) return false;
    return true;
}

// --- JPEG ---

struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

void JpegError(j_common_ptr jpeg) { std::longjmp(reinterpret_cast<JpegErrors*>(jpeg->err)->jump, 1); }

// Warnings (level −1) say the data is damaged: a premature end, a marker
// inside the coded data, a bad Huffman code. Each refuses the file, but for
// the two that are about labels, not pixels.
void JpegMessage(j_common_ptr jpeg, int level) {
    if (level >= 0) return;
    const int code = jpeg->err->msg_code;
    if (code == JWRN_JFIF_MAJOR || code == JWRN_BOGUS_ICC) return;
    JpegError(jpeg);
}

// At full size, or at an eighth (then only the coded data's checks matter,
// and the rows are dropped).
bool ReadJpeg(jpeg_decompress_struct& jpeg, JpegErrors& errors, const std::uint8_t* data, std::size_t size,
              const JpegLayout& layout, bool eighth, std::vector<std::uint8_t>& row, const RowReceiver& receive) {
    if (setjmp(errors.jump)) return false;
    jpeg_create_decompress(&jpeg);
    jpeg_mem_src(&jpeg, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(&jpeg, TRUE) != JPEG_HEADER_OK) return false;
    if (static_cast<int>(jpeg.image_width) != layout.width || static_cast<int>(jpeg.image_height) != layout.height ||
        jpeg.num_components != layout.components)
        return false;
    jpeg.out_color_space = layout.components == 1 ? JCS_GRAYSCALE : layout.components == 3 ? JCS_RGB : JCS_CMYK;
    jpeg.dct_method = JDCT_ISLOW;
    if (eighth) {
        jpeg.scale_num = 1;
        jpeg.scale_denom = 8;
    }
    jpeg_start_decompress(&jpeg);
    if (jpeg.output_components != layout.components) return false;
    JSAMPROW rows[1] = {row.data()};
    const int height = static_cast<int>(jpeg.output_height);
    for (int y = 0; y < height; ++y) {
        if (jpeg_read_scanlines(&jpeg, rows, 1) != 1) return false;
        if (!eighth && !receive(y, row.data())) return false;
    }
    // The end marker's checks, and any warning that comes with them.
    jpeg_finish_decompress(&jpeg);
    return true;
}

bool RunJpeg(const std::uint8_t* data, std::size_t size, const JpegLayout& layout, bool eighth,
             const RowReceiver& receive) {
    std::vector<std::uint8_t> row(static_cast<std::size_t>(layout.width) * layout.components);
    jpeg_decompress_struct jpeg{};
    JpegErrors errors{};
    jpeg.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = JpegError;
    errors.manager.emit_message = JpegMessage;
    const bool whole = ReadJpeg(jpeg, errors, data, size, layout, eighth, row, receive);
    jpeg_destroy_decompress(&jpeg);
    return whole;
}

}  // namespace

bool DecodePngRows(const std::uint8_t* data, std::size_t size, const PngLayout& layout, const RowReceiver& receive) {
    const std::size_t rowBytes = static_cast<std::size_t>(layout.RowBytes());
    std::vector<std::uint8_t> rows(layout.interlaced ? rowBytes * layout.height : rowBytes);
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    PngSource source{data, size, 0};
    const bool whole = info != nullptr && ReadPng(png, info, source, layout, rows, receive);
    png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
    return whole;
}

bool DecodeJpegRows(const std::uint8_t* data, std::size_t size, const JpegLayout& layout, const RowReceiver& receive) {
    return RunJpeg(data, size, layout, false, receive);
}

bool CheckJpegData(const std::uint8_t* data, std::size_t size, const JpegLayout& layout) {
    return RunJpeg(data, size, layout, true, nullptr);
}
