// The output tick: every OutputPeriod ms it assembles the frame, blinks the
// blackout button (handed to the window thread), lets the 3D view follow
// the frame and sends it to the interface.
#pragma once

#include <atomic>
#include <cstdint>

#include "output/FrameAssembly.h"
#include "output/OutputControls.h"
#include "output/OutputFrame.h"
#include "output/PatchTable.h"
#include "output/PeriodicTicker.h"
#include "output/TickNotifier.h"
#include "output/UsbLink.h"
#include "show/ShowImage.h"

namespace orv {

// Follows every finished frame on the tick thread (the 3D view feed).
// Must not allocate or wait.
class FrameListener {
public:
    virtual ~FrameListener() = default;
    virtual void frameReady(const Frame& frame) = 0;
};

class OutputEngine {
public:
    OutputEngine(const ShowImage& image, UsbLink& usb)
        : usb_(usb), assembler_(image, controls_, steps_, patch_) {}
    ~OutputEngine() { stopTick(); }

    OutputControls& controls() { return controls_; }
    StepTable& steps() { return steps_; }
    PatchTable& patch() { return patch_; }

    // Set before the tick starts.
    void setFrameListener(FrameListener* listener) { listener_ = listener; }

    void startTick(bool wantRealtime = true);
    void stopTick() { ticker_.stop(); }
    bool tickRunning() const { return ticker_.running(); }
    bool realtime() const { return ticker_.realtime(); }

    // One tick, in order: assembly, overlays, blink, send. Tests call it directly.
    void tick();

    // The show reset's step on the frame: slots 0..511 go to 0 before the next assembly.
    void clearFrame();

    // What went out on the last tick, for the window's level display.
    const SharedFrame& outputFrame() const { return published_; }

    // Blackout button blink: the window redraws when the notifier fires.
    bool blackoutButtonVisible() const { return blackoutVisible_.load(std::memory_order_relaxed); }
    TickNotifier& notifier() { return notifier_; }

    std::uint64_t tickCount() const { return ticks_.load(std::memory_order_relaxed); }

private:
    void BlankBlackOut();
    void SendToUsb();

    UsbLink& usb_;
    OutputControls controls_;
    StepTable steps_;
    PatchTable patch_;
    FrameAssembler assembler_;
    SharedFrame published_;
    FrameListener* listener_ = nullptr;
    TickNotifier notifier_;
    std::atomic<bool> blackoutVisible_{true};
    std::atomic<std::uint64_t> ticks_{0};
    PeriodicTicker ticker_;
};

}  // namespace orv
