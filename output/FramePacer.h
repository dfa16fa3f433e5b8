// When the output thread sends its next frame. The regular tick falls on
// absolute deadlines (start + k·period: fades and beats keep their timing,
// and whole periods missed in a stall are skipped, not burst out); a change
// of what the frame shows goes out at once in a frame of its own. No two
// frames start closer than the interface's wire time for one frame, so a
// frame is never cut by the next: a change or a tick that comes sooner
// waits for the wire to be free.
//
// Following the music, the tick nearest a beat's step is moved onto the step
// (the grid goes on from where it was: the frame count over time stays 20 a
// second, only that one gap is longer or shorter), and a change frame that
// would still hold the wire when the step falls waits for it: the step's
// frame carries it. No tick moves by more than half a period: a step that
// fell earlier than that (a grid that came late) goes at once in a tick of
// its own, and the coming tick keeps its deadline. Whatever a source says,
// the pacing never runs ahead of real time: a deadline never lies more than
// one and a half periods after the tick that set it, so frames go on at
// twenty a second however fast the steps came and whenever they stop.
//
// Plain arithmetic on the times it is given; the output thread owns it.
#pragma once

#include <chrono>
#include <optional>

namespace orv {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    enum class Step {
        Sleep,   // nothing to send before `until`
        Tick,    // the regular tick is due and the wire is free
        Change,  // a change is pending and the wire is free
    };
    struct Plan {
        Step step = Step::Sleep;
        Clock::time_point until{};  // for Sleep
        bool wakeOnChange = false;  // for Sleep: a change may end the sleep early
    };

    // The first tick falls one period after start. A wire time of zero lets
    // frames follow each other at once (an interface that needs no spacing).
    FramePacer(Clock::duration period, Clock::duration wireTime, Clock::time_point start)
        : period_(period), wireTime_(wireTime), deadline_(start + period) {}

    // `step`: the next music step's time, when a music grid is followed.
    Plan next(Clock::time_point now, bool changePending, std::optional<Clock::time_point> step = {}) const;
    // When the coming tick runs: its deadline, or the step moved onto it.
    Clock::time_point tickTime(std::optional<Clock::time_point> step) const;
    // The time a tick that runs at `now` stands for: its deadline, or the
    // step it was moved onto; a step already past (a late grid, the wire
    // busy) lands now, so that steps wholly missed since are passed over.
    Clock::time_point tickRunsAt(Clock::time_point now, std::optional<Clock::time_point> step) const;

    // A frame started at `start` (a tick's or a change's).
    void frameSent(Clock::time_point start);
    // The coming tick ran at `ranAt` (its deadline, or the step moved onto
    // it: tickTime()); `now` is when it ended.
    void tickDone(Clock::time_point now, std::optional<Clock::time_point> ranAt = {});

    Clock::time_point deadline() const { return deadline_; }

private:
    Clock::time_point wireFree() const { return sentAny_ ? lastFrame_ + wireTime_ : Clock::time_point::min(); }

    Clock::duration period_;
    Clock::duration wireTime_;
    Clock::time_point deadline_;
    Clock::time_point lastFrame_{};
    bool sentAny_ = false;
};

}  // namespace orv
