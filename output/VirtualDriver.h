// A virtual interface for work without hardware: one device, serial
// "VIRT0001", description "Virtual DMX512"; every packet written is appended
// unchanged to a capture file.
#pragma once

#include <filesystem>

#include "output/DmxDriver.h"

namespace orv {

class VirtualDriver final : public DmxDriver {
public:
    explicit VirtualDriver(std::filesystem::path capture) : capture_(std::move(capture)) {}
    ~VirtualDriver() override;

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
    std::filesystem::path capture_;
    int fd_ = -1;
    int writeTimeoutMs_ = 500;  // as the interface's own
};

}  // namespace orv
