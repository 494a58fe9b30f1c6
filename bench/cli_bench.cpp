// The command line's own work: frames beside single pictures, and the reveal.
// Frames: 100 depth maps of 1920 × 1080 in one call (--out-dir) against one
// call for one such map; both report MP/s, pixels made per second of wall
// time, and the frames should reach at least 80 % of the single rate. Reveal:
// a random-dot stereogram of 4000 × 4000 (STEREOGRAM_REVEAL_SIZE) revealed
// in memory, and the whole --reveal command on its BMP file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "GreyBitmapFile.h"
#include "PictureLoader.h"
#include "Reveal.h"

namespace {

constexpr int kFrameWidth = 1920, kFrameHeight = 1080, kFrames = 100;

std::string Folder() {
    static const std::string folder = [] {
        const std::string name = "/tmp/cli_bench_" + std::to_string(getpid());
        std::filesystem::create_directories(name);
        return name;
    }();
    return folder;
}

// A dome that moves from left to right over the frames, on a slope.
const std::vector<std::string>& FrameMaps() {
    static const std::vector<std::string> maps = [] {
        std::vector<std::string> names;
        GreyPicture map(kFrameWidth, kFrameHeight);
        for (int frame = 0; frame < kFrames; ++frame) {
            const double cx = 400 + 11.0 * frame, cy = kFrameHeight / 2.0, radius = 350;
            for (int y = 0; y < kFrameHeight; ++y)
                for (int x = 0; x < kFrameWidth; ++x) {
                    const double r = std::hypot(x - cx, y - cy) / radius;
                    map.at(x, y) = static_cast<std::uint8_t>(r < 1 ? 255 * std::sqrt(1 - r * r) : x * 64 / kFrameWidth);
                }
            names.push_back(Folder() + "/frame" + std::to_string(1000 + frame).substr(1) + ".bmp");
            SaveGreyBmp(map, names.back());
        }
        return names;
    }();
    return maps;
}

int Call(const std::vector<std::string>& args) {
    std::vector<const char*> argv = {"stereogram"};
    for (const std::string& arg : args) argv.push_back(arg.c_str());
    std::ostringstream out, err;
    const int status = RunCommandLine(static_cast<int>(argv.size()), argv.data(), out, err);
    if (status != 0) std::abort();
    return status;
}

void SinglePicture(benchmark::State& state) {
    const std::string map = FrameMaps()[0];
    for (auto _ : state) Call({"--quality", "100", map, Folder() + "/single.bmp"});
    state.counters["MP/s"] = benchmark::Counter(kFrameWidth * kFrameHeight / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

void Frames(benchmark::State& state) {
    std::vector<std::string> args = {"--quality", "100", "--out-dir", Folder() + "/frames"};
    for (const std::string& map : FrameMaps()) args.push_back(map);
    for (auto _ : state) Call(args);
    state.counters["MP/s"] =
        benchmark::Counter(kFrames * kFrameWidth * kFrameHeight / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

int RevealSize() {
    const char* size = std::getenv("STEREOGRAM_REVEAL_SIZE");
    return size != nullptr ? std::atoi(size) : 4000;
}

// The random-dot stereogram of a dome at Quality 120, made once.
const std::string& RevealedStereogram() {
    static const std::string path = [] {
        const int n = RevealSize();
        GreyPicture map(n, n);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                const double r = std::hypot(x - n / 2.0, y - n / 2.0) / (n / 3.0);
                map.at(x, y) = static_cast<std::uint8_t>(r < 1 ? 255 * (1 - std::sqrt(1 - r * r)) : 255);
            }
        SaveGreyBmp(map, Folder() + "/dome.bmp");
        Call({"--quality", "120", Folder() + "/dome.bmp", Folder() + "/dome-stereogram.bmp"});
        return Folder() + "/dome-stereogram.bmp";
    }();
    return path;
}

void RevealInMemory(benchmark::State& state) {
    std::unique_ptr<TBitmap> stereogram;
    if (!LoadAnyPicture(RevealedStereogram(), stereogram)) std::abort();
    for (auto _ : state) benchmark::DoNotOptimize(RevealRelief(*stereogram));
    state.counters["MP/s"] = benchmark::Counter(RevealSize() * double(RevealSize()) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

void RevealCommand(benchmark::State& state) {
    const std::string stereogram = RevealedStereogram();
    for (auto _ : state) Call({"--reveal", stereogram, Folder() + "/relief.bmp"});
    state.counters["MP/s"] = benchmark::Counter(RevealSize() * double(RevealSize()) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(SinglePicture)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(Frames)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(RevealInMemory)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RevealCommand)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(Folder());
    return 0;
}
