// Page 1: its design, the file dialogs, the texture controls and the check under "Вперёд>".
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "WizardFixture.h"
#include "support/FileSafety.h"
#include "support/RunLength.h"

namespace {

using Step1Test = WizardTest;

// Each problem line ends in its own newline and the box text is compared whole, so an expected box
// is this heading plus the lines in the page's order: depth map first, then result or texture. The
// pieces are plain pointers, which is why the tables wrap the heading in std::string before adding
// to it.
const char* const Heading = "Обнаружены следующие ошибки:\n";
const char* const DepthMapLine =
    "-Указан неверный путь к файлу карты глубины или этот файл не является корректным 8 или 24 битным BMP файлом\n";
const char* const ResultLine = "-Не указан или указан недопустимый путь к результирующему файлу\n";

TEST_F(Step1Test, DesignGivesTheDefaultNamesAndTheTextureControlsGreyed) {
    const auto* p = WizardStep1Form;
    // The order -1 marks the labels, which have no place in the tab order. The others count within
    // their parent, so the numbers start again at 0 inside GroupBox1.
    const struct {
        TControl* control;
        TWinControl* parent;
        const char* text;
        bool enabled;
        int tabOrder;
    } rows[] = {
        {p->Label3, WizardStep1Form, "Файл карты глубины (желательно 8 bit):", true, -1},
        {p->DMFileName, WizardStep1Form, "deepmaps\\cup.bmp", true, 1},
        {p->SelectDMButton, WizardStep1Form, "Выбрать", true, 3},
        {p->GroupBox1, WizardStep1Form, "", true, 4},
        {p->Label6, p->GroupBox1, "Файл текстуры (8 или 24 бит):", false, -1},
        {p->TextureFileName, p->GroupBox1, "textures\\02.bmp", false, 0},
        {p->TextureSelectButton, p->GroupBox1, "Выбрать", false, 1},
        {p->UsingTextureCheckBox, WizardStep1Form, "Использовать текстуру", true, 5},
        {p->Label5, WizardStep1Form, "Результирующий файл стереограммы", true, -1},
        {p->ResultFileName, WizardStep1Form, "rendered\\cup.bmp", true, 2},
        {p->ResultFileSelect, WizardStep1Form, "Выбрать", true, 6},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.control->Name());
        // Looks the control up by its own name and expects the same object, so a field wired to a
        // different component of the page fails here.
        EXPECT_EQ(p->FindComponent(row.control->Name()), row.control);
        EXPECT_EQ(row.control->Parent(), row.parent);
        EXPECT_EQ(row.control->Caption(), row.text);
        EXPECT_EQ(row.control->Enabled(), row.enabled);
        EXPECT_TRUE(row.control->Visible());
        EXPECT_EQ(row.control->TabOrder(), row.tabOrder);
    }
    EXPECT_FALSE(p->UsingTextureCheckBox->Checked());
    // The check box lies over the group's top edge, drawn after the group.
    EXPECT_EQ(p->UsingTextureCheckBox->Top(), 68);
    EXPECT_EQ(p->GroupBox1->Top(), 72);
    const auto& children = p->Controls();
    EXPECT_GT(std::find(children.begin(), children.end(), p->UsingTextureCheckBox),
              std::find(children.begin(), children.end(), p->GroupBox1));
    EXPECT_EQ(p->TextureFileName->Left(), 8);  // relative to the group
    EXPECT_EQ(p->TextureFileName->Top(), 32);
}

// Each dialog handler: which dialog, its title, the edit it is seeded from and
// written to, and the flag it sets when a file is chosen.
struct DialogCase {
    const char* name;
    // The table is a constant outside any test, so it names members instead of objects; the test
    // applies them to the form and to Module that exist while it runs.
    TButton* TWizardStep1Form::*button;
    TEdit* TWizardStep1Form::*edit;
    const char* title;
    bool save;
    bool TModule::*flag;  // null: none
};

