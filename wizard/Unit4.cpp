#include "Unit4.h"

#include "Data.h"
#include "Forms.h"
#include "NumberText.h"
#include "Unit3.h"
#include "WizardFrame.h"

TWizardStep3Form* WizardStep3Form = nullptr;

namespace {

// The run's progress on this page: its lines in the list, pending events
// through the application, and the three buttons that could start another
// run or leave the page.
class PageProgress final : public GenerationProgress {
public:
    explicit PageProgress(TWizardStep3Form& page) : page_(page) {}

    void ClearLines() override { page_.ListBox1->Items().Clear(); }
    void AddLine(const AnsiString& text) override { page_.ListBox1->Items().Add(text); }
    void ReplaceLine(int index, const AnsiString& text) override { page_.ListBox1->Items().Set(index, text); }
    void HandlePendingEvents() override { Application->ProcessMessages(); }
    void SetButtonsEnabled(bool enabled) override {
        page_.PreviousButton->SetEnabled(enabled);
        page_.StartButton->SetEnabled(enabled);
        page_.CancelButton->SetEnabled(enabled);
    }

private:
    TWizardStep3Form& page_;
};

}  // namespace

TWizardStep3Form::TWizardStep3Form(TComponent* Owner) : TForm(Owner) { Design(); }

void TWizardStep3Form::FormClose(TObject*, TCloseAction& Action) {
    if (!AskToExit()) Action = caNone;
}

void TWizardStep3Form::CancelButtonClick(TObject*) { AskToExit(); }

void TWizardStep3Form::PreviousButtonClick(TObject*) {
    WizardStep2Form->Show();
    Hide();
}

// A failed run ends with the buttons enabled again (the run does that), so the
// user can go back and correct the names; its error goes on to the
// application's error box.
void TWizardStep3Form::StartButtonClick(TObject*) {
    PageProgress progress(*this);
    Module->RunGeneration(progress);
}

void TWizardStep3Form::FormShow(TObject*) {
    TStrings& lines = ListBox1->Items();
    lines.Clear();
    lines.Add("Ширина изображения: " + IntToStr(Module->ImageWidth));
    lines.Add("Высота изображения: " + IntToStr(Module->ImageHeight));
    lines.Add("Качество: " + IntToStr(Module->Quality));
    lines.Add(AnsiString("Используется текстура: ") + (Module->UseTexture ? "Да" : "Нет"));
}
