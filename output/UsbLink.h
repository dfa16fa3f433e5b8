// Finding, opening, watching and feeding the USB–DMX512 interface.
//
// The poll, the listing, start and close run on the window thread; send()
// runs on the output tick. A device lock keeps the two from touching the
// driver at once: the window side takes it, the tick only tries it and skips
// one frame when the poll happens to hold it, so the tick never waits.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

#include "output/D2XXUnit.h"
#include "output/OutputFrame.h"

namespace orv {

inline constexpr std::chrono::milliseconds PollInterval{1000};
inline constexpr unsigned DeviceTimeoutMs = 500;

inline constexpr std::string_view InitialCaptionPrefix = " Initalization ";

struct InterfaceStatus {
    std::string_view captionPrefix;
    std::string statusBarText;
};

// What the operator can act on: plug the interface in, or give the user
// access to it (the udev rule), or nothing.
enum class InterfaceAccess : std::uint8_t {
    NotFound,  // nothing on the bus
    Found,     // listed, not opened yet
    NoAccess,  // listed, but the open is refused: rights, or another program holds it
    Opened,
};

// "не найден", "найден, но не открывается: …" and so on, to follow "Интерфейс: ".
std::string_view interfaceAccessText(InterfaceAccess access);
// A few words that fit the status bar's first panel.
std::string_view interfaceAccessShortText(InterfaceAccess access);

class UsbLink {
public:
    using Clock = std::chrono::steady_clock;

    explicit UsbLink(DmxDriver& driver) : unit_(driver) {}

    // Start-up: reset the flags, list the devices, prepare the send buffer.
    // The caller starts its poll timer.
    void InitUsbDevise();
    void GetListAllDevise();
    // One poll (the caller's timer, every PollInterval without a write).
    void TimerPollingTimer();
    // How long the poll timer still has to wait: a write restarts its interval.
    std::chrono::milliseconds pollWait(Clock::time_point now) const;
    // The sending half of a frame, from the output tick. Never blocks on the
    // window thread.
    void send(const Frame& frame, bool demoMode);
    void CloseUsbDevise();

    // Caption prefix and status-bar text, run once a second by the show clock.
    InterfaceStatus statusDisplay(bool demoMode) const;

    InterfaceAccess access() const;
    // The whole story for a tooltip, "Опции" and --play: the state, what
    // was opened, and the driver's last failure when there is one.
    std::string accessReport() const;

    const std::string& countText() const { return countText_; }
    const std::string& serialText() const { return serialText_; }
    const std::string& descriptionText() const { return descriptionText_; }

    bool deviceOpened() const { return deviceOpened_.load(std::memory_order_relaxed); }
    bool rescanRequested() const { return rescanRequest_.load(std::memory_order_relaxed); }
    int packetLength() const { return packetLength_.load(std::memory_order_relaxed); }
    // The driver's wire time of one full frame.
    std::chrono::microseconds frameWireTime() const { return unit_.driver().frameWireTime(); }
    D2XXUnit& unit() { return unit_; }
    const D2XXUnit& unit() const { return unit_; }

private:
    void listDevices();  // with the device lock held

    D2XXUnit unit_;
    std::mutex deviceMutex_;
    std::atomic<bool> deviceOpened_{false};
    std::atomic<bool> rescanRequest_{false};
    // The last open's status, -1 before the first: tells a refused device
    // from one that has vanished since it was listed.
    std::atomic<int> lastOpenStatus_{-1};
    std::atomic<int> packetLength_{0};
    std::atomic<std::int64_t> lastWriteNs_{0};
    std::string countText_;
    std::string serialText_;
    std::string descriptionText_;
};

}  // namespace orv
