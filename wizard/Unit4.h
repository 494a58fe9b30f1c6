#pragma once
// Page 3 of the wizard: a summary of the settings, and the generation run
// with its progress lines.
#include "Controls.h"
#include "Forms.h"

class TWizardStep3Form : public TForm {
public:
    explicit TWizardStep3Form(TComponent* Owner);

    TLabel* Label7 = nullptr;
    TLabel* Label4 = nullptr;
    TLabel* Label2 = nullptr;
    TBevel* Bevel1 = nullptr;
    TLabel* Label1 = nullptr;
    TButton* CancelButton = nullptr;
    TButton* PreviousButton = nullptr;
    TButton* StartButton = nullptr;
    TListBox* ListBox1 = nullptr;

    void FormClose(TObject* Sender, TCloseAction& Action);
    void CancelButtonClick(TObject* Sender);
    void PreviousButtonClick(TObject* Sender);
    void StartButtonClick(TObject* Sender);
    void FormShow(TObject* Sender);

private:
    void Design();  // the stored design, Unit4Design.cpp
};

extern TWizardStep3Form* WizardStep3Form;
