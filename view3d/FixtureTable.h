// The rig of the 3D stage view: 256 fixtures of eleven byte fields, shared
// by the output tick (which feeds colour, brightness, pan and tilt) and the
// window thread (placement, drawing) without locks. A draw may see a
// fixture's fields from two successive ticks; the next tick draws it whole.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "show/ColorEdit.h"

namespace orv {

enum class Dev : std::uint8_t { Type, X, Y, Z, RotX, RotY, Red, Green, Blue, Bright, Wide, Count };

enum class DevType : std::uint8_t { Off = 0, Head = 1, Scan = 2, Par = 3 };

inline constexpr std::size_t FixtureCount = 256;

class FixtureTable {
public:
    std::uint8_t get(std::size_t fixture, Dev field) const {
        return fields_[fixture][static_cast<std::size_t>(field)].load(std::memory_order_relaxed);
    }
    void set(std::size_t fixture, Dev field, std::uint8_t value) {
        fields_[fixture][static_cast<std::size_t>(field)].store(value, std::memory_order_relaxed);
    }
    DevType type(std::size_t fixture) const { return static_cast<DevType>(get(fixture, Dev::Type)); }

    // The placement the colour-edit file keeps: type, position, pan, tilt, width.
    void loadPlacement(const ColorEditData& data);
    void storePlacement(ColorEditData& data) const;

private:
    std::array<std::array<std::atomic<std::uint8_t>, static_cast<std::size_t>(Dev::Count)>, FixtureCount> fields_{};
};

}  // namespace orv
