#include "StartUp.h"

#include "Application.h"
#include "Data.h"
#include "Exception.h"
#include "Files.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"

int StartUp() {
    // Page 1's check and the run must see the same files: relative names, the
    // default ones among them, are taken from the program's own folder.
    SetCurrentDir(ExtractFileDir(ExecutablePath()));

    TApplication application;
    try {
        Application->Initialize();
        Application->CreateForm(WizardStep1Form);
        Application->CreateForm(Module);
        Application->CreateForm(WizardStep2Form);
        Application->CreateForm(WizardStep3Form);
        Application->Run();
    } catch (const Exception& error) {
        Application->ShowException(error);
    } catch (...) {
        Application->ShowException(Exception(""));
    }
    return 0;
}
