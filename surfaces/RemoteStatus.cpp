#include "surfaces/RemoteStatus.h"

#include <algorithm>

#include "core/ConsoleCore.h"
#include "effects/ConveyorLabels.h"
#include "output/Sequencer.h"

namespace orv {

RemoteStatus remoteStatus(const ShowImage& image) {
    RemoteStatus status;
    status.scene = image.currentScene() + 1;
    status.scenes = image.lastScene() + 1;
    // The desk's label, without the spaces its layout needs.
    std::string tempo;
    for (const char c : tempoLabel(showBeatInterval(image)))
        if (c != ' ' || (!tempo.empty() && tempo.back() != ' ')) tempo += c;
    if (!tempo.empty() && tempo.back() == ' ') tempo.pop_back();
    status.tempo = tempo;
    return status;
}

RemoteStatus remoteStatus(ConsoleCore& core) {
    RemoteStatus status = remoteStatus(core.image());
    const auto paths = core.conveyor().paths();
    for (std::size_t k = 0; k < paths.size(); ++k)
        status.captions[k] = conveyorCaption(static_cast<int>(k) + 1, paths[k]).text;
    return status;
}

}  // namespace orv
