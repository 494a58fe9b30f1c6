// The engine's stages one by one, and whole runs, on a generated depth map of
// N × N pixels (N = 2000 unless STEREOGRAM_BENCH_SIZE says otherwise), stored
// as the 8-bit grey BMP that depth maps usually are; the depth stage also on a
// 24-bit map whose neighbouring pixels all differ.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "Data.h"
#include "GenerationProgress.h"
#include "GreyBitmapFile.h"
#include "TextureMapped.h"

namespace {

int Size() {
    const char* size = std::getenv("STEREOGRAM_BENCH_SIZE");
    return size != nullptr ? std::atoi(size) : 2000;
}

std::string Folder() { return "/tmp/engine_bench_" + std::to_string(getpid()); }

// A dome on a ramp, written once, before any timing, as an 8-bit grey BMP.
const std::string& DepthMapFile() {
    static const std::string path = [] {
        const int n = Size();
        GreyPicture map(n, n);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                const double dx = (x - n / 2.0) / (n / 3.0), dy = (y - n / 2.0) / (n / 3.0);
                const double r = dx * dx + dy * dy;
                map.at(x, y) = static_cast<std::uint8_t>(r < 1 ? static_cast<int>(255 * std::sqrt(1 - r)) : x * 64 / n);
            }
        std::filesystem::create_directories(Folder());
        const std::string name = Folder() + "/map.bmp";
        SaveGreyBmp(map, name);
        return name;
    }();
    return path;
}

// The same dome as a 24-bit map in which no two neighbours share a colour:
// blue the depth, green and red the column and the row, so that the depth of
// every pixel is computed.
const std::string& ColourDepthMapFile() {
    static const std::string path = [] {
        std::unique_ptr<TBitmap> grey;
        LoadBitmapFile(DepthMapFile(), grey);
        grey->SetPixelFormat(pf24bit);
        for (int y = 0; y < Size(); ++y)
            for (int x = 0; x < Size(); ++x) {
                std::uint8_t* pixel = grey->ScanLine(y) + 3 * x;
                pixel[1] = static_cast<std::uint8_t>(x);
                pixel[2] = static_cast<std::uint8_t>(y * 7);
            }
        const std::string name = Folder() + "/colour-map.bmp";
        grey->SaveToFile(name);
        return name;
    }();
    return path;
}

// A texture as tall as the map, saved as a 24-bit file.
const std::string& TextureFile() {
    static const std::string path = [] {
        TBitmap texture;
        texture.SetWidth(160);
        texture.SetHeight(Size());
        for (int y = 0; y < Size(); ++y)
            for (int i = 0; i < 480; ++i) texture.ScanLine(y)[i] = static_cast<std::uint8_t>(i * 31 + y * 17);
        std::filesystem::create_directories(Folder());
        const std::string name = Folder() + "/texture.bmp";
        texture.SaveToFile(name);
        return name;
    }();
    return path;
}

// A module as the run leaves it before the stage under test.
struct Prepared {
    TModule module{nullptr};
    explicit Prepared(bool withGrid, const std::string& map = DepthMapFile()) {
        module.Quality = 120;
        module.PixelsPerCm = kRunPixelsPerCm;
        module.EyeSeparation = kRunEyeSeparation;
        module.ViewDistance = kRunViewDistance;
        LoadBitmapFile(map, module.DepthMap);
        module.ImageWidth = module.DepthMap->Width();
        module.ImageHeight = module.DepthMap->Height();
        module.Stereogram = std::make_unique<TBitmap>();
        module.Stereogram->SetWidth(module.ImageWidth);
        module.Stereogram->SetHeight(module.ImageHeight);
        module.Stereogram->SetPixelFormat(pf24bit);
        if (withGrid) module.ProcessDepthMap();
        LoadBitmapFile(TextureFile(), module.Texture);
    }
};

void SetPixels(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(Size()) * Size());
}

void Load(benchmark::State& state) {
    DepthMapFile();
    std::unique_ptr<TBitmap> map;
    for (auto _ : state) benchmark::DoNotOptimize(LoadBitmapFile(DepthMapFile(), map));
    SetPixels(state);
}

void ProcessDepthMap(benchmark::State& state) {
    Prepared p(false);
    for (auto _ : state) p.module.ProcessDepthMap();
    SetPixels(state);
}

