#pragma once
// The library's message dialog and the system's message box.
#include "AnsiString.h"
#include "WidgetSet.h"

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation };
enum TMsgDlgBtn : unsigned { mbYes = 1, mbNo = 2, mbOK = 4, mbCancel = 8 };
using TMsgDlgButtons = unsigned;

constexpr int mrNone = 0;
constexpr int mrOk = 1;
constexpr int mrCancel = 2;
constexpr int mrYes = 6;
constexpr int mrNo = 7;

// Modal; the library's own title and button captions; the first button is the default.
int MessageDlg(const AnsiString& message, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext);

constexpr unsigned MB_ICONERROR = 0x10;
constexpr int IDOK = 1;

// The system's message box, with its one OK button; MB_ICONERROR makes it an
// error box. An owner of null leaves every window of the program usable.
int MessageBoxA(void* owner, const char* text, const char* caption, unsigned type);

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