const DialogCase DialogCases[] = {
    {"depth map", &TWizardStep1Form::SelectDMButton, &TWizardStep1Form::DMFileName, "Выбор файла карты глубины", false,
     &TModule::DepthMapOk},
    {"texture", &TWizardStep1Form::TextureSelectButton, &TWizardStep1Form::TextureFileName, "Выбор файла текстуры",
     false, nullptr},
    {"result", &TWizardStep1Form::ResultFileSelect, &TWizardStep1Form::ResultFileName,
     "Выбор результирующего файла стереограммы", true, &TModule::ResultPathOk},
};

TEST_F(Step1Test, DialogsOpenOnTheEditsNameAndWriteBackOnlyWhatIsChosen) {
    WizardStep1Form->UsingTextureCheckBox->SetChecked(true);  // the texture button works only then
    for (const DialogCase& c : DialogCases) {
        // Cancelling comes first: the edit then still holds its design text when the choosing
        // round opens the dialog, and the flag has to be still false after a cancelled dialog.
        for (bool choose : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (choose ? ", chosen" : ", cancelled"));
            TEdit& edit = *(WizardStep1Form->*c.edit);
            const AnsiString before = edit.Text();
            const AnsiString chosen = "/pictures/" + std::string(c.name) + ".bmp";
            const std::size_t dialogsBefore = headless.FileDialogs().size();
            // The reply is queued before the click because the dialog opens inside the button's
            // handler; an empty optional stands for cancelling.
            headless.ChooseNextFile(choose ? std::optional<AnsiString>(chosen) : std::nullopt);

            (WizardStep1Form->*c.button)->Click();

            // Stops the test when no dialog opened, since back() below would otherwise read an
            // older request or an empty list.
            ASSERT_EQ(headless.FileDialogs().size(), dialogsBefore + 1);
            const FileDialogRequest& dialog = headless.FileDialogs().back();
            EXPECT_EQ(dialog.save, c.save);
            EXPECT_EQ(dialog.title, c.title);
            EXPECT_EQ(dialog.fileName, before);
            EXPECT_EQ(dialog.filter, "8/24-битные избражения Windows *.bmp|*.bmp");
            EXPECT_EQ(dialog.defaultExt, c.save ? "" : "bmp");
            // The save dialog asks before overwriting and offers to create a file, while the two
            // open dialogs demand that path and file exist.
            EXPECT_EQ(dialog.options, c.save ? (ofOverwritePrompt | ofHideReadOnly | ofCreatePrompt | ofEnableSizing | ofDontAddToRecent)
                                             : (ofHideReadOnly | ofPathMustExist | ofFileMustExist | ofEnableSizing | ofDontAddToRecent));
            EXPECT_EQ(edit.Text(), choose ? chosen : before);
            if (c.flag != nullptr) {
                EXPECT_EQ(Module->*c.flag, choose);
                Module->*c.flag = false;
            }
        }
    }
    // The test makes no file for the chosen names, and choosing them still shows no error: judging
    // a name is left to the check under the button.
    EXPECT_TRUE(headless.Boxes().empty());
}

TEST_F(Step1Test, TextureControlsFollowTheCheckBoxOnClickAndOnKeyDown) {
    auto* p = WizardStep1Form;
    p->UsingTextureCheckBox->SetChecked(true);
    EXPECT_TRUE(p->TextureFileName->Enabled());
    EXPECT_TRUE(p->TextureSelectButton->Enabled());
    // The label stays greyed even with the box ticked; just the edit and the button follow it.
    EXPECT_FALSE(p->Label6->Enabled());

    p->UsingTextureCheckBox->SetChecked(false);
    EXPECT_FALSE(p->TextureFileName->Enabled());
    EXPECT_FALSE(p->TextureSelectButton->Enabled());

    // A key follows the state the box has at that moment and leaves the key alone.
    p->UsingTextureCheckBox->OnClick = nullptr;
    // With OnClick removed, ticking the box no longer updates the texture controls, which were
    // greyed just above. If they are enabled further down, the key handler did it.
    p->UsingTextureCheckBox->SetChecked(true);
    unsigned short key = ' ';
    p->UsingTextureCheckBox->KeyDown(key, ssShift);
    EXPECT_EQ(key, ' ');
    EXPECT_TRUE(p->TextureFileName->Enabled());
    EXPECT_TRUE(p->TextureSelectButton->Enabled());
    EXPECT_FALSE(p->Label6->Enabled());
}

