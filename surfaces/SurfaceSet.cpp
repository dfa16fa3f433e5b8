#include "surfaces/SurfaceSet.h"

SurfaceSet::SurfaceSet(orv::ControlRegistry& registry, orv::OutputEngine& engine, orv::ShowImage& image,
                       std::function<orv::RemoteStatus()> status, const std::filesystem::path& folder)
    : midi(registry, folder / "Orvy-midi.ini"),
      sync(registry, engine, image, folder / "Orvy.ini", &midi),
      osc(registry, folder / "Orvy.ini"),
      remote(registry,
             [this, status = std::move(status)] {
                 orv::RemoteStatus s = status();
                 s.sync = sync.stateText().toStdString();
                 return s;
             },
             folder / "Orvy.ini") {
    // The music clock's state is part of what a page shows.
    QObject::connect(&sync, &Surface::changed, &remote, &RemoteService::statusMayHaveChanged);
}
