#include "surfaces/LinkSession.h"

#include <ableton/Link.hpp>

#include <cmath>

namespace orv {

struct LinkSession::Impl {
    explicit Impl(double bpm) : link(bpm) {}
    ableton::Link link;
};

LinkSession::LinkSession(double bpm) : impl_(std::make_unique<Impl>(bpm)) { impl_->link.enable(true); }
LinkSession::~LinkSession() { impl_->link.enable(false); }

std::size_t LinkSession::peers() const { return impl_->link.numPeers(); }

void LinkSession::setTempo(double bpm) {
    auto state = impl_->link.captureAppSessionState();
    state.setTempo(bpm, impl_->link.clock().micros());
    impl_->link.commitAppSessionState(state);
}

MusicGrid LinkSession::grid() const {
    // Link's clock is the raw monotonic clock; the steady clock is the
    // slewed one. Read side by side, the offset is good to a microsecond or
    // two, and the two drift apart by parts per million at most.
    const auto linkNow = impl_->link.clock().micros();
    const auto steadyNow = std::chrono::steady_clock::now();
    const auto state = impl_->link.captureAppSessionState();
    const double beatNow = state.beatAtTime(linkNow, Quantum);
    const double next = std::floor(beatNow) + 1.0;
    const auto nextAt = state.timeAtBeat(next, Quantum);
    MusicGrid grid;
    grid.period = std::chrono::nanoseconds(std::llround(60e9 / state.tempo()));
    grid.anchor = steadyNow + std::chrono::duration_cast<std::chrono::nanoseconds>(nextAt - linkNow);
    grid.anchorBeat = static_cast<std::int64_t>(next);
    return grid;
}

}  // namespace orv