// One press of "Вперёд>": the names given, what the page shows, and Module's flags.
struct CheckCase {
    // Becomes the last part of the test's name, so GoogleTest requires it to be unique and made of
    // letters, digits or underscores, without spaces.
    const char* name;
    const char* depthMap;  // inside the test's folder unless empty
    const char* result;    // taken as given
    // Whether the texture box is ticked. It can differ from useTexture: a ticked box with a
    // texture that is missing or unreadable leaves useTexture false and adds no line to the box.
    bool ticked;
    const char* texture;   // inside the test's folder unless empty
    std::string box;       // empty: the page moves on to page 2
    // The flags expected after the press. They do not decide alone whether the page moves on: a
    // texture that is too short gives a box although all three are true.
    bool depthMapOk, useTexture, resultPathOk;
};

// The height test lets equal heights pass: tall.bmp has 40 rows against the map's 40 and is
// accepted, while short.bmp with 20 rows is refused. In the last row the map is rejected first, so
// the same 40 rows are measured against the 600 Module starts with and the box gains a second
// line.
const CheckCase CheckCases[] = {
    {"GoodNamesWithoutTexture", "map.bmp", "out.bmp", false, "short.bmp", "", true, false, true},
    {"TextureAsTallAsTheMap", "map.bmp", "out.bmp", true, "tall.bmp", "", true, true, true},
    {"MissingTextureIsDroppedSilently", "map.bmp", "out.bmp", true, "none.bmp", "", true, false, true},
    {"EmptyTextureNameIsDroppedSilently", "map.bmp", "out.bmp", true, "", "", true, false, true},
    {"UnreadableTextureIsDroppedSilently", "map.bmp", "out.bmp", true, "notes.txt", "", true, false, true},
    {"ResultOfBlanksIsAccepted", "map.bmp", "   ", false, "", "", true, false, true},
    {"TextureShorterThanTheMap", "map.bmp", "out.bmp", true, "short.bmp",
     std::string(Heading) + "-Высота текстуры(20) меньше высоты карты глубины(40)\n", true, true, true},
    {"DepthMapAndResultBothMissing", "none.bmp", "", false, "", std::string(Heading) + DepthMapLine + ResultLine,
     false, false, false},
    {"EmptyDepthMapName", "", "out.bmp", false, "", std::string(Heading) + DepthMapLine, false, false, true},
    {"DepthMapNotABmp", "notes.txt", "out.bmp", false, "", std::string(Heading) + DepthMapLine, false, false, true},
    // The height compared is the one left from before: 600 at start.
    {"RejectedMapComparesTextureWithTheEarlierHeight", "none.bmp", "out.bmp", true, "tall.bmp",
     std::string(Heading) + DepthMapLine + "-Высота текстуры(40) меньше высоты карты глубины(600)\n", false, true, true},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CheckCase; without it a failure would print the bytes of the struct.
void PrintTo(const CheckCase& c, std::ostream* out) { *out << c.name; }

class CheckTest : public WizardTest, public ::testing::WithParamInterface<CheckCase> {
protected:
    // An empty name stays empty instead of being joined to the folder, so the rows without a name
    // test an empty edit.
    AnsiString InFolder(const char* name) { return *name == '\0' ? AnsiString() : folder.Path(name); }
};

TEST_P(CheckTest, MovesOnOrListsEveryProblemInOneBox) {
    const CheckCase& c = GetParam();
    WritePicture(folder.Path("tall.bmp"), 32, MapHeight, GreyRamp);
    WritePicture(folder.Path("short.bmp"), 300, 20, GreyRamp);  // the width is not tested
    // A file that exists but is no BMP, in contrast to none.bmp, which is not created. The
    // temporary stream closes at the end of the statement, so the text is on disk before the page
    // reads it.
    std::ofstream(folder.Path("notes.txt").c_str()) << "not a picture\n";
    auto* p = WizardStep1Form;
    p->UsingTextureCheckBox->SetChecked(c.ticked);
    p->TextureFileName->SetText(InFolder(c.texture));
    // The box opens inside CheckFiles, so its answer has to be waiting beforehand. Rows that
    // expect no box queue none.
    if (!c.box.empty()) headless.AnswerNextBox(IDOK);

    CheckFiles(InFolder(c.depthMap), c.result);

    EXPECT_EQ(Module->DepthMapOk, c.depthMapOk);
    EXPECT_EQ(Module->UseTexture, c.useTexture);
    EXPECT_EQ(Module->ResultPathOk, c.resultPathOk);
    if (c.depthMapOk) {
        // Page 1 reads the map for its size and does not keep the picture, so the file can still
        // change before page 3 loads it.
        EXPECT_EQ(Module->DepthMap, nullptr) << "page 1 keeps only the depth map's size";
        EXPECT_EQ(Module->DepthMapPath, InFolder(c.depthMap));
        EXPECT_EQ(Module->ImageWidth, MapWidth);
        EXPECT_EQ(Module->ImageHeight, MapHeight);
    } else {
        // A rejected map writes nothing to Module: the path is still the empty one from the start
        // and the height still 600. After an earlier success the old values would remain instead.
        EXPECT_EQ(Module->DepthMapPath, "");
        EXPECT_EQ(Module->ImageHeight, 600);
    }
    // The stored path is compared just for accepted names; what a refused name leaves behind is
    // not pinned down.
    if (c.resultPathOk) {
        EXPECT_EQ(Module->ResultPath, c.result);
    }
    // Holds for the refused short texture too: its path is stored before the page turns it down
    // for its height.
    if (c.useTexture) {
        EXPECT_EQ(Module->TexturePath, InFolder(c.texture));
    }

    if (c.box.empty()) {
        EXPECT_TRUE(headless.Boxes().empty());
        EXPECT_TRUE(WizardStep2Form->Visible());
        EXPECT_FALSE(WizardStep1Form->Visible());
    } else {
        // Exactly one box, however many problems there are; the size is asserted because the next
        // line indexes the list.
        ASSERT_EQ(headless.Boxes().size(), 1u);
        const MessageBoxRequest& box = headless.Boxes()[0];
        EXPECT_EQ(box.text, c.box);
        EXPECT_EQ(box.caption, "Ошибка!");
        EXPECT_EQ(box.kind, BoxKind::Error);
        EXPECT_EQ(box.buttons, std::vector<int>{IDOK});
        EXPECT_FALSE(box.disablesWindows) << "the error box has no owner window";
        EXPECT_TRUE(WizardStep1Form->Visible());
        EXPECT_FALSE(WizardStep2Form->Visible());
    }
}

// The last argument supplies the name of each test, for example
// Names/CheckTest.MovesOnOrListsEveryProblemInOneBox/GoodNamesWithoutTexture, so a single row can
// be picked with a filter.
INSTANTIATE_TEST_SUITE_P(Names, CheckTest, ::testing::ValuesIn(CheckCases),
                         [](const ::testing::TestParamInfo<CheckCase>& info) { return info.param.name; });

// A result that is the depth map's or the texture's file (whatever the name
// says), or whose BMP would pass the format's 4 GB, is listed with the
// others, and the page stays. The huge map is judged by its headers alone.
TEST_F(Step1Test, ResultThatWouldDestroyAnInputOrCannotBeABmpIsListed) {
    WritePicture(folder.Path("map.bmp"), MapWidth, MapHeight, GreyRamp);
    WritePicture(folder.Path("tall.bmp"), 32, MapHeight, GreyRamp);
    // 40000 x 40000 pixels take 1,600,000,000 bytes at one byte each but 4,800,000,000 at three,
    // past the 4,294,967,296 of a 32-bit size. A grey map of this size therefore fits the format
    // while a 24-bit picture of the same size does not.
    WriteSparseGreyPicture(folder.Path("huge.bmp").c_str(), 40000, 40000);
    const struct {
        const char* what;
        const char* depthMap;
        const char* result;
        const char* texture;  // ticked unless null
        std::string box;
    } cases[] = {
        {"the depth map", "map.bmp", "map.bmp", nullptr,
         std::string(Heading) + "-Результирующий файл совпадает с файлом карты глубины\n"},
        {"the depth map by another spelling", "map.bmp", "sub/../map.bmp", nullptr,
         std::string(Heading) + "-Результирующий файл совпадает с файлом карты глубины\n"},
        {"the texture", "map.bmp", "tall.bmp", "tall.bmp",
         std::string(Heading) + "-Результирующий файл совпадает с файлом текстуры\n"},
        {"a map whose stereogram's BMP would pass 4 GB", "huge.bmp", "out.bmp", nullptr,
         std::string(Heading) + "-Стереограмма 40000 x 40000 слишком велика для BMP файла (больше 4 ГБ)\n"},
    };
    // On POSIX systems "sub/../map.bmp" resolves just when sub exists, so without this folder the
    // second case would name no file at all.
    std::filesystem::create_directory(folder.Path("sub").c_str());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // In the first three cases the result is itself an input, so equal bytes after the press
        // show that the input was not overwritten.
        const std::string before = file_safety::ReadBytes(folder.Path(c.result).c_str());
        // The form is shared by all cases, so the box is set each time: the third case ticks it
        // and the fourth has to untick it again.
        WizardStep1Form->UsingTextureCheckBox->SetChecked(c.texture != nullptr);
        if (c.texture) WizardStep1Form->TextureFileName->SetText(folder.Path(c.texture));
        headless.AnswerNextBox(IDOK);
        // Boxes pile up over the loop, so each case looks for one more than before instead of for
        // a total of one.
        const std::size_t boxes = headless.Boxes().size();

        CheckFiles(folder.Path(c.depthMap), folder.Path(c.result));

        ASSERT_EQ(headless.Boxes().size(), boxes + 1);
        EXPECT_EQ(headless.Boxes().back().text, c.box);
        EXPECT_TRUE(WizardStep1Form->Visible());
        EXPECT_EQ(file_safety::ReadBytes(folder.Path(c.result).c_str()), before);
    }
}

