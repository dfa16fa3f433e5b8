// Every outside surface of the console, made in one place for the desk and
// the unattended player on their control model: the web remote, OSC, MIDI
// and the music clock. A new surface is one more member and one more entry
// in all().
//
// Thread: the thread that made it (the window's or the player's).
#pragma once

#include <filesystem>
#include <functional>
#include <vector>

#include "surfaces/DmxInService.h"
#include "surfaces/MidiService.h"
#include "surfaces/OscService.h"
#include "surfaces/RemoteService.h"
#include "surfaces/RemoteStatus.h"
#include "surfaces/StatusFeed.h"
#include "surfaces/SyncService.h"
#include "surfaces/TimecodeService.h"

class SurfaceSet {
public:
    // status: the show's part of what every surface is shown beside the
    // controls (the scene, the tempo, the captions); folder: where Orvy.ini
    // and Orvy-midi.ini are.
    SurfaceSet(orv::ControlRegistry& registry, orv::OutputEngine& engine, orv::ShowImage& image,
               std::function<orv::RemoteStatus()> status, const std::filesystem::path& folder);

    // In the order the options page shows them.
    std::vector<Surface*> all() { return {&remote, &osc, &midi, &sync, &dmxIn, &timecode}; }

    // Made in this order: the status readings come first, the music clock
    // takes MIDI's clock bytes, and the remote's first status already names
    // the music clock. The owner tells `status` of a beat or a show loaded.
    StatusFeed status;
    MidiService midi;
    SyncService sync;
    OscService osc;
    RemoteService remote;
    DmxInService dmxIn;
    TimecodeService timecode;  // its console attached by the owner
};
