// Builds one output frame per tick: cross-fade towards the current scene,
// then automata, pictures, manual faders, hand-scan, blackout, macro and patch.
// A frame for a change between ticks is built the same way but leaves every
// fade where the last tick put it: fades step once a tick, whatever else goes out.
//
// The running frame is private to the tick thread; the patched copy that
// goes out is published to a SharedFrame for the window's level display.
#pragma once

#include <atomic>
#include <cstdint>

#include "output/InputUniverse.h"
#include "output/OutputControls.h"
#include "output/OutputFrame.h"
#include "output/PatchTable.h"
#include "show/ShowImage.h"

namespace orv {

// One slot moves from o towards t by r, never past t (byte arithmetic).
constexpr std::uint8_t approach(std::uint8_t o, std::uint8_t t, std::uint8_t r) {
    if (o < t) {
        const auto n = static_cast<std::uint8_t>(o + r);
        o = (n < o || n >= t) ? t : n;
    }
    if (o > t) {
        const auto n = static_cast<std::uint8_t>(o - r);
        o = (n > o || n <= t) ? t : n;
    }
    return o;
}

inline constexpr std::uint8_t MacroPicture = 15;  // picture M

class FrameAssembler {
public:
    FrameAssembler(const ShowImage& image, const OutputControls& controls, const StepTable& steps,
                   const PatchTable& patch)
        : image_(image), controls_(controls), steps_(steps), patch_(patch) {}

    // Scene and cross-fade step (a tick's; a change frame's holds every fade
    // where it is), then the automata.
    enum class Fades { Step, Hold };
    void SborDmxStroki(Fades fades = Fades::Step);
    void OutJobAvtomats();
    // Overlays and patch; true when the frame differs from the last one built.
    bool ManualDmx();

    // The DMX input merged after the patch (set before the tick starts).
    void mergeFrom(const InputUniverse* input) { input_ = input; }

    // Asks the tick to zero slots 0..511 before its next assembly (show reset).
    // Safe from the window thread while the tick runs.
    void requestClear() { clearRequested_.store(true, std::memory_order_release); }

    // What goes out: the running frame re-routed by the patch table.
    const Frame& frame() const { return sent_; }
    // This frame only: the slot at full (the beat's flash that calibrates
    // the lead); the next frame built is the show's again.
    void flashSlot(std::size_t slot) {
        if (slot > 0 && slot < sent_.size()) sent_[slot] = 255;
    }
    // The running frame the next tick fades from; the patch never reaches it,
    // so a re-routed channel cannot feed back into its own fade.
    const Frame& runningFrame() const { return frame_; }
    std::uint8_t target(std::uint8_t channel) const { return target_[channel]; }

private:
    void layPicture(std::size_t picture);
    void mergeInput(Frame& next);

    const ShowImage& image_;
    const OutputControls& controls_;
    const StepTable& steps_;
    const PatchTable& patch_;

    Frame frame_{};
    Frame sent_{};
    std::array<std::uint8_t, 256> target_{};
    std::atomic<bool> clearRequested_{false};
    // The input, and the tick's own memory of it for the latest-change merge:
    // the levels last seen on each side, and which side holds each slot.
    const InputUniverse* input_ = nullptr;
    std::array<std::uint8_t, InputSlots> lastInput_{};
    std::array<std::uint8_t, InputSlots> lastOwn_{};
    std::array<bool, InputSlots> inputHolds_{};
    bool inputSeen_ = false;  // the memory above holds the last frame's levels
};

}  // namespace orv
