#include "Console.h"

#include <cstdlib>

#include <windows.h>
#include <shellapi.h>

#include "Utf16.h"

// The 8-bit argv that the C runtime builds went through the ANSI code page,
// which loses every letter outside it: the arguments are split again from the
// UTF-16 command line.
ProgramArguments::ProgramArguments(int argc, char** argv) {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide != nullptr) {
        for (int i = 0; i < count; ++i) texts_.push_back(Narrow(wide[i]));
        LocalFree(wide);
    } else {
        texts_.assign(argv, argv + argc);
    }
    for (const AnsiString& text : texts_) pointers_.push_back(text.c_str());
}

namespace {

// The console's code pages as the program found them; 0 without a console.
UINT outputBefore = 0, inputBefore = 0;

void GiveBackCodePages() {
    if (outputBefore != 0) SetConsoleOutputCP(outputBefore);
    if (inputBefore != 0) SetConsoleCP(inputBefore);
}

// Ctrl+C and a closed window end the program without its exit handlers.
BOOL WINAPI OnConsoleEnd(DWORD) {
    GiveBackCodePages();
    return FALSE;  // the system's own handling goes on
}

}  // namespace

// The code pages belong to the console, which outlives the program: they are
// given back as they were when the program ends.
void UseUtf8Console() {
    outputBefore = GetConsoleOutputCP();
    inputBefore = GetConsoleCP();
    if (outputBefore == 0 && inputBefore == 0) return;
    SetConsoleOutputCP(CP_UTF8);
    SetConsoleCP(CP_UTF8);
    std::atexit(GiveBackCodePages);
    SetConsoleCtrlHandler(OnConsoleEnd, TRUE);
}

// A console window redraws in place once it is asked to read the escapes.
bool ErrorsGoToTerminal() {
    const HANDLE errors = GetStdHandle(STD_ERROR_HANDLE);
    DWORD mode = 0;
    if (errors == INVALID_HANDLE_VALUE || !GetConsoleMode(errors, &mode)) return false;
    return (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0 ||
           SetConsoleMode(errors, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
}
