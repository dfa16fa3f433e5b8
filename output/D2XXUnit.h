// Wrapper over the interface driver: one operation per driver call, failures
// turned into a Russian status text while reporting is armed.
//
// DeviceWrite runs on the output tick; the other calls on the window thread.
// The failure report is kept as a (label, status) pair in one atomic word so
// that the tick never builds a string; the text is made when it is shown.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "output/DmxDriver.h"

namespace orv {

enum class StatusLabel : std::uint8_t {
    None,
    GetFTDeviceCount,
    GetFTDeviceSerialNo,
    GetFTDeviceDescription,
    Open,
    Close,
    Reset,
    SetTimeouts,
    QueueStatus,
    Write,
};

std::string_view statusLabelText(StatusLabel label);
// The text shown for a failure: label + suffix, empty for statuses above 6.
std::string statusText(StatusLabel label, int status);

inline constexpr std::size_t SendBufferSize = 32768;
inline constexpr std::size_t MaxDeviceStringLength = 49;

class D2XXUnit {
public:
    explicit D2XXUnit(DmxDriver& driver) : driver_(driver) {}

    int GetFTDeviceCount();
    int GetFTDeviceSerialNo(int index);
    int GetFTDeviceDescription(int index);
    int DeviceOpen();
    int DeviceClose();
    int DeviceReset();
    int DeviceSetTimeouts(unsigned readMs, unsigned writeMs);
    int DeviceQueueStatus();
    // Writes the first length bytes of the send buffer; returns the count written.
    std::uint32_t DeviceWrite(std::size_t length);

    void ReportStatus(StatusLabel label, int status);

    // Byte 0 = 0xFF, the rest 0.
    void initSendBuffer();
    std::span<std::uint8_t, SendBufferSize> sendBuffer() { return sendBuffer_; }

    int deviceIndex() const { return 0; }
    const DmxDriver& driver() const { return driver_; }
    int deviceCount() const { return deviceCount_; }
    const std::string& deviceString() const { return deviceString_; }
    int lastWriteStatus() const { return lastWriteStatus_.load(std::memory_order_relaxed); }
    std::string interfaceStatusText() const;

    std::atomic<bool> reportingArmed{true};
    std::atomic<bool> deviceReady{true};

private:
    int readDeviceString(int status);

    DmxDriver& driver_;
    int deviceCount_ = 0;
    std::array<char, DeviceStringBufferSize> stringBuffer_{};
    std::string deviceString_;
    std::atomic<int> lastWriteStatus_{0};
    std::atomic<std::uint64_t> lastReport_{0};  // label << 32 | status
    std::array<std::uint8_t, SendBufferSize> sendBuffer_{};
};

}  // namespace orv
