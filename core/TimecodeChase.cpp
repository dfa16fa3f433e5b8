#include "core/TimecodeChase.h"

#include "output/OutputEngine.h"

namespace orv {

namespace {
// A planned cue moves only when the code says it falls this much elsewhere.
constexpr auto Replan = std::chrono::milliseconds(1);
}

void TimecodeChase::configure(TimecodeRate rate, std::chrono::nanoseconds offset, int freewheelFrames) {
    rate_ = rate;
    offset_ = offset;
    freewheel_ = freewheelFrames;
}

std::optional<std::chrono::nanoseconds> TimecodeChase::codeAt(Clock::time_point now) const {
    if (!last_) return std::nullopt;
    const auto ran = chasing_ && last_->forward ? now - last_->at : Clock::duration::zero();
    return last_->code + offset_ + std::chrono::duration_cast<std::chrono::nanoseconds>(ran);
}

// Arriving anywhere but by playing through: the scene of the last scene cue
// at or before the cue in force (a conveyor or stop cue is run only when
// the code plays through its time).
void TimecodeChase::apply(const Cue* cue) {
    applied_.reset();
    if (!cue) return;
    applied_ = *cue;
    for (auto i = static_cast<std::ptrdiff_t>(cue - p_.cues.cues.data()); i >= 0; --i) {
        const Cue& c = p_.cues.cues[static_cast<std::size_t>(i)];
        if (c.kind != Cue::Kind::Scene) continue;
        if (p_.sceneNow) p_.sceneNow(c.value);
        return;
    }
}

void TimecodeChase::plan(const Cue& cue, Clock::time_point due) {
    if (planned_ == cue && slot_ >= 0 && due - due_ < Replan && due_ - due < Replan) return;
    unplan();
    const PlannedTarget target = cue.kind == Cue::Kind::Scene ? PlannedTarget::Scene : PlannedTarget::Job;
    slot_ = p_.engine.writer().plan(target, static_cast<std::uint8_t>(cue.kind == Cue::Kind::Scene ? cue.value : 0),
                                    due.time_since_epoch().count());
    if (slot_ < 0) return;
    planned_ = cue;
    due_ = due;
}

void TimecodeChase::unplan() {
    if (slot_ < 0) return;
    if (!p_.engine.writer().cancel(slot_)) p_.engine.writer().release(slot_);  // landed meanwhile: its frame is gone anyway
    slot_ = -1;
    planned_.reset();
}

void TimecodeChase::cuesChanged() {
    unplan();
    applied_.reset();
}

void TimecodeChase::follow(const TimecodePosition& position) {
    if (!chasing_ && p_.holdSequencer) p_.holdSequencer();
    chasing_ = true;
    last_ = position;
    const auto code = position.code + offset_;
    const std::int64_t frame = code.count() < 0 ? -1 : code / frameLength(rate_);
    const Cue* inForce = p_.cues.inForce(frame, rate_);
    // A jump, a first lock, time running back: the cue in force, at once.
    const auto same = [](const Cue* c, const std::optional<Cue>& kept) { return c ? kept && *kept == *c : !kept; };
    // The planned cue whose time has just come is the tick's to lay; one the
    // code has jumped past is the chase's, now.
    const bool tickHasIt = inForce && planned_ && *planned_ == *inForce && due_ <= position.at + frameLength(rate_);
    if (!same(inForce, applied_) && !tickHasIt) {
        unplan();
        apply(inForce);
    }
    // The cue whose time has just come stays planned until the tick has laid
    // it (poll takes it up); the one after it is planned then.
    if (tickHasIt) return;
    if (!position.forward) {
        unplan();
        return;
    }
    const Cue* next = p_.cues.next(frame, rate_);
    if (!next) {
        unplan();
        return;
    }
    const auto ahead = timeOf(frameNumber(next->at, rate_), rate_) - code;
    plan(*next, position.at + std::chrono::duration_cast<Clock::duration>(ahead));
}

void TimecodeChase::poll(Clock::time_point now) {
    if (slot_ >= 0) {
        const PlannedPress& slot = p_.engine.controls().planned[static_cast<std::size_t>(slot_)];
        if (slot.state.load(std::memory_order_acquire) == PlannedPress::Landed) {
            const Cue cue = *planned_;
            p_.engine.writer().release(slot_);
            slot_ = -1;
            planned_.reset();
            applied_ = cue;
            if (cue.kind == Cue::Kind::Scene) {
                if (p_.sceneReached) p_.sceneReached(cue.value);
            } else if (p_.run) {
                p_.run(cue);
            }
        }
    }
    if (chasing_ && last_ && now - last_->at > frameLength(rate_) * freewheel_) {
        // The signal is gone: hold the scene, step no more.
        unplan();
        chasing_ = false;
    }
}

}  // namespace orv
