#include "core/ConsoleState.h"

#include <functional>

#include "output/OutputWriter.h"

namespace orv {

namespace {

// The output takes the value now and on every change; the output thread
// is woken to send the change at once.
template <class T, class Write>
void mirror(Observed<T>& state, Write write) {
    write(state.value());
    state.listen(std::move(write));
}

}  // namespace

void ConsoleState::mirrorInto(OutputWriter& out) {
    mirror(blackout, [&out](bool on) { out.blackout(on); });
    mirror(macroOut, [&out](bool on) { out.macroOut(on); });
    mirror(manual, [&out](bool on) { out.manualMode(on); });
    mirror(playing, [&out](bool on) { out.playing(on); });
    for (std::size_t k = 0; k < pictures.size(); ++k) mirror(pictures[k], [&out, k](bool on) { out.picture(k, on); });
    mirror(audioGate, [&out](bool on) { out.audioGate(on); });
    mirror(demoMode, [&out](bool on) { out.demoMode(on); });
    mirror(crossfade, [&out](int mode) { out.crossfade(static_cast<CrossfadeMode>(mode)); });
    // In a run the tick leaves the wrap to the conveyor, so the old show's
    // scene 0 never goes out between two shows.
    mirror(conveyorMode, [&out](int mode) {
        const auto m = static_cast<ConveyorMode>(mode);
        out.conveyorRun(m == ConveyorMode::RunFromCurrent || m == ConveyorMode::RunFromFirst);
    });
    // "M" lights only its picture: the rest goes dark, and stays dark when
    // it is let go (the output-mode buttons then show the blackout). Told
    // after the output took "M", so no frame goes out dark without it.
    macroOut.listen([this](bool on) {
        if (on) blackout.set(true);
    });
    // A blackout, on or off, stops the show (the transport shows Stop).
    blackout.listen([this](bool) { playing.set(false); });
}

}  // namespace orv
