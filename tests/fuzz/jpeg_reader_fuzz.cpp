// Feeds arbitrary bytes to the JPEG reader: it must refuse or decode, never
// read outside the data nor reserve more than its bounds, and a picture it
// decodes must be one that the check of a map passes, at that size. The
// check's own walk through the coded data may refuse nothing that
// libjpeg-turbo decodes whole: it is what Windows relies on.
#include <memory>
#include <optional>

#include "FuzzChecks.h"
#include "JpegReader.h"
#include "SystemDecoders.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::unique_ptr<BitmapImage> image = DecodeJpeg(data, size);
    if (image != nullptr) {
        const std::optional<JpegLayout> layout = ReadCheckedJpegLayout(data, size);
        if (!layout) std::abort();
        CheckWhole(*image, layout->width, layout->height);
    }
    const std::optional<JpegLayout> markers = ReadJpegLayout(data, size);
    if (markers && DecodeJpegRows(data, size, *markers, [](int, const std::uint8_t*) { return true; }) &&
        !ReadCheckedJpegLayout(data, size))
        std::abort();
    return 0;
}
