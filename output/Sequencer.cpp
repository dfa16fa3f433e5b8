/*
 * Moves a playing show on by one beat and keeps the running time. On a beat the scene number in
 * the show image advances first, then each channel's fade step is worked out from the distance
 * between the new scene's row and the row before it. The clock is separate and counts calls, one
 * per second.
 */
#include "output/Sequencer.h"

namespace orv {

std::string tempoLabel(int intervalMs) {
    // Whole division drops the fraction: 60000 / 1936 gives 30. An interval of 0 or less counts as
    // 1 ms.
    return std::to_string(60000 / (intervalMs > 0 ? intervalMs : 1)) + "  Сцен/мин ";
}

AdvanceResult advanceScene(ShowImage& image) {
    if (!atLastScene(image)) {
        image.set(param::CurrentScene, static_cast<std::uint8_t>(image.currentScene() + 1));
        return {};
    }
    image.set(param::CurrentScene, 0);
    return {true};
}

void computeSteps(const ShowImage& image, StepTable& steps, int intervalMs) {
    const int a = beatDivisor(intervalMs);
    const std::uint8_t scene = image.currentScene();
    for (int c = 1; c <= ChannelCount; ++c) {
        const auto ch = static_cast<std::uint8_t>(c);
        const std::size_t at = sceneByte(scene, ch);
        const int cur = image.get(at);
        const int prev = image.get(at - SceneSize);
        const int diff = cur > prev ? cur - prev : prev - cur;
        // At 1936 ms the divisor is 38: a difference of 255 gives step 6, while 20 gives 0 and is
        // raised to 1, since a step of 0 would never move the channel.
        const int step = diff / a;
        steps.set(ch, static_cast<std::uint8_t>(step == 0 ? 1 : step));
    }
}

AdvanceResult playBeat(ShowImage& image, StepTable& steps, int intervalMs) {
    const AdvanceResult r = advanceScene(image);
    // Must follow the advance, because the steps are computed for whatever scene is current now.
    computeSteps(image, steps, intervalMs);
    return r;
}

void ShowClock::tick() {
    if (++seconds_ >= 60) {
        seconds_ = 0;
        if (++minutes_ >= 60) {
            minutes_ = 0;
            ++hours_;
        }
    }
    // After 23:59:59 the clock starts again from zero.
    if (hours_ >= 24) hours_ = 0;
}

std::string ShowClock::text(bool playing) const {
    return std::string(playing ? "Шоу   = " : "Паузa = ") + std::to_string(hours_) + "ч " +
           std::to_string(minutes_) + "м " + std::to_string(seconds_) + "с ";
}

}  // namespace orv
