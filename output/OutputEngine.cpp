#include "output/OutputEngine.h"

#include "output/Sequencer.h"

#include <algorithm>

namespace orv {

void OutputEngine::startTick(bool wantRealtime) {
    PeriodicTicker::ChangeFrames changes;
    changes.signal = &controls_.changes;
    changes.wireTime = usb_.frameWireTime();
    changes.send = [this] { return changeFrame(); };
    // The tick nearest a step, or a waiting press's time, moves onto it
    // (less the lead: the light reaches the stage on the beat).
    changes.nextStep = [this]() -> std::optional<PeriodicTicker::Clock::time_point> {
        const auto lead = this->lead();
        std::optional<PeriodicTicker::Clock::time_point> next = beat_.upcoming();
        if (next) *next -= lead;
        // The USB interface's held frame goes at its own time.
        if (usbHold_ != PeriodicTicker::Clock::time_point::min() && (!next || usbHold_ < *next)) next = usbHold_;
        if (controls_.plannedInUse.load(std::memory_order_acquire) == 0) return next;
        for (const PlannedPress& p : controls_.planned) {
            if (p.state.load(std::memory_order_acquire) != PlannedPress::Waiting) continue;
            const auto due = PeriodicTicker::Clock::time_point(std::chrono::nanoseconds(p.dueNs.load(std::memory_order_relaxed))) - lead;
            if (!next || due < *next) next = due;
        }
        return next;
    };
    ticker_.start(std::chrono::milliseconds(OutputPeriod),
                  [this](PeriodicTicker::Clock::time_point deadline) { tick(deadline); }, wantRealtime,
                  std::move(changes));
}

std::chrono::nanoseconds OutputEngine::lead() const {
    return std::chrono::nanoseconds(std::max(controls_.leadNs.load(std::memory_order_relaxed),
                                             controls_.networkLeadNs.load(std::memory_order_relaxed)));
}

void OutputEngine::holdPlanned(PeriodicTicker::Clock::time_point at, std::chrono::nanoseconds lead) {
    constexpr auto none = PeriodicTicker::Clock::time_point::min();
    const auto usb = std::chrono::nanoseconds(controls_.leadNs.load(std::memory_order_relaxed));
    const auto network = std::chrono::nanoseconds(controls_.networkLeadNs.load(std::memory_order_relaxed));
    // A hold already running keeps its time, so that steps closer together
    // than the difference never hold an output back for good. Less than a
    // frame's wire time apart, the two outputs share the frame: the
    // interface could not start another one sooner anyway.
    if (usbHold_ == none && lead - usb >= usb_.frameWireTime()) usbHold_ = at + (lead - usb);
    if (networkHold_ == none && lead > network) networkHold_ = at + (lead - network);
}

void OutputEngine::tick(PeriodicTicker::Clock::time_point tickTime) {
    const auto lead = this->lead();
    // Waiting presses of this frame's time land before the beat, which then
    // moves a show they started. A press due a hair after this frame (the
    // music's grid re-estimated by a millisecond since the press was planned)
    // is this step's: the next frame could only follow a wire time later.
    const bool pressed = landPresses(tickTime + lead + PressReach);
    const bool beat = beat_.due(tickTime + lead);
    if (beat) landBeat(tickTime);
    // The USB interface's held frame goes on this tick: it carries the beat's flash too.
    const bool released = usbHold_ != PeriodicTicker::Clock::time_point::min() && tickTime >= usbHold_ && usbFlashHeld_;
    if (beat || pressed) holdPlanned(tickTime, lead);
    controls_.changes.take();  // this frame carries whatever changed so far
    assembler_.SborDmxStroki();
    assembler_.ManualDmx();
    const std::size_t flash = controls_.beatFlashSlot.load(std::memory_order_relaxed);
    if (beat) assembler_.flashSlot(flash);
    BlankBlackOut();
    publish(tickTime);
    if (beat) usbFlashHeld_ = usbHold_ > tickTime;
    if (released) {
        assembler_.flashSlot(flash);
        usbFlashHeld_ = false;
    }
    sendUsb(tickTime);
    ticks_.fetch_add(1, std::memory_order_relaxed);
    // One notification for the beat and the refresh: two would let the window
    // wake, and repaint, between them. A stopped show needs no more than its
    // beats: the window keeps its own clock then.
    const bool playing = controls_.playingShown();
    if (beat || pressed || (playing && ++ticksSinceDisplay_ >= DisplayTicks)) {
        ticksSinceDisplay_ = 0;
        displayTickNs_.store(tickTime.time_since_epoch().count(), std::memory_order_relaxed);
        displayNotifier_.notify();
    }
}

bool OutputEngine::changeFrame() {
    controls_.changes.take();
    assembler_.SborDmxStroki(FrameAssembler::Fades::Hold);
    if (!assembler_.ManualDmx()) return false;
    const auto now = PeriodicTicker::Clock::now();
    publish(now);
    sendUsb(now);
    changeFrames_.fetch_add(1, std::memory_order_relaxed);
    return true;
}

void OutputEngine::clearFrame() {
    assembler_.requestClear();
    for (std::size_t i = 0; i < 512; ++i) published_.set(i, 0);
}

void OutputEngine::BlankBlackOut() {
    const bool visible = blackoutVisible_.load(std::memory_order_relaxed);
    const bool next = controls_.blackoutShown() ? !visible : true;
    if (next == visible) return;
    blackoutVisible_.store(next, std::memory_order_relaxed);
    notifier_.notify();
}

void OutputEngine::publish(PeriodicTicker::Clock::time_point at) {
    constexpr auto none = PeriodicTicker::Clock::time_point::min();
    const Frame& frame = assembler_.frame();
    published_.store(frame);
    if (networkHold_ != none && at >= networkHold_) networkHold_ = none;
    for (FrameListener* l : listeners_)
        if (l) l->frameReady(frame, networkHold_);
}

void OutputEngine::sendUsb(PeriodicTicker::Clock::time_point at) {
    // A held frame, and every frame after it until its time, waits: each
    // carries the planned change. The tick of that time sends it.
    if (usbHold_ != PeriodicTicker::Clock::time_point::min()) {
        if (at < usbHold_) return;
        usbHold_ = PeriodicTicker::Clock::time_point::min();
    }
    usb_.send(assembler_.frame(), controls_.demoMode.load(std::memory_order_relaxed));
}


// The scene change of a due beat lands on this very tick: the move and the
// step table are plain arithmetic on the image; the window thread is told
// at the end of the tick and does the rest of the beat (lamp, conveyor,
// refresh).
void OutputEngine::landBeat(PeriodicTicker::Clock::time_point tickTime) {
    constexpr auto relaxed = std::memory_order_relaxed;
    std::uint8_t flags = 0;
    const bool gated = controls_.audioGate.load(relaxed) && !controls_.audioTrigger.exchange(false, relaxed);
    if (controls_.playingShown() && !gated) {
        if (controls_.conveyorRun.load(relaxed) && atLastScene(image_)) {
            flags = 1 | 2;  // the conveyor takes the wrap
        } else {
            const AdvanceResult r = playBeat(image_, steps_, beat_.intervalMs());
            flags = static_cast<std::uint8_t>(1 | (r.wrapped ? 2 : 0));
        }
    }
    beatFlags_.store(flags, relaxed);
    beatLandedNs_.store(tickTime.time_since_epoch().count(), relaxed);
    beats_.fetch_add(1, std::memory_order_release);
}

// Each waiting press whose time has come is laid into this frame: the
// frame shows its value, and a scene press moves the scene now.
bool OutputEngine::landPresses(PeriodicTicker::Clock::time_point reach) {
    if (controls_.plannedInUse.load(std::memory_order_acquire) == 0) return false;
    bool any = false;
    const std::int64_t reachNs = reach.time_since_epoch().count();
    for (PlannedPress& p : controls_.planned) {
        if (p.state.load(std::memory_order_acquire) != PlannedPress::Waiting) continue;
        if (p.dueNs.load(std::memory_order_relaxed) > reachNs) continue;
        std::uint8_t waiting = PlannedPress::Waiting;
        // The console may take a press back at the last moment: then it does not land.
        if (!p.state.compare_exchange_strong(waiting, PlannedPress::Landed, std::memory_order_acq_rel)) continue;
        if (p.target.load(std::memory_order_relaxed) == static_cast<std::uint8_t>(PlannedTarget::Scene))
            image_.set(param::CurrentScene, p.value.load(std::memory_order_relaxed));
        any = true;
    }
    if (any) pressesLanded_.fetch_add(1, std::memory_order_release);
    return any;
}

OutputEngine::BeatNews OutputEngine::lastBeat() const {
    BeatNews news;
    news.beats = beats_.load(std::memory_order_acquire);
    const std::uint8_t flags = beatFlags_.load(std::memory_order_relaxed);
    news.advanced = (flags & 1) != 0;
    news.wrapped = (flags & 2) != 0;
    news.landedNs = beatLandedNs_.load(std::memory_order_relaxed);
    return news;
}

}  // namespace orv
