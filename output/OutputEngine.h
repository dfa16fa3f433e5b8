// The output tick: every OutputPeriod ms it assembles the frame, blinks the
// blackout button (handed to the window thread), lets the 3D view follow
// the frame and sends it to the interface. It also keeps the window's
// display clock, so that a beat and the display refresh wake the window once.
// Between ticks, a change of the controls or of the show image goes out at
// once in a frame of its own, as soon as the interface's wire is free; fades
// and beats still step only on the ticks.
//
// Thread: the tick and the change frames run on the output thread; the rest
// is for the owning (window) thread, except where a method says otherwise.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>

#include "output/BeatClock.h"
#include "output/FrameAssembly.h"
#include "output/OutputControls.h"
#include "output/OutputWriter.h"
#include "output/OutputFrame.h"
#include "output/PatchTable.h"
#include "output/PeriodicTicker.h"
#include "output/TickNotifier.h"
#include "output/UsbLink.h"
#include "show/ShowImage.h"

namespace orv {

// Follows every finished frame on the tick thread (the 3D view feed, the
// network output). Must not allocate or wait.
class FrameListener {
public:
    using Clock = std::chrono::steady_clock;
    virtual ~FrameListener() = default;
    virtual void frameReady(const Frame& frame) = 0;
    // `notBefore`: an output puts the frame on its wire no sooner than this
    // (a frame that carries a planned change, when the network output's own
    // lead is shorter than the console's); a view shows it at once.
    virtual void frameReady(const Frame& frame, Clock::time_point /*notBefore*/) { frameReady(frame); }
};

class OutputEngine {
public:
    OutputEngine(ShowImage& image, UsbLink& usb)
        : image_(image), usb_(usb), assembler_(image, controls_, steps_, patch_) {
        image_.followChanges(&controls_.changes);
        assembler_.mergeFrom(&input_);
    }
    ~OutputEngine() {
        stopTick();
        image_.followChanges(nullptr);
    }

    OutputControls& controls() { return controls_; }
    // The one way to store into them (window or player thread).
    OutputWriter& writer() { return writer_; }
    StepTable& steps() { return steps_; }
    // The DMX input's levels: its own thread writes them and raises the
    // controls' change signal; the tick merges them as controls() say.
    InputUniverse& input() { return input_; }
    PatchTable& patch() { return patch_; }

    // Set before the tick starts: the 3D view feed, the network output.
    void setFrameListener(FrameListener* listener) { listeners_ = {listener, nullptr}; }
    void addFrameListener(FrameListener* listener) {
        for (FrameListener*& l : listeners_)
            if (!l) {
                l = listener;
                return;
            }
    }

    void startTick(bool wantRealtime = true);
    void stopTick() { ticker_.stop(); }
    bool tickRunning() const { return ticker_.running(); }
    bool realtime() const { return ticker_.realtime(); }
    bool tickRunsRealtime() const { return ticker_.runsRealtime(); }
    int tickThreadId() const { return ticker_.threadId(); }

    // One tick, in order: a due beat lands, assembly, overlays, blink, send.
    // Tests call it directly.
    void tick(PeriodicTicker::Clock::time_point tickTime);
    void tick() { tick(PeriodicTicker::Clock::now()); }
    // A frame of the changes since the last frame, every fade held where it
    // is; sent only when it differs from the last frame sent (true then).
    // The output thread runs it when the controls' change signal is raised;
    // tests call it directly.
    bool changeFrame();
    std::uint64_t changeFrameCount() const { return changeFrames_.load(std::memory_order_relaxed); }

    // The sequencer's beat: its clock (the window sets the tempo there) and
    // the news of each landed beat, handed to the window thread.
    BeatClock& beatClock() { return beat_; }
    // A music source's new grid (any thread but the output thread): the
    // output thread wakes to move its next tick onto the coming step.
    void followMusic(const MusicGrid& grid, BeatClock::Clock::time_point now) {
        beat_.follow(grid, now);
        controls_.changed();
    }
    // The own tempo moved to this beat interval (window thread): it restarts
    // the beat, unless a music source has the beat.
    void ownTempoMoved(int intervalMs) {
        if (beat_.ownTempo()) beat_.restart(intervalMs, BeatClock::Clock::now());
    }
    // The music stopped: no step until the next grid (any thread but the output thread).
    void holdMusic() {
        beat_.hold();
        controls_.changed();
    }

