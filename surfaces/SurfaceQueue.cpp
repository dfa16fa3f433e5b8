/*
 * Passes messages between threads under one mutex: push() merges, drops or appends at the tail,
 * and takeAll() empties the queue in one go.
 */
#include "surfaces/SurfaceQueue.h"

namespace orv {

bool SurfaceQueue::push(SurfaceMessage message) {
    std::lock_guard lock(mutex_);
    // Tested before the capacity, so a fader's newest value still gets in when the queue is full.
    if (message.mergeable && !queue_.empty() && queue_.back().mergeable && queue_.back().address == message.address) {
        queue_.back() = std::move(message);
        merged_.fetch_add(1, std::memory_order_relaxed);
        return false;
    }
    if (queue_.size() >= capacity_) {
        dropped_.fetch_add(1, std::memory_order_relaxed);
        return false;
    }
    queue_.push_back(std::move(message));
    return queue_.size() == 1;
}

std::vector<SurfaceMessage> SurfaceQueue::takeAll() {
    std::lock_guard lock(mutex_);
    std::vector<SurfaceMessage> all(std::make_move_iterator(queue_.begin()), std::make_move_iterator(queue_.end()));
    queue_.clear();
    return all;
}

}  // namespace orv
