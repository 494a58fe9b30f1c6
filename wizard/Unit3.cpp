/*
 * Handles the events of the quality and size page. Quality flows from the track bar: the two step
 * buttons only move its position, and the change handler then updates the label, Module->Quality
 * and the buttons. The size flows both ways: showing the page loads it from Module, and Next
 * writes edited values back.
 */
#include "Unit3.h"

#include "Data.h"
#include "NumberText.h"
#include "Unit2.h"
#include "Unit4.h"
#include "WizardFrame.h"

TWizardStep2Form* WizardStep2Form = nullptr;

namespace {
// Also written as text in the captions "-15" and "+15" set by Design, so change them together.
constexpr int QualityStep = 15;
}  // namespace

TWizardStep2Form::TWizardStep2Form(TComponent* Owner) : TForm(Owner) { Design(); }

void TWizardStep2Form::PreviousButtonClick(TObject*) {
    WizardStep1Form->Show();
    Hide();
}

void TWizardStep2Form::CancelButtonClick(TObject*) { AskToExit(); }

void TWizardStep2Form::FormClose(TObject*, TCloseAction& Action) {
    // caNone keeps the page open when the user declines to exit.
    if (!AskToExit()) Action = caNone;
}

// Raised on every change of the position, while the thumb is dragged too.
void TWizardStep2Form::QualityTrackBarChange(TObject*) {
    QualityLabel->SetCaption(IntToStr(QualityTrackBar->Position()));
    Module->Quality = QualityTrackBar->Position();
    // A button is enabled only if a whole step fits: with the range 10 to 400, minus needs at
    // least 25 and plus at most 385.
    MinusButton->SetEnabled(Module->Quality - QualityStep >= QualityTrackBar->Min());
    PlusButton->SetEnabled(Module->Quality + QualityStep <= QualityTrackBar->Max());
}

void TWizardStep2Form::MinusButtonClick(TObject*) {
    const int position = QualityTrackBar->Position() - QualityStep;
    if (position >= QualityTrackBar->Min()) QualityTrackBar->SetPosition(position);
}

void TWizardStep2Form::PlusButtonClick(TObject*) {
    const int position = QualityTrackBar->Position() + QualityStep;
    if (position <= QualityTrackBar->Max()) QualityTrackBar->SetPosition(position);
}

void TWizardStep2Form::RadioGroup1Click(TObject*) {
    const int item = RadioGroup1->ItemIndex();
    if (item != 0 && item != 1) return;
    WidthEdit->SetVisible(item == 1);
    HeightEdit->SetVisible(item == 1);
}

// The quality controls keep their state between visits; only the size is refreshed.
void TWizardStep2Form::FormShow(TObject*) {
    WidthLabel->SetCaption(IntToStr(Module->ImageWidth));
    WidthEdit->SetText(IntToStr(Module->ImageWidth));
    HeightLabel->SetCaption(IntToStr(Module->ImageHeight));
    HeightEdit->SetText(IntToStr(Module->ImageHeight));
}

void TWizardStep2Form::NextButtonClick(TObject*) {
    if (RadioGroup1->ItemIndex() == 1) {
        // Stored before page 3 is shown, because its FormShow lists the size from Module.
        Module->ImageWidth = StrToInt(WidthEdit->Text());
        Module->ImageHeight = StrToInt(HeightEdit->Text());
    }
    Hide();
    WizardStep3Form->Show();
}
