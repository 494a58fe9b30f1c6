#include "StartUp.h"

#include "CreateForms.h"
#include "Exception.h"
#include "Files.h"
#include "Forms.h"
#include "InstalledLayout.h"
#include "ProgramFolder.h"

int StartUp() {
    TApplication application;
    try {
        // Installed, the program's folder is not the user's: the wizard works
        // in a folder of the user's own, holding copies of the samples, so that
        // the default names find them and the default result lands there.
        const AnsiString installedData = InstalledDataFolder(ExecutablePath(), DATA_FOLDER_NAME);
        if (!installedData.empty()) {
            const AnsiString userFolder = UserDataFolder(DATA_FOLDER_NAME);
            if (userFolder.empty()) throw Exception("No home folder to keep the pictures in");
            MakeUserDataFolder(userFolder, installedData);
            SetProgramFolder(userFolder);
        }
        // Page 1's check and the run must see the same files: relative names,
        // the default ones among them, are taken from the program's folder.
        SetCurrentDir(ProgramFolder());

        Application->Initialize();
        CreateWizardForms();
        Application->Run();
    } catch (const Exception& error) {
        Application->ShowException(error);
    } catch (...) {
        Application->ShowException(Exception(""));
    }
    return 0;
}
