/*
 * Keeps the USB interface listed, opened and fed with frames. The window thread's poll lists and
 * opens the device, checks that it still answers and revives it after a failed write, while the
 * output tick sends packets through the same unit. deviceOpened_ says that an open succeeded,
 * deviceReady that writes may go out now, and a frame needs both. InitUsbDevise() comes first,
 * since it prepares the send buffer that send() fills.
 */
#include "output/UsbLink.h"

#include "output/DmxPacket.h"

namespace orv {

namespace {
constexpr auto relaxed = std::memory_order_relaxed;

std::int64_t toNs(UsbLink::Clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
}
}  // namespace

void UsbLink::InitUsbDevise() {
    std::lock_guard lock(deviceMutex_);
    unit_.deviceReady.store(false, relaxed);
    unit_.reportingArmed.store(true, relaxed);
    deviceOpened_.store(false, relaxed);
    lastWriteNs_.store(toNs(Clock::now()), relaxed);  // the poll's first second starts now
    listDevices();
    unit_.initSendBuffer();
}

void UsbLink::GetListAllDevise() {
    std::lock_guard lock(deviceMutex_);
    listDevices();
}

// Takes no lock itself: the mutex is not recursive and both callers' paths already hold it.
void UsbLink::listDevices() {
    unit_.GetFTDeviceCount();
    const int count = unit_.deviceCount();
    // Forgets an earlier refusal, so that an unplugged device is not still reported as NoAccess.
    if (count < 1) lastOpenStatus_.store(-1, relaxed);
    for (int i = 0; i < count; ++i) {
        // A device whose strings cannot be read cannot be opened either.
        if (unit_.GetFTDeviceSerialNo(i) == driver_status::DeviceNotOpened && i == unit_.deviceIndex())
            lastOpenStatus_.store(driver_status::DeviceNotOpened, relaxed);
        // Copied before the description is queried, because both answers are read through the same
        // deviceString().
        serialText_ = "серийный номер = " + unit_.deviceString();
        unit_.GetFTDeviceDescription(i);
        descriptionText_ = unit_.deviceString();
        // Reached only when a device is listed: on an empty bus the request stays up and the next
        // poll lists again.
        rescanRequest_.store(false, relaxed);
    }
    if (count >= 1) {
        countText_ = "Устройств на шине USB = " + std::to_string(count);
    } else {
        countText_ = "Нет USB устройствa ";
        serialText_.clear();
        descriptionText_.clear();
        // Stops send() at its ready check while nothing is on the bus.
        unit_.deviceReady.store(false, relaxed);
    }
}

void UsbLink::TimerPollingTimer() {
    std::lock_guard lock(deviceMutex_);
    unit_.reportingArmed.store(false, relaxed);
    if (rescanRequest_.load(relaxed)) listDevices();
    if (!deviceOpened_.load(relaxed)) {
        const int opened = unit_.DeviceOpen();
        lastOpenStatus_.store(opened, relaxed);
        // The status is already kept for access(), and the next poll tries the open again.
        if (opened != 0) return;
        deviceOpened_.store(true, relaxed);
        // No frame can slip in before the reset and the timeouts below, since send() needs the
        // lock held here.
        unit_.deviceReady.store(true, relaxed);
        unit_.DeviceReset();
        unit_.DeviceSetTimeouts(DeviceTimeoutMs, DeviceTimeoutMs);
    }
    if (!deviceOpened_.load(relaxed)) return;
    // A failed status query counts as a lost device: sending stops, and the next poll lists the
    // bus again before it tries to open.
    if (unit_.DeviceQueueStatus() != 0) {
        unit_.deviceReady.store(false, relaxed);
        deviceOpened_.store(false, relaxed);
        rescanRequest_.store(true, relaxed);
        return;
    }
    // A write failed but the device still answers: reset it and send again,
    // rather than leave the stage dark until the program is restarted.
    if (!unit_.deviceReady.load(relaxed)) {
        unit_.DeviceReset();
        unit_.DeviceSetTimeouts(DeviceTimeoutMs, DeviceTimeoutMs);
        unit_.deviceReady.store(true, relaxed);
    }
}

std::chrono::milliseconds UsbLink::pollWait(Clock::time_point now) const {
    const auto sinceWrite = std::chrono::nanoseconds(toNs(now) - lastWriteNs_.load(relaxed));
    // A write 300 ms ago leaves 700 ms; one 1200 ms ago gives -200, returned as 0. Regular frames
    // therefore keep putting the poll off, and it falls due once writes have paused for
    // PollInterval.
    const auto left = PollInterval - std::chrono::duration_cast<std::chrono::milliseconds>(sinceWrite);
    return left > std::chrono::milliseconds::zero() ? left : std::chrono::milliseconds::zero();
}

void UsbLink::send(const Frame& frame, bool demoMode) {
    std::unique_lock lock(deviceMutex_, std::try_to_lock);
    if (!lock.owns_lock()) return;  // the poll is on the device right now: skip this frame
    if (!deviceOpened_.load(relaxed) || demoMode) return;
    // A length of 0 marks an open device that was not ready for this frame; when closed or in demo
    // mode the previous length stays.
    packetLength_.store(0, relaxed);
    if (!unit_.deviceReady.load(relaxed)) return;
    const std::size_t length = buildDmxPacket(frame, unit_.sendBuffer());
    packetLength_.store(static_cast<int>(length), relaxed);
    unit_.reportingArmed.store(true, relaxed);
    unit_.DeviceWrite(length);
    // Starts the poll's interval afresh, see pollWait().
    lastWriteNs_.store(toNs(Clock::now()), relaxed);
}

// Waits for a frame being sent to finish. A second call finds deviceOpened_ false and does not
// close again.
void UsbLink::CloseUsbDevise() {
    std::lock_guard lock(deviceMutex_);
    unit_.deviceReady.store(false, relaxed);
    if (deviceOpened_.load(relaxed)) {
        unit_.DeviceClose();
        deviceOpened_.store(false, relaxed);
    }
}

// Demo mode takes precedence even over an open device; the driver's own text is shown only when
// neither applies.
InterfaceStatus UsbLink::statusDisplay(bool demoMode) const {
    if (demoMode) return {"DEMO mode: ", "    DEMO MODE "};
    if (deviceOpened()) return {"Orvantis v3.4 ", {}};
    return {" DEMO MODE: ", unit_.interfaceStatusText()};
}

// The order matters: an open device outranks all else, then the last open's failure, and only then
// the listing.
InterfaceAccess UsbLink::access() const {
    if (deviceOpened()) return InterfaceAccess::Opened;
    const int lastOpen = lastOpenStatus_.load(relaxed);
    if (lastOpen == driver_status::DeviceNotOpened) return InterfaceAccess::NoAccess;
    if (lastOpen == driver_status::DeviceNotFound) return InterfaceAccess::NotFound;
    // After a device is lost the old count may still be above 0, so a pending rescan also reads as
    // NotFound until the bus is listed again.
    return unit_.deviceCount() > 0 && !rescanRequested() ? InterfaceAccess::Found : InterfaceAccess::NotFound;
}

std::string_view interfaceAccessText(InterfaceAccess access) {
    switch (access) {
        case InterfaceAccess::NotFound: return "не найден: подключите интерфейс USB–DMX512 к компьютеру";
        case InterfaceAccess::Found: return "найден, открывается";
        case InterfaceAccess::NoAccess:
            return "найден, но не открывается: нет прав доступа к устройству USB, или его заняла другая "
                   "программа (см. README: правило udev, группа plugdev)";
        case InterfaceAccess::Opened: return "открыт";
    }
    return {};
}

// An opened interface gives an empty text.
std::string_view interfaceAccessShortText(InterfaceAccess access) {
    switch (access) {
        case InterfaceAccess::NotFound: return "Интерфейс не найден";
        case InterfaceAccess::Found: return "Интерфейс найден";
        case InterfaceAccess::NoAccess: return "Интерфейс: нет доступа";
        case InterfaceAccess::Opened: return {};
    }
    return {};
}

// Reads the text members without the lock, which holds because listDevices() changes them on the
// window thread; call it from there.
std::string UsbLink::accessReport() const {
    const InterfaceAccess state = access();
    std::string text = "Интерфейс: " + std::string(interfaceAccessText(state));
    // Only these two states name the device; the others go without its description and serial
    // number.
    if (state == InterfaceAccess::Opened || state == InterfaceAccess::Found)
        text += " — " + descriptionText_ + ", " + serialText_;
    const std::string failure = unit_.interfaceStatusText();
    if (!failure.empty() && state != InterfaceAccess::Opened) text += ". Драйвер: " + failure;
    return text;
}

}  // namespace orv
