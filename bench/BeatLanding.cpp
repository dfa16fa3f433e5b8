// How late a sequencer beat's scene change goes out, measured from the beat's
// due time to the moment the tick that carries the new scene has built it.
//
//   beat_landing [seconds=60] [--no-rt]
//
// Tempo 10 (a beat every 100 ms), four scenes, "Выкл" cross-fade, the real
// tick thread. Load the machine (scripts/bench-beat-landing.sh does) to see
// the delay under pressure.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "bench/Percentiles.h"

#include "output/DmxDriver.h"
#include "output/OutputEngine.h"
#include "output/UsbLink.h"

using Clock = std::chrono::steady_clock;

namespace {

// Notes the time each new scene reaches a finished frame (tick thread; the
// vector is sized before the run, so nothing allocates there).
class Watch final : public orv::FrameListener {
public:
    explicit Watch(std::size_t capacity) { seen.resize(capacity); }
    void frameReady(const orv::Frame& frame) override {
        if (frame[1] == last) return;
        last = frame[1];
        const std::size_t i = count.load(std::memory_order_relaxed);
        if (i < seen.size()) {
            seen[i] = Clock::now();
            count.store(i + 1, std::memory_order_release);
        }
    }
    std::vector<Clock::time_point> seen;
    std::atomic<std::size_t> count{0};
    std::uint8_t last = 0;
};

}  // namespace

int main(int argc, char** argv) {
    int seconds = 60;
    bool realtime = true;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--no-rt") == 0) realtime = false;
        else seconds = std::max(1, std::stoi(argv[i]));
    }
    orv::ShowImage image;
    for (int s = 0; s < 4; ++s) image.DataWrite(static_cast<std::uint8_t>(s), 1, 40 * (s + 1));
    image.set(orv::param::LastScene, 3);
    image.set(orv::param::CurrentScene, 3);
    auto driver = orv::makeDmxDriver();
    orv::UsbLink link(*driver);
    orv::OutputEngine engine(image, link);
    engine.controls().crossfadeMode.store(orv::CrossfadeMode::Off);
    engine.controls().playing.store(true);
    Watch watch(static_cast<std::size_t>(seconds) * 10 + 16);
    engine.setFrameListener(&watch);
    engine.startTick(realtime);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const Clock::time_point start = Clock::now();
    const std::size_t before = watch.count.load(std::memory_order_acquire);
    engine.beatClock().restart(100, start);
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    engine.stopTick();

    std::vector<double> delayMs;
    const std::size_t n = watch.count.load(std::memory_order_acquire);
    for (std::size_t i = before; i < n; ++i) {
        const Clock::time_point due = start + std::chrono::milliseconds(100) * static_cast<int>(i - before + 1);
        delayMs.push_back(std::chrono::duration<double, std::milli>(watch.seen[i] - due).count());
    }
    if (delayMs.empty()) {
        std::printf("no beat landed\n");
        return 1;
    }
    const Percentiles delay(delayMs);
    std::printf("realtime=%s beats=%zu due_to_scene_change_ms p50=%.3f p99=%.3f max=%.3f (quantised to the 50 ms tick)\n",
                engine.realtime() ? "yes" : "no", delay.size(), delay.at(0.5), delay.at(0.99), delay.max());
    return 0;
}
