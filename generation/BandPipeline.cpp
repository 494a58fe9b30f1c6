#include "BandPipeline.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

void PipeBands(int width, int height, int bandRows, bool bottomUp, int buffers,
               const std::function<void(TBitmap& band, int first)>& make,
               const std::function<void(const TBitmap& band)>& write) {
    bandRows = std::max(1, bandRows);
    std::vector<std::unique_ptr<TBitmap>> bands(static_cast<std::size_t>(std::max(1, buffers)));
    std::mutex lock;
    std::condition_variable changed;
    std::deque<std::size_t> made, free;
    for (std::size_t i = 0; i < bands.size(); ++i) free.push_back(i);
    bool allMade = false, stopped = false;
    std::exception_ptr writeError;

    std::thread writer([&] {
        for (;;) {
            std::size_t band;
            {
                std::unique_lock<std::mutex> hold(lock);
                changed.wait(hold, [&] { return !made.empty() || allMade || stopped; });
                if (stopped || made.empty()) return;
                band = made.front();
                made.pop_front();
            }
            try {
                write(*bands[band]);
            } catch (...) {
                const std::lock_guard<std::mutex> hold(lock);
                writeError = std::current_exception();
                stopped = true;
                changed.notify_all();
                return;
            }
            const std::lock_guard<std::mutex> hold(lock);
            free.push_back(band);
            changed.notify_all();
        }
    });
    const auto stop = [&] {
        {
            const std::lock_guard<std::mutex> hold(lock);
            stopped = true;
        }
        changed.notify_all();
        writer.join();
    };
    try {
        for (int done = 0; done < height;) {
            const int rows = std::min(bandRows, height - done);
            const int first = bottomUp ? height - done - rows : done;
            std::size_t band;
            {
                std::unique_lock<std::mutex> hold(lock);
                changed.wait(hold, [&] { return !free.empty() || stopped; });
                if (stopped) break;
                band = free.front();
                free.pop_front();
            }
            std::unique_ptr<TBitmap>& rowsOfBand = bands[band];
            if (!rowsOfBand) rowsOfBand = std::make_unique<TBitmap>();
            if (rowsOfBand->Width() != width || rowsOfBand->Height() != rows) {
                rowsOfBand->SetWidth(width);
                rowsOfBand->SetHeight(rows);
            }
            make(*rowsOfBand, first);
            done += rows;
            {
                const std::lock_guard<std::mutex> hold(lock);
                made.push_back(band);
            }
            changed.notify_all();
        }
    } catch (...) {
        stop();
        throw;
    }
    {
        const std::lock_guard<std::mutex> hold(lock);
        allMade = true;
    }
    changed.notify_all();
    writer.join();
    if (writeError) std::rethrow_exception(writeError);
}
