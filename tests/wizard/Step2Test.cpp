// Page 2: the quality controls, the picture size, and the disabled size option.
#include <string>
#include <vector>

#include "NumberText.h"
#include "WizardFixture.h"

namespace {

using Step2Test = WizardTest;

// What the user sees of the quality, and that Module follows it.
void ExpectQuality(int quality, bool minusEnabled, bool plusEnabled) {
    // Callers state the buttons' condition instead of having it computed here, so the range rule
    // is tested and not repeated: "-15" is on from 25 upwards (25 - 15 = 10) and "+15" up to 385
    // (385 + 15 = 400).
    const auto* p = WizardStep2Form;
    EXPECT_EQ(p->QualityTrackBar->Position(), quality);
    EXPECT_EQ(p->QualityLabel->Caption(), IntToStr(quality));
    EXPECT_EQ(Module->Quality, quality);
    EXPECT_EQ(p->MinusButton->Enabled(), minusEnabled);
    EXPECT_EQ(p->PlusButton->Enabled(), plusEnabled);
}

TEST_F(Step2Test, DesignStateIsWhatTheUserFirstSees) {
    const auto* p = WizardStep2Form;
    ExpectQuality(10, false, true);
    EXPECT_EQ(p->QualityTrackBar->Min(), 10);
    EXPECT_EQ(p->QualityTrackBar->Max(), 400);
    EXPECT_EQ(p->QualityTrackBar->TickStyle, tsNone);
    EXPECT_EQ(p->QualityTrackBar->ThumbLength, 18);
    EXPECT_EQ(p->QualityTrackBar->TabOrder(), 3);
    EXPECT_EQ(p->Label3->Caption(), "Качество:");
    EXPECT_EQ(p->MinusButton->Caption(), "-15");
    EXPECT_EQ(p->PlusButton->Caption(), "+15");
    EXPECT_EQ(p->MinusButton->TabOrder(), 7);
    EXPECT_EQ(p->PlusButton->TabOrder(), 8);
    EXPECT_EQ(p->RadioGroup1->Caption(), "Размеры");
    ASSERT_EQ(p->RadioGroup1->Items().Count(), 2);
    EXPECT_EQ(p->RadioGroup1->Items()[0], "Использовать размеры карты глубины");
    EXPECT_EQ(p->RadioGroup1->Items()[1], "Изменить размеры (при этом размеры карты глубины будут изменены)");
    EXPECT_EQ(p->RadioGroup1->ItemIndex(), 0);
    // The size option is greyed with its first entry chosen, which is why the edits below start
    // hidden.
    EXPECT_FALSE(p->RadioGroup1->Enabled());
    EXPECT_EQ(p->Label5->Caption(), "Ширина");
    EXPECT_EQ(p->Label6->Caption(), "Высота");
    EXPECT_FALSE(p->WidthEdit->Visible());
    EXPECT_FALSE(p->HeightEdit->Visible());
    // Each edit covers its label when shown.
    EXPECT_EQ(p->WidthEdit->Left(), 52);
    EXPECT_EQ(p->WidthLabel->Left(), 54);
    EXPECT_EQ(p->HeightEdit->Top(), 166);
    EXPECT_EQ(p->HeightLabel->Top(), 170);
}

TEST_F(Step2Test, CreatingThePageRaisesNoChangeOfTheTrackBar) {
    // A value unlike the design position of 10: if building the form ran the track bar's change
    // handler, Module would be set to 10 and the expectation below would fail.
    Module->Quality = 77;
    TWizardStep2Form* another = nullptr;
    Application->CreateForm(another);
    EXPECT_EQ(Module->Quality, 77);
    // The new page shows its design value while Module keeps 77; the two agree again once the
    // position changes.
    EXPECT_EQ(another->QualityLabel->Caption(), "10");
}

struct StepCase {
    // Used just for SCOPED_TRACE, so unlike the names of parameterized tests it may hold spaces
    // and punctuation.
    const char* name;
    int start;
    // None sets the position and presses nothing, for starts where the interest lies in which
    // button is greyed.
    enum { None, Minus, Plus } press;
    int quality;
    bool minusEnabled, plusEnabled;
};

TEST_F(Step2Test, StepButtonsMoveBy15WithinTheRange) {
    // The starts sit on both sides of each limit: 24 would step to 9 and 25 to exactly 10, 385 to
    // exactly 400 and 386 to 401.
    const StepCase cases[] = {
        {"at 10", 10, StepCase::None, 10, false, true},
        {"24: 9 would be below 10", 24, StepCase::None, 24, false, true},
        {"25 minus 15", 25, StepCase::Minus, 10, false, true},
        {"385 plus 15", 385, StepCase::Plus, 400, true, false},
        {"386: 401 would be above 400", 386, StepCase::None, 386, true, false},
        {"at 400", 400, StepCase::None, 400, true, false},
        {"200 minus 15", 200, StepCase::Minus, 185, true, true},
        {"200 plus 15", 200, StepCase::Plus, 215, true, true},
    };
    auto* p = WizardStep2Form;
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        p->QualityTrackBar->SetPosition(c.start);
        if (c.press == StepCase::Minus) p->MinusButton->Click();
        if (c.press == StepCase::Plus) p->PlusButton->Click();
        ExpectQuality(c.quality, c.minusEnabled, c.plusEnabled);
    }
}

