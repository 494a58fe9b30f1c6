// A long session in one process: a hundred generations with the texture and
// quality changed between them, and two hundred checks of page 1 with a
// texture ticked, hold on to no memory.
#include <malloc.h>

#include "wizard/WizardFixture.h"

namespace {

using LongSessionTest = WizardTest;

// Bytes the program holds from the allocator: small blocks and mapped ones.
std::size_t HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

TEST_F(LongSessionTest, HundredsOfRunsAndChecksDoNotGrowTheHeap) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer keeps its own heap, which mallinfo2 does not see; "
                    "LeakSanitizer looks for leaks there";
#endif
    // Every picture is 96 × 64: 18 KB as 24-bit rows, 24 KB as depths. Losing
    // any one of them once a run or once a check would add 1.8 MB or more.
    const AnsiString map = folder.Path("small.bmp");
    const AnsiString textures[] = {folder.Path("texture-a.bmp"), folder.Path("texture-b.bmp")};
    const AnsiString result = folder.Path("session.bmp");
    WritePicture(map, 96, 64, GreyRamp);
    WritePicture(textures[0], 96, 64, GreyRamp);
    WritePicture(textures[1], 120, 80, GreyRamp);
    TWizardStep1Form* page1 = WizardStep1Form;
    page1->DMFileName->SetText(map);
    page1->ResultFileName->SetText(result);

    // Texture: none, the first, the second, in turn; quality up twice, down once.
    const auto generation = [&](int i) {
        page1->UsingTextureCheckBox->SetChecked(i % 3 != 0);
        page1->TextureFileName->SetText(textures[i % 3 == 2]);
        page1->NextButton->Click();
        ASSERT_TRUE(WizardStep2Form->Visible()) << "page 1 refused run " << i;
        (i % 3 == 1 ? WizardStep2Form->MinusButton : WizardStep2Form->PlusButton)->Click();
        WizardStep2Form->NextButton->Click();
        WizardStep3Form->StartButton->Click();
        ASSERT_EQ(WizardStep3Form->ListBox1->Items().Count(), 6) << "run " << i << " did not finish";
        WizardStep3Form->PreviousButton->Click();
        WizardStep2Form->PreviousButton->Click();
    };
    const auto check = [&](int i) {
        page1->UsingTextureCheckBox->SetChecked(true);
        page1->TextureFileName->SetText(textures[i % 2]);
        page1->NextButton->Click();
        ASSERT_TRUE(WizardStep2Form->Visible()) << "page 1 refused check " << i;
        WizardStep2Form->PreviousButton->Click();
    };

    // The first rounds settle what is made once: the pages' lists, the
    // recording peers' first blocks, the allocator's own arenas.
    for (int i = 0; i < 6; ++i) ASSERT_NO_FATAL_FAILURE(generation(i));
    for (int i = 0; i < 6; ++i) ASSERT_NO_FATAL_FAILURE(check(i));
    const std::size_t before = HeapInUse();

    for (int i = 0; i < 100; ++i) ASSERT_NO_FATAL_FAILURE(generation(i));
    for (int i = 0; i < 200; ++i) ASSERT_NO_FATAL_FAILURE(check(i));
    const std::size_t after = HeapInUse();

    // The headless peers record every property change (a few bytes each, some
    // thousands here) and their vectors double as they grow: that stays well
    // under 1 MB, while one lost picture per run or per check goes above it.
    EXPECT_LT(after, before + (std::size_t{1} << 20)) << "grew from " << before << " to " << after << " bytes";
    EXPECT_TRUE(headless.Boxes().empty());
    EXPECT_EQ(Module->Stereogram, nullptr);
    EXPECT_EQ(Module->DepthGrid, nullptr);
    std::unique_ptr<TBitmap> saved;
    ASSERT_TRUE(LoadBitmapFile(result, saved));
    EXPECT_EQ(saved->Width(), 96);
}

}  // namespace
