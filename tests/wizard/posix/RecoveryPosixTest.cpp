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
     [](const ScratchFolder& f) {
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

// A 32-bit map is decoded by page 1's check: when its 400 MB find no memory
// there, the box says so in the platform's words, not that the file is no
// BMP, and page 1 stays usable.
TEST_F(WizardTest, CheckWithoutMemoryForTheMapShowsOutOfMemory) {
    const AnsiString huge = folder.Path("huge32.bmp");
    constexpr std::uint32_t kSide = 10000, kPixelBytes = 4 * kSide * kSide;
    std::string head(54, '\0');
    const auto put = [&head](std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) head[at + i] = static_cast<char>(value >> (8 * i));
    };
    head[0] = 'B', head[1] = 'M';
    put(2, 54 + kPixelBytes), put(10, 54), put(14, 40), put(18, kSide), put(22, kSide);
    head[26] = 1, head[28] = 32;
    WriteBytes(huge.c_str(), head);
    fs::resize_file(huge.c_str(), 54 + std::uintmax_t{kPixelBytes});
    const std::string report = file_safety::InChild([&] {
        if (!file_safety::LimitAddressSpace(std::size_t{256} << 20)) return std::string("(no limit)");
        headless.AnswerNextBox(mrOk);
        WizardStep1Form->DMFileName->SetText(huge);
        WizardStep1Form->ResultFileName->SetText(folder.Path("out.bmp"));
        Application->HandleEvent([] { WizardStep1Form->NextButton->Click(); });
        std::string seen;
        for (const auto& box : headless.Boxes()) seen += box.text + "\n";
        return seen + (WizardStep1Form->Visible() ? "page 1" : "another page");
    });
    EXPECT_EQ(report, "Out of memory\npage 1");
}
#endif

}  // namespace
