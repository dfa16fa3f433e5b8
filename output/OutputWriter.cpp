#include "output/OutputWriter.h"

namespace orv {

namespace {

// One store, and the output thread is woken to send it.
template <typename T, typename V>
void put(OutputControls& c, std::atomic<T>& field, V value) {
    field.store(static_cast<T>(value), std::memory_order_relaxed);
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

}  // namespace orv
