#pragma once
// Which file a name leads to, and whether it is a stream: what the checks and
// the save ask before they read or write.
#include "AnsiString.h"

// True when both names lead, once their links are followed, to one existing
// file: the same device and inode (on Windows, the same volume and file index).
bool SameFile(const AnsiString& a, const AnsiString& b);
// True when the name leads to a stream, which a save writes as it comes
// instead of replacing a file: a FIFO or a character device (a terminal,
// /dev/null; on Windows NUL, CON, a pipe).
bool IsStream(const AnsiString& path);
// True when the name leads to the file that standard output writes.
bool IsStandardOutput(const AnsiString& path);
// True when the name leads to the file that standard input reads: a result
// there would destroy the picture read from it.
bool IsStandardInput(const AnsiString& path);
