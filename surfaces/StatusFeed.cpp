/*
 * Turns control changes and outside calls into one deferred look at the show's status, and passes
 * the result to the registry's readings.
 */
#include "surfaces/StatusFeed.h"

#include <QTimer>
#include <utility>

StatusFeed::StatusFeed(orv::ControlRegistry& registry, std::function<orv::RemoteStatus()> status, QObject* parent)
    : QObject(parent), registry_(registry), status_(std::move(status)) {
    orv::addStatusReadings(registry_);
    orv::showStatus(registry_, status_());
    // A reading's own change needs no look: it is one.
    listener_ = registry_.listen([this](const orv::ControlInfo& control, int) {
        if (!control.readOnly) mayHaveChanged();
    });
}

StatusFeed::~StatusFeed() { registry_.forget(listener_); }

void StatusFeed::mayHaveChanged() {
    if (std::exchange(pending_, true)) return;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the look, so a change that arrives during it queues another one.
        pending_ = false;
        orv::showStatus(registry_, status_());
    });
}
