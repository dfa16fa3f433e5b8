#include "output/OutputEngine.h"

namespace orv {

void OutputEngine::startTick(bool wantRealtime) {
    ticker_.start(std::chrono::milliseconds(OutputPeriod), [this](PeriodicTicker::Clock::time_point) { tick(); },
                  wantRealtime);
}

void OutputEngine::tick() {
    assembler_.SborDmxStroki();
    assembler_.ManualDmx();
    BlankBlackOut();
    SendToUsb();
    ticks_.fetch_add(1, std::memory_order_relaxed);
}

void OutputEngine::clearFrame() {
    assembler_.requestClear();
    for (std::size_t i = 0; i < 512; ++i) published_.set(i, 0);
}

void OutputEngine::BlankBlackOut() {
    const bool visible = blackoutVisible_.load(std::memory_order_relaxed);
    const bool next = controls_.blackout.load(std::memory_order_relaxed) ? !visible : true;
    if (next == visible) return;
    blackoutVisible_.store(next, std::memory_order_relaxed);
    notifier_.notify();
}

void OutputEngine::SendToUsb() {
    const Frame& frame = assembler_.frame();
    published_.store(frame);
    if (listener_) listener_->frameReady(frame);
    usb_.send(frame, controls_.demoMode.load(std::memory_order_relaxed));
}

}  // namespace orv
