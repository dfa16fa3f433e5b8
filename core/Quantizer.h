// Presses that wait for the music's grid: a flash picture, "M", blackout,
// a scene step or the scene, play and stop, a conveyor's job (its entry's
// show loaded), from any surface, take effect at
// the next beat, half beat or bar of the grid in force (the own tempo or the
// music's), in the frame of that point. It sits at the control model's door,
// so no surface quantizes by itself:
//  - a press within 40 ms after a point counts for that point and goes at once;
//  - without a grid (the music held) it goes at once;
//  - a second press before the point takes the first back;
//  - a flash picture's release goes at once (it lands on the frame after the
//    press when the press still waits), or on the grid with release=beat.
// The tick lays a waiting press into its frame (output/OutputControls.h; a
// conveyor job, which loads a file, runs on the console's thread as soon as
// the tick has told of its point);
// `takeLanded`, after the tick has told of it, brings the console's state in
// line and tells every surface. While a press waits, the reading
// "wait/<name>" is 1.
//
// Thread: the console's (the registry's).
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "controls/ControlRegistry.h"
#include "output/BeatClock.h"
#include "output/OutputControls.h"
#include "show/SettingsFile.h"

namespace orv {

class OutputEngine;
class ShowImage;
struct ConsoleState;

class Quantizer {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds Grace{40};

    // What it acts on, of the console that holds it.
    struct Parts {
        ConsoleState& state;
        ControlRegistry& controls;
        OutputEngine& engine;
        ShowImage& image;
        std::function<int()> sceneLimit;   // the last scene a move may reach
        std::function<void(std::uint8_t)> sceneReached;  // the tick moved the scene: the console takes it up
    };
    explicit Quantizer(Parts parts) : p_(std::move(parts)) {}

    // Puts it at the registry's door and registers the waiting readings.
    void attach();
    void configure(const QuantizeSettings& settings);
    const QuantizeSettings& settings() const { return settings_; }
    // "Вспышка на долю": DMX slot 1..512 at full in every beat's frame, so
    // the operator turns the lead until the flash and the click agree; 0 off.
    void flashOnBeat(int slot);
    int beatFlash() const { return beatFlash_; }
    // The landed presses into the console's state (after the tick told of them).
    void takeLanded();
    bool waiting(const std::string& control) const { return pending_.contains(control); }
    // Time for tests and measurements; the steady clock otherwise.
    void setClock(std::function<Clock::time_point()> now) { now_ = std::move(now); }

private:
    struct Pending {
        int slot;
        PlannedTarget target;
        std::uint8_t value;
        Clock::time_point due;
        ChangeOrigin origin;  // whose press: a job runs as theirs
    };
    bool gate(const ControlInfo& control, int value, ChangeOrigin origin);
    std::optional<GridDivision> divisionOf(const std::string& action) const;
    bool plan(const std::string& control, PlannedTarget target, std::uint8_t value, Clock::time_point due,
              ChangeOrigin origin);
    void tellWaiting(const std::string& control, bool on);
    void commit(const std::string& control, const Pending& press);

    Parts p_;
    QuantizeSettings settings_;
    int beatFlash_ = 0;
    bool committing_ = false;  // a landed job runs through the registry: the gate lets it by
    std::map<std::string, Pending> pending_;  // by the control's own name (a picture's release by "<name>#release")
    std::function<Clock::time_point()> now_ = [] { return Clock::now(); };
};

}  // namespace orv
