/*
 * Asks for confirmation, and only a Yes requests the application's end.
 */
#include "WizardFrame.h"

#include "Dialogs.h"
#include "Forms.h"

bool AskToExit() {
    if (MessageDlg("Вы действительно хотите выйти?", mtConfirmation, mbYes | mbNo, 0) != mrYes) return false;
    Application->Terminate();
    return true;
}
