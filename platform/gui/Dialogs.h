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
