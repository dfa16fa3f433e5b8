// The few calls the console makes of a USB–DMX512 interface's driver.
// Every call returns a status: 0 is success, 1..6 the failures below, and a
// driver may return larger numbers for failures it has no name for.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace orv {

namespace driver_status {
inline constexpr int Ok = 0;
inline constexpr int InvalidHandle = 1;
inline constexpr int DeviceNotFound = 2;
inline constexpr int DeviceNotOpened = 3;
inline constexpr int IoError = 4;
inline constexpr int InsufficientResources = 5;
inline constexpr int InvalidParameter = 6;
inline constexpr int OtherError = 7;
}  // namespace driver_status

inline constexpr std::size_t DeviceStringBufferSize = 64;

// One full DMX512 frame on the wire at 250 kbit/s: a break of 176 µs, a
// mark after it of 12 µs, then 513 slots of 11 bits (44 µs) each. A frame
// sent sooner than this after the last one's start would cut it short.
inline constexpr std::chrono::microseconds DmxFrameWireTime{176 + 12 + 513 * 44};

class DmxDriver {
public:
    virtual ~DmxDriver() = default;

    virtual int deviceCount(int& count) = 0;
    // Fill buffer with a zero-terminated string of device index.
    virtual int serialNumber(int index, std::span<char, DeviceStringBufferSize> buffer) = 0;
    virtual int description(int index, std::span<char, DeviceStringBufferSize> buffer) = 0;
    // Opens the device of that index (the console always opens 0); a driver
    // releases any handle it still holds from an earlier open first.
    virtual int open(int index) = 0;
    virtual int reset() = 0;
    virtual int setTimeouts(unsigned readMs, unsigned writeMs) = 0;
    // Liveness check of the open device; non-zero means it is gone.
    virtual int queueStatus(std::uint32_t& receiveCount) = 0;
    // Called from the output tick: must not block past the write time-out.
    virtual int write(std::span<const std::uint8_t> data, std::uint32_t& written) = 0;
    virtual int close() = 0;
    // How long one frame of 513 slots takes on the interface's wire; the
    // output sends no two frames closer than this.
    virtual std::chrono::microseconds frameWireTime() const { return DmxFrameWireTime; }
};

// The virtual interface when ORVANTIS_DMX_CAPTURE names a file, otherwise the
// FTDI driver.
std::unique_ptr<DmxDriver> makeDmxDriver();

}  // namespace orv
