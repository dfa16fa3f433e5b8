/*
 * Drives a UsbLink over a fake driver through the life of a USB interface: listed by
 * InitUsbDevise, opened by TimerPollingTimer, written to by send, then lost, found again or
 * closed. No timer runs here; the tests call the poll themselves, so one call stands for one poll
 * interval. They steer the fake's status fields and presence flag, then read its call counters and
 * captured packets. The last two tests put a VirtualDriver on a real named pipe and check that
 * neither opening nor writing hangs on the reader.
 */
#include <gtest/gtest.h>

#include "output/UsbLink.h"
#include "tests/output/FakeDriver.h"

namespace orv {
namespace {

using test::FakeDriver;

class Link : public ::testing::Test {
protected:
    void start() { link.InitUsbDevise(); }
    // The false marks a normal send; with true, demo mode, nothing reaches the driver.
    void sendZeros() { link.send(Frame{}, false); }

    FakeDriver driver;
    // Declared after the driver it is bound to, so it is built second and destroyed first.
    UsbLink link{driver};
};

TEST_F(Link, StatusTextTable) {
    struct Case {
        StatusLabel label;
        int status;
        const char* text;
    };
    // A failed write with status 4 gets wording for the operator instead of a function name.
    // Statuses 7 and 1000 lie past the known range and give an empty text.
    const Case cases[] = {
        {StatusLabel::Open, 2, "FT_Open - Устройство не найдено...."},
        {StatusLabel::Write, 4, "Интерфейс отключен от компьютера  - Ошибка ввода-вывода..."},
        {StatusLabel::QueueStatus, 1, "FT_GetQueueStatus - Ошибка Handle..."},
        {StatusLabel::Open, 3, "FT_Open - Устройство не открывается..."},
        {StatusLabel::GetFTDeviceCount, 5, "GetFTDeviceCount - Не хватает ресурсов..."},
        {StatusLabel::SetTimeouts, 6, "FT_SetTimeouts - Неверный параметр ..."},
        {StatusLabel::Reset, 7, ""},
        {StatusLabel::Close, 1000, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(statusText(c.label, c.status), c.text);
}

// InitUsbDevise lists the devices without opening one; the open waits for the first poll.
TEST_F(Link, ListingOneDeviceFillsTheTexts) {
    start();
    EXPECT_EQ(link.countText(), "Устройств на шине USB = 1");
    EXPECT_EQ(link.serialText(), "серийный номер = FT000001");
    EXPECT_EQ(link.descriptionText(), "USB-DMX512 A");
    EXPECT_FALSE(link.deviceOpened());
}

// The labels keep the last device listed while the poll opens index 0, so with two interfaces the
// labels and the opened device differ.
TEST_F(Link, TwoDevicesLabelsDescribeTheSecondAndDeviceZeroIsOpened) {
    driver.devices.push_back({"FT000002", "USB-DMX512 B"});
    start();
    EXPECT_EQ(link.countText(), "Устройств на шине USB = 2");
    EXPECT_EQ(link.serialText(), "серийный номер = FT000002");
    EXPECT_EQ(link.descriptionText(), "USB-DMX512 B");
    link.TimerPollingTimer();
    EXPECT_TRUE(link.deviceOpened());
    EXPECT_EQ(driver.openedIndex, 0);
}

TEST_F(Link, NoDeviceRunsOffline) {
    driver.devices.clear();
    start();
    EXPECT_EQ(link.countText(), "Нет USB устройствa ");
    EXPECT_EQ(link.serialText(), "");
    link.TimerPollingTimer();  // open fails quietly: the poll runs disarmed
    EXPECT_FALSE(link.deviceOpened());
    sendZeros();
    EXPECT_TRUE(driver.packets.empty());
    // The prefix turns to demo wording although false is passed, because no device is open.
    const InterfaceStatus s = link.statusDisplay(false);
    EXPECT_EQ(s.captionPrefix, " DEMO MODE: ");
    EXPECT_EQ(s.statusBarText, "");
}

// One poll does the whole bring-up: open, reset, both time-outs and the queue check. It also
// raises deviceReady, without which send writes nothing.
TEST_F(Link, PollOpensResetsAndSetsTimeouts) {
    start();
    link.TimerPollingTimer();
    EXPECT_TRUE(link.deviceOpened());
    EXPECT_TRUE(link.unit().deviceReady.load());
    EXPECT_EQ(driver.calls.reset, 1);
    EXPECT_EQ(driver.readTimeout, 500u);
    EXPECT_EQ(driver.writeTimeout, 500u);
    EXPECT_EQ(driver.calls.queue, 1);  // checked in the same poll
    EXPECT_EQ(link.statusDisplay(false).captionPrefix, "Orvantis v3.4 ");
    EXPECT_EQ(link.statusDisplay(false).statusBarText, "");
    // Passing true overrides the opened device: the texts change to demo wording although output
    // is ready.
    EXPECT_EQ(link.statusDisplay(true).captionPrefix, "DEMO mode: ");
    EXPECT_EQ(link.statusDisplay(true).statusBarText, "    DEMO MODE ");
}

TEST_F(Link, SendsOneEscapedPacketPerCallUnlessDemo) {
    start();
    link.TimerPollingTimer();
    Frame f{};
    // 255 equals the packet's start byte 0xFF, so inside the data it has to be escaped; the length
    // of 520 includes what that adds.
    f[1] = 255;
    link.send(f, false);
    ASSERT_EQ(driver.packets.size(), 1u);
    EXPECT_EQ(driver.packets[0].size(), 520u);
    EXPECT_EQ(link.packetLength(), 520);
    link.send(f, true);
    EXPECT_EQ(driver.packets.size(), 1u);
}

// deviceReady is the gate for output. The failed write drops it, so the second send leaves the
// driver alone even though the write status is back to 0.
TEST_F(Link, FailedWriteStopsOutputWithItsStatusText) {
    start();
    link.TimerPollingTimer();
    driver.writeStatus = 4;
    sendZeros();
    EXPECT_FALSE(link.unit().deviceReady.load());
    EXPECT_EQ(link.unit().lastWriteStatus(), 4);
    EXPECT_EQ(link.unit().interfaceStatusText(), "Интерфейс отключен от компьютера  - Ошибка ввода-вывода...");
    driver.writeStatus = 0;
    sendZeros();
    EXPECT_TRUE(driver.packets.empty());  // nothing until the next poll
    EXPECT_EQ(link.packetLength(), 0);
}

// The poll finds the device still there, resets it once more and raises deviceReady, which lets
// send write again.
TEST_F(Link, AfterAFailedWriteAStillPresentDeviceIsResetAndOutputResumes) {
    start();
    link.TimerPollingTimer();
    driver.writeStatus = 4;  // a transient failure: the device stays on the bus
    sendZeros();
    ASSERT_FALSE(link.unit().deviceReady.load());
    driver.writeStatus = 0;
    // The first poll has already reset the device, so the count is compared with a snapshot.
    const int resets = driver.calls.reset;
    link.TimerPollingTimer();
    EXPECT_TRUE(link.deviceOpened());
    EXPECT_EQ(driver.calls.reset, resets + 1);
    sendZeros();
    EXPECT_EQ(driver.packets.size(), 1u);
}

TEST_F(Link, StatusAbove6EmptiesTheText) {
    start();
    link.TimerPollingTimer();
    driver.writeStatus = 4;
    sendZeros();
    // Makes sure there is a text to clear; without it the empty result below would prove nothing.
    ASSERT_FALSE(link.unit().interfaceStatusText().empty());
    link.unit().ReportStatus(StatusLabel::Write, 7);
    EXPECT_EQ(link.unit().interfaceStatusText(), "");
}

// Recovery is spread over polls: the one whose queue check fails closes the device and requests a
// rescan, and the next one lists the bus again. While the listing finds nothing the request stays
// set, so the following poll looks once more.
TEST_F(Link, UnplugIsFoundListedAgainReopenedAndOutputResumes) {
    start();
    link.TimerPollingTimer();
    sendZeros();
    ASSERT_EQ(driver.packets.size(), 1u);

    driver.gone = true;  // unplugged
    sendZeros();         // the write fails
    EXPECT_FALSE(link.unit().deviceReady.load());
    link.TimerPollingTimer();  // queue status fails: device gone
    EXPECT_FALSE(link.deviceOpened());
    EXPECT_TRUE(link.rescanRequested());
    // The snapshot leaves out the listing made by start(), so + 1 means exactly one more from this
    // poll.
    const int listingsBefore = driver.calls.count;
    link.TimerPollingTimer();  // lists again, finds nothing, cannot open
    EXPECT_EQ(driver.calls.count, listingsBefore + 1);
    EXPECT_EQ(link.countText(), "Нет USB устройствa ");
    EXPECT_TRUE(link.rescanRequested());
    EXPECT_FALSE(link.deviceOpened());

    driver.gone = false;  // plugged back in
    link.TimerPollingTimer();
    EXPECT_FALSE(link.rescanRequested());
    EXPECT_TRUE(link.deviceOpened());
    EXPECT_EQ(link.countText(), "Устройств на шине USB = 1");
    sendZeros();
    EXPECT_EQ(driver.packets.size(), 2u);
}

// start() does not try to open, so two polls make exactly two attempts.
TEST_F(Link, FailedOpenIsRetriedEverySecondQuietly) {
    driver.openStatus = 3;
    start();
    link.TimerPollingTimer();
    link.TimerPollingTimer();
    EXPECT_EQ(driver.calls.open, 2);
    EXPECT_FALSE(link.deviceOpened());
    EXPECT_EQ(link.unit().interfaceStatusText(), "");  // the poll runs with reporting disarmed
}

// Not found, found without access, opened: each tells the operator what to do.
TEST_F(Link, AccessStatesTellAMissingInterfaceFromARefusedOne) {
    struct Case {
        const char* what;
        bool present;
        int openStatus;
        InterfaceAccess expected;
        const char* reportHas;
    };
    const Case cases[] = {
        {"nothing plugged in", false, 0, InterfaceAccess::NotFound, "не найден: подключите"},
        {"no rights", true, driver_status::DeviceNotOpened, InterfaceAccess::NoAccess, "нет прав доступа"},
        {"opened", true, 0, InterfaceAccess::Opened, "открыт — USB-DMX512 A, серийный номер = FT000001"},
    };
    // Each case gets its own driver and link, since the access state carries over from poll to
    // poll. The driver is set up before InitUsbDevise, which reads the device list.
    for (const Case& c : cases) {
        FakeDriver d;
        if (!c.present) d.devices.clear();
        d.openStatus = c.openStatus;
        UsbLink l{d};
        l.InitUsbDevise();
        // Listing alone tells found from not found; a refusal shows only once the poll tries to
        // open.
        EXPECT_EQ(l.access(), c.present ? InterfaceAccess::Found : InterfaceAccess::NotFound) << c.what;
        l.TimerPollingTimer();
        EXPECT_EQ(l.access(), c.expected) << c.what;
        // Looks for a fragment, so the rest of the report can be reworded without touching the
        // table.
        EXPECT_NE(l.accessReport().find(c.reportHas), std::string::npos) << c.what << ": " << l.accessReport();
    }
}

TEST_F(Link, AccessFollowsTheInterfaceAsRightsAreGivenAndItIsUnplugged) {
    driver.openStatus = driver_status::DeviceNotOpened;
    start();
    link.TimerPollingTimer();
    EXPECT_EQ(link.access(), InterfaceAccess::NoAccess);
    driver.openStatus = 0;  // the udev rule gave access: the next poll opens it
    link.TimerPollingTimer();
    EXPECT_EQ(link.access(), InterfaceAccess::Opened);
    driver.gone = true;
    link.TimerPollingTimer();  // gone: listed again at the next poll
    link.TimerPollingTimer();
    EXPECT_EQ(link.access(), InterfaceAccess::NotFound);
}

TEST_F(Link, AWriteRestartsThePollInterval) {
    start();
    link.TimerPollingTimer();
    // Taken before the write, so the poll due a second after the write is still over 900 ms away
    // from here. 1100 ms later it is overdue, and the wait is 0 rather than negative.
    const auto before = UsbLink::Clock::now();
    sendZeros();
    EXPECT_GT(link.pollWait(before), std::chrono::milliseconds(900));
    EXPECT_EQ(link.pollWait(before + std::chrono::milliseconds(1100)), std::chrono::milliseconds(0));
}

TEST_F(Link, CloseReleasesAnOpenedDevice) {
    start();
    link.TimerPollingTimer();
    link.CloseUsbDevise();
    EXPECT_EQ(driver.calls.close, 1);
    EXPECT_FALSE(driver.isOpen);
    sendZeros();
    EXPECT_TRUE(driver.packets.empty());
}

TEST_F(Link, DeviceStringIsCutAt49Characters) {
    // 60 characters go in and 49 come out; the rest is dropped without an error.
    driver.devices[0].description = std::string(60, 'D');
    start();
    EXPECT_EQ(link.descriptionText(), std::string(49, 'D'));
}

}  // namespace
}  // namespace orv

// The virtual interface on a pipe: it never holds the tick. No reader: it
// does not open. A reader that stops reading: each packet it does not take
// within the write time-out is dropped and the write fails, as a USB one.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <future>

#include "output/VirtualDriver.h"

namespace orv {
namespace {

// Opening a pipe for writing normally blocks until a reader comes. The open runs on another thread
// so that the timed wait can notice a hang, and the driver is expected to return DeviceNotOpened
// at once.
TEST(VirtualInterface, APipeWithoutAReaderIsNotOpenedAndNothingWaits) {
    // The process id keeps parallel runs apart and the letter keeps the two pipe tests apart.
    // mkfifo fails on an existing name, hence the removal first.
    const auto pipe = std::filesystem::temp_directory_path() / ("orv-pipe-" + std::to_string(::getpid()) + "-a");
    std::filesystem::remove(pipe);
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    auto opened = std::async(std::launch::async, [&pipe] {
        VirtualDriver driver(pipe);
        return driver.open(0);
    });
    ASSERT_EQ(opened.wait_for(std::chrono::seconds(5)), std::future_status::ready) << "open waited for a reader";
    EXPECT_EQ(opened.get(), driver_status::DeviceNotOpened);
    std::filesystem::remove(pipe);
}

TEST(VirtualInterface, AStalledReaderCostsAPacketNotTheTick) {
    const auto pipe = std::filesystem::temp_directory_path() / ("orv-pipe-" + std::to_string(::getpid()) + "-b");
    std::filesystem::remove(pipe);
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // Holding the read end open lets the driver's open succeed; O_NONBLOCK keeps this call from
    // waiting for a writer.
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);  // there, but never reads
    ASSERT_GE(reader, 0);
    auto wrote = std::async(std::launch::async, [&pipe] {
        VirtualDriver driver(pipe);
        if (driver.open(0) != driver_status::Ok) return -1;
        driver.setTimeouts(0, 20);
        // 150 * 600 is 90000 bytes against the 65536 a Linux pipe holds by default. At most 109
        // packets fit; the other 41 or more each wait about 20 ms, far below the 30 seconds
        // allowed.
        std::array<std::uint8_t, 600> packet{};
        int failed = 0;
        for (int i = 0; i < 150; ++i) {  // more than the pipe holds
            std::uint32_t written = 0;
            if (driver.write(packet, written) != driver_status::Ok) ++failed;
        }
        return failed;
    });
    ASSERT_EQ(wrote.wait_for(std::chrono::seconds(30)), std::future_status::ready) << "a write waited for the reader";
    // Rejects -1, a failed open, as well as 0, which would mean that lost packets went unnoticed.
    EXPECT_GT(wrote.get(), 0) << "packets the reader did not take were reported";
    ::close(reader);
    std::filesystem::remove(pipe);
}

}  // namespace
}  // namespace orv
