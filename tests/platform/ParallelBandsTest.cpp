// Bands on the worker pool: every row once, errors after all bands stop,
// calls from inside a band and from other threads finish, and a second
// caller's bands get the workers the first does not keep busy;
// posix/ParallelBandsForkTest.cpp has a forked child's.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/BandCoverage.h"

namespace {

TEST(ParallelBands, EveryRowExactlyOnce) {
    struct Case {
        int count, minRowsPerBand;
    };
    for (const Case c : {Case{1, 1}, Case{7, 1}, Case{7, 100}, Case{1000, 1}, Case{1000, 16}, Case{4001, 3},
                         Case{50, 0}, Case{3, -5}})
        EXPECT_EQ(Coverage(c.count, c.minRowsPerBand), std::vector<int>(static_cast<std::size_t>(c.count), 1))
            << c.count << " rows, " << c.minRowsPerBand << " per band";
    int calls = 0;
    ForEachBand(0, 1, [&](int, int) { ++calls; });
    ForEachBand(-3, 1, [&](int, int) { ++calls; });
    EXPECT_EQ(calls, 0);
}

// The error comes out of the call, and only once every other band has run.
TEST(ParallelBands, ErrorRethrownAfterAllBands) {
    for (int round = 0; round < 20; ++round) {
        std::atomic<int> rows{0}, firstBandRows{0};
        EXPECT_THROW(ForEachBand(600, 1,
                                 [&](int begin, int end) {
                                     if (begin == 0) {
                                         firstBandRows = end;
                                         throw std::runtime_error("band 0");
                                     }
                                     rows += end - begin;
                                 }),
                     std::runtime_error);
        EXPECT_GT(firstBandRows, 0);
        EXPECT_EQ(rows, 600 - firstBandRows);
        // The pool takes the next call as usual.
        EXPECT_EQ(Coverage(600, 1), std::vector<int>(600, 1));
    }
}

TEST(ParallelBands, CallsFromInsideABandAndFromOtherThreads) {
    std::atomic<int> inner{0};
    ForEachBand(64, 1, [&](int begin, int end) {
        for (int y = begin; y < end; ++y) ForEachBand(100, 1, [&](int b, int e) { inner += e - b; });
    });
    EXPECT_EQ(inner, 64 * 100);

    std::vector<std::thread> callers;
    std::vector<std::vector<int>> results(4);
    for (std::size_t i = 0; i < results.size(); ++i)
        callers.emplace_back([&results, i] {
            for (int round = 0; round < 50; ++round) results[i] = Coverage(300 + static_cast<int>(i), 1);
        });
    for (std::thread& caller : callers) caller.join();
    for (std::size_t i = 0; i < results.size(); ++i)
        EXPECT_EQ(results[i], std::vector<int>(300 + i, 1)) << "caller " << i;
}

// While one caller's bands are held up on its thread and a worker, another
// caller's bands are taken by the idle workers, not left to its thread alone.
TEST(ParallelBands, SecondCallerGetsTheIdleWorkers) {
    if (std::thread::hardware_concurrency() < 3) GTEST_SKIP() << "needs 3 cores: two held, one to help";
    std::atomic<bool> secondDone{false};
    std::atomic<int> firstStarted{0};
    std::thread first([&] {
        ForEachBand(2, 1, [&](int, int) {
            ++firstStarted;
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!secondDone && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
    });
    while (firstStarted < 2) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::mutex lock;
    std::set<std::thread::id> threads;
    ForEachBand(64, 1, [&](int, int) {
        {
            const std::lock_guard<std::mutex> hold(lock);
            threads.insert(std::this_thread::get_id());
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    });
    secondDone = true;
    first.join();
    EXPECT_GT(threads.size(), 1u);
}

}  // namespace
