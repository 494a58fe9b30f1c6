#pragma once
// One generation of the command line, as the first generation after a fresh
// start of the program would make it: the first page's checks, then the run,
// with the command line's readers and writer.
#include <exception>
#include <ostream>

#include "AnsiString.h"
#include "Arguments.h"
#include "GenerationProgress.h"

// Exit status: 0 done, 1 the run failed, 2 bad arguments or files refused.
constexpr int kDone = 0, kRunFailed = 1, kRefused = 2;

struct CallOutcome {
    int status = kDone;
    AnsiString message;  // for standard error: empty when done, else whole lines
};

// The stereogram of depthMap saved as result, with the quality, texture and
// viewing aids of args; names as the user gave them, taken from the current
// folder, which the command line makes the program's for its runs.
CallOutcome MakeStereogram(const Arguments& args, const AnsiString& depthMap, const AnsiString& result,
                           GenerationProgress& progress);

// Why the picture a call reads cannot be read, as the line under its role's:
// its file's problem, or for "-" what standard input held.
AnsiString InputPictureProblem(const AnsiString& path);

// The message of a run that failed with error: the platform's line, then a
// line with the file and the reason of a failed save (result), which the
// error carries, or load (input).
AnsiString RunFailure(const std::exception& error, const AnsiString& input, const AnsiString& result);

// Where the lines that report a call go: standard output, unless the result
// (named as MakeStereogram takes it) goes there or is a stream, which must
// hold the file's bytes alone.
std::ostream& ReportStream(const AnsiString& result, std::ostream& out, std::ostream& err);
