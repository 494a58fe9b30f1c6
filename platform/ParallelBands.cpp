/*
 * Divides rows evenly among at most one thread per core, started for this call and joined before
 * it returns; the calling thread takes band 0 itself. With several bands, exceptions are kept
 * until all have ended.
 */
#include "ParallelBands.h"

#include <algorithm>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

void ForEachBand(int count, int minRowsPerBand, const std::function<void(int begin, int end)>& work) {
    if (count <= 0) return;
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const int bands = std::clamp(count / std::max(1, minRowsPerBand), 1, cores);
    if (bands == 1) {
        work(0, count);
        return;
    }
    std::vector<std::exception_ptr> errors(bands);
    std::vector<std::thread> threads;
    threads.reserve(bands - 1);
    auto band = [&](int i) {
        try {
            // Each end is the next begin: 10 rows in 3 bands give 0 to 3, 3 to 6 and 6 to 10.
            work(static_cast<int>(static_cast<long long>(count) * i / bands),
                 static_cast<int>(static_cast<long long>(count) * (i + 1) / bands));
        } catch (...) {
            errors[i] = std::current_exception();
        }
    };
    int started = 1;
    try {
        for (; started < bands; ++started) threads.emplace_back(band, started);
    } catch (const std::system_error&) {
        // No more threads to be had: the bands left are worked on here.
    }
    // A failed start leaves started at that band, so none is skipped.
    for (int i = started; i < bands; ++i) band(i);
    band(0);
    for (std::thread& thread : threads) thread.join();
    // The lowest band's exception wins; others are dropped.
    for (const std::exception_ptr& error : errors)
        if (error) std::rethrow_exception(error);
}
