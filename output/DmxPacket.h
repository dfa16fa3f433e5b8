// The interface's packet: FF F0, the 513 slots with each FF sent as FF F7,
// then FF F1 FF FF.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "output/OutputFrame.h"

namespace orv {

inline constexpr std::size_t MinPacketSize = 2 + FrameSize + 4;  // 519
inline constexpr std::size_t MaxPacketSize = MinPacketSize + FrameSize;

// Writes the packet for frame into out (at least MaxPacketSize bytes) and
// returns its length.
std::size_t buildDmxPacket(const Frame& frame, std::span<std::uint8_t> out);

}  // namespace orv
