// Every finished, patched frame also goes to one universe of the Open
// Lighting Architecture daemon (olad), which reaches Art-Net and sACN nodes
// and interfaces of other makes. The tick only hands the frame over; a sender
// thread of its own owns the client connection, retries an absent olad every
// few seconds, and whatever olad does costs the tick nothing.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

#include "output/LatestFrame.h"
#include "output/OutputEngine.h"

namespace orv {

enum class OlaState : std::uint8_t { Off, NoConnection, Sending };

// OLA's library quiet (its log off) and a vanished olad no end of the
// console (SIGPIPE ignored): once, before a client connects.
void quietOlaLibrary();

class OlaOutput final : public FrameListener {
public:
    // port: olad's RPC port.
    explicit OlaOutput(std::uint16_t port = portFromEnvironment());
    // olad's default 9010, or ORVANTIS_OLA_PORT (an olad of its own).
    static std::uint16_t portFromEnvironment();
    ~OlaOutput() override;
    OlaOutput(const OlaOutput&) = delete;
    OlaOutput& operator=(const OlaOutput&) = delete;

    void setEnabled(bool on) { enabled_.store(on, std::memory_order_relaxed); }
    void setUniverse(int universe) { universe_.store(universe, std::memory_order_relaxed); }
    bool enabled() const { return enabled_.load(std::memory_order_relaxed); }
    int universe() const { return universe_.load(std::memory_order_relaxed); }
    OlaState state() const { return state_.load(std::memory_order_relaxed); }
    // Frames olad has acknowledged.
    std::uint64_t framesSent() const { return sent_.load(std::memory_order_relaxed); }

    // Tick thread: hands the frame over and returns; it goes at once, or at
    // `notBefore` (steady clock).
    void frameReady(const Frame& frame) override;
    void frameReady(const Frame& frame, Clock::time_point notBefore) override;

private:
    void run();

    struct TimedFrame {
        Frame frame{};
        Clock::time_point notBefore = Clock::time_point::min();
    };
    const std::uint16_t port_;
    Latest<TimedFrame> latest_;
    std::atomic<bool> enabled_{false};
    std::atomic<int> universe_{1};
    std::atomic<OlaState> state_{OlaState::Off};
    std::atomic<std::uint64_t> sent_{0};  // frames olad acknowledged
    std::atomic<bool> stop_{false};
    std::thread sender_;
};

}  // namespace orv
