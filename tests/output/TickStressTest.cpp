// The window thread edits scenes, moves controls, replaces the whole image and
// lists/polls the interface while the tick runs on its own thread. Built with
// ThreadSanitizer this must report nothing; built plainly it checks that every
// packet that went out is well-formed.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "output/DmxPacket.h"
#include "output/OutputEngine.h"
#include "tests/output/FakeDriver.h"

namespace orv {
namespace {

TEST(TickStress, WindowEditsWhileTheTickRuns) {
    ShowImage image;
    // The link is bound to the driver and the engine to the image and link, so each is declared
    // before its user and outlives it.
    test::FakeDriver driver;
    UsbLink link(driver);
    OutputEngine engine(image, link);
    link.InitUsbDevise();
    link.TimerPollingTimer();
    engine.startTick(false);

    ImageBytes a{}, b{};
    a.fill(0x11);
    b.fill(0xFF);
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    std::uint32_t round = 0;
    // Runs for at least 1.5 seconds and then on until ten ticks have passed, so a slow machine
    // still overlaps edits with output.
    while (std::chrono::steady_clock::now() < until || engine.tickCount() < 10) {
        ++round;
        for (int c = 1; c <= 255; ++c)
            image.DataWrite(static_cast<std::uint8_t>(round), static_cast<std::uint8_t>(c), static_cast<int>(round + c));
        image.set(param::CurrentScene, static_cast<std::uint8_t>(round));
        auto& controls = engine.controls();
        controls.crossfadeMode.store(static_cast<CrossfadeMode>(round % 3));
        controls.blackout.store(round % 7 == 0);
        controls.macroOut.store(round % 5 == 0);
        controls.pictureChecked[round % 16].store(round % 2 == 0);
        controls.manualMode.store(round % 3 == 0);
        controls.faderLevel[round % 27].store(static_cast<std::uint8_t>(round));
        controls.stripChecked[round % 27].store(true);
        // Offsets stop at 228, so with 27 strips the highest channel reached is 228 + 27 = 255.
        controls.pageOffset.store(static_cast<std::uint8_t>(round % 229));
        controls.handScanPriority.store(round % 4 == 0);
        // The low bit is forced on, so the stored step is never 0, even when the round number
        // casts to 0.
        engine.steps().set(static_cast<std::uint8_t>(round), static_cast<std::uint8_t>(round | 1));
        engine.patch().setEntry(round % 256, static_cast<std::uint16_t>(round % 300));
        // The images alternate: round 50 loads the 0xFF fill, round 100 the 0x11 one, each
        // replacing all bytes under a running tick.
        if (round % 50 == 0) image.replaceFrom(round % 100 == 0 ? a : b);
        if (round % 200 == 0) engine.clearFrame();
        if (round % 300 == 0) link.TimerPollingTimer();
        (void)engine.outputFrame().get(round % FrameSize);
        (void)engine.blackoutButtonVisible();
        engine.notifier().drain();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // The tick thread must be stopped before the link closes and before the packets are read,
    // since the checks below take no lock.
    engine.stopTick();
    link.CloseUsbDevise();

    ASSERT_GT(driver.packets.size(), 5u);
    for (const auto& p : driver.packets) {
        ASSERT_GE(p.size(), MinPacketSize);
        ASSERT_LE(p.size(), MaxPacketSize);
        ASSERT_EQ(p[0], 0xFF);
        ASSERT_EQ(p[1], 0xF0);
        // The 0xF1 is located from the end because escaping makes the packet length vary.
        ASSERT_EQ(p[p.size() - 3], 0xF1);
    }
}

}  // namespace
}  // namespace orv
