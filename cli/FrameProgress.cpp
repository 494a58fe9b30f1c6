/*
 * Counts the finished frames and writes their state to one stream, as a bar or as lines. Messages
 * printed over a bar first erase it, then draw it again below, so the bar stays the last line.
 * There is no lock here: FramePipeline reports one frame at a time, by its report turn.
 */
#include "FrameProgress.h"

#include <cstdio>

#include "NumberText.h"

namespace {

constexpr int kBarWidth = 30;
// Carriage return and "erase to the end of the line": the bar is drawn anew.
constexpr const char* kRedraw = "\r\033[K";

}  // namespace

FrameProgress::FrameProgress(std::ostream& err, bool terminal, int frames, bool quiet)
    : err_(err), terminal_(terminal && !quiet), quiet_(quiet), frames_(frames) {
    // Shows the empty bar before the first frame is done.
    if (terminal_) DrawBar();
}

void FrameProgress::FrameDone(const AnsiString& result) {
    ++finished_;
    if (terminal_)
        DrawBar();
    else if (!quiet_)
        err_ << "Кадр " << finished_ << " из " << frames_ << " готов: " << result << std::endl;
}

void FrameProgress::FrameFailed(const AnsiString& depthMap, const AnsiString& message) {
    // A failed frame counts as finished too, so the bar still reaches its end.
    ++finished_;
    if (terminal_) err_ << kRedraw;
    err_ << "stereogram: кадр из карты " << depthMap << " не сделан:\n" << message << std::flush;
    if (terminal_) DrawBar();
}

void FrameProgress::AnimationDone(const AnsiString& file) {
    if (terminal_) err_ << kRedraw;
    err_ << "Анимация готова: " << file << "\n" << std::flush;
    if (terminal_) DrawBar();
}

void FrameProgress::AnimationFailed(const AnsiString& file, const AnsiString& reason) {
    if (terminal_) err_ << kRedraw;
    err_ << "stereogram: анимация " << file << " не сделана: " << reason << "\n" << std::flush;
    if (terminal_) DrawBar();
}

void FrameProgress::Finish() {
    if (terminal_) err_ << "\n" << std::flush;
}

void FrameProgress::DrawBar() {
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    // Whole division, so the bar fills only at the last frame: 7 of 20 gives 30 * 7 / 20 = 10
    // marks. With no frames it is full.
    const int filled = frames_ > 0 ? kBarWidth * finished_ / frames_ : kBarWidth;
    AnsiString bar(static_cast<std::size_t>(filled), '#');
    bar.append(static_cast<std::size_t>(kBarWidth - filled), '-');
    err_ << kRedraw << "[" << bar << "] " << finished_ << "/" << frames_ << " кадров";
    // Both are divisors below. 6 of 20 frames after 12 s give 0.5 a second and 14 / 0.5 = 28 s
    // left.
    if (finished_ > 0 && seconds > 0) {
        const double rate = finished_ / seconds;
        char text[64];
        std::snprintf(text, sizeof text, ", %.1f кадр/с, осталось %.0f с", rate, (frames_ - finished_) / rate);
        err_ << text;
    }
    err_ << std::flush;
}
