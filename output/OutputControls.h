// Window-control states the output tick reads, mirrored into atomics by the
// window thread (or the player's). The tick only loads them; it never
// touches a widget. They are stored only through OutputWriter, which raises
// the change signal after each, so the change leaves in a frame at once
// rather than at the next tick.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "show/ChangeSignal.h"

namespace orv {

enum class CrossfadeMode : std::int8_t { Faders = 0, Automatic = 1, Off = 2, None = -1 };

inline constexpr std::size_t StripCount = 27;
inline constexpr std::size_t AutomatonCount = 2;
inline constexpr std::size_t AutomatonChannels = 4;

// One automaton as the tick sees it. The four levels and the live flag are
// packed into one atomic word (levels in bits 0..31, L1 lowest; live in bit
// 32), so a single store publishes a whole step and the tick never sends two
// levels of one automaton from different steps. The first channel is a
// control of its own and travels on its own.
struct AutomatonOutput {
    std::atomic<std::uint8_t> firstChannel{0};
    std::atomic<std::uint64_t> word{0};

    static constexpr std::uint64_t LiveBit = std::uint64_t{1} << 32;

    void publish(const std::array<std::uint8_t, AutomatonChannels>& levels, bool live) {
        std::uint64_t w = live ? LiveBit : 0;
        for (std::size_t k = 0; k < AutomatonChannels; ++k) w |= std::uint64_t{levels[k]} << (8 * k);
        word.store(w, std::memory_order_relaxed);
    }
    static bool live(std::uint64_t w) { return (w & LiveBit) != 0; }
    static std::uint8_t level(std::uint64_t w, std::size_t k) { return static_cast<std::uint8_t>(w >> (8 * k)); }
};

// What a press waiting for the music's grid changes, when it lands.
enum class PlannedTarget : std::uint8_t {
    Picture = 0,     // pictures 0..15: Picture + k
    Macro = 16,
    Blackout = 17,
    Playing = 18,
    Scene = 19,      // the current scene takes the value
    Job = 20,        // the frame shows nothing of it: the console runs it once landed (a conveyor job)
};
inline constexpr std::size_t PlannedSlots = 32;

// One press waiting for its point of the grid. The console writes a free
// slot and marks it waiting; the tick whose time reaches it (less the
// output's lead) lays it into that very frame and marks it landed; the
// console then takes the change into its own state and frees the slot.
// A waiting slot the console takes back before it lands is cancelled.
struct PlannedPress {
    enum : std::uint8_t { Free = 0, Waiting = 1, Landed = 2 };
    std::atomic<std::uint8_t> state{Free};
    std::atomic<std::uint8_t> target{0};
    std::atomic<std::uint8_t> value{0};
    std::atomic<std::int64_t> dueNs{0};  // steady clock
};

struct OutputControls {
    std::atomic<CrossfadeMode> crossfadeMode{CrossfadeMode::Faders};
    std::atomic<bool> playing{false};
    // The hidden audio gate: while on, a beat moves the show only after a trigger.
    std::atomic<bool> audioGate{false};
    std::atomic<bool> audioTrigger{false};
    // A conveyor run is on: at the end of a show the tick holds the last
    // scene and the window's conveyor loads the next show at scene 0.
    std::atomic<bool> conveyorRun{false};

    // Static-picture key check boxes, pictures 0..15 (keys 1..8, Space, Z..M).
    std::array<std::atomic<bool>, 16> pictureChecked{};

    // Manual mode: the checked strips of the visible fader page hold their faders.
    std::atomic<bool> manualMode{false};
    std::atomic<std::uint8_t> pageOffset{0};  // strips show channels P+1..P+27
    std::array<std::atomic<bool>, StripCount> stripChecked{};
    std::array<std::atomic<std::uint8_t>, StripCount> faderLevel{};

    // Hand-scan beam laid over every selected channel pair.
    std::atomic<bool> handScanPriority{false};
    std::atomic<std::uint8_t> handScanX{0};
    std::atomic<std::uint8_t> handScanY{0};

    std::atomic<bool> blackout{false};
    std::atomic<bool> macroOut{false};
    std::atomic<bool> demoMode{false};  // "work in DEMO mode": assemble, never send

    std::array<AutomatonOutput, AutomatonCount> automata{};

    // Presses waiting for the grid, and how much earlier than its time a
    // planned change leaves (the interface's and the fixtures' lag).
    std::array<PlannedPress, PlannedSlots> planned{};
    // How many slots are not free: the tick looks at none while it is 0.
    std::atomic<int> plannedInUse{0};
    std::atomic<std::int64_t> leadNs{0};         // the USB interface's
    std::atomic<std::int64_t> networkLeadNs{0};  // the network output's (OLA)
    // "Вспышка на долю": this DMX slot at full in every beat's frame (0: off),
    // to set the lead by eye and ear.
    std::atomic<std::uint16_t> beatFlashSlot{0};

    // How a DMX input is merged into the frames (an InputMerge).
    std::atomic<std::uint8_t> inputMerge{0};

    // What the tick shows: a landed press's value until the console has
    // taken it into the state, else the state's own.
    bool landedValue(PlannedTarget target, std::uint8_t& value) const {
        if (plannedInUse.load(std::memory_order_acquire) == 0) return false;
        bool found = false;
        std::int64_t latest = 0;
        for (const PlannedPress& p : planned) {
            if (p.state.load(std::memory_order_acquire) != PlannedPress::Landed) continue;
            if (p.target.load(std::memory_order_relaxed) != static_cast<std::uint8_t>(target)) continue;
            const std::int64_t due = p.dueNs.load(std::memory_order_relaxed);
            if (found && due < latest) continue;
            found = true;
            latest = due;
            value = p.value.load(std::memory_order_relaxed);
        }
        return found;
    }
    bool shown(PlannedTarget target, const std::atomic<bool>& own) const {
        std::uint8_t v = 0;
        return landedValue(target, v) ? v != 0 : own.load(std::memory_order_relaxed);
    }
    bool pictureShown(std::size_t k) const {
        return shown(static_cast<PlannedTarget>(static_cast<std::size_t>(PlannedTarget::Picture) + k), pictureChecked[k]);
    }
    bool blackoutShown() const { return shown(PlannedTarget::Blackout, blackout); }
    bool macroShown() const { return shown(PlannedTarget::Macro, macroOut); }
    bool playingShown() const { return shown(PlannedTarget::Playing, playing); }

    // Raised by every change of what a frame shows (the show image raises it
    // too); the output thread sends a frame of it at once. Any thread.
    ChangeSignal changes;
    void changed() { changes.raise(); }
};

// Per-channel fade steps of one beat, written by the sequencer, read by the tick.
class StepTable {
public:
    std::uint8_t get(std::uint8_t channel) const { return steps_[channel].load(std::memory_order_relaxed); }
    void set(std::uint8_t channel, std::uint8_t step) { steps_[channel].store(step, std::memory_order_relaxed); }

private:
    std::array<std::atomic<std::uint8_t>, 256> steps_{};
};

}  // namespace orv
