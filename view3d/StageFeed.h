// The 3D view feed: after every output tick the finished, patched frame is
// read through the built-in rig's channel layout into the fixture table,
// then the refresh flag tells the view to draw. Runs on the tick thread:
// no lock, no allocation; its random colours come from a generator of its own.
#pragma once

#include <atomic>
#include <cstdint>

#include "output/OutputEngine.h"
#include "view3d/FixtureTable.h"

namespace orv {

class StageFeed final : public FrameListener {
public:
    explicit StageFeed(FixtureTable& table) : table_(table) {}

    void frameReady(const Frame& frame) override;

    // The window's 300 ms strobe toggles this between 0 and 255.
    void toggleStrobe() { strobe_.store(strobe_.load(std::memory_order_relaxed) ? 0 : 255, std::memory_order_relaxed); }
    // On the window's display clock (steady-clock ns): toggles the strobe once
    // intervalNs have passed since its last change. Window thread only.
    void strobeOnDisplayClock(std::int64_t tickNs, std::int64_t intervalNs) {
        if (tickNs - strobeToggledNs_ < intervalNs) return;
        strobeToggledNs_ = tickNs;
        toggleStrobe();
    }
    std::uint8_t strobe() const { return strobe_.load(std::memory_order_relaxed); }
    // The view takes the news: true once after each fed frame.
    bool takeRefresh() { return refresh_.exchange(false, std::memory_order_acquire); }

private:
    std::uint8_t randomLevel();  // 0..254

    FixtureTable& table_;
    std::atomic<std::uint8_t> strobe_{0};
    std::int64_t strobeToggledNs_ = 0;  // the window thread's own
    std::atomic<bool> refresh_{false};
    std::uint32_t random_ = 0x9E3779B9u;  // tick thread only
};

}  // namespace orv
