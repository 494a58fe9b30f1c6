#include "FramePipeline.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <system_error>
#include <thread>
#include <utility>

#include "Files.h"
#include "ParallelBands.h"
#include "ResultFiles.h"
#include "StereogramCall.h"

namespace {

// A frame's run, silent, that holds the cores from its depth stage on: a
// frame that saves a BMP gives them up as its save starts, any other once its
// run ends. A frame that ends before its depth stage still takes its turn.
class FrameRun : public SilentProgress {
public:
    FrameRun(FramePipeline& pipeline, int index, bool savesBmp)
        : pipeline_(pipeline), index_(index), savesBmp_(savesBmp) {}
    ~FrameRun() override {
        if (!turnTaken_) TakeCores();
        GiveCores();
    }
    FrameRun(const FrameRun&) = delete;
    FrameRun& operator=(const FrameRun&) = delete;

    void StageStarts(RunStage stage) override {
        if (stage == RunStage::kDepths)
            TakeCores();
        else if (stage == RunStage::kSave && savesBmp_)
            GiveCores();
    }

private:
    void TakeCores() {
        pipeline_.TakeCores(index_);
        turnTaken_ = held_ = true;
    }
    void GiveCores() {
        if (held_) pipeline_.GiveCores();
        held_ = false;
    }

    FramePipeline& pipeline_;
    const int index_;
    const bool savesBmp_;
    bool turnTaken_ = false, held_ = false;
};

// A thread that makes frames: its work goes on beside the frame that holds
// the cores, unless it holds them.
class FrameThread {
public:
    FrameThread() { UseWorkersOnThisThread(false); }
    ~FrameThread() { UseWorkersOnThisThread(true); }
    FrameThread(const FrameThread&) = delete;
    FrameThread& operator=(const FrameThread&) = delete;
};

}  // namespace

AnsiString FrameResult(const Arguments& args, const AnsiString& depthMap) {
    return NativePath(*args.outDir + "/" + BaseName(depthMap) + "." + args.format);
}

FramePipeline::FramePipeline(const Arguments& args, FrameProgress& report, std::function<void(const AnsiString&)> made)
    : args_(args), report_(report), made_(std::move(made)) {}

int FramePipeline::Run() {
#if defined(__GLIBC__)
    // Large blocks mapped for each frame and given back when it is done: glibc
    // would otherwise raise its threshold as the first are freed and keep the
    // later frames' blocks on its heaps, where they are not given back; a run
    // of frames then held up to twenty times one call's memory.
    mallopt(M_MMAP_THRESHOLD, 256 << 10);
#endif
    std::thread second;
    try {
        second = std::thread([this] { Work(); });
    } catch (const std::system_error&) {
        // No thread to be had: the frames are made one after another here.
    }
    Work();
    if (second.joinable()) second.join();
    return status_;
}

void FramePipeline::TakeCores(int index) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return !coresTaken_ && (index < 0 || index == coresTurn_); });
    coresTaken_ = true;
    if (index >= 0) ++coresTurn_;
    lock.unlock();
    UseWorkersOnThisThread(true);
}

void FramePipeline::GiveCores() {
    UseWorkersOnThisThread(false);
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        coresTaken_ = false;
    }
    changed_.notify_all();
}

void FramePipeline::Work() {
    const FrameThread thread;
    for (;;) {
        int index;
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            if (nextFrame_ >= static_cast<int>(args_.files.size())) return;
            index = nextFrame_++;
        }
        MakeFrame(index);
    }
}

void FramePipeline::MakeFrame(int index) {
    const AnsiString& depthMap = args_.files[static_cast<std::size_t>(index)];
    const AnsiString result = FrameResult(args_, depthMap);
    CallOutcome outcome;
    {
        FrameRun run(*this, index, SavesBmp(result));
        outcome = MakeStereogram(args_, depthMap, result, run);
    }
    {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return reportTurn_ == index; });
    }
    if (outcome.status == kDone) {
        report_.FrameDone(result);
        if (made_) {
            TakeCores(-1);
            made_(result);
            GiveCores();
        }
    } else {
        report_.FrameFailed(depthMap, outcome.message);
        status_ = kRunFailed;
    }
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        ++reportTurn_;
    }
    changed_.notify_all();
}
