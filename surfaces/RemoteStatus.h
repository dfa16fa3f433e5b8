// What a remote shows beside the controls: the current scene "N из M", the
// tempo and the conveyor entries' captions.
#pragma once

#include <array>
#include <string>

#include "show/SettingsFile.h"

namespace orv {

class ConsoleCore;
class ShowImage;

struct RemoteStatus {
    int scene = 1;   // 1-based, as the desk shows it
    int scenes = 1;
    std::string tempo;  // "120 сцен/мин"
    std::array<std::string, ConveyorEntries> captions;
    std::string sync;  // the music clock's state ("Ableton Link: 128.0 BPM, участников: 1")
    bool operator==(const RemoteStatus&) const = default;
};

// Read on the window thread, where the core is changed.
RemoteStatus remoteStatus(ConsoleCore& core);
// The scene and tempo alone (a show played without the conveyor).
RemoteStatus remoteStatus(const ShowImage& image);

}  // namespace orv
