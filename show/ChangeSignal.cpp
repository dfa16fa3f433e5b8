#include "show/ChangeSignal.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <climits>

namespace orv {

namespace {

static_assert(sizeof(std::atomic<std::uint32_t>) == sizeof(std::uint32_t));

long futex(std::atomic<std::uint32_t>& word, int op, std::uint32_t value, const timespec* deadline,
           std::uint32_t bits) {
    return ::syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&word), op, value, deadline, nullptr, bits);
}

}  // namespace

void ChangeSignal::wake() {
    sequence_.fetch_add(1, std::memory_order_release);
    futex(sequence_, FUTEX_WAKE_PRIVATE, INT_MAX, nullptr, 0);
}

void ChangeSignal::waitUntil(Clock::time_point deadline) {
    const std::uint32_t seen = sequence_.load(std::memory_order_acquire);
    if (pending()) return;
    if (Clock::now() >= deadline) return;
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline.time_since_epoch()).count();
    const timespec at{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
    // An absolute deadline on the monotonic clock (steady_clock here), as the
    // tick's own sleep uses; a wake since `seen` makes the call return at once.
    futex(sequence_, FUTEX_WAIT_BITSET_PRIVATE, seen, &at, FUTEX_BITSET_MATCH_ANY);
}

}  // namespace orv
