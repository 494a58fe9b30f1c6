/*
 * Creates the wizard's pages and Module through Application, each call filling the global pointer
 * it is given.
 */
#include "CreateForms.h"

#include "Data.h"
#include "Forms.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"

void CreateWizardForms() {
    Application->CreateForm(WizardStep1Form);
    Application->CreateForm(Module);
    Application->CreateForm(WizardStep2Form);
    Application->CreateForm(WizardStep3Form);
}
