// The show image: one flat 81920-byte block holding a whole show.
//
// The window thread edits it; the output tick reads it on its own thread.
// Every byte is a relaxed atomic, so neither side ever waits and a tick that
// lands during an edit may mix old and new bytes for one frame only. Every
// write raises the follower's ChangeSignal, so an edit goes out at once.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>

#include "show/ChangeSignal.h"

namespace orv {

inline constexpr std::size_t ImageSize = 81920;
inline constexpr std::size_t RateOffset = 256;
inline constexpr std::size_t NameOffset = 512;
inline constexpr std::size_t PictureOffset = 4608;
inline constexpr std::size_t SelectOffset = 12800;
inline constexpr std::size_t ReservedOffset = 13056;
inline constexpr std::size_t SceneOffset = 16384;

inline constexpr std::size_t SignatureSize = 128;
inline constexpr std::size_t NameLength = 16;
inline constexpr std::size_t PictureSize = 512;
inline constexpr std::size_t PictureCount = 16;
inline constexpr std::size_t SceneSize = 256;
inline constexpr std::size_t SceneCount = 256;
inline constexpr int ChannelCount = 255;  // channels 1..255; index 0 of a row is no channel

// Named bytes of the parameter block.
namespace param {
inline constexpr std::size_t CurrentScene = 131;
inline constexpr std::size_t LastScene = 132;
inline constexpr std::size_t Temp = 133;
inline constexpr std::size_t GroupRate = 136;
inline constexpr std::size_t ColorOn = 138;
inline constexpr std::size_t ColorRed = 139;
inline constexpr std::size_t ColorGreen = 140;
inline constexpr std::size_t ColorBlue = 141;
inline constexpr std::size_t Avtomat1Temp = 145;
inline constexpr std::size_t Avtomat1Channel = 146;
inline constexpr std::size_t Avtomat1Mode = 147;
inline constexpr std::size_t Avtomat1Bright = 148;
inline constexpr std::size_t Avtomat1Dark = 149;
inline constexpr std::size_t Avtomat2Temp = 150;
inline constexpr std::size_t Avtomat2Channel = 151;
inline constexpr std::size_t Avtomat2Mode = 152;
inline constexpr std::size_t Avtomat2Bright = 153;
inline constexpr std::size_t Avtomat2Dark = 154;
}  // namespace param

// Offsets of single items inside the image.
constexpr std::size_t sceneByte(std::uint8_t scene, std::uint8_t channel) {
    return SceneOffset + SceneSize * scene + channel;
}
constexpr std::size_t rateByte(std::uint8_t channel) { return RateOffset + channel; }
constexpr std::size_t selectByte(std::uint8_t channel) { return SelectOffset + channel; }
constexpr std::size_t nameByte(std::uint8_t channel, std::size_t i) {
    return NameOffset + NameLength * channel + i;
}
constexpr std::size_t pictureFlagByte(std::size_t picture, std::uint8_t channel) {
    return PictureOffset + PictureSize * picture + channel;
}
constexpr std::size_t pictureLevelByte(std::size_t picture, std::uint8_t channel) {
    return PictureOffset + PictureSize * picture + 256 + channel;
}

using ImageBytes = std::array<std::uint8_t, ImageSize>;

// The fixed signature written over bytes 0..127 before every save.
const std::array<std::uint8_t, SignatureSize>& signatureBlock();

class ShowImage {
public:
    ShowImage() = default;
    ShowImage(const ShowImage&) = delete;
    ShowImage& operator=(const ShowImage&) = delete;

    std::uint8_t get(std::size_t offset) const {
        return bytes_[offset].load(std::memory_order_relaxed);
    }
    void set(std::size_t offset, std::uint8_t value) {
        bytes_[offset].store(value, std::memory_order_relaxed);
        if (follower_) follower_->raise();
    }

    // Set once, before the thread that follows the image starts (null: none).
    void followChanges(ChangeSignal* follower) { follower_ = follower; }

    // Addressing register: the offset of the scene chosen by the last RaschetAdr.
    // It belongs to the window thread; the output tick computes its own address.
    void RaschetAdr(std::uint8_t scene) { SceneAdr = static_cast<std::int32_t>(sceneByte(scene, 0)); }
    std::int32_t SceneAdr = static_cast<std::int32_t>(SceneOffset);

    std::uint8_t DataRead(std::uint8_t scene, std::uint8_t channel) const {
        return get(sceneByte(scene, channel));
    }
    // Stores value clamped to 0..255.
    void DataWrite(std::uint8_t scene, std::uint8_t channel, std::int32_t value);
    // Stores x and y (each clamped) as channels pairFirst + 1 and pairFirst + 2 of
    // the scene; a channel past 255 is skipped so nothing lands in the next scene.
    void DataWriteXY(std::uint8_t scene, std::int32_t x, std::int32_t y, std::uint8_t pairFirst);

    void writeSignature();

    // Whole-image transfers: bounded loops of relaxed byte moves, never waiting.
    void copyTo(std::span<std::uint8_t, ImageSize> out) const;
    void replaceFrom(std::span<const std::uint8_t, ImageSize> in);
    // Whole images put in so far (a show opened, an undo): whoever follows a
    // value can tell a new show's from an edit.
    std::uint64_t replacements() const { return replacements_.load(std::memory_order_relaxed); }
    void fill(std::size_t from, std::size_t to, std::uint8_t value);  // [from, to)

    std::uint8_t currentScene() const { return get(param::CurrentScene); }
    std::uint8_t lastScene() const { return get(param::LastScene); }

private:
    std::array<std::atomic<std::uint8_t>, ImageSize> bytes_{};
    ChangeSignal* follower_ = nullptr;
    std::atomic<std::uint64_t> replacements_{0};
};

}  // namespace orv
