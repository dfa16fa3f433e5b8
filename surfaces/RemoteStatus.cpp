/*
 * Collects the scene, tempo and captions of the running show and passes them on through the
 * registry. addStatusReadings() registers the names, showStatus() fills them, and statusOf()
 * builds the same structure back from the registry alone. The sync text is only read here, under
 * SyncStateName.
 */
#include "surfaces/RemoteStatus.h"

#include <algorithm>

#include "controls/ControlRegistry.h"
#include "core/ConsoleCore.h"
#include "effects/ConveyorLabels.h"
#include "output/Sequencer.h"

namespace orv {

RemoteStatus remoteStatus(const ShowImage& image) {
    RemoteStatus status;
    // The image counts scenes from 0 and the status from 1: a last scene of 7 gives 8 scenes.
    status.scene = image.currentScene() + 1;
    status.scenes = image.lastScene() + 1;
    // The desk's label, without the spaces its layout needs.
    std::string tempo;
    // A space is kept only after another character, so leading and repeated ones go: "  a  b  "
    // becomes "a b ", and the check after the loop drops the one space that can remain.
    for (const char c : tempoLabel(showBeatInterval(image)))
        if (c != ' ' || (!tempo.empty() && tempo.back() != ' ')) tempo += c;
    if (!tempo.empty() && tempo.back() == ' ') tempo.pop_back();
    status.tempo = tempo;
    return status;
}

// Adds the captions, which come from the conveyor and not from the image; sync stays empty.
RemoteStatus remoteStatus(ConsoleCore& core) {
    RemoteStatus status = remoteStatus(core.image());
    const auto paths = core.conveyor().paths();
    for (std::size_t k = 0; k < paths.size(); ++k)
        status.captions[k] = conveyorCaption(static_cast<int>(k) + 1, paths[k]).text;
    return status;
}

namespace {

// Registering, showing and reading all take the name from here, so they agree; entry 0 is
// "status/caption/1".
std::string captionName(std::size_t k) { return "status/caption/" + std::to_string(k + 1); }

}  // namespace

void addStatusReadings(ControlRegistry& registry) {
    registry.addReading("status/scene", ControlKind::Value, 1, 256, 1);
    registry.addReading("status/scenes", ControlKind::Value, 1, 256, 1);
    registry.addTextReading("status/tempo");
    for (std::size_t k = 0; k < ConveyorEntries; ++k) registry.addTextReading(captionName(k));
}

void showStatus(ControlRegistry& registry, const RemoteStatus& status) {
    registry.show("status/scene", status.scene);
    registry.show("status/scenes", status.scenes);
    registry.showText("status/tempo", status.tempo);
    for (std::size_t k = 0; k < ConveyorEntries; ++k) registry.showText(captionName(k), status.captions[k]);
}

RemoteStatus statusOf(const ControlRegistry& registry) {
    RemoteStatus status;
    // A reading without a value falls back to scene 1 of 1 and empty texts, so the result is
    // usable before the first showStatus().
    status.scene = registry.value("status/scene").value_or(1);
    status.scenes = registry.value("status/scenes").value_or(1);
    status.tempo = registry.text("status/tempo").value_or(std::string());
    for (std::size_t k = 0; k < ConveyorEntries; ++k) status.captions[k] = registry.text(captionName(k)).value_or(std::string());
    status.sync = registry.text(SyncStateName).value_or(std::string());
    return status;
}

}  // namespace orv
