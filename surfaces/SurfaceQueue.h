// The bounded queue between a surface's own thread (the network, MIDI) and
// the window thread. A flood never grows it: consecutive messages for the
// same address that may be merged (a fader's values) keep only the last,
// and beyond the capacity new messages are dropped and counted. The
// producer is told when the queue turns non-empty, so that it wakes the
// window once, not once a message.
#pragma once

#include <atomic>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "surfaces/OscDecode.h"

namespace orv {

struct SurfaceMessage {
    std::string address;  // an OSC path, or a MIDI binding's key
    OscValue value;
    std::string from;     // who sent it (host:port), for feedback
    bool mergeable = false;
};

class SurfaceQueue {
public:
    explicit SurfaceQueue(std::size_t capacity = 1024) : capacity_(capacity) {}

    // From the surface's thread; true when the queue was empty (wake the window).
    bool push(SurfaceMessage message);
    // From the window thread: everything queued, in order.
    std::vector<SurfaceMessage> takeAll();

    std::size_t dropped() const { return dropped_.load(std::memory_order_relaxed); }
    std::size_t merged() const { return merged_.load(std::memory_order_relaxed); }

private:
    std::mutex mutex_;
    std::deque<SurfaceMessage> queue_;
    std::size_t capacity_;
    std::atomic<std::size_t> dropped_{0};
    std::atomic<std::size_t> merged_{0};
};

}  // namespace orv