TEST_F(Step1Test, EveryPressChecksAnewAndAFailedOneKeepsTheEarlierSize) {
    CheckFiles(depthMap, "out.bmp");
    ASSERT_TRUE(WizardStep2Form->Visible());
    WizardStep2Form->PreviousButton->Click();

    // The dialog's flag is overridden by the next check.
    headless.ChooseNextFile(folder.Path("none.bmp"));
    // The dialog sets DepthMapOk although none.bmp was never made, which gives the next press a
    // wrong true to correct.
    WizardStep1Form->SelectDMButton->Click();
    EXPECT_TRUE(Module->DepthMapOk);
    headless.AnswerNextBox(IDOK);
    // Pressed directly instead of through CheckFiles, so that the name checked is the one the
    // dialog wrote into the edit.
    WizardStep1Form->NextButton->Click();

    EXPECT_FALSE(Module->DepthMapOk);
    // After a failed press Module still describes the earlier map while the edit names another
    // file; DepthMapOk is what tells the two situations apart.
    EXPECT_EQ(Module->DepthMapPath, depthMap);
    EXPECT_EQ(Module->ImageWidth, MapWidth);
    EXPECT_EQ(Module->ImageHeight, MapHeight);
    ASSERT_EQ(headless.Boxes().size(), 1u);
    EXPECT_EQ(headless.Boxes()[0].text, std::string(Heading) + DepthMapLine);
}

