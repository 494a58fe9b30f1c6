#pragma once
// The command line's pipes: "-" as the depth map is standard input, "-" as
// the result standard output.
#include <cstdint>
#include <optional>
#include <vector>

#include "AnsiString.h"

// The name that stands for standard input or output.
constexpr const char* kStandardStream = "-";

// Standard input's bytes, read whole at the first call and kept for the
// later ones (the checks and the run both read the depth map). Raises
// std::bad_alloc when there is no memory for them.
const std::vector<std::uint8_t>& StandardInputBytes();

// A name that the save writes to standard output as a stream, where the
// system has one.
std::optional<AnsiString> StandardOutputName();

// The name that a result the user named `result` is saved under: standard
// output's for "-", none where it has no name; and the command's line then.
inline std::optional<AnsiString> ResultTarget(const AnsiString& result) {
    return result == kStandardStream ? StandardOutputName() : std::optional<AnsiString>(result);
}
constexpr const char* kNoStandardOutputLine = "stereogram: стандартный вывод здесь не может быть результатом\n";
