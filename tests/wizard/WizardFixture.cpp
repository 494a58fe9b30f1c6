#include "WizardFixture.h"

#include <random>

#include "CreateForms.h"

// A name that no other test took: create_directory makes it only if it is new.
TemporaryFolder::TemporaryFolder() {
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        root_ = std::filesystem::temp_directory_path() / ("wizard-test-" + std::to_string(random()));
        if (std::filesystem::create_directory(root_)) return;
    }
    throw std::runtime_error("cannot make a temporary folder");
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

AnsiString TemporaryFolder::Path(const AnsiString& name) const { return (root_ / name).string(); }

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
