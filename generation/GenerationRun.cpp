// One generation: from the names in the state to the saved result file, each
// stage reported as it starts and when it is done.
#include <cmath>
#include <cstdint>
#include <iterator>

#include "Clock.h"
#include "Data.h"
#include "Exception.h"
#include "Files.h"
#include "NumberText.h"

namespace {

constexpr const char* kStageNames[] = {
    "Загрузка карты глубины...", "Обработка карты глубины...", "Генерация стереограммы...",
    "Сохранение изображения...", "Очищение ресурсов...",
};
constexpr int kStageCount = static_cast<int>(std::size(kStageNames));

AnsiString WorkingLine(int stage) { return AnsiString(kStageNames[stage]) + " В процессе"; }
AnsiString DoneLine(int stage) { return AnsiString(kStageNames[stage]) + " Ок"; }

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
        Stereogram = std::make_unique<TBitmap>();
        Stereogram->SetWidth(ImageWidth);
        Stereogram->SetHeight(ImageHeight);
        Stereogram->SetPixelFormat(pf24bit);
        PixelsPerCm = kRunPixelsPerCm;
        EyeSeparation = kRunEyeSeparation;
        ViewDistance = kRunViewDistance;
        const TDateTime start = Now();
        progress.ClearLines();
        progress.HandlePendingEvents();

        for (int stage = 0; stage < kStageCount; ++stage) {
            progress.AddLine(WorkingLine(stage));
            progress.HandlePendingEvents();
            switch (stage) {
            case 0:
                // The file may have changed since it was checked: a map that no
                // longer loads, or has another size, ends the run here.
                if (!LoadBitmapFile(DepthMapPath, DepthMap))
                    throw Exception("Не удалось загрузить карту глубины " + DepthMapPath);
                // An 8-bit map stays a palette image: the depth stage reads its
                // colours through the palette, from a third of the memory.
                if (DepthMap->PixelFormat() != pf8bit) DepthMap->SetPixelFormat(pf24bit);
                if (DepthMap->Width() != ImageWidth || DepthMap->Height() != ImageHeight)
                    throw Exception("Карта глубины " + DepthMapPath + " теперь имеет размеры " +
                                    IntToStr(DepthMap->Width()) + " x " + IntToStr(DepthMap->Height()) +
                                    " вместо " + IntToStr(ImageWidth) + " x " + IntToStr(ImageHeight));
                break;
            case 1:
                ProcessDepthMap();
                break;
            case 2:
                if (UseTexture)
                    GenerateTextured();
                else
                    GenerateRandomDot();
                break;
            case 3:
                CreateDir(ExtractFileDir(ResultPath));
                SaveBitmapFile(ResultPath, *Stereogram);
                break;
            case 4:
                releaseRunObjects();
                break;
            }
            progress.ReplaceLine(stage, DoneLine(stage));
            if (stage < kStageCount - 1) progress.HandlePendingEvents();
        }

        const TDateTime end = Now();
        const auto milliseconds = static_cast<std::int64_t>(std::fabs(end - start) * 86400000.0);
        progress.AddLine("Выполнено за: " + FloatToStr(static_cast<double>(milliseconds) * 0.001) + " сек");
    } catch (...) {
        // A failed run leaves nothing allocated and lets the user try again.
        releaseRunObjects();
        progress.SetButtonsEnabled(true);
        throw;
    }
    progress.SetButtonsEnabled(true);
}
