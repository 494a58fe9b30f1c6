// One generation: from the names in the state to the saved result file, each
// stage reported as it starts and when it is done.
#include <cmath>
#include <cstdint>
#include <new>
#include <optional>

#include "AtomicSave.h"
#include "BandedRun.h"
#include "Clock.h"
#include "Data.h"
#include "Exception.h"
#include "Files.h"
#include "NumberText.h"
#include "ProgramFolder.h"
#include "RunRows.h"
#include "StereogramRows.h"

namespace {

// The stages' titles, in RunStage's order.
constexpr const char* kStageTitles[] = {"Загрузка карты глубины...", "Обработка карты глубины...",
                                        "Генерация стереограммы...", "Сохранение изображения...",
                                        "Очищение ресурсов..."};

// The stage lines of the list, which the run empties first: each stage adds
// "<title> В процессе" before its work and turns it into "<title> Ок" after it.
class StageLines {
public:
    explicit StageLines(GenerationProgress& progress) : progress_(progress) {}

    template <typename Work>
    void Run(RunStage stage, const Work& work) {
        Begin(stage);
        work();
        End();
    }
    void Begin(RunStage stage) {
        progress_.StageStarts(stage);
        title_ = kStageTitles[static_cast<int>(stage)];
        progress_.AddLine(title_ + " В процессе");
        progress_.HandlePendingEvents();
    }
    void End() { progress_.ReplaceLine(done_++, title_ + " Ок"); }

private:
    GenerationProgress& progress_;
    int done_ = 0;
    AnsiString title_;
};

}  // namespace

void TModule::RunGeneration(GenerationProgress& progress) {
    SetCurrentDir(ProgramFolder());
    const auto releaseRunObjects = [this] {
        Stereogram.reset();
        DepthMap.reset();
        DepthGrid.reset();
    };
    progress.SetButtonsEnabled(false);
    try {
        // The result is opened first, its folder made: a save that cannot
        // succeed fails here, before the work, and the list stays as it was.
        CreateDir(ExtractFileDir(ResultPath));
        AtomicSave result(ResultPath);
        if (!Files.saveBands) {
            Stereogram = std::make_unique<TBitmap>();
            Stereogram->SetWidth(ImageWidth);
            Stereogram->SetHeight(ImageHeight);
            Stereogram->SetPixelFormat(pf24bit);
        }
        PixelsPerCm = Options.geometry.pixelsPerCm;
        EyeSeparation = Options.geometry.eyeSeparation;
        ViewDistance = Options.geometry.viewDistance;
        const TDateTime start = Now();
        progress.ClearLines();
        progress.HandlePendingEvents();

        StageLines stage(progress);
        stage.Run(RunStage::kLoad, [this] {
            // The file may have changed since it was checked: a map that no
            // longer loads, or has another size, ends the run here.
            if (!Files.loadDepthMap(DepthMapPath, DepthMap))
                throw Exception("Не удалось загрузить карту глубины " + DepthMapPath);
            // An 8-bit map stays a palette image: the depth stage reads its
            // colours through the palette, from a third of the memory.
            if (DepthMap->PixelFormat() != pf8bit) DepthMap->SetPixelFormat(pf24bit);
            if (DepthMap->Width() != ImageWidth || DepthMap->Height() != ImageHeight)
                throw Exception("Карта глубины " + DepthMapPath + " теперь имеет размеры " +
                                IntToStr(DepthMap->Width()) + " x " + IntToStr(DepthMap->Height()) + " вместо " +
                                IntToStr(ImageWidth) + " x " + IntToStr(ImageHeight));
        });
        progress.HandlePendingEvents();
        if (Files.saveBands) {
            // Banded: the depth stage checks the map and summarises a
            // texture's rows; the generation ends with the last band made,
            // the save once every band is written and the file has its name.
            std::optional<StereogramBands> bands;
            stage.Run(RunStage::kDepths, [this, &bands] { bands.emplace(*this); });
            progress.HandlePendingEvents();
            stage.Begin(RunStage::kGeneration);
            bands->WhenMade([&stage, &progress] {
                stage.End();
                progress.HandlePendingEvents();
                stage.Begin(RunStage::kSave);
            });
            Files.saveBands(result, *bands);
            stage.End();
        } else {
            stage.Run(RunStage::kDepths, [this] { ProcessDepthMap(); });
            progress.HandlePendingEvents();
            stage.Run(RunStage::kGeneration, [this] { MakeWholeStereogram(*this, *RunRows(*this)); });
            progress.HandlePendingEvents();
            stage.Run(RunStage::kSave, [this, &result] { Files.save(result, *Stereogram); });
        }
        progress.HandlePendingEvents();
        stage.Run(RunStage::kRelease, releaseRunObjects);

        const TDateTime end = Now();
        const auto milliseconds = static_cast<std::int64_t>(std::fabs(end - start) * 86400000.0);
        progress.AddLine("Выполнено за: " + FloatToStr(static_cast<double>(milliseconds) * 0.001) + " сек");
    } catch (...) {
        // A failed run leaves nothing allocated and lets the user try again.
        releaseRunObjects();
        progress.SetButtonsEnabled(true);
        // Whichever allocation failed (a picture, the depth grid, a buffer of
        // the save), the user reads the platform's words for it.
        try {
            throw;
        } catch (const std::bad_alloc&) {
            throw Exception("Out of memory");
        }
    }
    progress.SetButtonsEnabled(true);
}
