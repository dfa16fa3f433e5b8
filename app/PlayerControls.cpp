#include "app/PlayerControls.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <string>

#include "controls/ControlNames.h"
#include "controls/ControlRegistry.h"
#include "output/OutputEngine.h"
#include "output/Sequencer.h"

namespace orv {

namespace {

// A switch held by the registry; each change goes to the output through `write`.
void heldFlag(ControlRegistry& registry, const std::string& name, bool initial, std::function<void(bool)> write) {
    registry.addHeldSwitch(name, initial ? 1 : 0, [write = std::move(write)](int on) { write(on != 0); });
}

// A step back by hand, wrapping from scene 0 to the last, as the next one
// (advanceScene) wraps from the last to 0.
void previousScene(ShowImage& image) {
    const int scene = image.currentScene();
    image.set(param::CurrentScene, static_cast<std::uint8_t>(scene > 0 ? scene - 1 : image.lastScene()));
}

}  // namespace

void registerPlayerControls(ControlRegistry& registry, OutputEngine& engine, ShowImage& image) {
    OutputControls& controls = engine.controls();
    OutputWriter& out = engine.writer();
    constexpr auto relaxed = std::memory_order_relaxed;
    heldFlag(registry, "CheckBoxBlackOut", controls.blackout.load(relaxed), [&out](bool on) { out.blackout(on); });
    heldFlag(registry, "SpeedButtonMacrosOut", controls.macroOut.load(relaxed), [&out](bool on) { out.macroOut(on); });
    for (int p = 0; p < 16; ++p) {
        const auto k = static_cast<std::size_t>(p);
        heldFlag(registry, pictureControlName(p), controls.pictureChecked[k].load(relaxed), [&out, k](bool on) { out.picture(k, on); });
        registry.holdWhilePressed(pictureControlName(p));
    }
    registry.addCommand("SpeedButtonPlay", [&engine, &image] {
        engine.writer().playing(true);
        engine.ownTempoMoved(showBeatInterval(image));
    });
    // The tempo as the desk has it (a larger t is slower); following the
    // music it only leads a Link session.
    registry.addHeldValue("ScrollBarTemp", TempMin, TempMax, std::clamp<int>(image.get(param::Temp), TempMin, TempMax),
                          [&engine, &image](int t) {
                              image.set(param::Temp, static_cast<std::uint8_t>(t));
                              engine.ownTempoMoved(beatInterval(t));
                          },
                          true);
    registry.addCommand("SpeedButtonStop", [&out] { out.playing(false); });
    registry.addCommand("SceneNext", [&image] { advanceScene(image); });
    registry.addCommand("ScenePrevious", [&image] { previousScene(image); });
    // A channel's level is the current scene's: a set while the show plays
    // is refused (its scenes are not edited) and told to nobody, so what
    // every surface hears is what the scene holds.
    for (int c = 1; c <= 255; ++c) {
        const auto channel = static_cast<std::uint8_t>(c);
        const std::string name = channelControlName(c);
        registry.addValue(
            name, 0, 255, [&image, channel] { return static_cast<int>(image.DataRead(image.currentScene(), channel)); },
            [&registry, &image, &controls, channel, name](int level) {
                if (controls.playing.load(std::memory_order_relaxed)) return;
                if (image.DataRead(image.currentScene(), channel) == level) return;
                image.DataWrite(image.currentScene(), channel, level);
                registry.changed(name, level);
            });
    }
    addMeaningNames(registry);
}

}  // namespace orv
