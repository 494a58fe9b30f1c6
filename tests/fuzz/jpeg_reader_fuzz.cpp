// Feeds arbitrary bytes to the JPEG reader: it must refuse or decode, never
// read outside the data nor reserve more than its bounds, and a picture it
// decodes must be one that the check of a map passes, at that size.
#include <memory>
#include <optional>

#include "FuzzChecks.h"
#include "JpegReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::unique_ptr<BitmapImage> image = DecodeJpeg(data, size);
    if (image == nullptr) return 0;
    const std::optional<JpegLayout> layout = ReadCheckedJpegLayout(data, size);
    if (!layout) std::abort();
    CheckWhole(*image, layout->width, layout->height);
    return 0;
}