TEST_F(Step1Test, UntickingTheBoxIgnoresTheTextureAndATickedOneIsLoadedAgain) {
    const AnsiString texture = folder.Path("texture.bmp");
    WritePicture(texture, 50, MapHeight, GreyRamp);
    auto* p = WizardStep1Form;
    p->UsingTextureCheckBox->SetChecked(true);
    p->TextureFileName->SetText(texture);
    CheckFiles(depthMap, "out.bmp");
    ASSERT_TRUE(Module->UseTexture);
    ASSERT_NE(Module->Texture, nullptr);
    EXPECT_EQ(Module->Texture->Width(), 50);

    WizardStep2Form->PreviousButton->Click();
    WritePicture(texture, 70, MapHeight, GreyRamp);  // changed on disk: the next check loads it again
    // The names are still in the edits after going back, so this press checks the same path again.
    // A width of 50 afterwards would mean that the picture from the first press was reused.
    p->NextButton->Click();
    EXPECT_EQ(Module->Texture->Width(), 70);

    WizardStep2Form->PreviousButton->Click();
    p->UsingTextureCheckBox->SetChecked(false);
    p->NextButton->Click();
    // Just the flag is required to be off; the test says nothing about whether Module still holds
    // the picture.
    EXPECT_FALSE(Module->UseTexture);
    EXPECT_TRUE(WizardStep2Form->Visible());
}

