#pragma once
// Frames made two at a time, in the maps' order: while one frame is
// generated and written, the next is checked and its map read, on its own
// thread alone; from its depth stage on it takes the machine's cores, which
// the frames take in the maps' order, one at a time, so that each frame has
// every worker and they end in order, and gives them up as its BMP's last
// writes start (a PNG's are compressed on the cores: at its end). Each frame draws
// from the start a single call draws from, so it is the picture a single
// call makes. Frames are reported in the maps' order.
#include <condition_variable>
#include <functional>
#include <mutex>

#include "AnsiString.h"
#include "Arguments.h"
#include "FrameProgress.h"

// A frame's result: in args.outDir, under the map's name without folder and
// extension, with the extension of args.format.
AnsiString FrameResult(const Arguments& args, const AnsiString& depthMap);

class FramePipeline {
public:
    // made(result), when given, follows each frame made, in order, with the
    // cores taken; it raises nothing.
    FramePipeline(const Arguments& args, FrameProgress& report, std::function<void(const AnsiString&)> made);
    // Makes every frame: the exit status, 0 or 1 when a frame failed.
    int Run();

    // The cores, on the thread that asks: frame `index` waits for its turn;
    // any other work (index negative) for the cores to be free.
    void TakeCores(int index);
    void GiveCores();

private:
    void Work();
    void MakeFrame(int index);

    const Arguments& args_;
    FrameProgress& report_;
    std::function<void(const AnsiString&)> made_;
    std::mutex mutex_;
    std::condition_variable changed_;
    int nextFrame_ = 0;   // the next frame a thread takes up
    int coresTurn_ = 0;   // the frame whose turn it is to take the cores
    bool coresTaken_ = false;
    int reportTurn_ = 0;  // the frame whose turn it is to be reported
    int status_ = 0;
};
