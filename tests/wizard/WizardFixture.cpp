#include "WizardFixture.h"

#include "CreateForms.h"

WizardTest::WizardTest() {
    WritePicture(depthMap, MapWidth, MapHeight, GreyRamp);
    Application->Initialize();
    CreateWizardForms();
}

// The application destroys the pages and Module with itself; the globals must
// not outlive them into the next test.
WizardTest::~WizardTest() {
    WizardStep1Form = nullptr;
    Module = nullptr;
    WizardStep2Form = nullptr;
    WizardStep3Form = nullptr;
}

void WizardTest::CheckFiles(const AnsiString& depthMapName, const AnsiString& result) {
    WizardStep1Form->DMFileName->SetText(depthMapName);
    WizardStep1Form->ResultFileName->SetText(result);
    WizardStep1Form->NextButton->Click();
}

void WizardTest::GoToPage3(const AnsiString& result) {
    CheckFiles(depthMap, result);
    ASSERT_TRUE(WizardStep2Form->Visible()) << "page 1 did not accept the depth map";
    WizardStep2Form->NextButton->Click();
    ASSERT_TRUE(WizardStep3Form->Visible());
}
