// A run that fails on page 3 and the user's way out: the error box, the three
// buttons back, an earlier result untouched, no temporary file; then back to
// page 1, the name corrected, and the next run saves the picture.
#include <functional>
#include <string>
#include <vector>

#include "WizardFixture.h"
#include "support/FailedRun.h"
#include "support/FileSafety.h"
#include "support/ProcessLimits.h"

namespace {

namespace fs = std::filesystem;
using file_safety::Listing;
using file_safety::ReadBytes;
using file_safety::WriteBytes;

const std::string kEarlier = "an earlier result that must survive";

struct RecoveryCase {
    const char* name;
    bool needsPermissions;  // read-only folders stop this process's writes
    const char* result;     // in the test's folder, as typed on page 1
    // Between page 1's check and the run; returns the expected error, given
    // the names on page 1.
    std::function<AnsiString(const AnsiString& depthMap, const AnsiString& result)> spoil;
    const char* stage;      // the line left "В процессе"
    const char* kept;       // a file that must survive, or null
    const char* watched;    // the folder that must hold exactly...
    const char* listing;    // ...these names afterwards
    // On page 1: what the user changes before trying again.
    std::function<void(const TemporaryFolder& folder)> correct;
    const char* savedAs;    // the corrected run's result
    int savedWidth;
};

// Named by its case, in test names and messages.
void PrintTo(const RecoveryCase& c, std::ostream* out) { *out << c.name; }

class RecoveryTest : public WizardTest, public ::testing::WithParamInterface<RecoveryCase> {};

std::vector<AnsiString> Lines() {
    std::vector<AnsiString> lines;
    const TStrings& items = WizardStep3Form->ListBox1->Items();
    for (int i = 0; i < items.Count(); ++i) lines.push_back(items[i]);
    return lines;
}

TEST_P(RecoveryTest, FailedRunShowsItsErrorAndTheCorrectedOneSaves) {
    const RecoveryCase& c = GetParam();
    const file_safety::PermissionsEnforced enforced;
    if (c.needsPermissions && file_safety::PermissionsDoNotStopWrites(folder.Path("").c_str()))
        GTEST_SKIP() << "this process writes into read-only folders even without CAP_DAC_OVERRIDE, so they cannot fail";
    const AnsiString result = folder.Path(c.result);
    GoToPage3(result);
    const AnsiString message = c.spoil(depthMap, result);
    const std::string keptBefore = c.kept ? ReadBytes(folder.Path(c.kept)) : "";

    headless.AnswerNextBox(mrOk);
    Application->HandleEvent([] { WizardStep3Form->StartButton->Click(); });

    ASSERT_EQ(headless.Boxes().size(), 1u);
    EXPECT_EQ(headless.Boxes()[0].kind, BoxKind::Exception);
    EXPECT_EQ(headless.Boxes()[0].text, message);
    ASSERT_FALSE(Lines().empty());
    EXPECT_EQ(Lines().back(), AnsiString(c.stage) + " В процессе");
    for (const TButton* button : {WizardStep3Form->PreviousButton, WizardStep3Form->StartButton,
                                  WizardStep3Form->CancelButton})
        EXPECT_TRUE(button->Enabled()) << button->Name();
    if (c.kept) {
        EXPECT_EQ(ReadBytes(folder.Path(c.kept)), keptBefore) << c.kept;
    }
    EXPECT_EQ(Listing(folder.Path(c.watched).c_str()), c.listing);

    WizardStep3Form->PreviousButton->Click();
    WizardStep2Form->PreviousButton->Click();
    ASSERT_TRUE(WizardStep1Form->Visible());
    c.correct(folder);
    WizardStep1Form->NextButton->Click();
    ASSERT_TRUE(WizardStep2Form->Visible()) << "page 1 refused the corrected names";
    WizardStep2Form->NextButton->Click();
    Application->HandleEvent([] { WizardStep3Form->StartButton->Click(); });

    EXPECT_EQ(headless.Boxes().size(), 1u) << "the corrected run showed an error";
    EXPECT_EQ(Lines().size(), 6u);
    EXPECT_EQ(SizeOfFile(folder.Path(c.savedAs)), std::make_pair(c.savedWidth, MapHeight));
}

void WriteEarlierResult(const AnsiString& result) { WriteBytes(result.c_str(), kEarlier); }

void NameTheResult(const TemporaryFolder& folder, const char* name) {
    WizardStep1Form->ResultFileName->SetText(folder.Path(name));
}

const char* const kLoading = "Загрузка карты глубины...";
const char* const kSaving = "Сохранение изображения...";

const RecoveryCase kCases[] = {
    {"ResultFolderCannotBeMade", false, "note.txt/out.bmp",
     [](const AnsiString& map, const AnsiString& result) {
         WriteBytes(ExtractFileDir(map).c_str() + std::string("/note.txt"), "notes");
         return "Cannot create file " + result;
     },
     kSaving, "note.txt", "", "map.bmp note.txt", [](const TemporaryFolder& f) { NameTheResult(f, "out.bmp"); },
     "out.bmp", 160},
    {"ResultIsAFolder", false, "out.bmp",
     [](const AnsiString&, const AnsiString& result) {
         fs::create_directory(result.c_str());
         return "Cannot create file " + result;
     },
     kSaving, nullptr, "", "map.bmp out.bmp", [](const TemporaryFolder& f) { NameTheResult(f, "out2.bmp"); },
     "out2.bmp", 160},
    {"DepthMapRemovedAfterPage1", false, "out.bmp",
     [](const AnsiString& map, const AnsiString& result) {
         WriteEarlierResult(result);
         fs::remove(map.c_str());
         return "Не удалось загрузить карту глубины " + map;
     },
     kLoading, "out.bmp", "", "out.bmp",
     [](const TemporaryFolder& f) {
         WritePicture(f.Path("other.bmp"), 120, 40, GreyRamp);
         WizardStep1Form->DMFileName->SetText(f.Path("other.bmp"));
     },
     "out.bmp", 120},
    // Nothing to change: page 1's check takes the new size.
    {"DepthMapNarrowedAfterPage1", false, "out.bmp",
     [](const AnsiString& map, const AnsiString& result) {
         WriteEarlierResult(result);
         WritePicture(map, 100, 40, GreyRamp);
         return "Карта глубины " + map + " теперь имеет размеры 100 x 40 вместо 160 x 40";
     },
     kLoading, "out.bmp", "", "map.bmp out.bmp", [](const TemporaryFolder&) {}, "out.bmp", 100},
    {"ResultAndItsFolderReadOnly", true, "ro/out.bmp",
     [](const AnsiString&, const AnsiString& result) {
         const fs::path folder = fs::path(result.c_str()).parent_path();
         fs::create_directory(folder);
         WriteEarlierResult(result);
         fs::permissions(result.c_str(), fs::perms::owner_read);
         fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
         return "Cannot create file " + result;
     },
     kSaving, "ro/out.bmp", "ro", "out.bmp",
     [](const TemporaryFolder& f) {
         fs::permissions(f.Path("ro").c_str(), fs::perms::owner_all);
         fs::permissions(f.Path("ro/out.bmp").c_str(), fs::perms::owner_read | fs::perms::owner_write);
     },
     "ro/out.bmp", 160},
};

INSTANTIATE_TEST_SUITE_P(Failures, RecoveryTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<RecoveryCase>& info) { return info.param.name; });

