/*
 * Stores the console's settings and planned presses into the shared atomics of OutputControls,
 * from which the output thread builds its frames. Plain settings go through put(), which stores
 * and then raises the change signal. A planned press instead takes a slot that goes from Free to
 * Waiting in plan(), to Landed in OutputEngine::landPresses(), and back to Free through release(),
 * or straight back through cancel().
 */
#include "output/OutputWriter.h"

#include <algorithm>

namespace orv {

namespace {

// One store, and the output thread is woken to send it.
template <typename T, typename V>
void put(OutputControls& c, std::atomic<T>& field, V value) {
    field.store(static_cast<T>(value), std::memory_order_relaxed);
    // Signal after the store: tick() and changeFrame() take the signal before they assemble, so a
    // change made during assembly raises it anew and gets a later frame.
    c.changed();
}

}  // namespace

void OutputWriter::playing(bool on) { put(c_, c_.playing, on); }
void OutputWriter::blackout(bool on) { put(c_, c_.blackout, on); }
void OutputWriter::macroOut(bool on) { put(c_, c_.macroOut, on); }
void OutputWriter::manualMode(bool on) { put(c_, c_.manualMode, on); }
void OutputWriter::crossfade(CrossfadeMode mode) { put(c_, c_.crossfadeMode, mode); }
void OutputWriter::conveyorRun(bool on) { put(c_, c_.conveyorRun, on); }
void OutputWriter::audioGate(bool on) { put(c_, c_.audioGate, on); }
void OutputWriter::demoMode(bool on) { put(c_, c_.demoMode, on); }
void OutputWriter::pageOffset(std::uint8_t offset) { put(c_, c_.pageOffset, offset); }
void OutputWriter::handScanPriority(bool on) { put(c_, c_.handScanPriority, on); }

// An index past the array is dropped, with no store and no wake-up; the three setters below do the
// same.
void OutputWriter::picture(std::size_t k, bool on) {
    if (k < c_.pictureChecked.size()) put(c_, c_.pictureChecked[k], on);
}
void OutputWriter::strip(std::size_t k, bool checked) {
    if (k < c_.stripChecked.size()) put(c_, c_.stripChecked[k], checked);
}
void OutputWriter::faderLevel(std::size_t k, std::uint8_t level) {
    if (k < c_.faderLevel.size()) put(c_, c_.faderLevel[k], level);
}
void OutputWriter::automatonFirstChannel(std::size_t n, std::uint8_t channel) {
    if (n < c_.automata.size()) put(c_, c_.automata[n].firstChannel, channel);
}

void OutputWriter::handScanBeam(std::uint8_t x, std::uint8_t y) {
    c_.handScanX.store(x, std::memory_order_relaxed);
    c_.handScanY.store(y, std::memory_order_relaxed);
    c_.changed();  // one frame for the beam's both coordinates
}

int OutputWriter::plan(PlannedTarget target, std::uint8_t value, std::int64_t dueNs) {
    for (std::size_t i = 0; i < c_.planned.size(); ++i) {
        PlannedPress& p = c_.planned[i];
        // A plain load, not an exchange, claims the slot, so only one thread at a time may plan.
        if (p.state.load(std::memory_order_acquire) != PlannedPress::Free) continue;
        p.target.store(static_cast<std::uint8_t>(target), std::memory_order_relaxed);
        p.value.store(value, std::memory_order_relaxed);
        p.dueNs.store(dueNs, std::memory_order_relaxed);
        c_.plannedInUse.fetch_add(1, std::memory_order_relaxed);
        // Waiting goes in last: its release store pairs with the acquire load in landPresses(),
        // which then sees this press's target, value and time.
        p.state.store(PlannedPress::Waiting, std::memory_order_release);
        c_.changed();  // the output thread looks at its next step again
        return static_cast<int>(i);
    }
    return -1;
}

bool OutputWriter::cancel(int slot) {
    if (slot < 0 || static_cast<std::size_t>(slot) >= c_.planned.size()) return false;
    std::uint8_t waiting = PlannedPress::Waiting;
    // landPresses() makes the same exchange from Waiting to Landed, so just one side wins. After a
    // lost race the slot stays taken until release().
    if (!c_.planned[static_cast<std::size_t>(slot)].state.compare_exchange_strong(waiting, PlannedPress::Free,
                                                                               std::memory_order_acq_rel))
        return false;
    c_.plannedInUse.fetch_sub(1, std::memory_order_release);
    return true;
}

// Call once per landed press: the state isn't checked, and a count lowered too far could reach 0,
// at which landPresses() skips the slots.
void OutputWriter::release(int slot) {
    if (slot < 0 || static_cast<std::size_t>(slot) >= c_.planned.size()) return;
    c_.planned[static_cast<std::size_t>(slot)].state.store(PlannedPress::Free, std::memory_order_release);
    c_.plannedInUse.fetch_sub(1, std::memory_order_release);
}

void OutputWriter::inputMerge(InputMerge mode) { put(c_, c_.inputMerge, static_cast<std::uint8_t>(mode)); }

void OutputWriter::beatFlash(int slot) { put(c_, c_.beatFlashSlot, std::clamp(slot, 0, 512)); }

// Raises no signal; 250 ms, say, is stored as 200 ms. OutputEngine::lead() plans with the longer
// of this and the network lead.
void OutputWriter::lead(std::int64_t ns) { c_.leadNs.store(std::clamp<std::int64_t>(ns, 0, 200'000'000), std::memory_order_relaxed); }

void OutputWriter::networkLead(std::int64_t ns) {
    c_.networkLeadNs.store(std::clamp<std::int64_t>(ns, 0, 200'000'000), std::memory_order_relaxed);
}

}  // namespace orv
