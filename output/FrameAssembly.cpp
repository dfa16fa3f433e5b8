#include "output/FrameAssembly.h"

#include <algorithm>

namespace orv {

namespace {
constexpr auto relaxed = std::memory_order_relaxed;
}

void FrameAssembler::SborDmxStroki(Fades fades) {
    if (clearRequested_.exchange(false, std::memory_order_acquire)) {
        for (std::size_t i = 0; i < 512; ++i) frame_[i] = sent_[i] = 0;
    }
    // Slot 256 holds no level of its own: only the hand-scan overlay puts a
    // Y there, tick by tick, so once the overlay ends the slot is empty again.
    frame_[ChannelCount + 1] = 0;
    const std::uint8_t scene = image_.currentScene();
    const std::size_t base = sceneByte(scene, 0);
    const CrossfadeMode mode = controls_.crossfadeMode.load(relaxed);
    const bool playing = controls_.playingShown();
    const bool step = fades == Fades::Step;

    switch (mode) {
        case CrossfadeMode::Faders:
            for (int c = 1; c <= ChannelCount; ++c) target_[c] = image_.get(base + c);
            for (int c = 1; c <= ChannelCount; ++c) {
                const std::uint8_t rate = image_.get(rateByte(static_cast<std::uint8_t>(c)));
                // A channel at the full rate has no fade: it jumps, and may jump at once.
                if (step || rate == 255) frame_[c] = approach(frame_[c], target_[c], rate);
            }
            break;
        case CrossfadeMode::Automatic:
            if (!playing) {
                for (int c = 1; c <= ChannelCount; ++c) frame_[c] = image_.get(base + c);
            } else {
                for (int c = 1; c <= ChannelCount; ++c) target_[c] = image_.get(base + c);
                if (step)
                    for (int c = 1; c <= ChannelCount; ++c)
                        frame_[c] = approach(frame_[c], target_[c], steps_.get(static_cast<std::uint8_t>(c)));
            }
            break;
        case CrossfadeMode::Off:
            for (int c = 1; c <= ChannelCount; ++c) frame_[c] = image_.get(base + c);
            break;
        case CrossfadeMode::None:
            break;
    }
    OutJobAvtomats();
}

void FrameAssembler::OutJobAvtomats() {
    for (const AutomatonOutput& a : controls_.automata) {
        const std::uint64_t word = a.word.load(relaxed);
        if (!AutomatonOutput::live(word)) continue;
        const int first = a.firstChannel.load(relaxed);
        for (std::size_t k = 0; k < AutomatonChannels; ++k) {
            const int slot = first + 1 + static_cast<int>(k);
            if (slot <= ChannelCount) frame_[slot] = AutomatonOutput::level(word, k);
        }
    }
}

// Overlays never touch slot 0: the start code stays a DMX null start code
// whatever a picture or selection row holds at index 0.
void FrameAssembler::layPicture(std::size_t picture) {
    for (int c = 1; c <= ChannelCount; ++c) {
        const auto ch = static_cast<std::uint8_t>(c);
        if (image_.get(pictureFlagByte(picture, ch)) == 1) frame_[c] = image_.get(pictureLevelByte(picture, ch));
    }
}

bool FrameAssembler::ManualDmx() {
    for (std::size_t p = 0; p < PictureCount; ++p)
        if (controls_.pictureShown(p)) layPicture(p);

    if (controls_.manualMode.load(relaxed)) {  // CheckBoxManualScrollBar
        const int offset = controls_.pageOffset.load(relaxed);
        for (std::size_t k = 0; k < StripCount; ++k) {
            const int slot = offset + 1 + static_cast<int>(k);
            if (slot <= ChannelCount && controls_.stripChecked[k].load(relaxed))
                frame_[slot] = controls_.faderLevel[k].load(relaxed);
        }
    }

    if (controls_.handScanPriority.load(relaxed)) {
        const std::uint8_t x = controls_.handScanX.load(relaxed);
        const std::uint8_t y = controls_.handScanY.load(relaxed);
        for (int c = 1; c <= ChannelCount; ++c) {
            if (image_.get(selectByte(static_cast<std::uint8_t>(c))) != 1) continue;
            frame_[c] = x;
            frame_[c + 1] = y;  // a selected channel 255 puts Y into slot 256
        }
    }

    if (controls_.blackoutShown())
        for (int i = 0; i <= 255; ++i) frame_[i] = 0;

    if (controls_.macroShown()) layPicture(MacroPicture);

    Frame next = frame_;
    patch_.apply(next);
    mergeInput(next);
    const bool changed = next != sent_;
    sent_ = next;
    return changed;
}

// The input is another desk's output: it meets this console's frame as it
// leaves (after the patch, the blackout and the overlays), slot for slot.
void FrameAssembler::mergeInput(Frame& next) {
    const auto mode = input_ ? static_cast<InputMerge>(controls_.inputMerge.load(relaxed)) : InputMerge::None;
    if (mode == InputMerge::None || !input_->live()) {
        // Lost or off: the console's own levels, and the latest-change merge starts afresh.
        if (inputSeen_) inputHolds_.fill(false);
        inputSeen_ = false;
        return;
    }
    for (std::size_t i = 0; i < InputSlots; ++i) {
        const std::uint8_t in = input_->get(i), own = next[i + 1];
        if (mode == InputMerge::Htp) {
            next[i + 1] = std::max(in, own);
            continue;
        }
        // Only a change takes a slot: input that comes up takes none at once.
        if (inputSeen_) {
            if (in != lastInput_[i]) inputHolds_[i] = true;
            else if (own != lastOwn_[i]) inputHolds_[i] = false;
        }
        lastInput_[i] = in;
        lastOwn_[i] = own;
        if (inputHolds_[i]) next[i + 1] = in;
    }
    inputSeen_ = mode == InputMerge::Ltp;
}

}  // namespace orv
