#include "output/OutputWriter.h"

namespace orv {

namespace {
constexpr auto relaxed = std::memory_order_relaxed;
}  // namespace

void OutputWriter::playing(bool on) {
    c_.playing.store(on, relaxed);
    c_.changed();
}
void OutputWriter::blackout(bool on) {
    c_.blackout.store(on, relaxed);
    c_.changed();
}
void OutputWriter::macroOut(bool on) {
    c_.macroOut.store(on, relaxed);
    c_.changed();
}
void OutputWriter::manualMode(bool on) {
    c_.manualMode.store(on, relaxed);
    c_.changed();
}
void OutputWriter::picture(std::size_t k, bool on) {
    if (k >= c_.pictureChecked.size()) return;
    c_.pictureChecked[k].store(on, relaxed);
    c_.changed();
}
void OutputWriter::crossfade(CrossfadeMode mode) {
    c_.crossfadeMode.store(mode, relaxed);
    c_.changed();
}
void OutputWriter::conveyorRun(bool on) {
    c_.conveyorRun.store(on, relaxed);
    c_.changed();
}
void OutputWriter::audioGate(bool on) {
    c_.audioGate.store(on, relaxed);
    c_.changed();
}
void OutputWriter::demoMode(bool on) {
    c_.demoMode.store(on, relaxed);
    c_.changed();
}
void OutputWriter::pageOffset(std::uint8_t offset) {
    c_.pageOffset.store(offset, relaxed);
    c_.changed();
}
void OutputWriter::strip(std::size_t k, bool checked) {
    if (k >= c_.stripChecked.size()) return;
    c_.stripChecked[k].store(checked, relaxed);
    c_.changed();
}
void OutputWriter::faderLevel(std::size_t k, std::uint8_t level) {
    if (k >= c_.faderLevel.size()) return;
    c_.faderLevel[k].store(level, relaxed);
    c_.changed();
}
void OutputWriter::handScanPriority(bool on) {
    c_.handScanPriority.store(on, relaxed);
    c_.changed();
}
void OutputWriter::handScanBeam(std::uint8_t x, std::uint8_t y) {
    c_.handScanX.store(x, relaxed);
    c_.handScanY.store(y, relaxed);
    c_.changed();
}
void OutputWriter::automatonFirstChannel(std::size_t n, std::uint8_t channel) {
    if (n >= c_.automata.size()) return;
    c_.automata[n].firstChannel.store(channel, relaxed);
    c_.changed();
}

}  // namespace orv
