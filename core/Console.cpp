#include "core/Console.h"

#include <algorithm>
#include <string>

#include "controls/ControlNames.h"
#include "output/Sequencer.h"
#include "show/SceneEditing.h"

namespace orv {

std::string stripControlName(int strip) { return "strip/" + std::to_string(strip + 1); }

Console::Console(std::unique_ptr<DmxDriver> interfaceDriver, ChangeOrigin own)
    : driver(std::move(interfaceDriver)),
      usb(*driver),
      engine(core.image(), usb),
      faders(core.image(), engine.writer()),
      controls(own),
      quantizer({state, controls, engine, core.image(), [this] { return sceneLimit(); },
                 [this](std::uint8_t scene) { sceneReached(scene); }}) {
    state.mirrorInto(engine.writer());
}

void Console::play() { state.playing.set(true); }

void Console::stop() { state.playing.set(false); }

int Console::sceneLimit() const { return std::min(core.image().lastScene() + 1, 255); }

bool Console::setScene(int scene) {
    if (playing()) return false;
    ShowImage& image = core.image();
    const auto s = static_cast<std::uint8_t>(std::clamp(scene, 0, sceneLimit()));
    if (s == image.currentScene()) return false;
    image.set(param::CurrentScene, s);
    sceneReached(s);
    return true;
}

void Console::sceneReached(std::uint8_t scene) {
    ShowImage& image = core.image();
    image.RaschetAdr(scene);
    // Past the show's last scene with auto-add on, the show takes a copy of the last.
    if (image.lastScene() < scene && state.autoAdd.value()) {
        writeScene(image, scene, readScene(image, image.lastScene()));
        image.set(param::LastScene, scene);
    }
    followShow();
}

void Console::setTempo(int tempo) {
    core.image().set(param::Temp, static_cast<std::uint8_t>(std::clamp(tempo, TempMin, TempMax)));
    followShow();
}

void Console::showPage(int page) {
    page = std::clamp(page, 0, FaderBank::MaxPage);
    const bool moved = page != faders.page();
    faders.setPage(page);
    // Each strip now shows another channel: its selection and its level in
    // the current scene, even where manual mode held the one before.
    const ShowImage& image = core.image();
    for (int k = 0; k < FaderBank::Strips; ++k) {
        const auto channel = static_cast<std::uint8_t>(page + k + 1);
        engine.writer().strip(static_cast<std::size_t>(k), image.get(selectByte(channel)) == 1);
        if (faders.show(k, image.DataRead(image.currentScene(), channel))) tellStrip(k);
    }
    if (moved) controls.changed(PageControl, page);
    followShow();
}

void Console::tellStrip(int strip) {
    const int level = faders.level(strip);
    controls.changed(stripControlName(strip), level);
    controls.changed(channelControlName(faders.page() + strip + 1), level);
}

bool Console::moveStrip(int strip, int level) {
    if (strip < 0 || strip >= FaderBank::Strips || !faders.move(strip, level, playing())) return false;
    tellStrip(strip);
    return true;
}

bool Console::setChannel(int channel, int level) {
    if (channel < 1 || channel > 255) return false;
    // A playing show's channel has its scene's level, unless manual mode
    // holds it on its strip: only then does a set reach it.
    if (playing() && !(faders.shows(channel) && state.manual.value() &&
                       core.image().get(selectByte(static_cast<std::uint8_t>(channel))) == 1))
        return false;
    if (faders.shows(channel)) return moveStrip(faders.stripOf(channel), level);
    // A playing show's scenes are not edited.
    if (!faders.setHiddenChannel(channel, level, playing())) return false;
    controls.changed(channelControlName(channel), faders.channelLevel(channel));
    return true;
}

void Console::selectStrip(int strip, bool on) {
    if (strip < 0 || strip >= FaderBank::Strips) return;
    engine.writer().strip(static_cast<std::size_t>(strip), on);
    core.image().set(selectByte(static_cast<std::uint8_t>(faders.page() + strip + 1)), on ? 1 : 0);
}

void Console::followShow() {
    ShowImage& image = core.image();
    const int tempo = std::clamp<int>(image.get(param::Temp), TempMin, TempMax);
    // A new beat length restarts the own beat (a music source keeps its own);
    // the same length never pushes the next beat away.
    const int interval = showBeatInterval(image);
    if (interval != beatInterval_) {
        beatInterval_ = interval;
        engine.ownTempoMoved(interval);
    }
    if (tempo != toldTempo_) controls.changed(TempoControl, toldTempo_ = tempo);
    const int scene = image.currentScene();
    if (scene != toldScene_) controls.changed(SceneControl, toldScene_ = scene);
    const bool manual = state.manual.value();
    for (int k = 0; k < FaderBank::Strips; ++k) {
        const auto channel = static_cast<std::uint8_t>(faders.page() + k + 1);
        if (manual && image.get(selectByte(channel)) == 1) continue;  // held by hand
        if (faders.show(k, image.DataRead(static_cast<std::uint8_t>(scene), channel))) tellStrip(k);
    }
}

}  // namespace orv
