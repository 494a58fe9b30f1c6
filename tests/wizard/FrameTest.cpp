// What the three pages share: start-up, the frame, the page changes and the exit question.
#include <string>
#include <vector>

#include "WizardFixture.h"

namespace {

// One page seen through the controls of the frame.
struct Frame {
    const char* page;
    TForm* form;
    TLabel *step1, *step2, *step3, *version;
    TBevel* bevel;
    // forward is the button that leads on: NextButton on pages 1 and 2, StartButton on page 3.
    TButton *cancel, *previous, *forward;
};

// Reads the global form pointers at each call, so the pages must exist by then. The order is that
// of the pages: index 0 is page 1, which the tests rely on when they pair a frame with a table row
// or a page number.
std::vector<Frame> Frames() {
    auto* p1 = WizardStep1Form;
    auto* p2 = WizardStep2Form;
    auto* p3 = WizardStep3Form;
    return {
        {"page 1", p1, p1->Label2, p1->Label4, p1->Label7, p1->Label1, p1->Bevel1, p1->CancelButton, p1->PreviousButton, p1->NextButton},
        {"page 2", p2, p2->Label2, p2->Label4, p2->Label7, p2->Label1, p2->Bevel1, p2->CancelButton, p2->PreviousButton, p2->NextButton},
        {"page 3", p3, p3->Label2, p3->Label4, p3->Label7, p3->Label1, p3->Bevel1, p3->CancelButton, p3->PreviousButton, p3->StartButton},
    };
}

// Uses EXPECT rather than ASSERT, so one run reports every wrong coordinate; the trace adds the
// control's name, as the line of a failure here is the same for all controls.
void ExpectPlace(const TControl& control, int left, int top, int width, int height) {
    SCOPED_TRACE(control.Name());
    EXPECT_EQ(control.Left(), left);
    EXPECT_EQ(control.Top(), top);
    EXPECT_EQ(control.Width(), width);
    EXPECT_EQ(control.Height(), height);
}

using FrameTest = WizardTest;

TEST_F(FrameTest, StartUpShowsPage1AsMainFormAndKeepsTheOtherPagesHidden) {
    EXPECT_EQ(Application->MainForm(), WizardStep1Form);
    EXPECT_TRUE(WizardStep1Form->Visible());
    EXPECT_FALSE(WizardStep2Form->Visible());
    EXPECT_FALSE(WizardStep3Form->Visible());
    // Compares the whole list, so a peer made early for a hidden page fails the test even though
    // that page is not visible.
    EXPECT_EQ(headless.FormsGivenPeers(), std::vector<TForm*>{WizardStep1Form});
    // Module's defaults, untouched by the pages' creation.
    EXPECT_EQ(Module->Quality, 10);
    EXPECT_EQ(Module->ImageWidth, 600);
    EXPECT_EQ(Module->ImageHeight, 600);
    // The three flags are joined by "or", so a single true one fails the line.
    EXPECT_FALSE(Module->DepthMapOk || Module->UseTexture || Module->ResultPathOk);
}

// Row i of the table belongs to frame i. What differs between pages stands in the table; the
// values written out in the loop must be the same on all three.
TEST_F(FrameTest, EveryPageHasTheFrameWithItsOwnStepLabelEnabled) {
    const struct {
        const char* caption;
        int enabledStep;
        const char* forwardName;
        const char* forwardText;
        // The forward button comes right after this one: 7 gives 8 on page 1, and 1 gives 2 on the
        // other two.
        int previousTabOrder;
        bool previousEnabled;
    } expected[] = {
        {"Шаг 1: Выбор файлов", 1, "NextButton", "Вперёд>", 7, false},
        {"Шаг 2: Настройка стереограммы", 2, "NextButton", "Вперёд>", 1, true},
        {"Шаг 3: Генерация стереограммы", 3, "StartButton", "Начать", 1, true},
    };
    const auto frames = Frames();
    for (int i = 0; i < 3; ++i) {
        const Frame& f = frames[i];
        const auto& e = expected[i];
        SCOPED_TRACE(f.page);
        EXPECT_EQ(f.form->Caption(), e.caption);
        EXPECT_EQ(f.form->Width(), 500);
        EXPECT_EQ(f.form->Height(), 300);
        EXPECT_EQ(f.form->Position, poDesktopCenter);
        EXPECT_EQ(f.form->BorderIcons, biSystemMenu | biMinimize);
        EXPECT_TRUE(f.form->OnClose);

        // All three step captions appear on every page; only the enabled state tells which step is
        // the current one.
        EXPECT_EQ(f.step1->Caption(), "Шаг 1: Выбор файлов>");
        EXPECT_EQ(f.step2->Caption(), "Шаг 2: Настройка>");
        EXPECT_EQ(f.step3->Caption(), "Шаг 3: Генерация");
        EXPECT_EQ(f.step1->Enabled(), e.enabledStep == 1);
        EXPECT_EQ(f.step2->Enabled(), e.enabledStep == 2);
        EXPECT_EQ(f.step3->Enabled(), e.enabledStep == 3);
        EXPECT_EQ(f.step1->Left(), 4);
        EXPECT_EQ(f.step2->Left(), 120);
        EXPECT_EQ(f.step3->Left(), 216);
        EXPECT_EQ(f.version->Caption(), "Миражель 0.5.0.1");
        EXPECT_FALSE(f.version->Enabled());
        EXPECT_EQ(f.version->Top(), 220);
        ExpectPlace(*f.bevel, 0, 226, 492, 3);

        // The buttons share one row: the previous button ends at 4 + 75 = 79, 3 pixels before the
        // forward button at 82, and Cancel ends at 414 + 75 = 489, 3 short of the bevel's end at
        // 492.
        ExpectPlace(*f.cancel, 414, 238, 75, 25);
        ExpectPlace(*f.previous, 4, 238, 75, 25);
        ExpectPlace(*f.forward, 82, 238, 75, 25);
        EXPECT_EQ(f.cancel->Caption(), "Отмена");
        EXPECT_EQ(f.previous->Caption(), "<Назад");
        EXPECT_EQ(f.forward->Caption(), e.forwardText);
        EXPECT_EQ(f.forward->Name(), e.forwardName);
        EXPECT_EQ(f.cancel->TabOrder(), 0);
        EXPECT_EQ(f.previous->TabOrder(), e.previousTabOrder);
        EXPECT_EQ(f.forward->TabOrder(), e.previousTabOrder + 1);
        EXPECT_EQ(f.previous->Enabled(), e.previousEnabled);
        // A handler is expected exactly where the button is enabled, so page 1 must have neither.
        EXPECT_EQ(static_cast<bool>(f.previous->OnClick), e.previousEnabled);
        EXPECT_TRUE(f.forward->Enabled());
        // Every frame control is found under its name, owned by its page.
        for (TControl* control : {static_cast<TControl*>(f.step1), static_cast<TControl*>(f.step2), static_cast<TControl*>(f.step3),
                                  static_cast<TControl*>(f.version), static_cast<TControl*>(f.bevel), static_cast<TControl*>(f.cancel),
                                  static_cast<TControl*>(f.previous), static_cast<TControl*>(f.forward)}) {
            EXPECT_EQ(f.form->FindComponent(control->Name()), control);
            EXPECT_EQ(control->Parent(), f.form);
        }
    }
}

// Page 1 has been visible since start-up, so only the other two need showing here. Cancel is also
// the control with tab order 0 on each page.
TEST_F(FrameTest, APageShownForTheFirstTimeHasTheFocusOnCancel) {
    WizardStep2Form->Show();
    WizardStep3Form->Show();
    for (const Frame& f : Frames()) {
        SCOPED_TRACE(f.page);
        EXPECT_EQ(f.form->ActiveControl(), f.cancel);
    }
}

// Each page's OnShow notes which pages are visible at that moment, so the log
// tells whether the old page was hidden before or after the new one showed.
TEST_F(FrameTest, PageChangesShowAndHideInTheFixedOrderAndResetNothing) {
    std::vector<std::string> log;
    TForm* pages[] = {WizardStep1Form, WizardStep2Form, WizardStep3Form};
    for (int i = 0; i < 3; ++i) {
        // Wraps the page's own OnShow: the old handler is copied into designed before the
        // assignment replaces it, and is called after the entry is logged. The entry therefore
        // shows the state before the page's own code could change it, and the page still behaves
        // as usual.
        pages[i]->OnShow = [&log, &pages, i, designed = pages[i]->OnShow](TObject* sender) {
            std::string entry = "show " + std::to_string(i + 1) + ", visible:";
            for (int j = 0; j < 3; ++j) {
                if (pages[j]->Visible()) entry.append(" ").append(std::to_string(j + 1));
            }
            log.push_back(entry);
            if (designed) designed(sender);
        };
    }
    WizardStep1Form->UsingTextureCheckBox->SetChecked(true);
    // The test makes no such file, yet it expects no message box at the end: a texture name is
    // only carried along by these page changes.
    WizardStep1Form->TextureFileName->SetText(folder.Path("no texture.bmp"));

    CheckFiles(depthMap, folder.Path("out.bmp"));  // 1 -> 2
    WizardStep2Form->NextButton->Click();          // 2 -> 3
    WizardStep3Form->PreviousButton->Click();      // 3 -> 2
    WizardStep2Form->PreviousButton->Click();      // 2 -> 1

    // A page already counts as visible in its own OnShow. Two numbers thus mean that the old page
    // was still up, and one number that it had been hidden before.
    EXPECT_EQ(log, (std::vector<std::string>{
                       "show 2, visible: 1 2",  // shown first, then page 1 hidden
                       "show 3, visible: 3",    // page 2 hidden first
                       "show 2, visible: 2 3",
                       "show 1, visible: 1 2",
                   }));
    EXPECT_TRUE(WizardStep1Form->Visible());
    EXPECT_FALSE(WizardStep2Form->Visible());
    EXPECT_FALSE(WizardStep3Form->Visible());
    // The way back reset none of page 1's choices, and no page was made anew.
    EXPECT_EQ(WizardStep1Form->DMFileName->Text(), depthMap);
    EXPECT_EQ(WizardStep1Form->TextureFileName->Text(), folder.Path("no texture.bmp"));
    EXPECT_TRUE(WizardStep1Form->UsingTextureCheckBox->Checked());
    // A page created again under Application without the old one going would raise this count.
    EXPECT_EQ(Application->ComponentCount(), 4);
    EXPECT_TRUE(headless.Boxes().empty());
}

// The two ways to leave a page: a click on its Cancel button, or a call of the form's Close().
enum class Trigger { Cancel, CloseBox };

struct ExitCase {
    // Counted from 1, so page 2 is Frames()[1].
    int page;
    Trigger trigger;
    int answer;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ExitCase; without it a failure would print the parameter as raw bytes.
void PrintTo(const ExitCase& c, std::ostream* out) {
    *out << "page " << c.page << (c.trigger == Trigger::Cancel ? ", Cancel" : ", close box") << (c.answer == mrYes ? ", Yes" : ", No");
}

// Test names must be unique and may not hold the spaces and commas that PrintTo writes: page 2,
// Cancel, mrYes becomes Page2CancelYes.
std::string ExitCaseName(const ::testing::TestParamInfo<ExitCase>& info) {
    return "Page" + std::to_string(info.param.page) + (info.param.trigger == Trigger::Cancel ? "Cancel" : "CloseBox") +
           (info.param.answer == mrYes ? "Yes" : "No");
}

class ExitQuestionTest : public WizardTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(ExitQuestionTest, AsksOnceAndEndsTheProgramOnlyOnYes) {
    const ExitCase c = GetParam();
    const Frame f = Frames()[c.page - 1];
    // Goes to the page directly instead of through the buttons, so no files have to be chosen.
    // Hiding page 1 leaves the tested page as the only visible one.
    if (c.page != 1) {
        f.form->Show();
        WizardStep1Form->Hide();
    }
    // Differs from the default of 10, so a reset on the way out would show in the last check.
    Module->Quality = 123;

