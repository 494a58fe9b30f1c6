#pragma once
// The frames' files as one animated PNG, built while the frames are made:
// each frame is read back from its file once it is saved, so the animation
// shows exactly the pictures the frames hold.
#include <memory>

#include "AnsiString.h"
#include "ByteSink.h"
#include "PngWriter.h"

class FrameAnimation {
public:
    // An animation of frames pictures, each shown frameMs, into sink.
    FrameAnimation(int frames, int frameMs, const ByteSink& sink);
    ~FrameAnimation();

    // The next frame, from the file that holds it. Raises Exception when the
    // file cannot be read back or its size is not the first frame's.
    void Add(const AnsiString& frameFile);
    // Raises Exception unless every frame was added; then ends the file.
    void Finish();

private:
    const ByteSink& sink_;
    PngAnimation animation_;
    int added_ = 0;
    std::unique_ptr<PngEncoder> encoder_;  // made with the first frame, whose size it takes
    int width_ = 0, height_ = 0;
};
