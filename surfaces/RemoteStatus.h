// What a remote shows beside the controls: the current scene "N из M", the
// tempo, the conveyor entries' captions and the music clock's state. Each
// is a reading in the control model (status/scene, status/scenes,
// status/tempo, status/caption/1..20, sync/state), so every surface hears
// when one changes: whoever holds the state shows it there, and a remote
// reads them back.
//
// Thread: the control model's (the window's, or the player's main thread).
#pragma once

#include <array>
#include <string>

#include "show/SettingsFile.h"

namespace orv {

class ConsoleCore;
class ControlRegistry;
class ShowImage;

struct RemoteStatus {
    int scene = 1;   // 1-based, as the desk shows it
    int scenes = 1;
    std::string tempo;  // "120 сцен/мин"
    std::array<std::string, ConveyorEntries> captions;
    std::string sync;  // the music clock's state ("Ableton Link: 128.0 BPM, участников: 1")
    bool operator==(const RemoteStatus&) const = default;
};

// The show's part of the status, as the core has it now.
RemoteStatus remoteStatus(ConsoleCore& core);
// The scene and tempo alone (a show played without the conveyor).
RemoteStatus remoteStatus(const ShowImage& image);

inline constexpr const char* SyncStateName = "sync/state";
// Registers the status readings (the music clock's state is its own).
void addStatusReadings(ControlRegistry& registry);
// Shows the show's part of the status in its readings: each one told only
// if it changed.
void showStatus(ControlRegistry& registry, const RemoteStatus& status);
// The status as the readings hold it.
RemoteStatus statusOf(const ControlRegistry& registry);

}  // namespace orv