// The files ImageMagick and GIMP make by default for 8-bit palettes, and
// 4-bit ones: run-length encoded, accepted as depth map and texture at their
// own size; a damaged one refused.
TEST_F(Step1Test, RunLengthEncodedFilesAreAcceptedAndDamagedOnesRefused) {
    using namespace run_length;
    // Gives runs of four equal pixels, shifted by one value per row: in row 0 x 0 to 3 give 0 and
    // x 4 to 7 give 1, while row 1 starts with 1. The values stay within 0 to 15, so the same
    // pattern fits 4-bit and 8-bit files.
    const Indices bands = [](int x, int y) { return static_cast<std::uint8_t>((x / 4 + y) % 16); };
    const auto write = [&](const char* name, int width, int bits, Stream stream) {
        const std::vector<std::uint8_t> file =
            File(width, MapHeight, bits, bits == 8 ? bmp_builder::GreyPalette() : SixteenColours(), stream);
        file_safety::WriteBytes(folder.Path(name).c_str(), {file.begin(), file.end()});
        return folder.Path(name);
    };
    // The widths 70 and 33 differ from each other and from the usual MapWidth, so the sizes seen
    // in Module below can come from these files alone.
    const AnsiString map = write("map8.bmp", 70, 8, Encode(70, MapHeight, 8, bands));
    const AnsiString texture = write("texture4.bmp", 33, 4, Encode(33, MapHeight, 4, bands));
    WizardStep1Form->UsingTextureCheckBox->SetChecked(true);
    WizardStep1Form->TextureFileName->SetText(texture);
    CheckFiles(map, "out.bmp");
    ASSERT_TRUE(WizardStep2Form->Visible()) << "page 1 refused the files";
    EXPECT_EQ(Module->ImageWidth, 70);
    EXPECT_EQ(Module->ImageHeight, MapHeight);
    ASSERT_TRUE(Module->UseTexture);
    EXPECT_EQ(Module->Texture->Width(), 33);

    WizardStep2Form->PreviousButton->Click();
    Stream cut = Encode(70, MapHeight, 8, bands);
    // An RLE bitmap ends with a two-byte marker. The rows before it stay whole, so the missing
    // marker by itself has to be enough for a refusal.
    cut.erase(cut.end() - 2, cut.end());  // no end of the picture
    const AnsiString damaged = write("damaged.bmp", 70, 8, cut);
    headless.AnswerNextBox(IDOK);
    CheckFiles(damaged, "out.bmp");
    // The list covers the whole test, so a single box also shows that the two sound files raised
    // none.
    ASSERT_EQ(headless.Boxes().size(), 1u);
    // The texture is still ticked but adds no line: its 40 rows are compared with the height kept
    // from the accepted map, also 40.
    EXPECT_EQ(headless.Boxes()[0].text, std::string(Heading) + DepthMapLine);
}

}  // namespace
