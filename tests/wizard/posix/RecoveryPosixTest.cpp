// Failed runs on page 3 that need POSIX to set up: a read-only folder that
// holds even for root, and a depth grid without memory in a child.
#include "support/FailedRun.h"
#include "support/ProcessLimits.h"
#include "wizard/Recovery.h"

namespace {

using namespace recovery;

class ReadOnlyRecoveryTest : public RecoveryTest {};

TEST_P(ReadOnlyRecoveryTest, FailedRunShowsItsErrorAndTheCorrectedOneSaves) {
    const file_safety::PermissionsEnforced enforced;
    if (file_safety::PermissionsDoNotStopWrites(folder.Path("").c_str()))
        GTEST_SKIP() << "this process writes into read-only folders even without CAP_DAC_OVERRIDE, so they cannot fail";
    ExpectErrorThenCorrectedSave();
}

const RecoveryCase kCases[] = {
    {"ResultAndItsFolderReadOnly", "ro/out.bmp",
     [](const AnsiString&, const AnsiString& result) {
         const fs::path folder = fs::path(result.c_str()).parent_path();
         fs::create_directory(folder);
         WriteEarlierResult(result);
         fs::permissions(result.c_str(), fs::perms::owner_read);
         fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
         return "Cannot create file " + result;
     },
     kBeforeTheStages, "ro/out.bmp", "ro", "out.bmp",
     [](const TemporaryFolder& f) {
         fs::permissions(f.Path("ro").c_str(), fs::perms::owner_all);
         fs::permissions(f.Path("ro/out.bmp").c_str(), fs::perms::owner_read | fs::perms::owner_write);
     },
     "ro/out.bmp", 160},
};

INSTANTIATE_TEST_SUITE_P(Failures, ReadOnlyRecoveryTest, ::testing::ValuesIn(kCases),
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
