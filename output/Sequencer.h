// The sequencer's arithmetic: beat interval from the tempo, the advance to
// the next scene and the per-channel fade steps that let mode "Автомат"
// glide to the new scene in about one beat; and the show clock.
#pragma once

#include <cstdint>
#include <string>

#include "output/OutputControls.h"
#include "show/ShowImage.h"

namespace orv {

inline constexpr int TempMin = 10;
inline constexpr int TempMax = 170;

// Beat interval in ms for tempo t: t × t.
constexpr int beatInterval(int temp) { return temp * temp; }
// The beat interval of the show's tempo, its Temp kept in range (a reset or
// a foreign show may not have passed through the tempo control yet, and a
// zero interval must never reach a clock).
inline int showBeatInterval(const ShowImage& image) {
    const int t = image.get(param::Temp);
    return beatInterval(t < TempMin ? TempMin : (t > TempMax ? TempMax : t));
}
// Output ticks in one beat, kept in 1..255.
constexpr std::uint8_t beatDivisor(int intervalMs) {
    const int a = intervalMs / 50;
    return static_cast<std::uint8_t>(a < 1 ? 1 : (a > 255 ? 255 : a));
}
// "30  Сцен/мин " for 1936 ms.
std::string tempoLabel(int intervalMs);

struct AdvanceResult {
    bool wrapped = false;  // went from the last scene back to 0: the conveyor may load
};

// The next beat wraps back to scene 0.
inline bool atLastScene(const ShowImage& image) { return image.currentScene() >= image.lastScene(); }

// One beat's move: CurrentScene one on (or back to 0 after the last scene,
// or from anywhere past it).
AdvanceResult advanceScene(ShowImage& image);

// step[c] = |new − previous| ÷ divisor, at least 1; the previous row of scene
// 0 is the reserved row just before the scene table.
void computeSteps(const ShowImage& image, StepTable& steps, int intervalMs);

// One beat of a playing show: the scene one on, then the steps towards it.
AdvanceResult playBeat(ShowImage& image, StepTable& steps, int intervalMs);

class ShowClock {
public:
    void reset() { hours_ = minutes_ = seconds_ = 0; }
    void tick();  // one second
    // "Шоу   = 0ч 1м 5с " while playing, "Паузa = ..." while stopped.
    std::string text(bool playing) const;
    int hours() const { return hours_; }
    int minutes() const { return minutes_; }
    int seconds() const { return seconds_; }

private:
    std::int32_t hours_ = 0, minutes_ = 0, seconds_ = 0;
};

}  // namespace orv
