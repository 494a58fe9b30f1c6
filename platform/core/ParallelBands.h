#pragma once
// Splits rows 0 … count − 1 into bands and works on them on the machine's
// cores at once. Each band is a contiguous run of rows; the bands and the
// rows in them are worked on independently, so a task's result must not
// depend on which thread takes which band.
#include <algorithm>
#include <cstddef>
#include <functional>

// Calls work(begin, end) for bands that together cover every row once and
// returns when all are done. An exception thrown by a band is rethrown here,
// once every band has stopped. minRowsPerBand keeps small jobs on one thread.
// The bands run on workers kept from call to call, which calls from several
// threads share, the earliest call's bands first; a call made from inside a
// band works through its bands on the calling thread alone.
void ForEachBand(int count, int minRowsPerBand, const std::function<void(int begin, int end)>& work);

// Whether this thread's calls may have the workers, as they may unless told
// otherwise: a thread whose work goes on beside another caller's, who should
// keep the workers, works through its bands alone.
void UseWorkersOnThisThread(bool use);

// How many rows make a band: enough work for it to be worth a thread. The
// three kinds of banded work, side by side:

// Generating (depths, linking, colouring): 64 K pixels of a picture `width`
// wide, the work being per pixel.
inline int RowsPerBand(int width) { return std::max(1, (1 << 16) / std::max(1, width)); }

// Reading a file's rows into an image: a megabyte of rows, the work being a
// copy of bytes; so a small texture is read by one thread alone, and its check
// starts no workers.
inline int RowsPerReadBand(std::size_t rowBytes) {
    return static_cast<int>(std::max<std::size_t>(1, (std::size_t{1} << 20) / std::max<std::size_t>(1, rowBytes)));
}

// Turning palette rows into 24-bit rows: 256 KB of the new rows, each pixel
// a palette look-up.
inline int RowsPerConversionBand(std::size_t rowBytes) {
    return static_cast<int>(std::max<std::size_t>(1, (std::size_t{1} << 18) / std::max<std::size_t>(1, rowBytes)));
}
