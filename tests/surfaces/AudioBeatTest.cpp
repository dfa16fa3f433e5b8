/*
 * Feeds synthetic sound to the beat detector hop by hop and checks the tempo and beat grid it
 * reports. Sample positions are turned into timestamps counted from a fixed start, so the result
 * does not depend on when or how fast the test runs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "surfaces/AudioBeat.h"

namespace orv {
namespace {

using Clock = std::chrono::steady_clock;
const Clock::time_point T0 = Clock::time_point{} + std::chrono::hours(1);

// A 20 ms square click at 1 kHz on every beat.
std::vector<float> clickTrack(double bpm, double seconds, unsigned rate) {
    std::vector<float> s(static_cast<std::size_t>(seconds * rate));
    const double period = 60.0 * rate / bpm;
    for (std::size_t n = 0; n < s.size(); ++n) {
        const double within = std::fmod(static_cast<double>(n), period);
        // At 48000 Hz a click lasts 960 samples and flips sign every 24, giving a 48-sample cycle.
        // The rate must be at least 2000, or the integer division yields a zero divisor.
        s[n] = within < 0.02 * rate ? ((n / (rate / 2000)) % 2 ? 0.7f : -0.7f) : 0.0f;
    }
    return s;
}

struct Heard {
    std::optional<MusicGrid> last;
    double bpm = 0;
};

Heard listen(AudioBeat& beat, const std::vector<float>& sound, unsigned rate) {
    Heard h;
    // Only whole hops are fed; a shorter tail is left out.
    for (std::size_t at = 0; at + AudioBeat::Hop <= sound.size(); at += AudioBeat::Hop) {
        const auto first = T0 + std::chrono::nanoseconds(static_cast<std::int64_t>(static_cast<double>(at) * 1e9 / rate));
        if (auto g = beat.feed(sound.data() + at, first)) h.last = g;
    }
    h.bpm = beat.bpm();
    return h;
}

TEST(AudioBeat, ATenSecondClickTrackIsHeardWithinOneBeatAMinute) {
    for (const double bpm : {126.0, 100.0, 140.0}) {
        AudioBeat beat(48000);
        const Heard h = listen(beat, clickTrack(bpm, 10, 48000), 48000);
        ASSERT_TRUE(h.last) << bpm;
        EXPECT_NEAR(h.bpm, bpm, 1.0);
        // The grid's beats fall on the clicks, within a hop.
        const double sinceStart = std::chrono::duration<double>(h.last->anchor - T0).count();
        // The first click is at T0, so a grid on the clicks gives a near-whole count; at 126 BPM
        // the 0.05 tolerance is about 24 ms.
        const double beats = sinceStart * bpm / 60.0;
        EXPECT_NEAR(beats, std::round(beats), 0.05) << bpm;
    }
}

TEST(AudioBeat, SilenceGivesNoBeat) {
    AudioBeat beat(48000);
    const Heard h = listen(beat, std::vector<float>(48000 * 5, 0.0f), 48000);
    EXPECT_FALSE(h.last);
    EXPECT_EQ(h.bpm, 0.0);
}

}  // namespace
}  // namespace orv
