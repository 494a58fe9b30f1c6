/*
 * Reads saved frames back one by one and feeds them to a PNG encoder that writes to the caller's
 * sink. The first Add fixes the size and creates the encoder, later ones must match it, and Finish
 * closes the file once the promised number has gone in.
 */
#include "FrameAnimation.h"

#include "Exception.h"
#include "NumberText.h"
#include "PictureLoader.h"

// The sink is kept by reference, so it has to outlive this object.
FrameAnimation::FrameAnimation(int frames, int frameMs, const ByteSink& sink) : sink_(sink), animation_{frames, frameMs} {}

FrameAnimation::~FrameAnimation() = default;

void FrameAnimation::Add(const AnsiString& frameFile) {
    std::unique_ptr<TBitmap> frame;
    if (!LoadAnyPicture(frameFile, frame)) throw Exception("не удалось прочесть кадр " + frameFile);
    if (!encoder_) {
        width_ = frame->Width();
        height_ = frame->Height();
        encoder_ = std::make_unique<PngEncoder>(width_, height_, animation_, sink_);
    } else if (frame->Width() != width_ || frame->Height() != height_) {
        throw Exception("кадр " + frameFile + " размером " + IntToStr(frame->Width()) + " x " +
                        IntToStr(frame->Height()) + ", а первый кадр " + IntToStr(width_) + " x " +
                        IntToStr(height_));
    }
    encoder_->AddRows(*frame, 0, height_);
    encoder_->EndFrame();
    // Counted only after the encoder took it, so a frame that raised makes Finish raise too.
    ++added_;
}

void FrameAnimation::Finish() {
    if (added_ != animation_.frames)
        throw Exception("сделаны не все кадры (" + IntToStr(added_) + " из " + IntToStr(animation_.frames) + ")");
    encoder_->Finish();
}
