#include "core/ConsoleControls.h"

#include <algorithm>
#include <string>

#include "controls/ControlNames.h"
#include "controls/StateControls.h"
#include "core/Console.h"
#include "output/Sequencer.h"

namespace orv {

void registerConsoleControls(Console& console) {
    ControlRegistry& registry = console.controls;
    ConsoleState& state = console.state;
    ShowImage& image = console.core.image();
    registerFlag(registry, "blackout", state.blackout);
    registerFlag(registry, "macro", state.macroOut);
    registerFlag(registry, "manual", state.manual);
    for (int p = 0; p < 16; ++p) {
        const std::string picture = "picture/" + std::to_string(p + 1);
        registerFlag(registry, picture, state.pictures[static_cast<std::size_t>(p)]);
        registry.holdWhilePressed(picture);
    }
    // How scenes cross-fade: 0 the faders' own rates, 1 automatic, 2 off.
    registerChoice(registry, "crossfade", state.crossfade, 3);

    // Key "0": blackout flips and the show stops (and stays stopped).
    registry.addCommand("blackout/stop", [&registry, &state] {
        registry.set("blackout", state.blackout.value() ? 0 : 1);
        state.playing.set(false);
    });
    // A command tells itself after it ran (the console's play and stop do).
    registry.addCommand(PlayControl, [&console] { console.play(); });
    registry.addCommand(StopControl, [&console] { console.stop(); });
    registry.addCommand("scene/next", [&console] { console.stepScene(1); });
    registry.addCommand("scene/previous", [&console] { console.stepScene(-1); });
    // The tempo bar's value is the beat's length: faster is down the bar.
    const auto tempo = [&image] { return std::clamp<int>(image.get(param::Temp), TempMin, TempMax); };
    registry.addValue(TempoControl, TempMin, TempMax, tempo, [&console](int t) { console.setTempo(t); }, true);
    registry.addCommand("tempo/faster", [&console, tempo] { console.setTempo(tempo() - 1); });
    registry.addCommand("tempo/slower", [&console, tempo] { console.setTempo(tempo() + 1); });
    // The current scene; its range within the show follows the show.
    registry.addValue(SceneControl, 0, 255, [&image] { return static_cast<int>(image.currentScene()); },
                      [&console](int scene) { console.setScene(scene); });

    registry.addValue(PageControl, 0, FaderBank::MaxPage, [&console] { return console.faders.page(); },
                      [&console](int page) { console.showPage(page); });
    for (int k = 0; k < FaderBank::Strips; ++k)
        registry.addValue(stripControlName(k), 0, 255, [&console, k] { return console.faders.level(k); },
                          [&console, k](int level) { console.moveStrip(k, level); });
    // Each channel's level, whatever page the strips show: a knob bound to
    // channel/7 stays on channel 7 when the page moves.
    for (int c = 1; c <= 255; ++c)
        registry.addValue(channelControlName(c), 0, 255, [&console, c] { return console.faders.channelLevel(c); },
                          [&console, c](int level) { console.setChannel(c, level); });
    addDeskNames(registry);
    console.quantizer.attach();
    console.showPage(console.faders.page());
}

}  // namespace orv
