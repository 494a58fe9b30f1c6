#pragma once
// The library's open and save dialogs.
#include "AnsiString.h"
#include "Component.h"
#include "WidgetSet.h"

enum TOpenOption : unsigned {
    ofHideReadOnly = 1 << 0,
    ofPathMustExist = 1 << 1,
    ofFileMustExist = 1 << 2,
    ofEnableSizing = 1 << 3,
    ofDontAddToRecent = 1 << 4,
    ofOverwritePrompt = 1 << 5,
    ofCreatePrompt = 1 << 6,
};

class TOpenDialog : public TComponent {
public:
    using TComponent::TComponent;
    AnsiString Title;
    AnsiString FileName;
    AnsiString Filter;  // "description|mask" pairs separated by '|'
    AnsiString DefaultExt;
    unsigned Options = 0;
    // Runs the dialog modally; true when the user chose a file, which is then in FileName.
    bool Execute();

protected:
    virtual bool Saving() const { return false; }
};

class TSaveDialog : public TOpenDialog {
public:
    using TOpenDialog::TOpenDialog;

protected:
    bool Saving() const override { return true; }
};

// What the library's open and save dialogs do with a name the user gives them,
// before they close: the default extension, then the checks and questions
// that the dialog's options ask for, in the words of the system's own dialogs
// (Russian, as the program's users have them).
struct FileNameVerdict {
    enum Kind {
        Accept,  // the dialog closes on path
        Refuse,  // message is shown with an OK button and the dialog stays
        Ask,     // message is asked with Yes and No: Yes closes on path, No stays
    } kind;
    AnsiString path;
    AnsiString message;
};
// path is absolute.
FileNameVerdict JudgeFileName(const FileDialogRequest& request, const AnsiString& path);
