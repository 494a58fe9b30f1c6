// Feeds arbitrary bytes to the PGM/PPM reader: it must refuse or decode,
// never read outside the data nor reserve more than its bounds; it decodes
// exactly the files whose header it passes, at that size.
#include <memory>

#include "FuzzChecks.h"
#include "PnmReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::unique_ptr<BitmapImage> image = DecodePnm(data, size);
    int width = 0, height = 0;
    const bool sized = ReadPnmSize(data, size, size, width, height);
    if ((image == nullptr) == sized) std::abort();
    if (image != nullptr) CheckWhole(*image, width, height);
    return 0;
}
