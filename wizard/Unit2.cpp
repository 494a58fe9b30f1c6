#include "Unit2.h"

#include "Data.h"
#include "Dialogs.h"
#include "FileChecks.h"
#include "Unit3.h"
#include "WizardFrame.h"

TWizardStep1Form* WizardStep1Form = nullptr;

TWizardStep1Form::TWizardStep1Form(TComponent* Owner) : TForm(Owner) { Design(); }

namespace {

// Opens the dialog on the edit's name; when the user chooses a file, its full
// path goes into the edit and true is returned.
bool ChooseFile(TOpenDialog& dialog, const char* title, TEdit& edit) {
    dialog.Title = title;
    dialog.FileName = edit.Text();
    if (!dialog.Execute()) return false;
    edit.SetText(dialog.FileName);
    return true;
}

}  // namespace

void TWizardStep1Form::SelectDMButtonClick(TObject*) {
    if (ChooseFile(*OpenDialog, "Выбор файла карты глубины", *DMFileName)) Module->DepthMapOk = true;
}

void TWizardStep1Form::TextureSelectButtonClick(TObject*) {
    ChooseFile(*OpenDialog, "Выбор файла текстуры", *TextureFileName);
}

void TWizardStep1Form::ResultFileSelectClick(TObject*) {
    if (ChooseFile(*SaveDialog, "Выбор результирующего файла стереограммы", *ResultFileName)) Module->ResultPathOk = true;
}

void TWizardStep1Form::UsingTextureCheckBoxClick(TObject*) {
    TextureFileName->SetEnabled(UsingTextureCheckBox->Checked());
    TextureSelectButton->SetEnabled(UsingTextureCheckBox->Checked());
}

// Follows the box's state at the moment of the key; a key that toggles it
// raises the click afterwards.
void TWizardStep1Form::UsingTextureCheckBoxKeyDown(TObject* Sender, unsigned short&, TShiftState) {
    UsingTextureCheckBoxClick(Sender);
}

void TWizardStep1Form::CancelButtonClick(TObject*) { AskToExit(); }

void TWizardStep1Form::FormClose(TObject*, TCloseAction& Action) {
    if (!AskToExit()) Action = caNone;
}

void TWizardStep1Form::NextButtonClick(TObject*) {
    // A texture that cannot be used is dropped without a word: the picture
    // becomes a random-dot one.
    ChosenFiles files{DMFileName->Text(), std::nullopt, ResultFileName->Text()};
    if (UsingTextureCheckBox->Checked()) files.texture = TextureFileName->Text();
    const std::vector<AnsiString> problems = CheckChosenFiles(*Module, files);
    if (problems.empty()) {
        WizardStep2Form->Show();
        Hide();
        return;
    }
    MessageBoxA(nullptr, ProblemList(problems).c_str(), "Ошибка!", MB_ICONERROR);
}