void ProcessColourDepthMap(benchmark::State& state) {
    Prepared p(false, ColourDepthMapFile());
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

// The same texture tiled from a shifted start, each of its pixels 3 × 3.
void GenerateTexturedPatterned(benchmark::State& state) {
    Prepared p(true);
    p.module.Pattern.layout.tile = true;
    p.module.Pattern.layout.shiftX = 37;
    p.module.Pattern.layout.shiftY = 11;
    p.module.Pattern.layout.magnify = 3;
    for (auto _ : state) p.module.GenerateTextured();
    SetPixels(state);
}

// The colour depth map painted on the relief of the grey one.
void GenerateTextureMapped(benchmark::State& state) {
    Prepared p(true);
    LoadBitmapFile(ColourDepthMapFile(), p.module.Pattern.textureMap);
    for (auto _ : state) GenerateTextureMapped(p.module);
    SetPixels(state);
}

// The generators with the linking's options, beside the plain ones above:
// each at most twice their time, --oversample N at most N times.
LinkingOptions Options(const std::string& name) {
    LinkingOptions options;
    options.hiddenSurface = name == "hidden-surface";
    options.fromCentre = name == "from-centre";
    options.tileable = name == "tileable";
    if (name.rfind("oversample-", 0) == 0) options.oversample = std::stoi(name.substr(11));
    return options;
}

void GenerateRandomDotLinked(benchmark::State& state, const std::string& option) {
    Prepared p(true);
    p.module.Linking = Options(option);
    for (auto _ : state) p.module.GenerateRandomDot();
    SetPixels(state);
}

void GenerateTexturedLinked(benchmark::State& state, const std::string& option) {
    Prepared p(true);
    p.module.Linking = Options(option);
    for (auto _ : state) p.module.GenerateTextured();
    SetPixels(state);
}

void Save(benchmark::State& state) {
    Prepared p(false);
    const std::string result = Folder() + "/result.bmp";
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(result);  // a new file, as the comparison writes
        state.ResumeTiming();
        AtomicSave file(result);
        SaveBitmapFile(file, *p.module.Stereogram);
    }
    SetPixels(state);
}

// The run as the command line makes it, from the file to the saved result,
// fresh memory included.
void WholeRun(benchmark::State& state, bool textured, const LinkingOptions& linking = {}) {
    const std::string result = Folder() + "/run.bmp";
    TModule module(nullptr);
    module.DepthMapPath = DepthMapFile();
    module.ResultPath = result;
    module.ImageWidth = module.ImageHeight = Size();
    module.UseTexture = textured;
    module.Linking = linking;
    if (textured) LoadBitmapFile(TextureFile(), module.Texture);
    SilentProgress progress;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(result);
        state.ResumeTiming();
        module.RunGeneration(progress);
    }
    SetPixels(state);
}
void RunRandomDot(benchmark::State& state) { WholeRun(state, false); }
void RunTextured(benchmark::State& state) { WholeRun(state, true); }
void RunRandomDotLinked(benchmark::State& state, const std::string& option) { WholeRun(state, false, Options(option)); }
void RunTexturedLinked(benchmark::State& state, const std::string& option) { WholeRun(state, true, Options(option)); }

BENCHMARK(Load)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ProcessDepthMap)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ProcessColourDepthMap)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(GenerateRandomDot)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(GenerateTextured)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(GenerateTexturedPatterned)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(GenerateTextureMapped)->Unit(benchmark::kMillisecond)->UseRealTime();
#define LINKED(option)                                                                                   \
    BENCHMARK_CAPTURE(GenerateRandomDotLinked, option, #option)->Unit(benchmark::kMillisecond)->UseRealTime(); \
    BENCHMARK_CAPTURE(GenerateTexturedLinked, option, #option)->Unit(benchmark::kMillisecond)->UseRealTime(); \
    BENCHMARK_CAPTURE(RunRandomDotLinked, option, #option)->Unit(benchmark::kMillisecond)->UseRealTime();      \
    BENCHMARK_CAPTURE(RunTexturedLinked, option, #option)->Unit(benchmark::kMillisecond)->UseRealTime()
LINKED(hidden-surface);
LINKED(from-centre);
LINKED(oversample-2);
LINKED(oversample-8);
LINKED(tileable);
#undef LINKED
BENCHMARK(Save)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RunRandomDot)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(RunTextured)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(Folder());
}
