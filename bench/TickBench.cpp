// Cost of one output tick's work: frame assembly with every overlay on, then
// the escaped packet. Run: build/bench/tick_bench
#include <benchmark/benchmark.h>

#include <array>
#include <initializer_list>

#include "output/DmxPacket.h"
#include "output/FrameAssembly.h"
#include "output/OlaOutput.h"
#include "view3d/StageFeed.h"

namespace {

using namespace orv;

struct Rig {
    ShowImage image;
    OutputControls controls;
    StepTable steps;
    PatchTable patch;
    FrameAssembler assembler{image, controls, steps, patch};

    Rig() {
        for (int c = 1; c <= 255; ++c) {
            const auto ch = static_cast<std::uint8_t>(c);
            image.set(rateByte(ch), static_cast<std::uint8_t>(1 + c % 20));
            for (int s = 0; s < 4; ++s) image.DataWrite(static_cast<std::uint8_t>(s), ch, (c * 37 + s * 91) % 256);
            image.set(pictureFlagByte(c % 16, ch), 1);
            image.set(pictureLevelByte(c % 16, ch), ch);
            steps.set(ch, static_cast<std::uint8_t>(1 + c % 9));
        }
        image.set(selectByte(40), 1);
        for (auto& p : controls.pictureChecked) p.store(true);
        controls.manualMode.store(true);
        for (auto& s : controls.stripChecked) s.store(true);
        controls.handScanPriority.store(true);
        controls.automata[0].publish({10, 20, 30, 40}, true);
        controls.automata[1].publish({50, 60, 70, 80}, true);
        controls.macroOut.store(true);
    }
};

void BM_TickAssemblyAndPacket(benchmark::State& state) {
    Rig rig;
    std::array<std::uint8_t, MaxPacketSize> packet{};
    std::uint8_t scene = 0;
    for (auto _ : state) {
        rig.image.set(param::CurrentScene, scene);
        scene = static_cast<std::uint8_t>((scene + 1) & 3);
        rig.assembler.SborDmxStroki();
        rig.assembler.ManualDmx();
        benchmark::DoNotOptimize(buildDmxPacket(rig.assembler.frame(), packet));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TickAssemblyAndPacket);

// The 3D view feed of one tick: 34 fixtures from the finished frame.
void BM_StageFeed(benchmark::State& state) {
    FixtureTable table;
    StageFeed feed(table);
    Frame frame{};
    for (std::size_t i = 1; i < 256; ++i) frame[i] = static_cast<std::uint8_t>(i * 7);
    frame[103] = 230;  // one wheel on random colours
    for (auto _ : state) {
        feed.frameReady(frame);
        frame[1] = static_cast<std::uint8_t>(frame[1] + 1);
        benchmark::DoNotOptimize(feed.takeRefresh());
    }
}
BENCHMARK(BM_StageFeed);

// The whole tick's work with the frame's listeners: assembly, overlays,
// the listeners as the engine calls them, and the packet.
void tickWithListeners(benchmark::State& state, std::initializer_list<FrameListener*> listeners) {
    Rig rig;
    std::array<std::uint8_t, MaxPacketSize> packet{};
    std::uint8_t scene = 0;
    for (auto _ : state) {
        rig.image.set(param::CurrentScene, scene);
        scene = static_cast<std::uint8_t>((scene + 1) & 3);
        rig.assembler.SborDmxStroki();
        rig.assembler.ManualDmx();
        for (FrameListener* l : listeners) l->frameReady(rig.assembler.frame());
        benchmark::DoNotOptimize(buildDmxPacket(rig.assembler.frame(), packet));
        benchmark::ClobberMemory();
    }
}

void BM_TickWithStageFeed(benchmark::State& state) {
    FixtureTable table;
    StageFeed feed(table);
    tickWithListeners(state, {&feed});
}
BENCHMARK(BM_TickWithStageFeed);

// With the OLA output switched on too (no olad: the hand-over alone, which
// is all the tick ever does for OLA).
void BM_TickWithStageFeedAndOla(benchmark::State& state) {
    FixtureTable table;
    StageFeed feed(table);
    OlaOutput ola(1);  // a port nobody listens on
    ola.setEnabled(true);
    tickWithListeners(state, {&feed, &ola});
}
BENCHMARK(BM_TickWithStageFeedAndOla);

void BM_PacketOnly(benchmark::State& state) {
    Frame frame{};
    for (std::size_t i = 1; i < 256; ++i) frame[i] = static_cast<std::uint8_t>(i);
    std::array<std::uint8_t, MaxPacketSize> packet{};
    for (auto _ : state) benchmark::DoNotOptimize(buildDmxPacket(frame, packet));
}
BENCHMARK(BM_PacketOnly);

}  // namespace
