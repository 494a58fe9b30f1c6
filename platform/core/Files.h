#pragma once
// Files and paths. Both '\' and '/' separate folders, so names written with
// backslashes work as typed.
#include "AnsiString.h"

bool FileExists(const AnsiString& path);  // an existing file, not a folder
// The path up to its last separator or colon; a final separator is dropped
// unless it is the first character or follows a colon or another separator.
AnsiString ExtractFileDir(const AnsiString& path);
AnsiString GetCurrentDir();
bool SetCurrentDir(const AnsiString& dir);
bool CreateDir(const AnsiString& dir);  // one folder, nothing above it
AnsiString ExecutablePath();            // full path of the running program
AnsiString NativePath(const AnsiString& path);  // separators as this system writes them
// The name as this system's file systems tell names apart: as it stands on
// POSIX; in upper case on Windows, whose file systems ignore case, so "A.bmp"
// and "a.BMP" (or "Кадр" and "кАДР") give one key.
AnsiString FileNameKey(const AnsiString& name);
// True when the name ends in the extension (".png"), in any case.
bool HasExtension(const AnsiString& path, const char* extension);
// The name without its folders ('/' or '\') and without its last extension:
// "maps/f01.png" gives "f01".
AnsiString BaseName(const AnsiString& path);
