/*
 * Builds the set of surfaces on one registry; `sync` and `timecode` are handed the address of
 * `midi`, which must be constructed before them and outlive them, since SyncService's destructor
 * still calls into it.
 */
#include "surfaces/SurfaceSet.h"

#include "output/OutputEngine.h"

SurfaceSet::SurfaceSet(orv::ControlRegistry& registry, orv::OutputEngine& engine, orv::ShowImage& image,
                       std::function<orv::RemoteStatus()> readStatus, const std::filesystem::path& folder)
    : status(registry, std::move(readStatus)),
      midi(registry, folder / "Orvy-midi.ini"),
      sync(registry, engine, image, folder / "Orvy.ini", &midi),
      osc(registry, folder / "Orvy.ini"),
      remote(registry, folder / "Orvy.ini"),
      dmxIn(registry, engine, folder / "Orvy.ini", folder / "Orvy-dmxin.ini"),
      timecode(registry, folder / "Orvy.ini", &midi) {
    remote.setMonitorFrame(&engine.outputFrame());
}
