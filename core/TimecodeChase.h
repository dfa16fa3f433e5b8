// The show chasing timecode: while a source runs, the scene is the one of
// the last cue at or before the code's time. The next cue is planned into
// the output at the moment the code will reach it (the tick nearest it
// moves onto it, as for a beat), so its scene leaves in the frame of the
// cue's time, fades keeping their length. A relocation, a first lock or
// time running backwards goes to the cue in force at once. A conveyor or
// stop cue runs on the console's thread once the tick has laid its time.
// Silent for longer than the freewheel, the chase stops stepping and holds
// the scene; positions again, and it chases again. While it chases, the
// sequencer does not step the show.
//
// Thread: the console's (the registry's).
#pragma once

#include <chrono>
#include <functional>
#include <optional>

#include "show/CueList.h"
#include "show/Timecode.h"

namespace orv {

class OutputEngine;

class TimecodeChase {
public:
    using Clock = std::chrono::steady_clock;
    struct Parts {
        OutputEngine& engine;
        const CueList& cues;
        std::function<void(int scene)> sceneNow;      // the scene at once (a jump)
        std::function<void(int scene)> sceneReached;  // the console takes up the scene the tick laid
        std::function<void(const Cue&)> run;          // a conveyor or stop cue at its time
        std::function<void()> holdSequencer;          // the sequencer stops stepping while the chase runs
    };
    explicit TimecodeChase(Parts parts) : p_(std::move(parts)) {}
    ~TimecodeChase() { unplan(); }

    // The cue file's rate, a time added to the code, the silence ridden over (frames).
    void configure(TimecodeRate rate, std::chrono::nanoseconds offset, int freewheelFrames);
    // A position from the source.
    void follow(const TimecodePosition& position);
    // The cue list was edited or replaced: nothing planned from the old one
    // stays (a cue no longer in the list is never run).
    void cuesChanged();
    // Often (the display clock): takes up the cue the tick laid; past the freewheel, stops.
    void poll(Clock::time_point now);
    bool chasing() const { return chasing_; }
    // The code's time now, as last followed (and run on since), if it runs.
    std::optional<std::chrono::nanoseconds> codeAt(Clock::time_point now) const;

private:
    void apply(const Cue* cue);
    void plan(const Cue& cue, Clock::time_point due);
    void unplan();

    Parts p_;
    TimecodeRate rate_ = TimecodeRate::Fps25;
    std::chrono::nanoseconds offset_{};
    int freewheel_ = 10;
    bool chasing_ = false;
    std::optional<TimecodePosition> last_;
    // Kept as values: the cue list may be replaced (a show opened) between calls.
    std::optional<Cue> applied_;  // the cue in force the console stands at
    int slot_ = -1;               // the next cue's planned press
    std::optional<Cue> planned_;
    Clock::time_point due_{};
};

}  // namespace orv
