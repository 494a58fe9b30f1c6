// Page 3: the summary and the generation run with its progress lines.
#include <string>
#include <vector>

#include "Files.h"
#include "NumberText.h"
#include "WizardFixture.h"

namespace {

using Step3Test = WizardTest;

// Copies the list's items into a plain vector, so that a test can compare the whole list at once
// and keep the copy while the page goes on changing.
std::vector<AnsiString> Lines() {
    std::vector<AnsiString> lines;
    const TStrings& items = WizardStep3Form->ListBox1->Items();
    for (int i = 0; i < items.Count(); ++i) lines.push_back(items[i]);
    return lines;
}

// With a start position of 0, rfind tries only index 0, so a match further into the text does not
// count.
bool StartsWith(const AnsiString& text, const AnsiString& start) { return text.rfind(start, 0) == 0; }
bool EndsWith(const AnsiString& text, const AnsiString& end) {
    // The size test must come first: the sizes are unsigned, so for a text shorter than the ending
    // the subtraction would wrap and compare would throw.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Whole texts in stage order: a stage still at "В процессе", or one out of its turn, fails the
// comparison.
const std::vector<AnsiString> DoneLines = {
    "Загрузка карты глубины... Ок", "Обработка карты глубины... Ок", "Генерация стереограммы... Ок",
    "Сохранение изображения... Ок", "Очищение ресурсов... Ок",
};

// Six lines: the five done lines, then the elapsed time.
void ExpectFinishedRun() {
    const auto lines = Lines();
    // Stops this helper before the lines below reach past the end of a shorter list; the calling
    // test still goes on.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(std::vector<AnsiString>(lines.begin(), lines.begin() + 5), DoneLines);
    // The time differs from run to run, so only the text around it is checked.
    EXPECT_TRUE(StartsWith(lines[5], "Выполнено за: ")) << lines[5];
    EXPECT_TRUE(EndsWith(lines[5], " сек")) << lines[5];
}

void ExpectButtonsEnabled(bool enabled) {
    const auto* p = WizardStep3Form;
    EXPECT_EQ(p->PreviousButton->Enabled(), enabled);
    EXPECT_EQ(p->StartButton->Enabled(), enabled);
    EXPECT_EQ(p->CancelButton->Enabled(), enabled);
}

TEST_F(Step3Test, DesignHasTheListBelowTheStepLabels) {
    const auto* list = WizardStep3Form->ListBox1;
    EXPECT_EQ(WizardStep3Form->FindComponent("ListBox1"), list);
    EXPECT_EQ(list->Left(), 4);
    EXPECT_EQ(list->Top(), 22);
    EXPECT_EQ(list->Width(), 483);
    EXPECT_EQ(list->Height(), 189);
    EXPECT_EQ(list->ItemHeight, 13);
    EXPECT_EQ(list->TabOrder(), 3);
    // The summary is written when the page is shown, so a page that has only been created has an
    // empty list.
    EXPECT_EQ(list->Items().Count(), 0);
}

TEST_F(Step3Test, ShowingThePageListsTheSummaryFromModule) {
    const struct {
        const char* name;
        int width, height, quality;
        bool texture;
        std::vector<AnsiString> lines;
    } cases[] = {
        {"random dots", 640, 480, 10, false,
         {"Ширина изображения: 640", "Высота изображения: 480", "Качество: 10", "Используется текстура: Нет"}},
        {"textured", 1024, 7, 385, true,
         {"Ширина изображения: 1024", "Высота изображения: 7", "Качество: 385", "Используется текстура: Да"}},
    };
    // Module's fields are set directly, without pages 1 and 2. The second case also shows that the
    // old summary is replaced: four lines, not eight.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Module->ImageWidth = c.width;
        Module->ImageHeight = c.height;
        Module->Quality = c.quality;
        Module->UseTexture = c.texture;
        WizardStep3Form->Show();
        EXPECT_EQ(Lines(), c.lines);
        // Hidden again so that the next case's Show is a real change from hidden to shown.
        WizardStep3Form->Hide();
    }
}

TEST_F(Step3Test, WholeWizardMakesTheStereogramAndASecondRunShowsOnlyItsLines) {
    const AnsiString result = folder.Path("out.bmp");
    GoToPage3(result);
    // Going back to press the plus button shows that the summary follows a quality changed after
    // page 3 was first seen.
    WizardStep3Form->PreviousButton->Click();
    WizardStep2Form->PlusButton->Click();
    WizardStep2Form->NextButton->Click();
    EXPECT_EQ(Lines(), (std::vector<AnsiString>{"Ширина изображения: 160", "Высота изображения: 40", "Качество: 25",
                                                "Используется текстура: Нет"}));

    // At the run's first chance to handle events, the page cannot be left and
    // no second run can begin: the three buttons do nothing.
    headless.PostUserEvent([&] {
        ExpectButtonsEnabled(false);
        WizardStep3Form->PreviousButton->Click();
        WizardStep3Form->StartButton->Click();
        WizardStep3Form->CancelButton->Click();
    });
    WizardStep3Form->StartButton->Click();

    ExpectFinishedRun();
    ExpectButtonsEnabled(true);
    EXPECT_TRUE(WizardStep3Form->Visible());
    // A working cancel button would have asked about leaving, so the absence of boxes proves that
    // the click during the run did nothing.
    EXPECT_TRUE(headless.Boxes().empty());
    EXPECT_EQ(SizeOfFile(result), std::make_pair(MapWidth, MapHeight));
    // A finished run leaves none of its working pictures in Module.
    EXPECT_EQ(Module->Stereogram, nullptr);
    EXPECT_EQ(Module->DepthMap, nullptr);
    EXPECT_EQ(Module->DepthGrid, nullptr);

    // Started straight from the finished page, with DepthMap already null. Exactly six lines means
    // that the first run's lines were cleared, not added to.
    WizardStep3Form->StartButton->Click();
    ExpectFinishedRun();

    // Back to page 2 and on again: the summary is back.
    WizardStep3Form->PreviousButton->Click();
    WizardStep2Form->NextButton->Click();
    EXPECT_EQ(Lines().size(), 4u);
    // The quality chosen earlier survives both the runs and the trip between the pages.
    EXPECT_EQ(Lines()[2], "Качество: 25");
}

TEST_F(Step3Test, TexturedRunUsesTheLoadedTexture) {
    const AnsiString texture = folder.Path("texture.bmp");
    const AnsiString result = folder.Path("textured.bmp");
    WritePicture(texture, 24, MapHeight, GreyRamp);
    // Must be set before GoToPage3, which fills in only the map and result names and then presses
    // page 1's button, where the box and the texture name are read.
    WizardStep1Form->UsingTextureCheckBox->SetChecked(true);
    WizardStep1Form->TextureFileName->SetText(texture);
    GoToPage3(result);
    // Page 1 drops an unusable texture silently, so this line is what tells that the texture was
    // really taken.
    EXPECT_EQ(Lines()[3], "Используется текстура: Да");

    WizardStep3Form->StartButton->Click();
    ExpectFinishedRun();
    EXPECT_EQ(SizeOfFile(result), std::make_pair(MapWidth, MapHeight));
    EXPECT_NE(Module->Texture, nullptr) << "the texture serves later runs too";
}

TEST_F(Step3Test, FailedRunShowsTheErrorAndLetsTheUserGoBack) {
    // Neither folder in this path exists, yet page 1 lets the name through; the failure comes only
    // when the run starts.
    const AnsiString result = folder.Path("missing/deeper/out.bmp");
    GoToPage3(result);
    headless.AnswerNextBox(mrOk);

    // Run as an application event, so that the exception ends in the application's error box
    // instead of leaving the test body.
    Application->HandleEvent([] { WizardStep3Form->StartButton->Click(); });

    // The result cannot be made: the run fails before its first stage, and
    // the summary stays.
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Ширина изображения: " + IntToStr(MapWidth));
    EXPECT_EQ(lines[3], "Используется текстура: Нет");
    ASSERT_EQ(headless.Boxes().size(), 1u);
    EXPECT_EQ(headless.Boxes()[0].kind, BoxKind::Exception);
    EXPECT_NE(headless.Boxes()[0].text.find("Cannot create file"), std::string::npos) << headless.Boxes()[0].text;
    EXPECT_FALSE(FileExists(result));
    // The buttons must come back after a failure too, or the user would be stuck on the page.
    ExpectButtonsEnabled(true);

    WizardStep3Form->PreviousButton->Click();
    EXPECT_TRUE(WizardStep2Form->Visible());
    EXPECT_FALSE(WizardStep3Form->Visible());
}

// The parameter is the button that answers the exit question: mrYes or mrNo.
class CloseDuringRunTest : public WizardTest, public ::testing::WithParamInterface<int> {};

// The close box works at the run's event points; a Yes ends the program only
// after the run, which still saves its picture.
TEST_P(CloseDuringRunTest, RunFinishesAndSavesWhateverTheAnswer) {
    const int answer = GetParam();
    const AnsiString result = folder.Path("out.bmp");
    GoToPage3(result);
    // Both the close and its answer are queued before the start, since the question comes up while
    // the click below is still running.
    headless.PostUserEvent([] { WizardStep3Form->Close(); });
    headless.AnswerNextBox(answer);

    WizardStep3Form->StartButton->Click();

    ASSERT_EQ(headless.Boxes().size(), 1u);
    EXPECT_EQ(headless.Boxes()[0].text, "Вы действительно хотите выйти?");
    ExpectFinishedRun();
    EXPECT_EQ(SizeOfFile(result), std::make_pair(MapWidth, MapHeight));
    // Yes gives terminated, quit requested and page hidden; No gives the opposite of all three.
    const bool yes = answer == mrYes;
    EXPECT_EQ(Application->Terminated(), yes);
    EXPECT_EQ(headless.QuitRequested(), yes);
    EXPECT_EQ(WizardStep3Form->Visible(), !yes);
}

// Names the two cases by their answer, so a failure reads "Yes" or "No" instead of an index.
INSTANTIATE_TEST_SUITE_P(Answers, CloseDuringRunTest, ::testing::Values(mrYes, mrNo),
                         [](const ::testing::TestParamInfo<int>& info) { return info.param == mrYes ? "Yes" : "No"; });

}  // namespace
