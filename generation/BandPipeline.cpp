/*
 * Makes a picture's bands on a second thread while the calling thread writes them. Indices of a
 * fixed set of buffers circulate between two queues: the maker takes one from free, fills its
 * bitmap and puts it in ready; the writer takes it from there and gives it back. One mutex guards
 * the queues and flags, one condition variable announces each change. Either side's failure sets
 * stopped, which ends the other, and the thread is joined before anything is raised to the caller.
 */
#include "BandPipeline.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

void PipeBands(int width, int height, int bandRows, int lastRows, bool bottomUp, int buffers,
               const std::function<void(TBitmap& band, int first)>& make,
               const std::function<void(const TBitmap& band)>& write, const std::function<void()>& made) {
    bandRows = std::max(1, bandRows);
    if (height <= bandRows) {
        // One band: nothing to overlap, and no thread to start for it.
        TBitmap band;
        band.SetWidth(width);
        band.SetHeight(height);
        make(band, 0);
        made();
        write(band);
        return;
    }
    std::vector<std::unique_ptr<TBitmap>> bands(static_cast<std::size_t>(std::max(1, buffers)));
    std::mutex lock;
    std::condition_variable changed;
    std::deque<std::size_t> ready, free;
    for (std::size_t i = 0; i < bands.size(); ++i) free.push_back(i);
    // allMade means that no more bands will come, though some may wait in ready; stopped drops
    // even those.
    bool allMade = false, stopped = false;
    std::exception_ptr makeError;

    // The rows of the band that starts `done` rows in.
    const auto rowsFrom = [&](int done) {
        const int left = height - done;
        if (lastRows <= 0 || lastRows >= height || left <= lastRows) return std::min(bandRows, left);
        // Holds back lastRows rows for the end. With height 100, bandRows 40 and lastRows 10 the
        // bands have 40, 40, 10 and 10 rows: at 80 done, 20 are left and only 10 are taken.
        return std::min(bandRows, left - lastRows);
    };

    std::thread maker([&] {
        try {
            for (int done = 0; done < height;) {
                const int rows = rowsFrom(done);
                // Bottom up, the first 40 of 100 rows are rows 60 to 99, so first is 60.
                const int first = bottomUp ? height - done - rows : done;
                std::size_t band;
                {
                    std::unique_lock<std::mutex> hold(lock);
                    changed.wait(hold, [&] { return !free.empty() || stopped; });
                    if (stopped) return;
                    band = free.front();
                    free.pop_front();
                }
                // An index in neither queue belongs to the thread that took it, so its bitmap is
                // used without the lock. Bitmaps are created on first use and resized only when
                // the row count changes.
                std::unique_ptr<TBitmap>& rowsOfBand = bands[band];
                if (!rowsOfBand) rowsOfBand = std::make_unique<TBitmap>();
                if (rowsOfBand->Width() != width || rowsOfBand->Height() != rows) {
                    rowsOfBand->SetWidth(width);
                    rowsOfBand->SetHeight(rows);
                }
                make(*rowsOfBand, first);
                done += rows;
                const std::lock_guard<std::mutex> hold(lock);
                ready.push_back(band);
                // Set under the same lock as the last push, so the writer cannot find ready empty
                // and wait for a band that never comes.
                allMade = done == height;
                changed.notify_all();
            }
        } catch (...) {
            const std::lock_guard<std::mutex> hold(lock);
            makeError = std::current_exception();
            stopped = true;
            changed.notify_all();
        }
    });
    // Wakes a maker waiting for a buffer and waits until it has left, after finishing any band in
    // hand: it uses this function's locals, and destroying a thread not yet joined ends the
    // program.
    const auto stop = [&] {
        {
            const std::lock_guard<std::mutex> hold(lock);
            stopped = true;
        }
        changed.notify_all();
        maker.join();
    };
    try {
        bool madeTold = false;
        for (;;) {
            std::size_t band;
            bool tell = false;
            {
                std::unique_lock<std::mutex> hold(lock);
                changed.wait(hold, [&] { return !ready.empty() || allMade || stopped; });
                if (stopped || ready.empty()) break;
                band = ready.front();
                ready.pop_front();
                // The last band is taken with allMade already set, so made() is called at the
                // latest just before that band is written.
                tell = allMade && !madeTold;
            }
            if (tell) {
                madeTold = true;
                made();
            }
            write(*bands[band]);
            // The maker takes it before a buffer whose pages are still to be
            // had from the system: while the writing keeps up, two serve.
            const std::lock_guard<std::mutex> hold(lock);
            free.push_front(band);
            changed.notify_all();
        }
    } catch (...) {
        stop();
        throw;
    }
    maker.join();
    // After the join the maker can no longer touch makeError, so it is read without the lock.
    if (makeError) std::rethrow_exception(makeError);
}
