// The beat of the sound itself: aubio's beat tracker fed with blocks of a
// mono input. Each detected beat gives a grid (the beat's time on the
// steady clock, the tempo aubio estimates); silence gives none, so the
// follower keeps the last tempo running.
//
// Thread: one caller (the audio worker); bpm() and confidence() too.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

#include "output/BeatClock.h"


namespace orv {

class AudioBeat {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr unsigned Hop = 512;
    static constexpr unsigned Window = 1024;

    explicit AudioBeat(unsigned sampleRate);
    ~AudioBeat();
    AudioBeat(const AudioBeat&) = delete;
    AudioBeat& operator=(const AudioBeat&) = delete;

    // Hop samples whose first was heard at `firstSample`; a grid on a beat.
    std::optional<MusicGrid> feed(const float* samples, Clock::time_point firstSample);
    double bpm() const { return bpm_; }
    double confidence() const { return confidence_; }
    unsigned sampleRate() const { return rate_; }

private:
    struct Aubio;  // the tracker and its buffers
    unsigned rate_;
    std::unique_ptr<Aubio> aubio_;
    std::int64_t beats_ = 0;
    std::int64_t fed_ = 0;  // samples fed so far
    double bpm_ = 0, confidence_ = 0;
};

}  // namespace orv
