// Feeds arbitrary bytes to the TGA reader: it must refuse or decode, never
// read outside the data nor reserve more than its bounds; it decodes exactly
// the files whose layout it passes (only memory could fail it), at that size.
#include <memory>
#include <optional>

#include "FuzzChecks.h"
#include "TgaReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::unique_ptr<BitmapImage> image = DecodeTga(data, size);
    const std::optional<TgaLayout> layout = ReadTgaLayout(data, size);
    if ((image == nullptr) != !layout) std::abort();
    if (image != nullptr) CheckWhole(*image, layout->width, layout->height);
    return 0;
}