    // The window's display clock: the notifier fires on every tick a beat
    // lands on and, while the show plays, every DisplayTicks ticks, so the
    // display never waits longer than DisplayTicks ticks and a beat, its lamp
    // and the level refresh share one wake-up of the window. (A stopped show
    // changes nothing on the tick's clock; the window's own timer is cheaper
    // to wake than a notification from another thread.)
    static constexpr int DisplayTicks = 2;
    // A waiting press due this much after a frame's time goes in that frame.
    static constexpr std::chrono::milliseconds PressReach{3};
    TickNotifier& displayNotifier() { return displayNotifier_; }
    // Steady-clock time of the tick that last fired the display clock.
    std::int64_t displayTickNs() const { return displayTickNs_.load(std::memory_order_relaxed); }
    struct BeatNews {
        std::uint64_t beats = 0;    // beats landed since start
        bool advanced = false;      // the last beat moved the scene
        bool wrapped = false;       // ...back to scene 0 after the last
        std::int64_t landedNs = 0;  // steady-clock time of the tick it landed on
    };
    BeatNews lastBeat() const;
    // How many ticks have laid waiting presses into their frames (the
    // console then takes them up; any thread).
    std::uint64_t pressesLanded() const { return pressesLanded_.load(std::memory_order_acquire); }

    // The show reset's step on the frame: slots 0..511 go to 0 before the next assembly.
    void clearFrame();

    // What went out on the last tick, for the window's level display.
    const SharedFrame& outputFrame() const { return published_; }

    // Blackout button blink: the window redraws when the notifier fires.
    bool blackoutButtonVisible() const { return blackoutVisible_.load(std::memory_order_relaxed); }
    TickNotifier& notifier() { return notifier_; }

    std::uint64_t tickCount() const { return ticks_.load(std::memory_order_relaxed); }

private:
    void landBeat(PeriodicTicker::Clock::time_point tickTime);
    bool landPresses(PeriodicTicker::Clock::time_point reach);
    void BlankBlackOut();
    // The finished frame to the window and the listeners, then to the interface.
    void publish(PeriodicTicker::Clock::time_point at);
    void sendUsb(PeriodicTicker::Clock::time_point at);
    // The console's lead: the longer of the two outputs'.
    std::chrono::nanoseconds lead() const;
    // A frame carrying a planned change was laid at `at`: an output with a
    // shorter lead than the console's holds it (and what follows) back by
    // the difference.
    void holdPlanned(PeriodicTicker::Clock::time_point at, std::chrono::nanoseconds lead);

    ShowImage& image_;
    UsbLink& usb_;
    OutputControls controls_;
    OutputWriter writer_{controls_};
    InputUniverse input_;
    StepTable steps_;
    PatchTable patch_;
    FrameAssembler assembler_;
    SharedFrame published_;
    std::array<FrameListener*, 2> listeners_{};
    TickNotifier notifier_;
    std::atomic<bool> blackoutVisible_{true};
    std::atomic<std::uint64_t> ticks_{0};
    std::atomic<std::uint64_t> changeFrames_{0};
    BeatClock beat_;
    TickNotifier displayNotifier_;
    int ticksSinceDisplay_ = 0;  // the tick's own
    // The tick's own: until when each output holds frames back (none: min()).
    PeriodicTicker::Clock::time_point usbHold_ = PeriodicTicker::Clock::time_point::min();
    PeriodicTicker::Clock::time_point networkHold_ = PeriodicTicker::Clock::time_point::min();
    bool usbFlashHeld_ = false;  // the held frame is a beat's: its release carries the flash
    std::atomic<std::int64_t> displayTickNs_{0};
    // Last landed beat: bit 0 advanced, bit 1 wrapped; the count goes last.
    std::atomic<std::uint8_t> beatFlags_{0};
    std::atomic<std::int64_t> beatLandedNs_{0};
    std::atomic<std::uint64_t> beats_{0};
    std::atomic<std::uint64_t> pressesLanded_{0};
    PeriodicTicker ticker_;
};

}  // namespace orv
