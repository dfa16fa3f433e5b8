// The one writer of the states the output tick reads: every store into
// OutputControls goes through here, and each raises the change signal, so
// the change leaves in a frame at once. (The tick itself takes the audio
// trigger, and an automaton publishes its own step word: AutomatonOutput.)
// A check of the project's own fails on a store into them anywhere else.
//
// Thread: the window's thread, or the player's main thread; the output
// thread only loads what is stored here.
#pragma once

#include <cstddef>
#include <cstdint>

#include "output/InputUniverse.h"
#include "output/OutputControls.h"

namespace orv {

class OutputWriter {
public:
    explicit OutputWriter(OutputControls& controls) : c_(controls) {}

    void playing(bool on);
    void blackout(bool on);
    void macroOut(bool on);
    void manualMode(bool on);
    void picture(std::size_t k, bool on);  // 0..15
    void crossfade(CrossfadeMode mode);
    void conveyorRun(bool on);
    void audioGate(bool on);
    void demoMode(bool on);
    void pageOffset(std::uint8_t offset);
    void strip(std::size_t k, bool checked);          // 0..26
    void faderLevel(std::size_t k, std::uint8_t level);  // 0..26
    void handScanPriority(bool on);
    void handScanBeam(std::uint8_t x, std::uint8_t y);
    void automatonFirstChannel(std::size_t n, std::uint8_t channel);  // 0..1

    // A press that waits for its point of the grid (steady-clock time):
    // its slot, or -1 when every slot is taken (the caller then acts at once).
    int plan(PlannedTarget target, std::uint8_t value, std::int64_t dueNs);
    // Takes a waiting press back: false when it has landed meanwhile.
    bool cancel(int slot);
    // A landed press, taken up into the console's state: its slot is free.
    void release(int slot);
    // How much earlier than their time planned changes leave (0..200 ms).
    void lead(std::int64_t ns);
    // The same for the network output (OLA).
    void networkLead(std::int64_t ns);
    // The slot (1..512) flashed on every beat, 0 for none.
    void beatFlash(int slot);
    // How the DMX input meets the console's levels (see InputUniverse.h).
    void inputMerge(InputMerge mode);

private:
    OutputControls& c_;
};

}  // namespace orv
