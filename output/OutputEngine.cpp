#include "output/OutputEngine.h"

#include "output/Sequencer.h"

namespace orv {

void OutputEngine::startTick(bool wantRealtime) {
    PeriodicTicker::ChangeFrames changes;
    changes.signal = &controls_.changes;
    changes.wireTime = usb_.frameWireTime();
    changes.send = [this] { return changeFrame(); };
    // The tick nearest a step, or a waiting press's time, moves onto it
    // (less the lead: the light reaches the stage on the beat).
    changes.nextStep = [this]() -> std::optional<PeriodicTicker::Clock::time_point> {
        const auto lead = std::chrono::nanoseconds(controls_.leadNs.load(std::memory_order_relaxed));
        std::optional<PeriodicTicker::Clock::time_point> next = beat_.upcoming();
        if (next) *next -= lead;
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

void OutputEngine::tick(PeriodicTicker::Clock::time_point tickTime) {
    const auto lead = std::chrono::nanoseconds(controls_.leadNs.load(std::memory_order_relaxed));
    // Waiting presses of this frame's time land before the beat, which then moves a show they started.
    const bool pressed = landPresses(tickTime + lead);
    const bool beat = beat_.due(tickTime + lead);
    if (beat) landBeat(tickTime);
    controls_.changes.take();  // this frame carries whatever changed so far
    assembler_.SborDmxStroki();
    assembler_.ManualDmx();
    if (beat) assembler_.flashSlot(controls_.beatFlashSlot.load(std::memory_order_relaxed));
    BlankBlackOut();
    SendToUsb();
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
    SendToUsb();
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

void OutputEngine::SendToUsb() {
    const Frame& frame = assembler_.frame();
    published_.store(frame);
    for (FrameListener* l : listeners_)
        if (l) l->frameReady(frame);
    usb_.send(frame, controls_.demoMode.load(std::memory_order_relaxed));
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
