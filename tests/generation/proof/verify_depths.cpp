// Proves the depth arithmetic equal to the x87 unit's extended format: every
// colour at every quality of the wizard, the separation of every depth of the
// grid with the run's viewing constants, and a million random constants and
// depths. On all cores, with a progress line; exits 1 at any difference.
//   verify_depths
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "DepthArithmetic.h"
#include "generation/DepthSample.h"
#include "generation/x86_64/X87Reference.h"

namespace {

// The task division leaves no remainder: 16777216 colours in runs of 16384 make 1024 tasks.
// CheckColours relies on that, since its inner loop does not clip a task's end to this count.
constexpr int kColours = 16777216;
constexpr int kColoursPerTask = 1 << 14;
constexpr int kRandomCases = 1000000;

std::mutex reportLock;
std::atomic<long> differences{0};

// Workers call this at the same time, so the lock keeps their lines whole. Each call counts, but
// only the first 20 are printed; main takes its verdict from the count.
void Report(const std::string& what) {
    const std::lock_guard<std::mutex> lock(reportLock);
    if (differences++ < 20) std::printf("\nDIFFERS: %s\n", what.c_str());
}

void CheckSeparation(float ppc, float es, float vd, int z) {
    // The local x87 does not hide the namespace: a name before :: is looked up among namespaces,
    // types and templates alone.
    const int ours = DepthSeparation(ppc, es, vd, z), x87 = x87::Separation(ppc, es, vd, z);
    if (ours != x87)
        Report("separation of " + std::to_string(z) + " with " + std::to_string(ppc) + ", " + std::to_string(es) +
               ", " + std::to_string(vd) + ": " + std::to_string(ours) + ", x87 " + std::to_string(x87));
}

// Colours in tasks of kColoursPerTask, taken by the workers one after another.
std::atomic<int> nextTask{0}, tasksDone{0};

void CheckColours() {
    // The control word belongs to the thread, so each worker sets it for itself; at 53 bits the
    // reference would no longer round as the extended format does.
    x87::SetPrecisionControl(x87::k64Bits);
    for (;;) {
        // The atomic increment gives each task to one worker. Task 1024 would start at colour
        // 16777216, so a worker that draws it or a higher one ends.
        const int task = nextTask++;
        if (task * kColoursPerTask >= kColours) return;
        for (int v = task * kColoursPerTask; v < (task + 1) * kColoursPerTask; ++v) {
            // The quotient depends on the colour alone, so one x87 division serves all the
            // qualities.
            const double quotient = x87::Quotient(v);
            for (int quality = depth_sample::kLowestQuality; quality <= depth_sample::kHighestQuality; ++quality) {
                const int x87 = x87::Depth(quotient, quality);
                const int ours = ColorDepth(static_cast<std::uint32_t>(v), quality);
                const int stepByStep = ColorDepthStepByStep(static_cast<std::uint32_t>(v), quality);
                if (ours != x87 || stepByStep != x87)
                    Report("colour " + std::to_string(v) + " at " + std::to_string(quality) + ": " +
                           std::to_string(ours) + " (step by step " + std::to_string(stepByStep) + "), x87 " +
                           std::to_string(x87));
            }
        }
        // Counted once the whole task is checked, so main's loop cannot end while colours are
        // outstanding.
        ++tasksDone;
    }
}

}  // namespace

int main() {
    const auto start = std::chrono::steady_clock::now();
    // hardware_concurrency may return 0 when the count is unknown; one worker then still does
    // everything.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::thread> workers;
    for (unsigned i = 0; i < cores; ++i) workers.emplace_back(CheckColours);
    const int tasks = kColours / kColoursPerTask;
    while (tasksDone < tasks) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("\rEvery colour at every quality %d … %d, %u threads: %5.1f %% in %.0f s",
                    depth_sample::kLowestQuality, depth_sample::kHighestQuality, cores, 100.0 * tasksDone / tasks,
                    seconds);
        std::fflush(stdout);
    }
    for (std::thread& worker : workers) worker.join();
    std::printf("\n");

    // The separations run on the main thread, whose precision the workers' settings did not touch.
    x87::SetPrecisionControl(x87::k64Bits);
    depth_sample::RunSeparations(CheckSeparation);
    std::printf("The separation of every depth 0 … 32767 with the run's constants\n");
    depth_sample::RandomSeparations(kRandomCases, 2, CheckSeparation);
    std::printf("The separations of %d random constants and depths\n", kRandomCases);

    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (differences > 0) {
        std::printf("%ld results differ from the x87 unit's (%.0f s)\n", differences.load(), seconds);
        return 1;
    }
    std::printf("Every result equals the x87 unit's (%.0f s)\n", seconds);
}
