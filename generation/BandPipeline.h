#pragma once
// A picture made band by band on one thread and written band by band on
// another, so that the writing of the bands made goes on while later ones
// are made.
#include <functional>

#include "Bitmap.h"

// The picture's rows in bands of bandRows rows, from the bottom band up
// when bottomUp, else from the top down, as a file holds them. The last band
// has lastRows rows when they are fewer than the picture's, else what is
// left: a short last band is soon written once every band is made, the one
// write nothing overlaps (0: the last band is what the others leave). make(band, first) fills a 24-bit band `width` pixels
// wide whose row 0 is row `first` of the picture, on a thread of its own;
// write(band) takes the bands in that order on this thread, so that what
// the system says of a failed write is this thread's to read; made() is
// called here once the last band is made, before the bands left are
// written. At most `buffers` bands (1 or more) are in memory at once: with
// one, making and writing take turns. What make or write raises is raised
// here once both have stopped.
void PipeBands(int width, int height, int bandRows, int lastRows, bool bottomUp, int buffers,
               const std::function<void(TBitmap& band, int first)>& make,
               const std::function<void(const TBitmap& band)>& write, const std::function<void()>& made);
