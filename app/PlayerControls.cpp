#include "app/PlayerControls.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <utility>

#include "controls/ControlNames.h"
#include "controls/ControlRegistry.h"
#include "core/FaderBank.h"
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
    // With last scene 3, scene 2 steps to 1 and scene 0 to 3; the test for 0 keeps -1 from being
    // cast to 255.
    image.set(param::CurrentScene, static_cast<std::uint8_t>(scene > 0 ? scene - 1 : image.lastScene()));
}

}  // namespace

void registerPlayerControls(ControlRegistry& registry, OutputEngine& engine, ShowImage& image, FaderBank& faders) {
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
    // The current scene, as the desk's scene bar has it (within the show's scenes).
    registry.addValue(
        "ScrollBarStep", 0, 255, [&image] { return static_cast<int>(image.currentScene()); },
        [&registry, &image](int scene) {
            scene = std::min(scene, static_cast<int>(image.lastScene()));
            if (scene == image.currentScene()) return;
            image.set(param::CurrentScene, static_cast<std::uint8_t>(scene));
            registry.changed("ScrollBarStep", scene);
        });
    const auto toldScene = [&registry, &image] { registry.changed("ScrollBarStep", image.currentScene()); };
    registry.addCommand("SceneNext", [&image, toldScene] {
        advanceScene(image);
        toldScene();
    });
    registry.addCommand("ScenePrevious", [&image, toldScene] {
        previousScene(image);
        toldScene();
    });
    registry.addCommand("TempoFaster", [&registry] { registry.set("ScrollBarTemp", registry.value("ScrollBarTemp").value_or(TempMin) - 1); });
    registry.addCommand("TempoSlower", [&registry] { registry.set("ScrollBarTemp", registry.value("ScrollBarTemp").value_or(TempMin) + 1); });
    // Key "0" as the desk has it: blackout flips and the show stops.
    registry.addCommand("blackout/stop", [&registry, &out] {
        registry.set("CheckBoxBlackOut", registry.value("CheckBoxBlackOut").value_or(0) ? 0 : 1);
        out.playing(false);
    });
    // How scenes cross-fade: 0 the faders' own rates, 1 automatic, 2 off.
    registry.addHeldValue("RadioGroupRate", 0, 2, std::max(0, static_cast<int>(controls.crossfadeMode.load(relaxed))),
                          [&out](int mode) { out.crossfade(static_cast<CrossfadeMode>(mode)); });
    // Manual mode and the fader page's strips, the fader bank's as on the
    // desk: the strips hold their channels (page + 1 .. page + 27) over the
    // show while manual mode is on; stopped, a strip's level goes into the scene.
    heldFlag(registry, "CheckBoxManual", controls.manualMode.load(relaxed), [&out](bool on) { out.manualMode(on); });
    const auto stripName = [](int k) { return "ScrollBar" + std::to_string(k + 1); };
    // A page shown: its strips take their channels' selection (the show's
    // own) and the current scene's levels, as the desk's strips do.
    const auto showPage = [&registry, &out, &image, &faders, stripName](int page) {
        faders.setPage(page);
        for (int k = 0; k < FaderBank::Strips; ++k) {
            const auto channel = static_cast<std::uint8_t>(faders.page() + k + 1);
            out.strip(static_cast<std::size_t>(k), image.get(selectByte(channel)) == 1);
            if (faders.show(k, image.DataRead(image.currentScene(), channel))) registry.changed(stripName(k), faders.level(k));
        }
    };
    registry.addHeldValue("ScrolbarVertPos", 0, FaderBank::MaxPage, controls.pageOffset.load(relaxed), showPage);
    for (int k = 0; k < FaderBank::Strips; ++k) {
        registry.addValue(stripName(k), 0, 255, [&faders, k] { return faders.level(k); },
                          [&registry, &faders, &controls, k, stripName](int level) {
                              const bool playing = controls.playing.load(relaxed);
                              if (!faders.move(k, level, playing)) return;
                              registry.changed(stripName(k), faders.level(k));
                              // Stopped, the scene took it: its channel moved too.
                              if (!playing) registry.changed(channelControlName(faders.page() + k + 1), faders.level(k));
                          });
    }
    showPage(controls.pageOffset.load(relaxed));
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

PlayerSceneFollower::PlayerSceneFollower(ControlRegistry& registry, const ShowImage& image, const FaderBank& faders)
    : registry_(registry), image_(image), faders_(faders) {
    told_.fill(-1);
}

void PlayerSceneFollower::look() {
    const int scene = image_.currentScene();
    if (scene != scene_) {
        scene_ = scene;
        registry_.changed("ScrollBarStep", scene);
    }
    const int page = faders_.page();
    for (int k = 0; k < static_cast<int>(StripCount); ++k) {
        const int channel = page + k + 1;
        const int level = image_.DataRead(static_cast<std::uint8_t>(scene), static_cast<std::uint8_t>(channel));
        if (std::exchange(told_[static_cast<std::size_t>(channel)], level) != level)
            registry_.changed(channelControlName(channel), level);
    }
}

}  // namespace orv
