// The beat of the sound itself: aubio's beat tracker fed with blocks of a
// mono input. aubio's own tempo comes in steps of its hop (near 126 BPM,
// 125.0 or 127.8), so the tempo is a straight line fitted through the last
// sixteen beats' positions instead: each detected beat gives a grid (the
// beat's time on the steady clock, the fitted tempo). Silence gives none,
// so the follower keeps the last tempo running.
//
// Thread: one caller (the audio worker); bpm() and confidence() too.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

#include "output/BeatClock.h"


namespace orv {

class AudioBeat {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr unsigned Hop = 256;  // at 512, aubio leaves out most beats of a plain click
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
    static constexpr int Kept = 16;
    std::array<std::int64_t, Kept> beatNumber_{};  // ring of the last beats
    std::array<double, Kept> beatSample_{};        // ...and their stream positions
    int count_ = 0, head_ = 0;
    std::int64_t fed_ = 0;  // samples fed so far
    double bpm_ = 0, confidence_ = 0;
};

}  // namespace orv
