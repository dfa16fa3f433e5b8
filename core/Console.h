// The console below every window: the show's core, the interface driver and
// its link, the output engine, the network output, the switches and
// choices, the fader bank, and the control model every surface drives by
// name. The program's start makes it once, for the window or for --play,
// registers its controls (core/ConsoleControls.h), attaches what follows
// the tick's frames, and keeps it until every window and surface is gone.
//
// Its operations carry what a press, a key or a surface does (play, stop,
// a scene, the tempo, a page of strips, a strip's level); each tells the
// control model what changed, and the window shows it from there.
//
// Thread: made and ended on the program's main thread; the engine runs the
// output thread (see OutputEngine), everything else is the main thread's.
#pragma once

#include <memory>

#include "controls/ControlRegistry.h"
#include "core/ConsoleCore.h"
#include "core/ConsoleState.h"
#include "core/FaderBank.h"
#include "core/Quantizer.h"
#include "output/DmxDriver.h"
#include "output/OlaOutput.h"
#include "output/OutputEngine.h"
#include "output/UsbLink.h"

namespace orv {

// The names the console tells its own changes under: its controls' own
// names, by meaning (the desk's objectNames are their aliases).
inline constexpr const char* SceneControl = "scene";
inline constexpr const char* TempoControl = "tempo";
inline constexpr const char* PageControl = "page";
inline constexpr const char* PlayControl = "play";
inline constexpr const char* StopControl = "stop";
std::string stripControlName(int strip);  // 0..26: strip/1..strip/27

struct Console {
    // interfaceDriver: never null; the link drives it from the start.
    // own: the origin of changes told outside any set (the desk's, the player's).
    explicit Console(std::unique_ptr<DmxDriver> interfaceDriver, ChangeOrigin own = ChangeOrigin::Desk);
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    // The 3D view's feed and the network output follow every finished
    // frame; attached before the tick starts.
    void listenToFrames() {
        engine.setFrameListener(&core.stageFeed());
        engine.addFrameListener(&ola);
    }

    bool playing() const { return state.playing.value(); }
    // Play and Stop as pressed (the controls PlayControl and StopControl,
    // which tell each press): the show moves on each beat, or holds.
    void play();
    void stop();
    // The last scene a move may reach: one beyond the show's last, which
    // adds a copy of the last while auto-add is on.
    int sceneLimit() const;
    // The current scene, while the show is stopped (a playing show's beat
    // has the scene): brought within sceneLimit; past the show's last scene
    // it adds a copy of the last. False when refused or unchanged.
    bool setScene(int scene);
    bool stepScene(int by) { return setScene(core.image().currentScene() + by); }
    // The tempo as the tempo bar has it (TempMin..TempMax; larger is slower).
    void setTempo(int tempo);
    // The fader bank's page: channels page + 1 .. page + 27 on the strips,
    // which take those channels' selection and levels.
    void showPage(int page);
    // The operator's or a surface's move of strip 0..26.
    bool moveStrip(int strip, int level);
    // A channel's level, whatever page is shown, while the show is stopped:
    // its strip moves, or the current scene takes it. While it plays, only a
    // channel manual mode holds on its strip takes a level.
    bool setChannel(int channel, int level);
    // The current scene is now `scene` (set here, or by a press the tick
    // landed): past the show's last with auto-add on it adds a copy of the
    // last, and everything follows the show.
    void sceneReached(std::uint8_t scene);
    // The strip's channel is selected or not (its check box).
    void selectStrip(int strip, bool on);
    // The show changed under the console (a beat, a loaded show, a scene
    // command): the tempo, the scene and the strips follow it, and every
    // change is told. held: a strip manual mode holds (selected) keeps its level.
    void followShow();

    ConsoleCore core;
    std::unique_ptr<DmxDriver> driver;
    UsbLink usb;
    OlaOutput ola;        // before the engine: the tick, stopped first, may still be sending to it
    OutputEngine engine;  // its end stops the tick, before the link and the driver go
    ConsoleState state;   // mirrored into the engine's atomics from the start
    FaderBank faders;
    ControlRegistry controls;
    Quantizer quantizer;  // presses that wait for the music's grid

private:
    void tellStrip(int strip);
    int toldScene_ = -1;
    int toldTempo_ = -1;
    int beatInterval_ = -1;
};

}  // namespace orv
