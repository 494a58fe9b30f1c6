#pragma once
// Files and paths. Both '\' and '/' separate folders, so names written with
// backslashes work as typed.
#include "AnsiString.h"

bool FileExists(const AnsiString& path);  // an existing file, not a folder
// True when both names lead, once their links are followed, to one existing
// file: the same device and inode (on Windows, the same volume and file index).
bool SameFile(const AnsiString& a, const AnsiString& b);
// True when the name leads to a stream, which a save writes as it comes
// instead of replacing a file: a FIFO or a character device (a terminal,
// /dev/null; on Windows NUL, CON, a pipe).
bool IsStream(const AnsiString& path);
// True when the name leads to the file that standard output writes.
bool IsStandardOutput(const AnsiString& path);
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

// The folder whose relative names the program takes, entered at every
// generation: the executable's own folder, unless the front chose another.
AnsiString ProgramFolder();
void SetProgramFolder(const AnsiString& folder);

// An installed program is told by its layout alone: the executable in a folder
// named bin, its data in ../share/<name>/. Gives that data folder, or an empty
// string for any other layout (a build tree, a copied folder).
AnsiString InstalledDataFolder(const AnsiString& executable, const AnsiString& name);
// The user's own folder for the program's files: <name> under $XDG_DATA_HOME,
// by default under ~/.local/share. Empty when there is no home to put it in.
AnsiString UserDataFolder(const AnsiString& name);
// Makes `folder` (and what is missing above it, private to the user) and copies
// into it what it lacks of `samples`; files already there are kept. Throws
// Exception naming the path that could not be made.
void MakeUserDataFolder(const AnsiString& folder, const AnsiString& samples);
