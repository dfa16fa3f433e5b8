/*
 * Wraps a non-blocking eventfd whose counter adds up notifications until the window thread reads
 * it; without a descriptor both calls do nothing.
 */
#include "output/TickNotifier.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

namespace orv {

TickNotifier::TickNotifier() : fd_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

TickNotifier::~TickNotifier() {
    if (fd_ >= 0) ::close(fd_);
}

void TickNotifier::notify() {
    if (fd_ < 0) return;
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(fd_, &one, sizeof one);  // full counter: news already pending
}

bool TickNotifier::drain() {
    if (fd_ < 0) return false;
    std::uint64_t count = 0;
    // The read also zeroes the counter, so several notifications give one true; with none pending
    // it fails at once and gives false.
    return ::read(fd_, &count, sizeof count) == static_cast<ssize_t>(sizeof count) && count > 0;
}

}  // namespace orv
