/*
 * Declares a form whose controls are created by Design, which also binds the handlers below to
 * their events. The frame's controls are filled in by the DesignFrame template, which reaches them
 * by name from outside the class, so those fields and the close and cancel handlers must stay
 * public and keep their names.
 */
#pragma once
// Page 2 of the wizard: the depth parameter "Качество" and the picture size
// that page 1 took from the depth map.
#include "Controls.h"
#include "Forms.h"

class TWizardStep2Form : public TForm {
public:
    explicit TWizardStep2Form(TComponent* Owner);

    TLabel* Label2 = nullptr;
    TLabel* Label4 = nullptr;
    TBevel* Bevel1 = nullptr;
    TLabel* Label1 = nullptr;
    TButton* CancelButton = nullptr;
    TButton* PreviousButton = nullptr;
    TButton* NextButton = nullptr;
    // Its position is copied to Module->Quality by QualityTrackBarChange.
    TTrackBar* QualityTrackBar = nullptr;
    TLabel* Label3 = nullptr;
    TLabel* QualityLabel = nullptr;
    TRadioGroup* RadioGroup1 = nullptr;
    TLabel* Label5 = nullptr;
    // Shown over WidthLabel only while the second item of RadioGroup1 is selected.
    TEdit* WidthEdit = nullptr;
    TLabel* WidthLabel = nullptr;
    TLabel* Label6 = nullptr;
    TEdit* HeightEdit = nullptr;
    TLabel* HeightLabel = nullptr;
    TLabel* Label7 = nullptr;
    TButton* MinusButton = nullptr;
    TButton* PlusButton = nullptr;

    void PreviousButtonClick(TObject* Sender);
    void CancelButtonClick(TObject* Sender);
    void QualityTrackBarChange(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void RadioGroup1Click(TObject* Sender);
    void FormShow(TObject* Sender);
    void NextButtonClick(TObject* Sender);
    void MinusButtonClick(TObject* Sender);
    void PlusButtonClick(TObject* Sender);

private:
    void Design();  // the stored design, Unit3Design.cpp
};

extern TWizardStep2Form* WizardStep2Form;
