// The folder whose relative names the program takes.
#include "ProgramFolder.h"

#include <optional>

#include "Files.h"

namespace {

std::optional<AnsiString> chosenProgramFolder;

}  // namespace

AnsiString ProgramFolder() { return chosenProgramFolder.value_or(ExtractFileDir(ExecutablePath())); }

void SetProgramFolder(const AnsiString& folder) { chosenProgramFolder = folder; }
