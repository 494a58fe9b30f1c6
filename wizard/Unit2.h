#pragma once
// Page 1 of the wizard, the application's main form: the depth map, the
// texture and the result file, and the check that leads on to page 2.
#include "Controls.h"
#include "FileDialogs.h"
#include "Forms.h"

class TWizardStep1Form : public TForm {
public:
    explicit TWizardStep1Form(TComponent* Owner);

    TBevel* Bevel1 = nullptr;
    TLabel* Label1 = nullptr;
    TButton* CancelButton = nullptr;
    TLabel* Label3 = nullptr;
    TLabel* Label5 = nullptr;
    TEdit* DMFileName = nullptr;
    TEdit* ResultFileName = nullptr;
    TButton* SelectDMButton = nullptr;
    TGroupBox* GroupBox1 = nullptr;
    TLabel* Label6 = nullptr;
    TEdit* TextureFileName = nullptr;
    TButton* TextureSelectButton = nullptr;
    TCheckBox* UsingTextureCheckBox = nullptr;
    TButton* ResultFileSelect = nullptr;
    TOpenDialog* OpenDialog = nullptr;
    TSaveDialog* SaveDialog = nullptr;
    TButton* PreviousButton = nullptr;
    TButton* NextButton = nullptr;
    TLabel* Label7 = nullptr;
    TLabel* Label4 = nullptr;
    TLabel* Label2 = nullptr;

    void SelectDMButtonClick(TObject* Sender);
    void UsingTextureCheckBoxKeyDown(TObject* Sender, unsigned short& Key, TShiftState Shift);
    void TextureSelectButtonClick(TObject* Sender);
    void ResultFileSelectClick(TObject* Sender);
    void UsingTextureCheckBoxClick(TObject* Sender);
    void CancelButtonClick(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void NextButtonClick(TObject* Sender);

private:
    void Design();  // the stored design, Unit2Design.cpp
};

extern TWizardStep1Form* WizardStep1Form;