    // The answer has to be queued before the trigger, since the question is asked and answered
    // inside the click or Close().
    headless.AnswerNextBox(c.answer);
    if (c.trigger == Trigger::Cancel)
        f.cancel->Click();
    else
        f.form->Close();

    // ASSERT, because the next line reads the first box and there must be one.
    ASSERT_EQ(headless.Boxes().size(), 1u);
    const MessageBoxRequest& box = headless.Boxes()[0];
    EXPECT_EQ(box.text, "Вы действительно хотите выйти?");
    EXPECT_EQ(box.kind, BoxKind::Confirmation);
    EXPECT_EQ(box.buttons, (std::vector<int>{mrYes, mrNo}));
    const bool yes = c.answer == mrYes;
    EXPECT_EQ(Application->Terminated(), yes);
    EXPECT_EQ(headless.QuitRequested(), yes);
    // "Отмена" never hides the page; a close box does, unless the answer is No.
    EXPECT_EQ(f.form->Visible(), c.trigger == Trigger::Cancel || !yes);
    EXPECT_EQ(Module->Quality, 123);
}

// Every combination: 3 pages × 2 triggers × 2 answers = 12 cases.
std::vector<ExitCase> AllExitCases() {
    std::vector<ExitCase> cases;
    for (int page = 1; page <= 3; ++page)
        for (Trigger trigger : {Trigger::Cancel, Trigger::CloseBox})
            for (int answer : {mrYes, mrNo}) cases.push_back({page, trigger, answer});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryPage, ExitQuestionTest, ::testing::ValuesIn(AllExitCases()), ExitCaseName);

// Page 1's error box has no owner, so the page still takes "Отмена" while it
// is open; a Yes then ends the box's loop, and the program, at once.
TEST_F(FrameTest, YesToTheExitQuestionEndsTheProgramWhileTheErrorBoxIsOpen) {
    // A depth map that is not there makes Next open the error box. The events then run in the
    // order posted: Next opens the box, Cancel is clicked from within that box's loop, and the
    // last event must stay waiting because Yes has ended the loop.
    WizardStep1Form->DMFileName->SetText(folder.Path("missing.bmp"));
    headless.PostUserEvent([] { WizardStep1Form->NextButton->Click(); });
    // Answers are used in the order queued: this one is for the error box and lets waiting events
    // run first, which is how the exit question gets asked inside it. The mrYes below is for that
    // question.
    headless.AnswerNextBoxAfterEvents(IDOK);
    headless.PostUserEvent([] { WizardStep1Form->CancelButton->Click(); });
    headless.AnswerNextBox(mrYes);
    bool handledLater = false;
    headless.PostUserEvent([&] { handledLater = true; });

    Application->Run();

    EXPECT_FALSE(handledLater) << "the error box's loop went on after Yes";
    // The boxes are listed in the order they opened, so the error box is first although the
    // question was answered while it was still open.
    ASSERT_EQ(headless.Boxes().size(), 2u);
    EXPECT_EQ(headless.Boxes()[0].caption, "Ошибка!");
    EXPECT_FALSE(headless.Boxes()[0].disablesWindows);
    EXPECT_EQ(headless.Boxes()[1].text, "Вы действительно хотите выйти?");
    EXPECT_TRUE(Application->Terminated());
    EXPECT_TRUE(WizardStep1Form->Visible());
    headless.ProcessMessages();  // the event left unhandled, so that the script is used up
}

// Closing the program from the taskbar closes the main form, hidden or not.
TEST_F(FrameTest, ClosingTheHiddenMainFormAsksAndNoLeavesTheShowingPage) {
    // Page 2 is shown before page 1 is hidden, the same order as in the change from page 1 to page
    // 2.
    WizardStep2Form->Show();
    WizardStep1Form->Hide();
    headless.AnswerNextBox(mrNo);
    WizardStep1Form->Close();
    ASSERT_EQ(headless.Boxes().size(), 1u);
    EXPECT_EQ(headless.Boxes()[0].text, "Вы действительно хотите выйти?");
    EXPECT_FALSE(Application->Terminated());
    EXPECT_TRUE(WizardStep2Form->Visible());
    // Refusing to exit must not bring the hidden main form back either.
    EXPECT_FALSE(WizardStep1Form->Visible());
}

}  // namespace