// A step button that disables itself while it has the focus passes the focus
// on in the page's tab order first: "+15" after "-15", "Отмена" after "+15".
TEST_F(Step2Test, AFocusedStepButtonThatDisablesItselfPassesTheFocusOn) {
    auto* p = WizardStep2Form;
    const struct {
        const char* name;
        int start;
        TButton* pressed;
        TControl* focused;
    } cases[] = {
        {"-15 at 25", 25, p->MinusButton, p->PlusButton},
        {"+15 at 385", 385, p->PlusButton, p->CancelButton},
    };
    // Focus needs a visible window, so the page is shown before any button is focused.
    p->Show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The position comes before the focus because the button has to be enabled to receive it:
        // "-15" is greyed at the initial 10 and enabled at 25.
        p->QualityTrackBar->SetPosition(c.start);
        c.pressed->SetFocus();
        c.pressed->Click();
        // The click lands exactly on a limit, 25 - 15 = 10 or 385 + 15 = 400, which greys the
        // button that was just pressed.
        EXPECT_FALSE(c.pressed->Enabled());
        EXPECT_EQ(p->ActiveControl(), c.focused);
    }
}

TEST_F(Step2Test, StepHandlersLeaveThePositionWhenTheStepWouldLeaveTheRange) {
    auto* p = WizardStep2Form;
    p->QualityTrackBar->SetPosition(20);
    // At 20 the button is greyed, so the handler is called directly to reach its own range check.
    // 20 - 15 = 5 lies below 10, and the position stays at 20 instead of being pulled to the
    // limit.
    p->MinusButtonClick(p->MinusButton);
    ExpectQuality(20, false, true);
    p->QualityTrackBar->SetPosition(390);
    // The same at the upper end: 390 + 15 = 405 is above 400, so 390 stays.
    p->PlusButtonClick(p->PlusButton);
    ExpectQuality(390, true, false);
    // The track bar itself still reaches the ends.
    p->QualityTrackBar->SetPosition(10);
    ExpectQuality(10, false, true);
}

TEST_F(Step2Test, DraggingTheThumbUpdatesEverythingAtEveryStep) {
    auto* p = WizardStep2Form;
    // Starts one above the initial 10, so every pass is a real change of position.
    for (int position = 11; position <= 30; ++position) {
        SCOPED_TRACE(position);
        p->QualityTrackBar->SetPosition(position);
        // "-15" comes on between 24 and 25, while "+15" stays on throughout because even 30 + 15
        // is far below 400.
        ExpectQuality(position, position >= 25, true);
    }
}

TEST_F(Step2Test, SizeIsRefreshedOnEveryShowingWhileTheQualityStays) {
    auto* p = WizardStep2Form;
    CheckFiles(depthMap, "out.bmp");
    ASSERT_TRUE(p->Visible());
    EXPECT_EQ(p->WidthLabel->Caption(), IntToStr(MapWidth));
    EXPECT_EQ(p->WidthEdit->Text(), IntToStr(MapWidth));
    EXPECT_EQ(p->HeightLabel->Caption(), IntToStr(MapHeight));
    EXPECT_EQ(p->HeightEdit->Text(), IntToStr(MapHeight));
    // Raises the quality from 10 to 25, the value that has to survive going back and accepting
    // another map.
    p->PlusButton->Click();

    p->PreviousButton->Click();
    const AnsiString smaller = folder.Path("smaller.bmp");
    WritePicture(smaller, 100, 30, GreyRamp);
    CheckFiles(smaller, "out.bmp");
    ASSERT_TRUE(p->Visible());
    EXPECT_EQ(p->WidthLabel->Caption(), "100");
    EXPECT_EQ(p->HeightLabel->Caption(), "30");
    ExpectQuality(25, true, true);
}

// The size option is never enabled in the program; its handlers still work.
TEST_F(Step2Test, CustomSizeOptionShowsTheEditsAndTakesTheirSize) {
    auto* p = WizardStep2Form;
    // Page 2 is shown without passing page 1, so Module still has its starting size, including the
    // height of 600 expected below.
    p->Show();
    p->RadioGroup1->SetItemIndex(1);
    EXPECT_TRUE(p->WidthEdit->Visible());
    EXPECT_TRUE(p->HeightEdit->Visible());
    EXPECT_TRUE(p->WidthLabel->Visible());

    p->WidthEdit->SetText("320");
    // Only the height is invalid, which makes the order visible: the width is converted and stored
    // first.
    p->HeightEdit->SetText("2x0");
    headless.AnswerNextBox(mrOk);
    // HandleEvent turns the exception that leaves the click handler into a box of kind Exception,
    // the way an error reaches the user.
    Application->HandleEvent([&] { p->NextButton->Click(); });
    ASSERT_EQ(headless.Boxes().size(), 1u);
    EXPECT_EQ(headless.Boxes()[0].kind, BoxKind::Exception);
    EXPECT_EQ(headless.Boxes()[0].text, "'2x0' is not a valid integer value");
    // Nothing is rolled back, so after the failure Module holds the new width beside the old
    // height until a later press succeeds.
    EXPECT_EQ(Module->ImageWidth, 320) << "the width taken before the failing height stays";
    EXPECT_EQ(Module->ImageHeight, 600);
    EXPECT_TRUE(p->Visible());

    // Correcting the height is enough: the width edit still holds 320, and the second press
    // converts both again.
    p->HeightEdit->SetText("200");
    p->NextButton->Click();
    EXPECT_EQ(Module->ImageHeight, 200);
    EXPECT_TRUE(WizardStep3Form->Visible());

    p->RadioGroup1->SetItemIndex(0);
    EXPECT_FALSE(p->WidthEdit->Visible());
    EXPECT_FALSE(p->HeightEdit->Visible());
}

}  // namespace
