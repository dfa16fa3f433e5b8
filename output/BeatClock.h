// The sequencer's beat on the output tick's clock. Two ways to run:
//
// - The console's own tempo: beats fall due every interval from a restart,
//   on a steady clock, and land on the first tick at or after their due
//   time, so a 100 ms beat is exactly two 50 ms ticks and the tempo never
//   drifts.
// - A music grid (Link, MIDI clock, taps, the sound): beat number `anchorBeat`
//   falls at `anchor` and one beat follows every `period`; the scene steps on
//   every beat whose number is a multiple of beats-per-step (so a bar's step
//   starts on its downbeat). The output thread asks for the next step's time
//   and moves the tick nearest to it onto it, so the step leaves on the beat.
//   A source republishes its grid as its estimate improves: a step already
//   landed is never landed twice for a grid that moved a little.
//
// Thread: restart, follow and hold from any thread but the output thread
// (writers take a lock among themselves; the output thread never does);
// due and upcoming on the output thread only. Neither side allocates.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>

namespace orv {

struct MusicGrid {
    std::chrono::nanoseconds period{0};  // one beat
    std::chrono::steady_clock::time_point anchor{};
    std::int64_t anchorBeat = 0;  // the number of the beat at `anchor`
    int beatsPerStep = 1;         // 1, 2 or 4
};

// The number of the grid's beat under way at t (a multiple of 4: a downbeat);
// 0 for a grid without a period.
std::int64_t beatAt(const MusicGrid& grid, std::chrono::steady_clock::time_point t);

// The points of the grid a press may wait for: every beat, every half beat,
// or every bar's downbeat (a bar of 4 beats).
enum class GridDivision : std::uint8_t { Beat, Half, Bar };

// The grid's points around a moment: the last at or before it and the next
// after it.
struct GridPoints {
    std::chrono::steady_clock::time_point last;
    std::chrono::steady_clock::time_point next;
};

class BeatClock {
public:
    using Clock = std::chrono::steady_clock;

    // The console's own tempo: the next beat is due one interval after `from`.
    void restart(int intervalMs, Clock::time_point from);
    // A music source's grid; `now` is when it was taken (no step before it).
    void follow(const MusicGrid& grid, Clock::time_point now);
    // The music stopped (MIDI Stop, a source lost): no step until the next grid.
    void hold();

    // The step length in ms: the interval, or the grid's beat × beats-per-step.
    int intervalMs() const { return interval_.load(std::memory_order_relaxed); }
    // The own tempo has the beat (no music source followed or held).
    bool ownTempo() const { return mode_.load(std::memory_order_relaxed) == Mode::Own; }

    // Any thread: the grid in force around `now` (the own tempo's beats from
    // its restart, or the music's), none while the music is held.
    std::optional<GridPoints> pointsAround(Clock::time_point now, GridDivision division) const;

    // Output thread: true when a beat falls due at this tick. At most one beat
    // lands per tick; beats wholly missed (ticks skipped) are passed over.
    bool due(Clock::time_point tickTime);
    // Output thread: when the next step falls, while a music grid is followed
    // (the own tempo keeps its beats on the ticks).
    std::optional<Clock::time_point> upcoming();

private:
    enum class Mode : std::uint8_t { Own, Grid, Held };
    void publish(Mode mode, int intervalMs, std::int64_t fromNs, std::int64_t periodNs, std::int64_t anchorBeat,
                 int beatsPerStep, std::int64_t takenNs);
    void refresh();
    Clock::time_point firstStepAfter(Clock::time_point t) const;

    // Published under a sequence count: odd while a writer is in the middle.
    std::mutex writers_;
    std::atomic<std::uint32_t> sequence_{0};
    std::atomic<Mode> mode_{Mode::Own};
    std::atomic<int> interval_{1000};
    std::atomic<std::int64_t> fromNs_{0};  // own: the restart; grid: the anchor
    std::atomic<std::int64_t> periodNs_{0};
    std::atomic<std::int64_t> anchorBeat_{0};
    std::atomic<int> beatsPerStep_{1};
    std::atomic<std::int64_t> takenNs_{0};  // grid: when it was taken

    // The output thread's own.
    std::uint32_t seen_ = 0;
    Mode runMode_ = Mode::Own;
    bool armed_ = false;
    std::chrono::nanoseconds period_{0};
    Clock::time_point nextDue_{};
    // Grid: the one followed, and the last step landed.
    MusicGrid grid_;
    std::optional<Clock::time_point> lastLanded_;
};

}  // namespace orv
