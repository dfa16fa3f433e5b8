// Keeps the status readings (the current scene, the scene count, the tempo,
// the conveyor's captions) up to date for every surface: it registers them,
// and looks at the show's status when something may have moved it (any
// control's change, or the owner's word after a beat or a show loaded),
// once for many such moments in one turn of the event loop; each reading
// is told only when it changed.
//
// Thread: the control model's (the window's, or the player's main thread).
#pragma once

#include <QObject>
#include <functional>

#include "controls/ControlRegistry.h"
#include "surfaces/RemoteStatus.h"

class StatusFeed : public QObject {
    Q_OBJECT
public:
    // status: the show's part of the status as the core has it now.
    StatusFeed(orv::ControlRegistry& registry, std::function<orv::RemoteStatus()> status, QObject* parent = nullptr);
    ~StatusFeed() override;
    StatusFeed(const StatusFeed&) = delete;
    StatusFeed& operator=(const StatusFeed&) = delete;

    void mayHaveChanged();

private:
    orv::ControlRegistry& registry_;
    std::function<orv::RemoteStatus()> status_;
    orv::ControlRegistry::ListenerId listener_ = 0;
    bool pending_ = false;
};
