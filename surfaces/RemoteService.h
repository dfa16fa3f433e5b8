// The browser remote as the operator switches it: on or off, its port and
// its key, kept in the settings file's section of their own and written at
// once (the file is readable by its owner only).
#pragma once

#include "surfaces/Surface.h"

#include <QObject>
#include <QString>
#include <filesystem>
#include <functional>
#include <memory>

#include "show/SettingsFile.h"
#include "surfaces/RemoteStatus.h"

namespace orv {
class ControlRegistry;
}
class WebRemote;

namespace orv {
class SharedFrame;
}

class RemoteService : public Surface {
    Q_OBJECT
public:
    QString title() const override { return QStringLiteral("Пульт в браузере"); }
    QGroupBox* makeOptions() override;
    bool switchable() const override { return true; }
    RemoteService(orv::ControlRegistry& registry, std::filesystem::path settingsFile, QObject* parent = nullptr);
    ~RemoteService() override;

    bool enabled() const override { return settings_.remoteEnabled; }
    int port() const override { return settings_.remotePort; }
    QString key() const { return QString::fromStdString(settings_.remoteKey); }
    bool listening() const { return server_ != nullptr; }
    int clients() const;
    // "http://<address>:<port>/?key=<key>", with this machine's first
    // network address a phone can reach.
    QString address() const;
    // "выключен", "ждёт на порту 9811, пультов: 1", "порт 9811 занят".
    QString stateText() const override;

    void setEnabled(bool on) override;
    void setPort(int port) override;
    // A new key: every page opened with the old one is shut out.
    void makeNewKey();
    // The frame the pages' "Монитор" shows (the output's published one).
    void setMonitorFrame(const orv::SharedFrame* frame);


private:
    void restart();
    void store();
    const orv::SharedFrame* monitorFrame_ = nullptr;

    orv::ControlRegistry& registry_;
    std::filesystem::path settingsFile_;
    orv::SurfaceSettings settings_;
    std::unique_ptr<WebRemote> server_;
    bool portBusy_ = false;
};
