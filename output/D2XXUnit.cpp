/*
 * Forwards each device operation to the driver and turns a non-zero status into a stored report.
 * The calls return the driver's status, except DeviceWrite, which returns the byte count and
 * leaves the status in lastWriteStatus_. ReportStatus clears deviceReady and packs label and
 * status into one word, which interfaceStatusText later unpacks into text. A later success neither
 * clears the report nor sets deviceReady again.
 */
#include "output/D2XXUnit.h"

#include <cstring>

namespace orv {

std::string_view statusLabelText(StatusLabel label) {
    switch (label) {
        case StatusLabel::None: return "";
        case StatusLabel::GetFTDeviceCount: return "GetFTDeviceCount";
        case StatusLabel::GetFTDeviceSerialNo: return "GetFTDeviceSerialNo";
        case StatusLabel::GetFTDeviceDescription: return "GetFTDeviceDescription";
        case StatusLabel::Open: return "FT_Open";
        case StatusLabel::Close: return "FT_Close";
        case StatusLabel::Reset: return "FT_ResetDevice";
        case StatusLabel::SetTimeouts: return "FT_SetTimeouts";
        case StatusLabel::QueueStatus: return "FT_GetQueueStatus";
        // A failed write is shown as a message that the interface is disconnected from the
        // computer, not as a function name.
        case StatusLabel::Write: return "Интерфейс отключен от компьютера ";
    }
    return "";
}

std::string statusText(StatusLabel label, int status) {
    static constexpr std::array<std::string_view, 7> suffixes = {
        "",
        " - Ошибка Handle...",
        " - Устройство не найдено....",
        " - Устройство не открывается...",
        " - Ошибка ввода-вывода...",
        " - Не хватает ресурсов...",
        " - Неверный параметр ...",
    };
    // Keeps the index inside the seven suffixes. Status 7 therefore gives an empty text, though
    // ReportStatus still clears deviceReady for it.
    if (label == StatusLabel::None || status < 1 || status > 6) return {};
    std::string text(statusLabelText(label));
    text += suffixes[static_cast<std::size_t>(status)];
    return text;
}

void D2XXUnit::ReportStatus(StatusLabel label, int status) {
    // While disarmed, the earlier report and deviceReady stay as they were; callers still get the
    // status.
    if (!reportingArmed.load(std::memory_order_relaxed)) return;
    deviceReady.store(false, std::memory_order_relaxed);
    // Open (4) with status 2 becomes 0x400000002. The cast to 32 bits keeps a negative status from
    // spreading its sign into the label half.
    const auto word = (static_cast<std::uint64_t>(label) << 32) | static_cast<std::uint32_t>(status);
    lastReport_.store(word, std::memory_order_relaxed);
}

std::string D2XXUnit::interfaceStatusText() const {
    const std::uint64_t word = lastReport_.load(std::memory_order_relaxed);
    // The initial word 0 unpacks to label None, so the text is empty until a failure is reported.
    return statusText(static_cast<StatusLabel>(word >> 32), static_cast<std::int32_t>(word & 0xFFFFFFFFu));
}

int D2XXUnit::GetFTDeviceCount() {
    // Goes through a local so that a failed query leaves the last good count in place.
    int count = deviceCount_;
    const int status = driver_.deviceCount(count);
    if (status != 0) {
        ReportStatus(StatusLabel::GetFTDeviceCount, status);
        return status;
    }
    deviceCount_ = count;
    return status;
}

int D2XXUnit::readDeviceString(int status) {
    // On failure deviceString_ keeps the text of the last successful read.
    if (status == 0) {
        // Ends the string even if the driver filled all 64 bytes; at most 49 characters are then
        // kept.
        stringBuffer_.back() = '\0';
        deviceString_.assign(stringBuffer_.data(),
                             strnlen(stringBuffer_.data(), MaxDeviceStringLength));
    }
    return status;
}

int D2XXUnit::GetFTDeviceSerialNo(int index) {
    stringBuffer_.fill('\0');
    const int status = driver_.serialNumber(index, stringBuffer_);
    if (status != 0) ReportStatus(StatusLabel::GetFTDeviceSerialNo, status);
    return readDeviceString(status);
}

int D2XXUnit::GetFTDeviceDescription(int index) {
    stringBuffer_.fill('\0');
    const int status = driver_.description(index, stringBuffer_);
    if (status != 0) ReportStatus(StatusLabel::GetFTDeviceDescription, status);
    return readDeviceString(status);
}

int D2XXUnit::DeviceOpen() {
    const int status = driver_.open(deviceIndex());
    if (status != 0) ReportStatus(StatusLabel::Open, status);
    return status;
}

int D2XXUnit::DeviceClose() {
    const int status = driver_.close();
    if (status != 0) ReportStatus(StatusLabel::Close, status);
    return status;
}

int D2XXUnit::DeviceReset() {
    const int status = driver_.reset();
    if (status != 0) ReportStatus(StatusLabel::Reset, status);
    return status;
}

int D2XXUnit::DeviceSetTimeouts(unsigned readMs, unsigned writeMs) {
    const int status = driver_.setTimeouts(readMs, writeMs);
    if (status != 0) ReportStatus(StatusLabel::SetTimeouts, status);
    return status;
}

int D2XXUnit::DeviceQueueStatus() {
    // The driver needs somewhere to put the count, but only the status is used.
    std::uint32_t receiveCount = 0;
    const int status = driver_.queueStatus(receiveCount);
    if (status != 0) ReportStatus(StatusLabel::QueueStatus, status);
    return status;
}

std::uint32_t D2XXUnit::DeviceWrite(std::size_t length) {
    std::uint32_t written = 0;
    // length must not exceed SendBufferSize, as the span is made without a check.
    const int status = driver_.write(std::span<const std::uint8_t>(sendBuffer_.data(), length), written);
    // Stored on success too and whether or not reporting is armed, so it describes the latest
    // write.
    lastWriteStatus_.store(status, std::memory_order_relaxed);
    if (status != 0) ReportStatus(StatusLabel::Write, status);
    return written;
}

void D2XXUnit::initSendBuffer() {
    sendBuffer_.fill(0);
    sendBuffer_[0] = 0xFF;
}

}  // namespace orv
