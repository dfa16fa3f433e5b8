#include "output/VirtualDriver.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

namespace orv {

namespace {
int copyString(const char* text, std::span<char, DeviceStringBufferSize> buffer) {
    std::strncpy(buffer.data(), text, buffer.size() - 1);
    buffer[buffer.size() - 1] = '\0';
    return driver_status::Ok;
}
}  // namespace

VirtualDriver::~VirtualDriver() { close(); }

int VirtualDriver::deviceCount(int& count) {
    count = 1;
    return driver_status::Ok;
}

int VirtualDriver::serialNumber(int index, std::span<char, DeviceStringBufferSize> buffer) {
    if (index != 0) return driver_status::DeviceNotFound;
    return copyString("VIRT0001", buffer);
}

int VirtualDriver::description(int index, std::span<char, DeviceStringBufferSize> buffer) {
    if (index != 0) return driver_status::DeviceNotFound;
    return copyString("Virtual DMX512", buffer);
}

int VirtualDriver::open(int index) {
    if (index != 0) return driver_status::DeviceNotFound;
    close();
    // A reader that goes away fails the write; it must not end the console.
    std::signal(SIGPIPE, SIG_IGN);
    // Never waits: a pipe nobody reads is not opened, and a full one drops
    // packets (below) instead of holding the tick.
    fd_ = ::open(capture_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
    return fd_ >= 0 ? driver_status::Ok : driver_status::DeviceNotOpened;
}

int VirtualDriver::reset() { return fd_ >= 0 ? driver_status::Ok : driver_status::InvalidHandle; }

int VirtualDriver::setTimeouts(unsigned, unsigned writeMs) {
    writeTimeoutMs_ = static_cast<int>(writeMs);
    return fd_ >= 0 ? driver_status::Ok : driver_status::InvalidHandle;
}

int VirtualDriver::queueStatus(std::uint32_t& receiveCount) {
    receiveCount = 0;
    struct stat st {};
    return fd_ >= 0 && ::fstat(fd_, &st) == 0 ? driver_status::Ok : driver_status::InvalidHandle;
}

int VirtualDriver::write(std::span<const std::uint8_t> data, std::uint32_t& written) {
    written = 0;
    if (fd_ < 0) return driver_status::InvalidHandle;
    // One write call per packet, so a reader never sees half a packet appended
    // by two writes.
    // A packet is less than a pipe's atomic size: it goes whole or not at
    // all. A reader that does not take it within the write time-out (as the
    // USB chip's) loses it, and the write fails like a USB one.
    ssize_t n = ::write(fd_, data.data(), data.size());
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        pollfd ready{fd_, POLLOUT, 0};
        if (::poll(&ready, 1, writeTimeoutMs_) == 1 && (ready.revents & POLLOUT))
            n = ::write(fd_, data.data(), data.size());
    }
    if (n < 0) return driver_status::IoError;
    written = static_cast<std::uint32_t>(n);
    return static_cast<std::size_t>(n) == data.size() ? driver_status::Ok : driver_status::IoError;
}

int VirtualDriver::close() {
    if (fd_ < 0) return driver_status::Ok;
    const int rc = ::close(fd_);
    fd_ = -1;
    return rc == 0 ? driver_status::Ok : driver_status::IoError;
}

}  // namespace orv
