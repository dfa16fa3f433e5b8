/*
 * Tests MusicSync without any MIDI or audio device: taps and MIDI bytes go in with a time stamp
 * given by the test, and what comes out is collected through four hooks into a Told. Because the
 * stamps are computed, two seconds of clock can be played in a tight loop and the tempo still
 * comes out exact. The tests then compare the grids, holds and bytes told with MusicSync's own
 * status. The last two work with threads and wait for results with a bounded poll. One test needs
 * no MusicSync and checks gridMoved on a table of grid pairs.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "surfaces/MusicSync.h"

namespace orv {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// What the music clock told the output, as the output would take it.
struct Told {
    std::mutex lock;
    std::vector<MusicGrid> grids;
    int holds = 0, owns = 0;
    std::vector<std::uint8_t> midi;
    // The hooks keep a pointer to this Told, so it must outlive the MusicSync that calls them;
    // each test declares it first for that reason.
    MusicSync::Hooks hooks() {
        return {[this](const MusicGrid& g, Clock::time_point) {
                    std::lock_guard l(lock);
                    grids.push_back(g);
                },
                [this] {
                    std::lock_guard l(lock);
                    ++holds;
                },
                [this] {
                    std::lock_guard l(lock);
                    ++owns;
                },
                [this](std::uint8_t b) {
                    std::lock_guard l(lock);
                    midi.push_back(b);
                }};
    }
    std::size_t gridCount() {
        std::lock_guard l(lock);
        return grids.size();
    }
    // Needs at least one grid, since back() on an empty vector is undefined: assert gridCount()
    // before calling it.
    MusicGrid last() {
        std::lock_guard l(lock);
        return grids.back();
    }
};

TEST(MusicSync, TapsGiveTheGridAndAnotherBarLengthStepsTheSameBeatsAnew) {
    Told told;
    MusicSync sync(told.hooks());
    const auto t0 = Clock::now();
    sync.tap(t0);  // the own tempo: a tap does nothing
    sync.setSource(SyncSource::Tap, 1);
    EXPECT_EQ(told.holds, 1);  // nothing steps before the taps
    // Three taps 500 ms apart give one grid, not one per tap: 60 s / 0.5 s = 120 BPM.
    for (int i = 0; i < 3; ++i) sync.tap(t0 + 500ms * i);
    ASSERT_EQ(told.gridCount(), 1u);
    EXPECT_EQ(told.last().period, 500ms);
    EXPECT_EQ(told.last().beatsPerStep, 1);
    EXPECT_NEAR(sync.status().bpm, 120.0, 0.001);
    sync.setSource(SyncSource::Tap, 4);  // the same beats, a scene a bar
    ASSERT_EQ(told.gridCount(), 2u);
    EXPECT_EQ(told.last().period, 500ms);
    EXPECT_EQ(told.last().beatsPerStep, 4);
    sync.setSource(SyncSource::Own, 4);
    EXPECT_EQ(told.owns, 1);
    EXPECT_EQ(sync.status().bpm, 0.0);
}

TEST(MusicSync, ATempoFasterThanAsceneATickIsRefusedAndSaidSoAndASaneOneIsFollowedAgain) {
    Told told;
    MusicSync sync(told.hooks());
    sync.setSource(SyncSource::MidiClock, 1);
    const int holdsBefore = told.holds;
    const auto t0 = Clock::now();
    // A clock at 1 kHz: 2500 BPM, for two seconds.
    std::int64_t n = 0;
    // 24 pulses make a beat, so 1 ms a pulse is 24 ms a beat: 60000 / 24 = 2500 BPM.
    for (; n < 2000; ++n) sync.midiByte(MidiClockPulse, t0 + 1ms * n);
    EXPECT_EQ(told.gridCount(), 0u);  // no grid of it reaches the output
    // One hold for the whole run of 2000 pulses, not one per pulse refused.
    EXPECT_EQ(told.holds, holdsBefore + 1);
    MusicSync::Status s = sync.status();
    EXPECT_NEAR(s.refusedBpm, 2500, 1);
    EXPECT_EQ(s.bpm, 0.0);
    sync.midiByte(MidiStop, t0 + 2s);
    EXPECT_EQ(sync.status().bpm, 0.0);  // no tempo out of range is ever shown as followed
    // Back to 120 BPM after a pause: followed again.
    sync.midiByte(MidiStart, t0 + 3s);
    // Four beats of pulses: 24 × 20.833 ms = 499.992 ms a beat.
    for (int k = 0; k < 96; ++k) sync.midiByte(MidiClockPulse, t0 + 3s + std::chrono::microseconds(20833) * k);
    ASSERT_GT(told.gridCount(), 0u);
    s = sync.status();
    EXPECT_EQ(s.refusedBpm, 0.0);
    EXPECT_NEAR(s.bpm, 120.0, 0.5);

    // Taps fifty times a second are no tempo either.
    sync.setSource(SyncSource::Tap, 1);
    const std::size_t grids = told.gridCount();
    // 60000 / 20 ms = 3000 BPM.
    for (int k = 0; k < 20; ++k) sync.tap(t0 + 10s + 20ms * k);
    EXPECT_EQ(told.gridCount(), grids);
    EXPECT_NEAR(sync.status().refusedBpm, 3000, 1);
}

TEST(MusicSync, ALinkSessionWhosePhaseMovesAtTheSameTempoIsFollowed) {
    // A console that joins an older session: the tempo stays, the beat moves.
    MusicGrid before;
    before.period = 500ms;
    before.anchor = Clock::time_point{} + 1h;
    before.anchorBeat = 8;
    struct Case {
        const char* what;
        std::chrono::nanoseconds shift;
        std::int64_t beats;  // the new estimate's anchor beat, beats on
        std::chrono::nanoseconds period;
        bool moved;
    };
    const Case cases[] = {
        {"the same grid restated four beats on", 0ns, 4, 500ms, false},
        {"a tenth of a millisecond: nothing the output shows", 100us, 0, 500ms, false},
        {"the phase moved by 120 ms at the same tempo", 120ms, 0, 500ms, true},
        {"the phase moved by 1 ms, stated a beat on", 1ms, 1, 500ms, true},
        {"the tempo moved", 0ns, 0, 490ms, true},
    };
    for (const Case& c : cases) {
        MusicGrid after = before;
        after.period = c.period;
        after.anchorBeat = before.anchorBeat + c.beats;
        // Moves the anchor by as many old periods as the beat number moved, so shift alone is the
        // change of phase. Four beats on with no shift gives beat 12 at 2 s later, which is the
        // same grid; one beat on with 1 ms gives beat 9 at 501 ms later, which is not.
        after.anchor = before.anchor + before.period * c.beats + c.shift;
        EXPECT_EQ(gridMoved(before, after), c.moved) << c.what;
    }
}

TEST(MusicSync, AMidiClockOnItsOwnThreadWhileTheSourceChangesAndStopHolds) {
    Told told;
    MusicSync sync(told.hooks());
    std::atomic<bool> stop{false};
    std::thread drums([&] {
        std::int64_t n = 0;
        const auto start = Clock::now();
        while (!stop) {
            // Stamped 20.833 ms apart but sent about every 200 µs, so the tempo reads 120 however
            // the thread is scheduled, and a beat takes milliseconds to arrive.
            sync.midiByte(MidiClockPulse, start + std::chrono::microseconds(20833) * n++);
            std::this_thread::sleep_for(200us);
        }
    });
    for (int i = 0; i < 40; ++i) {
        sync.setSource(i % 2 ? SyncSource::Tap : SyncSource::MidiClock, 1);
        std::this_thread::sleep_for(2ms);
    }
    // The loop ends on Tap (i = 39), so this is a real change of source.
    sync.setSource(SyncSource::MidiClock, 2);
    const std::size_t before = told.gridCount();
    for (int i = 0; i < 2000 && told.gridCount() == before; ++i) std::this_thread::sleep_for(1ms);
    stop = true;
    // Joined before holds is read without the lock, and so that no pulse follows the Stop below.
    drums.join();
    ASSERT_GT(told.gridCount(), before);
    EXPECT_NEAR(60e9 / static_cast<double>(told.last().period.count()), 120.0, 0.1);  // 24 pulses of 20.833 ms
    EXPECT_EQ(told.last().beatsPerStep, 2);
    const int holds = told.holds;
    sync.midiByte(MidiStop, Clock::now());
    EXPECT_EQ(told.holds, holds + 1);
    EXPECT_FALSE(sync.status().running);
}

TEST(MusicSync, TheClockOutSendsPulsesAndStartAndStopWithTheShow) {
    Told told;
    MusicSync sync(told.hooks());
    sync.consoleTempo(120);
    sync.setClockOut(true);
    sync.showPlaying(true);
    const auto pulses = [&] {
        std::lock_guard l(told.lock);
        return std::count(told.midi.begin(), told.midi.end(), MidiClockPulse);
    };
    for (int i = 0; i < 5000 && pulses() < 3; ++i) std::this_thread::sleep_for(1ms);
    // The show stops while the clock out is still on, so that Stop is sent, and as the last byte.
    sync.showPlaying(false);
    sync.setClockOut(false);
    // From here the bytes are counted directly: pulses() takes the same non-recursive mutex and
    // would deadlock.
    std::lock_guard l(told.lock);
    EXPECT_GE(std::count(told.midi.begin(), told.midi.end(), MidiClockPulse), 3);
    EXPECT_EQ(std::count(told.midi.begin(), told.midi.end(), MidiStart), 1);
    EXPECT_EQ(told.midi.back(), MidiStop);
}

}  // namespace
}  // namespace orv