#if !defined(__SANITIZE_ADDRESS__)
// A map that page 1 accepts and whose depth grid finds no memory: the error
// box says so in the platform's words, and the buttons work again. In a
// child, which keeps the limit of its address space to itself.
TEST_F(WizardTest, RunWithoutMemoryForItsDepthGridShowsOutOfMemory) {
    const AnsiString huge = folder.Path("huge.bmp");
    WriteSparseGreyPicture(huge.c_str(), kHugeMapSide, kHugeMapSide);
    CheckFiles(huge, folder.Path("out.bmp"));
    ASSERT_TRUE(WizardStep2Form->Visible()) << "page 1 refused the map";
    WizardStep2Form->NextButton->Click();
    const std::string report = file_safety::InChild([&] {
        if (!file_safety::LimitAddressSpace(kRoomForResultAndMap)) return std::string("(no limit)");
        headless.AnswerNextBox(mrOk);
        Application->HandleEvent([] { WizardStep3Form->StartButton->Click(); });
        std::string seen;
        for (const auto& box : headless.Boxes()) seen += box.text + "\n";
        seen += Lines().back() + "\n";
        seen += WizardStep3Form->StartButton->Enabled() ? "Начать enabled" : "Начать disabled";
        return seen;
    });
    EXPECT_EQ(report, "Out of memory\nОбработка карты глубины... В процессе\nНачать enabled");
    EXPECT_EQ(Listing(folder.Path("").c_str()), "huge.bmp map.bmp");
}
#endif

}  // namespace
