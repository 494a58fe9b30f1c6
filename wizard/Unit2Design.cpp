// Page 1's stored design.
#include "Unit2.h"
#include "WizardFrame.h"

namespace {
using Page = TWizardStep1Form;
// The part before the bar is what the user reads in the dialog; the part after it is the pattern
// that selects the files.
const char* const BmpFilter = "8/24-битные избражения Windows *.bmp|*.bmp";
}  // namespace

// Called from the constructor, so every control exists and has its handlers before anything
// outside can use the page.
void TWizardStep1Form::Design() {
    SetCaption("Шаг 1: Выбор файлов");
    DesignFrame(*this, NextButton,
                {.step = 1, .previousTabOrder = 7, .forwardName = "NextButton", .forwardText = "Вперёд>",
                 .onForward = On(this, &Page::NextButtonClick)});

    Label3 = Add<TLabel>(*this, "Label3", {8, 28}, {.text = "Файл карты глубины (желательно 8 bit):"});
    // Tab order is not creation order: the two file names come first (1 and 2), then this name's
    // button (3), the texture group (4), its check box (5), the result's button (6) and the
    // frame's previous button (7).
    DMFileName = Add<TEdit>(*this, "DMFileName", {8, 44, 337, 21}, {.text = "deepmaps\\cup.bmp", .tabOrder = 1});
    SelectDMButton = Add<TButton>(*this, "SelectDMButton", {352, 42, 79, 25}, {.text = "Выбрать", .tabOrder = 3, .onClick = On(this, &Page::SelectDMButtonClick)});
    GroupBox1 = Add<TGroupBox>(*this, "GroupBox1", {8, 72, 441, 77}, {.tabOrder = 4});
    Label6 = Add<TLabel>(*GroupBox1, "Label6", {8, 16}, {.text = "Файл текстуры (8 или 24 бит):", .enabled = false});
    // The group is the parent here, so the place is measured from its corner and tab orders start
    // again at 0. The edit and its button start disabled to match the unticked box;
    // UsingTextureCheckBoxClick switches both.
    TextureFileName = Add<TEdit>(*GroupBox1, "TextureFileName", {8, 32, 329, 21}, {.text = "textures\\02.bmp", .enabled = false, .tabOrder = 0});
    TextureSelectButton = Add<TButton>(*GroupBox1, "TextureSelectButton", {344, 30, 79, 25}, {.text = "Выбрать", .enabled = false, .tabOrder = 1, .onClick = On(this, &Page::TextureSelectButtonClick)});
    // Created after the group and over its top edge, so that it reads as the group's title.
    UsingTextureCheckBox = Add<TCheckBox>(*this, "UsingTextureCheckBox", {12, 68, 141, 17}, {.text = "Использовать текстуру", .tabOrder = 5, .onClick = On(this, &Page::UsingTextureCheckBoxClick), .onKeyDown = On(this, &Page::UsingTextureCheckBoxKeyDown)});
    Label5 = Add<TLabel>(*this, "Label5", {8, 152}, {.text = "Результирующий файл стереограммы"});
    ResultFileName = Add<TEdit>(*this, "ResultFileName", {8, 172, 337, 21}, {.text = "rendered\\cup.bmp", .tabOrder = 2});
    ResultFileSelect = Add<TButton>(*this, "ResultFileSelect", {353, 172, 79, 25}, {.text = "Выбрать", .tabOrder = 6, .onClick = On(this, &Page::ResultFileSelectClick)});

    // Serves both the depth map and the texture: ChooseFile sets the title and the file name
    // before each use, so only the shared properties are fixed here.
    OpenDialog = AddDialog<TOpenDialog>(*this, "OpenDialog", {.filter = BmpFilter, .defaultExt = "bmp", .options = ofHideReadOnly | ofPathMustExist | ofFileMustExist | ofEnableSizing | ofDontAddToRecent});
    SaveDialog = AddDialog<TSaveDialog>(*this, "SaveDialog", {.filter = BmpFilter, .options = ofOverwritePrompt | ofHideReadOnly | ofCreatePrompt | ofEnableSizing | ofDontAddToRecent});

    SetVisible(true);  // the main form is designed visible: shown as soon as it is created
}
