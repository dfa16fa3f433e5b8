#include "output/FramePacer.h"

#include <algorithm>

namespace orv {

FramePacer::Plan FramePacer::next(Clock::time_point now, bool changePending) const {
    const Clock::time_point free = wireFree();
    if (now >= deadline_) {
        // The tick carries any pending change too.
        if (now >= free) return {Step::Tick, {}, false};
        return {Step::Sleep, free, false};
    }
    if (changePending) {
        if (now >= free) return {Step::Change, {}, false};
        return {Step::Sleep, std::min(free, deadline_), false};
    }
    return {Step::Sleep, deadline_, true};
}

void FramePacer::frameSent(Clock::time_point start) {
    lastFrame_ = start;
    sentAny_ = true;
}

void FramePacer::tickDone(Clock::time_point now) {
    deadline_ += period_;
    if (now >= deadline_ + period_) {  // stalled for whole periods: skip them
        const auto missed = (now - deadline_) / period_;
        deadline_ += missed * period_;
    }
}

}  // namespace orv
