#include "BandedSave.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "BandPipeline.h"
#include "PngWriter.h"
#include "ResultRows.h"

namespace {

// A BMP band: 8 MB of rows, small enough that the first band is soon made
// and the last soon written, large enough to keep every core at work on it
// (4 MB bands, whose depth and generation passes split into fewer parts
// than four a core, made an 8000² picture a fifth slower).
constexpr std::size_t kBmpBandBytes = std::size_t{8} << 20;
// BMP bands in memory at once: the making may run that far ahead of the disk.
constexpr int kBmpBands = 4;
// The last band an eighth of the others: once every row is made, a 1 MB
// write is left instead of an 8 MB one.
constexpr int kBmpLastBandShare = 8;

}  // namespace

void SaveInBands(AtomicSave& file, StereogramBands& bands, bool bmp, const std::optional<AddedRows>& added) {
    const int width = bands.Width(), height = bands.Height();
    const int strip = added ? added->height : 0;
    const int pictureTop = added && !added->below ? strip : 0;
    const int stripTop = added && added->below ? height : 0;
    const int total = height + strip;

    // The picture's rows first … first + band height − 1: the added ones
    // drawn, the stereogram's made.
    const auto make = [&](TBitmap& band, int first) {
        const int last = first + band.Height();
        for (int y = std::max(first, stripTop); y < std::min(last, stripTop + strip); ++y)
            added->draw(band.ScanLine(y - first), y - stripTop);
        const int begin = std::max(first, pictureTop), end = std::min(last, pictureTop + height);
        if (begin < end) bands.Make(begin - pictureTop, end - pictureTop, ResultRows(band, first - pictureTop));
    };
    if (bmp) {
        file.Write([&](const ByteSink& sink) {
            std::uint8_t header[54];
            BmpFileHeader(width, total, header);
            sink(header, sizeof header);
            // A band's rows lie in one block from its bottom row up: with
            // their padding zeroed, as the file pads them, its bytes are the
            // file's.
            const std::size_t rowSize = BitmapImage::RowSizeFor(width);
            const int rows = static_cast<int>(std::max<std::size_t>(1, kBmpBandBytes / std::max<std::size_t>(1, rowSize)));
            const std::size_t pixelBytes = 3 * static_cast<std::size_t>(width);
            const auto makePadded = [&](TBitmap& band, int first) {
                make(band, first);
                if (rowSize > pixelBytes)
                    for (int y = 0; y < band.Height(); ++y)
                        std::memset(band.ScanLine(y) + pixelBytes, 0, rowSize - pixelBytes);
            };
            PipeBands(width, total, rows, std::max(1, rows / kBmpLastBandShare), true, kBmpBands, makePadded, [&](const TBitmap& band) {
                sink(band.Handle()->pixels.get(), rowSize * static_cast<std::size_t>(band.Height()));
            }, [&] { bands.TellMade(); });
        }, BmpFileBytes(width, total));
        return;
    }
    file.Write([&](const ByteSink& sink) {
        // The encoder compresses a group of rows on every core: bands of a
        // group each give the bytes of the whole picture. One band is
        // compressed while the next is made, the two sharing the cores.
        PngEncoder png(width, total, sink);
        PipeBands(width, total, PngEncoder::GroupRows(width), 0, false, 2, make,
                  [&](const TBitmap& band) { png.AddRows(band, 0, band.Height()); }, [&] { bands.TellMade(); });
        png.Finish();
    });
}
