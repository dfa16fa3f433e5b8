#include "output/FramePacer.h"

#include <algorithm>

namespace orv {

FramePacer::Clock::time_point FramePacer::tickTime(std::optional<Clock::time_point> step) const {
    // The tick whose half-period window holds the step takes it; a step
    // already past (a grid that came late) goes with the coming tick at once.
    if (step && *step < deadline_ + period_ / 2) return *step;
    return deadline_;
}

FramePacer::Clock::time_point FramePacer::tickRunsAt(Clock::time_point now, std::optional<Clock::time_point> step) const {
    const Clock::time_point at = tickTime(step);
    return step && at == *step ? std::max(at, now) : at;
}

FramePacer::Plan FramePacer::next(Clock::time_point now, bool changePending, std::optional<Clock::time_point> step) const {
    const Clock::time_point free = wireFree();
    const Clock::time_point tickAt = tickTime(step);
    const bool onStep = step && tickAt == *step;
    if (now >= tickAt) {
        // The tick carries any pending change too.
        if (now >= free) return {Step::Tick, {}, false};
        return {Step::Sleep, free, false};
    }
    if (changePending) {
        // A step's frame leaves on the step: a change that would hold the wire
        // then goes with it.
        if (onStep && std::max(now, free) + wireTime_ > tickAt) return {Step::Sleep, tickAt, false};
        if (now >= free) return {Step::Change, {}, false};
        return {Step::Sleep, std::min(free, tickAt), false};
    }
    return {Step::Sleep, tickAt, true};
}

void FramePacer::frameSent(Clock::time_point start) {
    lastFrame_ = start;
    sentAny_ = true;
}

void FramePacer::tickDone(Clock::time_point now, std::optional<Clock::time_point> ranAt) {
    const Clock::time_point ran = ranAt.value_or(deadline_);
    // A late step's own tick: the coming tick is still to come at its deadline.
    if (ran < deadline_ - period_ / 2) return;
    deadline_ += period_;
    if (now >= deadline_ + period_) {  // stalled for whole periods: skip them
        const auto missed = (now - deadline_) / period_;
        deadline_ += missed * period_;
    }
}

}  // namespace orv
