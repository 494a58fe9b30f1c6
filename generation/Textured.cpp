// Textured stereogram: the roots of the chains sample the texture, which
// repeats with the largest separation met so far in the call as its period.
#include <vector>

#include "Data.h"
#include "Random.h"
#include "RowLinking.h"

void TModule::GenerateTextured() {
    const int width = ImageWidth, height = ImageHeight;
    SeparationTable separation(*this);
    std::vector<int> same(width), separations(width);
    std::vector<COLORREF> colors(width);
    const TCanvas& texture = *Texture->Canvas();
    int period = -10000000;          // below any separation
    int lastLinkedColumn = -9;       // no x + 1 equals it; kept from row to row
    for (int y = 0; y < height; ++y) {
        // The texture needs no random colours, but every row draws as many as
        // a random-dot row, so that the sequence goes on alike.
        RandomSkip(static_cast<std::uint64_t>(width));
        const float* depths = DepthGrid->Row(y);
        for (int x = 0; x < width; ++x) {
            separations[x] = separation(depths[x]);
            if (separations[x] > period) period = separations[x];
        }
        LinkRow(separations.data(), width, same.data());
        for (int x = width - 1; x >= 0; --x) {
            if (same[x] != x) {
                colors[x] = colors[same[x]];
                lastLinkedColumn = x;
            } else if (x + 1 == lastLinkedColumn) {
                colors[x] = colors[x + 1];
            } else {
                colors[x] = texture.Pixels(x % period, y);
            }
        }
        WriteRow(colors.data(), width, Stereogram->ScanLine(y));
    }
}
