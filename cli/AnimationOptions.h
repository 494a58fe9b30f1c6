#pragma once
// --animation and --frame-ms: the frames also made into one animated PNG.
#include <optional>
#include <vector>

#include "AnsiString.h"

constexpr int kMinFrameMs = 10, kMaxFrameMs = 10000, kDefaultFrameMs = 100;

struct AnimationOptions {
    std::optional<AnsiString> file;  // the animation's file, named *.png
    int frameMs = kDefaultFrameMs;   // how long each frame is shown
    bool frameMsGiven = false;
};

// Takes option's value (option is --animation or --frame-ms), adding a line
// for a bad one.
void TakeAnimationOption(const AnsiString& option, const AnsiString& value, AnimationOptions& animation,
                         std::vector<AnsiString>& problems);

// The lines for options that do not fit the call: an animation needs
// frames from several maps, --frame-ms an animation.
void CheckAnimation(const AnimationOptions& animation, bool frames, std::size_t maps,
                    std::vector<AnsiString>& problems);
