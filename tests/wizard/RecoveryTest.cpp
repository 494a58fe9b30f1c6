// A run that fails on page 3 and the user's way out: the error box, the three
// buttons back, an earlier result untouched, no temporary file; then back to
// page 1, the name corrected, and the next run saves the picture.
#include "Files.h"
#include "wizard/Recovery.h"

namespace {

using namespace recovery;

TEST_P(RecoveryTest, FailedRunShowsItsErrorAndTheCorrectedOneSaves) { ExpectErrorThenCorrectedSave(); }

const RecoveryCase kCases[] = {
    {"ResultFolderCannotBeMade", "note.txt/out.bmp",
     [](const AnsiString& map, const AnsiString& result) {
         WriteBytes(ExtractFileDir(map).c_str() + std::string("/note.txt"), "notes");
         return "Cannot create file " + result;
     },
     kBeforeTheStages, "note.txt", "", "map.bmp note.txt", [](const ScratchFolder& f) { NameTheResult(f, "out.bmp"); },
     "out.bmp", 160},
    {"ResultIsAFolder", "out.bmp",
     [](const AnsiString&, const AnsiString& result) {
         fs::create_directory(result.c_str());
         return "Cannot create file " + result;
     },
     kBeforeTheStages, nullptr, "", "map.bmp out.bmp", [](const ScratchFolder& f) { NameTheResult(f, "out2.bmp"); },
     "out2.bmp", 160},
    {"DepthMapRemovedAfterPage1", "out.bmp",
     [](const AnsiString& map, const AnsiString& result) {
         WriteEarlierResult(result);
         fs::remove(map.c_str());
         return "Не удалось загрузить карту глубины " + map;
     },
     kLoading, "out.bmp", "", "out.bmp",
     [](const ScratchFolder& f) {
         WritePicture(f.Path("other.bmp"), 120, 40, GreyRamp);
         WizardStep1Form->DMFileName->SetText(f.Path("other.bmp"));
     },
     "out.bmp", 120},
    // Nothing to change: page 1's check takes the new size.
    {"DepthMapNarrowedAfterPage1", "out.bmp",
     [](const AnsiString& map, const AnsiString& result) {
         WriteEarlierResult(result);
         WritePicture(map, 100, 40, GreyRamp);
         return "Карта глубины " + map + " теперь имеет размеры 100 x 40 вместо 160 x 40";
     },
     kLoading, "out.bmp", "", "map.bmp out.bmp", [](const ScratchFolder&) {}, "out.bmp", 100},
};

INSTANTIATE_TEST_SUITE_P(Failures, RecoveryTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<RecoveryCase>& info) { return info.param.name; });

}  // namespace
