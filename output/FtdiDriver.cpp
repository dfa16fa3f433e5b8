/*
 * Turns the driver calls into libftdi1 calls and their negative results into driver_status codes.
 * Counting devices and reading their strings each build a throwaway context and a fresh device
 * list, while the output device lives in the member context from open() to close(). Calls that
 * talk to that device check open_ first and answer InvalidHandle without it, so open() has to
 * succeed before reset, timeouts, status or write.
 */
#include "output/FtdiDriver.h"

#include <ftdi.h>

#include <climits>
#include <memory>

namespace orv {

namespace {

struct ContextDeleter {
    void operator()(ftdi_context* c) const { ftdi_free(c); }
};
using ContextPtr = std::unique_ptr<ftdi_context, ContextDeleter>;

// Owns the list libftdi allocates. Declare it after the context it came from: locals die in
// reverse order, so the devices are released before their context goes.
struct DeviceList {
    ftdi_device_list* head = nullptr;
    ~DeviceList() { ftdi_list_free(&head); }
};

// FTDI's own vendor and product ids (0, 0 selects them all in libftdi).
int findAll(ftdi_context* ctx, DeviceList& list) { return ftdi_usb_find_all(ctx, &list.head, 0, 0); }

// Walks the linked list; an index that is negative or past the end matches nothing and gives null.
// The pointer is valid only while the list holds it.
libusb_device* nthDevice(const DeviceList& list, int index) {
    int i = 0;
    for (ftdi_device_list* d = list.head; d; d = d->next, ++i)
        if (i == index) return d->dev;
    return nullptr;
}

// libftdi reports -3 when it runs out of memory for the list; other failures count as I/O errors.
int mapFindError(int rc) {
    return rc == -3 ? driver_status::InsufficientResources : driver_status::IoError;
}

}  // namespace

FtdiDriver::FtdiDriver() : ctx_(ftdi_new()) {}

FtdiDriver::~FtdiDriver() {
    close();
    if (ctx_) ftdi_free(ctx_);
}

int FtdiDriver::deviceCount(int& count) {
    ContextPtr ctx(ftdi_new());
    if (!ctx) return driver_status::InsufficientResources;
    DeviceList list;
    const int rc = findAll(ctx.get(), list);
    if (rc < 0) return mapFindError(rc);
    // On success rc is the number of devices, so none attached is Ok with 0; on failure count
    // keeps its old value.
    count = rc;
    return driver_status::Ok;
}

// The strings are read through a context of their own, so listing never
// touches (or closes) the device that is open for output.
int FtdiDriver::readString(int index, Which which, std::span<char, DeviceStringBufferSize> buffer) {
    ContextPtr ctx(ftdi_new());
    if (!ctx) return driver_status::InsufficientResources;
    DeviceList list;
    const int rc = findAll(ctx.get(), list);
    if (rc < 0) return mapFindError(rc);
    libusb_device* dev = nthDevice(list, index);
    if (!dev) return driver_status::DeviceNotFound;
    buffer[0] = '\0';
    const int len = static_cast<int>(buffer.size());
    const int s = which == Which::Serial
                      ? ftdi_usb_get_strings(ctx.get(), dev, nullptr, 0, nullptr, 0, buffer.data(), len)
                      : ftdi_usb_get_strings(ctx.get(), dev, nullptr, 0, buffer.data(), len, nullptr, 0);
    // Terminates the text even if a long string filled the whole buffer.
    buffer[buffer.size() - 1] = '\0';
    if (s == -4) return driver_status::DeviceNotOpened;  // the device cannot be opened
    return s < 0 ? driver_status::IoError : driver_status::Ok;
}

int FtdiDriver::serialNumber(int index, std::span<char, DeviceStringBufferSize> buffer) {
    return readString(index, Which::Serial, buffer);
}

int FtdiDriver::description(int index, std::span<char, DeviceStringBufferSize> buffer) {
    return readString(index, Which::Description, buffer);
}

int FtdiDriver::open(int index) {
    if (!ctx_) return driver_status::InsufficientResources;
    close();  // a device that vanished is released before it is opened again
    DeviceList list;
    // Enumerates anew, so the index means a position in the list as it is now, which may shift
    // when a device is plugged or pulled.
    const int rc = findAll(ctx_, list);
    if (rc < 0) return mapFindError(rc);
    libusb_device* dev = nthDevice(list, index);
    if (!dev) return driver_status::DeviceNotFound;
    if (ftdi_usb_open_dev(ctx_, dev) < 0) return driver_status::DeviceNotOpened;
    open_ = true;
    // Set on each open, so timeouts chosen earlier carry over to a reopened device.
    ctx_->usb_write_timeout = static_cast<int>(writeTimeoutMs_);
    ctx_->usb_read_timeout = static_cast<int>(readTimeoutMs_);
    return driver_status::Ok;
}

int FtdiDriver::reset() {
    if (!open_) return driver_status::InvalidHandle;
    return ftdi_usb_reset(ctx_) < 0 ? driver_status::IoError : driver_status::Ok;
}

int FtdiDriver::setTimeouts(unsigned readMs, unsigned writeMs) {
    if (!open_) return driver_status::InvalidHandle;
    readTimeoutMs_ = readMs;
    writeTimeoutMs_ = writeMs;
    ctx_->usb_read_timeout = static_cast<int>(readMs);
    ctx_->usb_write_timeout = static_cast<int>(writeMs);
    return driver_status::Ok;
}

// The chip's modem status answers only while the device is on the bus.
int FtdiDriver::queueStatus(std::uint32_t& receiveCount) {
    receiveCount = 0;
    if (!open_) return driver_status::InvalidHandle;
    unsigned short modem = 0;
    return ftdi_poll_modem_status(ctx_, &modem) < 0 ? driver_status::IoError : driver_status::Ok;
}

int FtdiDriver::write(std::span<const std::uint8_t> data, std::uint32_t& written) {
    written = 0;
    if (!open_) return driver_status::InvalidHandle;
    // libftdi takes the length as an int; a larger size would not survive the cast.
    if (data.size() > INT_MAX) return driver_status::InvalidParameter;
    const int n = ftdi_write_data(ctx_, data.data(), static_cast<int>(data.size()));
    if (n < 0) return driver_status::IoError;
    written = static_cast<std::uint32_t>(n);
    // A short write is an error too, but written still tells how much went: 400 of 513 bytes gives
    // written = 400 and IoError.
    return static_cast<std::size_t>(n) == data.size() ? driver_status::Ok : driver_status::IoError;
}

int FtdiDriver::close() {
    if (!open_) return driver_status::Ok;
    // Cleared before the call, so even a failed close leaves the driver closed and a second
    // close() returns Ok.
    open_ = false;
    return ftdi_usb_close(ctx_) < 0 ? driver_status::IoError : driver_status::Ok;
}

}  // namespace orv
