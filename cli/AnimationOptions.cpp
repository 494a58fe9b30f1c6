/*
 * Reads the two options of the animated PNG in two steps: each value is judged as it is met, and
 * once all arguments are known CheckAnimation judges whether the options fit the call.
 */
#include "AnimationOptions.h"

#include "Files.h"
#include "OptionValues.h"

void TakeAnimationOption(const AnsiString& option, const AnsiString& value, AnimationOptions& animation,
                         std::vector<AnsiString>& problems) {
    if (option == "--animation") {
        animation.file = value;
        if (!HasExtension(value, ".png"))
            problems.push_back("--animation: анимация сохраняется в PNG, имя должно кончаться на .png, а не \"" +
                               value + "\"");
        return;
    }
    // Noted even for a bad value, and needed because a typed 100 looks the same as the default.
    animation.frameMsGiven = true;
    const std::optional<int> frameMs = WholeNumberBetween(value, kMinFrameMs, kMaxFrameMs);
    // A bad value leaves 10 - 1 = 9, outside the range, beside the line that refuses the call.
    animation.frameMs = frameMs.value_or(kMinFrameMs - 1);
    if (!frameMs) problems.push_back(BadValue("--frame-ms", "целое число от 10 до 10000", value));
}

void CheckAnimation(const AnimationOptions& animation, bool frames, std::size_t maps,
                    std::vector<AnsiString>& problems) {
    if (animation.file && (!frames || maps < 2))
        problems.push_back("--animation собирает кадры нескольких карт: нужны --out-dir и хотя бы две карты глубины");
    if (animation.frameMsGiven && !animation.file) problems.push_back("--frame-ms нужен только вместе с --animation");
}
