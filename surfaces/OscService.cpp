#include "surfaces/OscService.h"

#include <QMetaObject>
#include <QPointer>
#include <unordered_set>

#include "controls/ControlRegistry.h"
#include "surfaces/OscDecode.h"

namespace {
constexpr auto ClientMemory = std::chrono::minutes(1);
}

OscService::OscService(orv::ControlRegistry& registry, SetChannel setChannel, std::filesystem::path settingsFile,
                       QObject* parent)
    : QObject(parent), registry_(registry), setChannel_(std::move(setChannel)), settingsFile_(std::move(settingsFile)) {
    settings_ = orv::ReadSurfaceSettings(settingsFile_);
    listener_ = registry_.listen([this](const orv::ControlInfo& control, int value) { feedBack(control.name, value); });
    restart();
}

OscService::~OscService() {
    server_.reset();  // the network thread ends before the queue and the registry go
    registry_.forget(listener_);
}

QString OscService::stateText() const {
    if (!settings_.oscEnabled) return QStringLiteral("выключен");
    if (!server_) return error_;
    return QStringLiteral("слушает порт %1, поверхностей: %2").arg(settings_.oscPort).arg(clients_.size());
}

void OscService::setEnabled(bool on) {
    if (settings_.oscEnabled == on) return;
    settings_.oscEnabled = on;
    orv::WriteSurfaceSettings(settingsFile_, settings_, orv::SurfaceSection::Osc);
    restart();
}

void OscService::setPort(int port) {
    if (port < 1 || port > 65535 || settings_.oscPort == port) return;
    settings_.oscPort = port;
    orv::WriteSurfaceSettings(settingsFile_, settings_, orv::SurfaceSection::Osc);
    restart();
}

void OscService::restart() {
    server_.reset();
    error_.clear();
    clients_.clear();
    if (settings_.oscEnabled) {
        std::unordered_set<std::string> mergeable;
        for (const orv::ControlInfo& c : registry_.controls())
            if (c.kind == orv::ControlKind::Value) mergeable.insert(orv::oscAddress(c.name));
        // The wake-up crosses to the window thread; the service may be gone by then.
        QPointer<OscService> self(this);
        server_ = std::make_unique<orv::OscServer>(queue_, std::move(mergeable), [self] {
            QMetaObject::invokeMethod(self, [self] { if (self) self->drain(); }, Qt::QueuedConnection);
        });
        std::string error;
        if (!server_->start(settings_.oscPort, error)) {
            server_.reset();
            error_ = QStringLiteral("порт %1 занят").arg(settings_.oscPort);
        }
    }
    emit changed();
}

void OscService::drain() {
    const auto now = std::chrono::steady_clock::now();
    const std::size_t known = clients_.size();
    for (orv::SurfaceMessage& m : queue_.takeAll()) {
        if (!m.from.empty()) clients_[m.from] = now;
        const auto action = orv::decodeOsc(m.address, m.value, registry_);
        if (!action) continue;
        if (action->kind == orv::SurfaceAction::Kind::Channel) {
            if (setChannel_) setChannel_(action->channel, action->value);
        } else {
            registry_.set(action->control, action->value);
        }
    }
    std::erase_if(clients_, [&](const auto& c) { return now - c.second > ClientMemory; });
    if (clients_.size() != known) emit changed();
}

void OscService::feedBack(const std::string& control, int value) {
    if (!server_ || clients_.empty()) return;
    const auto now = std::chrono::steady_clock::now();
    const std::string address = orv::oscAddress(control);
    for (const auto& [client, heard] : clients_)
        if (now - heard <= ClientMemory) server_->send(client, address, value);
}
