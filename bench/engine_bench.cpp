// The engine's stages one by one on a generated depth map of N × N pixels
// (N = 2000 unless STEREOGRAM_BENCH_SIZE says otherwise).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "Data.h"

namespace {

int Size() {
    const char* size = std::getenv("STEREOGRAM_BENCH_SIZE");
    return size != nullptr ? std::atoi(size) : 2000;
}

std::string Folder() { return "/tmp/engine_bench_" + std::to_string(getpid()); }

// A dome on a ramp, grey, written once as a 24-bit file.
const std::string& DepthMapFile() {
    static const std::string path = [] {
        const int n = Size();
        TBitmap map;
        map.SetWidth(n);
        map.SetHeight(n);
        map.SetPixelFormat(pf24bit);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                const double dx = (x - n / 2.0) / (n / 3.0), dy = (y - n / 2.0) / (n / 3.0);
                const double r = dx * dx + dy * dy;
                const int grey = r < 1 ? static_cast<int>(255 * std::sqrt(1 - r)) : x * 64 / n;
                for (int b = 0; b < 3; ++b) map.ScanLine(y)[3 * x + b] = static_cast<std::uint8_t>(grey);
            }
        std::filesystem::create_directories(Folder());
        const std::string file = Folder() + "/map.bmp";
        map.SaveToFile(file);
        return file;
    }();
    return path;
}

// A module as the run leaves it before the stage under test.
struct Prepared {
    TModule module{nullptr};
    explicit Prepared(bool withGrid) {
        module.Quality = 120;
        module.PixelsPerCm = 38.4f;
        module.EyeSeparation = 8.0f;
        module.ViewDistance = 20.0f;
        LoadBitmapFile(DepthMapFile(), module.DepthMap);
        module.ImageWidth = module.DepthMap->Width();
        module.ImageHeight = module.DepthMap->Height();
        module.Stereogram = std::make_unique<TBitmap>();
        module.Stereogram->SetWidth(module.ImageWidth);
        module.Stereogram->SetHeight(module.ImageHeight);
        module.Stereogram->SetPixelFormat(pf24bit);
        if (withGrid) module.ProcessDepthMap();
        module.Texture = std::make_unique<TBitmap>();
        module.Texture->SetWidth(160);
        module.Texture->SetHeight(module.ImageHeight);
        for (int y = 0; y < module.ImageHeight; ++y)
            for (int i = 0; i < 480; ++i) module.Texture->ScanLine(y)[i] = static_cast<std::uint8_t>(i * 31 + y * 17);
    }
};

void SetPixels(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(Size()) * Size());
}

void Load(benchmark::State& state) {
    std::unique_ptr<TBitmap> map;
    for (auto _ : state) benchmark::DoNotOptimize(LoadBitmapFile(DepthMapFile(), map));
    SetPixels(state);
}

void ProcessDepthMap(benchmark::State& state) {
    Prepared p(false);
    for (auto _ : state) p.module.ProcessDepthMap();
    SetPixels(state);
}

void GenerateRandomDot(benchmark::State& state) {
    Prepared p(true);
    for (auto _ : state) p.module.GenerateRandomDot();
    SetPixels(state);
}

void GenerateTextured(benchmark::State& state) {
    Prepared p(true);
    for (auto _ : state) p.module.GenerateTextured();
    SetPixels(state);
}

void Save(benchmark::State& state) {
    Prepared p(false);
    const std::string result = Folder() + "/result.bmp";
    for (auto _ : state) SaveBitmapFile(result, *p.module.Stereogram);
    SetPixels(state);
}

BENCHMARK(Load)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ProcessDepthMap)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(GenerateRandomDot)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(GenerateTextured)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Save)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(Folder());
}
