#pragma once
// How the frames report their progress on standard error: on a terminal a
// bar, redrawn in place (frames done of all, the rate, the time left); else
// one line per finished frame, for logs; quiet, only the frames that failed.
#include <chrono>
#include <ostream>

#include "AnsiString.h"

class FrameProgress {
public:
    FrameProgress(std::ostream& err, bool terminal, int frames, bool quiet = false);
    void FrameDone(const AnsiString& result);
    // message: whole lines, printed under a line that names the map.
    void FrameFailed(const AnsiString& depthMap, const AnsiString& message);
    // The animation of the frames saved, or why it is not.
    void AnimationDone(const AnsiString& file);
    void AnimationFailed(const AnsiString& file, const AnsiString& reason);
    // Ends the bar's line.
    void Finish();

private:
    void DrawBar();

    std::ostream& err_;
    bool terminal_;
    bool quiet_;
    int frames_;
    int finished_ = 0;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};
