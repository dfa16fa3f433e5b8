// DMX input from the Open Lighting Architecture daemon (olad): one universe
// that olad fills from Art-Net, sACN, an input interface or another client.
// A thread of its own owns the client connection, registers for the
// universe, and writes each frame into the engine's InputUniverse; a frame
// that changed anything raises the output's change signal (the frame that
// carries it leaves at once, never on this thread) and calls `notify`. No
// frame for two seconds, or olad gone, is input lost: the universe is no
// longer live (merged slots fall back to the console's own levels) and
// `notify` is called; the thread connects again every few seconds, and
// input comes back by itself.
//
// Bounded: a frame is at most 512 slots copied into fixed storage, however
// often olad sends; `notify` must only post (the window takes the levels
// when it comes to them, one wake-up however many frames came).
//
// Thread: setEnabled, setUniverse and state from any thread; notify runs
// on the input thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

#include "output/InputUniverse.h"
#include "show/ChangeSignal.h"

namespace orv {

enum class OlaInputState : std::uint8_t { Off, NoConnection, NoData, Receiving };

class OlaInput {
public:
    static constexpr auto LossAfter = std::chrono::seconds(2);

    OlaInput(InputUniverse& into, ChangeSignal& changes, std::function<void()> notify, std::uint16_t port);
    ~OlaInput();
    OlaInput(const OlaInput&) = delete;
    OlaInput& operator=(const OlaInput&) = delete;

    void setEnabled(bool on) { enabled_.store(on, std::memory_order_relaxed); }
    void setUniverse(int universe) { universe_.store(universe, std::memory_order_relaxed); }
    bool enabled() const { return enabled_.load(std::memory_order_relaxed); }
    int universe() const { return universe_.load(std::memory_order_relaxed); }
    OlaInputState state() const { return state_.load(std::memory_order_relaxed); }

    // The input thread's: one frame as olad delivers it (tests call it too).
    void take(unsigned universe, const std::uint8_t* data, std::size_t size);

private:
    void run();
    void lose();

    InputUniverse& into_;
    ChangeSignal& changes_;
    std::function<void()> notify_;
    const std::uint16_t port_;
    std::atomic<bool> enabled_{false};
    std::atomic<int> universe_{1};
    std::atomic<OlaInputState> state_{OlaInputState::Off};
    std::atomic<std::int64_t> lastFrameNs_{0};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// "выключен", "нет связи с olad", "вход: нет данных", "приём".
const char* olaInputStateText(OlaInputState state);

}  // namespace orv
