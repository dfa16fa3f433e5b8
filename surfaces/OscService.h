// OSC as the operator switches it on "Опции": on or off and its port (kept
// in [OSC] of the settings file). Messages queued by the network thread are
// taken on the window thread and run through the registry, as a click
// would; every change goes back to each surface heard within the last minute.
#pragma once

#include <QObject>
#include <QString>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>

#include "show/SettingsFile.h"
#include "surfaces/OscServer.h"
#include "surfaces/SurfaceQueue.h"

namespace orv {
class ControlRegistry;
}

class OscService : public QObject {
    Q_OBJECT
public:
    using SetChannel = std::function<void(int channel, int level)>;
    OscService(orv::ControlRegistry& registry, SetChannel setChannel, std::filesystem::path settingsFile,
               QObject* parent = nullptr);
    ~OscService() override;

    bool enabled() const { return settings_.oscEnabled; }
    int port() const { return settings_.oscPort; }
    // "выключен", "слушает порт 9812, поверхностей: 1", "порт 9812 занят".
    QString stateText() const;
    std::size_t dropped() const { return queue_.dropped(); }

    void setEnabled(bool on);
    void setPort(int port);
    // Takes what the network thread queued (also called by its wake-up).
    void drain();

signals:
    void changed();

private:
    void restart();
    void feedBack(const std::string& control, int value);

    orv::ControlRegistry& registry_;
    SetChannel setChannel_;
    std::filesystem::path settingsFile_;
    orv::SurfaceSettings settings_;
    orv::SurfaceQueue queue_;
    std::unique_ptr<orv::OscServer> server_;
    QString error_;
    std::size_t listener_ = 0;
    // Who sent, and when: feedback goes to those heard within the last minute.
    std::map<std::string, std::chrono::steady_clock::time_point> clients_;
};
