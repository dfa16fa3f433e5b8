// A driver for tests: devices that can vanish, refuse to open or fail writes,
// and a record of every packet written.
#pragma once

#include <chrono>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "output/DmxDriver.h"

namespace orv::test {

// Each call answers from the fault fields, so a test changes one and the next call fails that way.
// The mutex covers the packet record, which lets a test thread read it through packetCount() or
// written() while another thread writes.
class FakeDriver final : public DmxDriver {
public:
    struct Device {
        std::string serial;
        std::string description;
    };

    // Fault injection, set by the test between calls.
    std::vector<Device> devices{{"FT000001", "USB-DMX512 A"}};
    int countStatus = 0;
    int openStatus = 0;
    int writeStatus = 0;
    bool gone = false;  // unplugged: queue status and writes fail

    int deviceCount(int& count) override {
        std::lock_guard lock(mutex_);
        ++calls.count;
        // On this path count keeps the caller's value.
        if (countStatus) return countStatus;
        // The device list survives gone, so setting gone back to false brings the same devices
        // back.
        count = gone ? 0 : static_cast<int>(devices.size());
        return 0;
    }
    int serialNumber(int index, std::span<char, DeviceStringBufferSize> buffer) override {
        return copy(index, buffer, &Device::serial);
    }
    int description(int index, std::span<char, DeviceStringBufferSize> buffer) override {
        return copy(index, buffer, &Device::description);
    }
    int open(int index) override {
        std::lock_guard lock(mutex_);
        ++calls.open;
        // Recorded before the checks, so a refused open still shows which index was tried.
        openedIndex = index;
        if (openStatus) return openStatus;
        if (gone || devices.empty()) return driver_status::DeviceNotFound;
        isOpen = true;
        return 0;
    }
    int reset() override {
        ++calls.reset;
        return 0;
    }
    int setTimeouts(unsigned r, unsigned w) override {
        readTimeout = r;
        writeTimeout = w;
        return 0;
    }
    int queueStatus(std::uint32_t& rx) override {
        std::lock_guard lock(mutex_);
        ++calls.queue;
        // The receive queue is reported empty in both cases; what varies is the status.
        rx = 0;
        return gone ? driver_status::IoError : 0;
    }
    int write(std::span<const std::uint8_t> data, std::uint32_t& written) override {
        std::lock_guard lock(mutex_);
        written = 0;
        // Counted ahead of the fault checks, so a write that then fails is counted too, and one
        // without a fault is still recorded below.
        if (!isOpen) ++writesWhileClosed;
        if (gone) return driver_status::IoError;
        if (writeStatus) return writeStatus;
        // Both lists grow under the one lock, so index i means the same packet in each. A failed
        // write returns earlier and adds to neither.
        packets.emplace_back(data.begin(), data.end());
        packetTimes.push_back(std::chrono::steady_clock::now());
        written = static_cast<std::uint32_t>(data.size());
        return 0;
    }
    int close() override {
        ++calls.close;
        isOpen = false;
        return 0;
    }

    std::size_t packetCount() {
        std::lock_guard lock(mutex_);
        return packets.size();
    }

    struct Calls {
        int count = 0, open = 0, reset = 0, queue = 0, close = 0;
    } calls;
    // -1 means no open has been tried.
    int openedIndex = -1;
    int writesWhileClosed = 0;
    bool isOpen = false;
    unsigned readTimeout = 0, writeTimeout = 0;
    std::vector<std::vector<std::uint8_t>> packets;
    std::vector<std::chrono::steady_clock::time_point> packetTimes;  // when each was written

    // What was written so far, and when, from another thread than the writer's.
    struct Written {
        std::vector<std::vector<std::uint8_t>> packets;
        std::vector<std::chrono::steady_clock::time_point> times;
    };
    // Copies both lists under one lock, so they have equal length and stay fixed while the writer
    // goes on.
    Written written() {
        std::lock_guard lock(mutex_);
        return {packets, packetTimes};
    }

private:
    // The member pointer picks the serial number or the description, so both queries share the
    // range check.
    int copy(int index, std::span<char, DeviceStringBufferSize> buffer, std::string Device::*field) {
        std::lock_guard lock(mutex_);
        if (index < 0 || index >= static_cast<int>(devices.size())) return driver_status::DeviceNotFound;
        const std::string& s = devices[static_cast<std::size_t>(index)].*field;
        std::memset(buffer.data(), 0, buffer.size());
        // Copying at most size - 1 bytes over the zeroed buffer keeps a terminating zero; a text
        // as long as the buffer loses its last character.
        std::memcpy(buffer.data(), s.data(), std::min(s.size(), buffer.size() - 1));
        return 0;
    }
    std::mutex mutex_;
};

}  // namespace orv::test
