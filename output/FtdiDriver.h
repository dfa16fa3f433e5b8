// Real FTDI-based USB–DMX512 interfaces through libftdi1.
#pragma once

#include "output/DmxDriver.h"

// Declared here so that files including this header don't need ftdi.h.
struct ftdi_context;

namespace orv {

class FtdiDriver final : public DmxDriver {
public:
    FtdiDriver();
    ~FtdiDriver() override;
    // The object owns ctx_; a copy would free it a second time.
    FtdiDriver(const FtdiDriver&) = delete;
    FtdiDriver& operator=(const FtdiDriver&) = delete;

    int deviceCount(int& count) override;
    int serialNumber(int index, std::span<char, DeviceStringBufferSize> buffer) override;
    int description(int index, std::span<char, DeviceStringBufferSize> buffer) override;
    int open(int index) override;
    int reset() override;
    int setTimeouts(unsigned readMs, unsigned writeMs) override;
    int queueStatus(std::uint32_t& receiveCount) override;
    int write(std::span<const std::uint8_t> data, std::uint32_t& written) override;
    int close() override;

private:
    enum class Which { Serial, Description };
    int readString(int index, Which which, std::span<char, DeviceStringBufferSize> buffer);

    // Made once in the constructor and kept across reopens; null if that allocation failed, and
    // open() then refuses.
    ftdi_context* ctx_ = nullptr;  // the open device's context
    // True only from a successful open() until the next close().
    bool open_ = false;
    // Milliseconds; setTimeouts() replaces both values, but only while a device is open.
    unsigned writeTimeoutMs_ = 500;
    unsigned readTimeoutMs_ = 500;
};

}  // namespace orv
