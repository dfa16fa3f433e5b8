/*
 * These tests build a whole DMX packet from a frame and check it byte by byte. A packet is FF F0,
 * then the 513 slots beginning with the start code, then FF F1 FF FF. A slot of 255 is sent as the
 * two bytes FF F7, so the length depends on the data. The last test checks the time a frame
 * occupies the wire, as a constant and as a driver reports it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "output/DmxPacket.h"
#include "output/VirtualDriver.h"

namespace orv {
namespace {

std::vector<std::uint8_t> packetOf(const Frame& frame) {
    std::vector<std::uint8_t> out(MaxPacketSize);
    out.resize(buildDmxPacket(frame, out));
    return out;
}

TEST(DmxPacket, AllZeroFrameIs519Bytes) {
    const auto p = packetOf(Frame{});
    ASSERT_EQ(p.size(), 519u);
    EXPECT_EQ(p[0], 0xFF);
    EXPECT_EQ(p[1], 0xF0);
    for (std::size_t i = 2; i < 515; ++i) ASSERT_EQ(p[i], 0) << i;
    EXPECT_EQ((std::vector<std::uint8_t>(p.end() - 4, p.end())), (std::vector<std::uint8_t>{0xFF, 0xF1, 0xFF, 0xFF}));
}

TEST(DmxPacket, Slot1At255IsEscaped) {
    Frame f{};
    f[1] = 255;
    const auto p = packetOf(f);
    ASSERT_EQ(p.size(), 520u);
    EXPECT_EQ(p[2], 0x00);  // start code
    EXPECT_EQ(p[3], 0xFF);
    EXPECT_EQ(p[4], 0xF7);
    EXPECT_EQ(p[5], 0x00);
}

TEST(DmxPacket, Channels1To255AtFullAre774Bytes) {
    Frame f{};
    for (int c = 1; c <= 255; ++c) f[static_cast<std::size_t>(c)] = 255;
    // 519 bytes plus one extra for each of the 255 escaped slots.
    EXPECT_EQ(packetOf(f).size(), 774u);
}

TEST(DmxPacket, EverySlotAtFullIsTheLongestPacket) {
    Frame f;
    f.fill(255);
    // 2 + 2 * 513 + 4 = 1032: fill also sets slot 0, so the start code is escaped too.
    EXPECT_EQ(packetOf(f).size(), MaxPacketSize);
    EXPECT_EQ(MaxPacketSize, 1032u);
}

TEST(DmxPacket, OtherHighValuesAreNotEscaped) {
    Frame f{};
    f[2] = 0xF0;
    f[3] = 0xFE;
    const auto p = packetOf(f);
    ASSERT_EQ(p.size(), 519u);
    EXPECT_EQ(p[4], 0xF0);
    EXPECT_EQ(p[5], 0xFE);
}

// A frame on the wire at 250 kbit/s: a break of 176 µs, a mark of 12 µs and
// 513 slots of 11 bits (44 µs): 22.76 ms, the spacing no two frames go closer than.
TEST(DmxWire, AFrameOf513SlotsTakes22760Microseconds) {
    EXPECT_EQ(DmxFrameWireTime, std::chrono::microseconds(22760));
    const VirtualDriver driver(std::filesystem::temp_directory_path() / "orv-wire-unused.dmx");
    EXPECT_EQ(driver.frameWireTime(), std::chrono::microseconds(22760));
}

}  // namespace
}  // namespace orv
