// Feeds arbitrary bytes to the PNG reader: it must refuse or decode, never
// read outside the data nor reserve more than its bounds, and a picture it
// decodes must be one that its layout check passed, at that size.
#include <memory>
#include <optional>

#include "FuzzChecks.h"
#include "PngReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::unique_ptr<BitmapImage> image = DecodePng(data, size);
    if (image == nullptr) return 0;
    const std::optional<PngLayout> layout = ReadPngLayout(data, size);
    if (!layout) std::abort();
    CheckWhole(*image, static_cast<int>(layout->width), static_cast<int>(layout->height));
    return 0;
}
