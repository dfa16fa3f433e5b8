/*
 * Keeps the browser remote in step with its settings: each accepted change is stored, then restart
 * drops the WebRemote and builds another if the switch, the key and the section's problems allow
 * it. server_ is null while nothing listens, so calls that reach for it check first. The changed
 * signal, sent at the end of each restart and when the number of clients moves, tells the options
 * page to read the state again.
 */
#include "surfaces/RemoteService.h"

#include <QNetworkInterface>

#include "surfaces/AccessKey.h"
#include "surfaces/WebRemote.h"

RemoteService::RemoteService(orv::ControlRegistry& registry, std::filesystem::path settingsFile, QObject* parent)
    : Surface(parent), registry_(registry), settingsFile_(std::move(settingsFile)) {
    settings_ = orv::ReadSurfaceSettings(settingsFile_);
    if (settings_.remoteKey.empty()) {
        settings_.remoteKey = orv::makeAccessKey();
        // With the remote off the new key stays in memory and the file is left alone; switching
        // the remote on later stores it.
        if (settings_.remoteEnabled) store();
    }
    restart();
}

// Defaulted here because the header only declares WebRemote, and unique_ptr needs the full type to
// delete it.
RemoteService::~RemoteService() = default;

int RemoteService::clients() const { return server_ ? server_->clientCount() : 0; }

QString RemoteService::address() const {
    QString host = QStringLiteral("localhost");
    for (const QNetworkInterface& nic : QNetworkInterface::allInterfaces()) {
        const auto flags = nic.flags();
        if (!(flags & QNetworkInterface::IsUp) || !(flags & QNetworkInterface::IsRunning) ||
            (flags & QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry& entry : nic.addressEntries())
            if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol) {
                host = entry.ip().toString();
                break;
            }
        // The break above leaves only the entries of one interface; this one ends the search at
        // the first IPv4 address found. With none, the address stays localhost.
        if (host != QLatin1String("localhost")) break;
    }
    return QStringLiteral("http://%1:%2/?key=%3").arg(host).arg(settings_.remotePort).arg(key());
}

QString RemoteService::stateText() const {
    if (const std::string problem = orv::problemText(settings_.problems, orv::RemoteSectionName); !problem.empty())
        return QStringLiteral("не включён: ") + QString::fromStdString(problem);
    if (!settings_.remoteEnabled) return QStringLiteral("выключен");
    if (portBusy_) return QStringLiteral("порт %1 занят").arg(settings_.remotePort);
    return QStringLiteral("ждёт на порту %1, пультов: %2").arg(settings_.remotePort).arg(clients());
}

void RemoteService::setEnabled(bool on) {
    if (settings_.remoteEnabled == on) return;
    settings_.remoteEnabled = on;
    settings_.settled(orv::RemoteSectionName, "Enabled");
    store();
    restart();
}

void RemoteService::setPort(int port) {
    // The range also keeps the port within the quint16 that restart casts it to.
    if (port < 1 || port > 65535 || settings_.remotePort == port) return;
    settings_.remotePort = port;
    settings_.settled(orv::RemoteSectionName, "Port");
    store();
    restart();
}

void RemoteService::setMonitorFrame(const orv::SharedFrame* frame) {
    // Kept as well as passed on, because restart hands it to each new server. The frame is not
    // owned here.
    monitorFrame_ = frame;
    if (server_) server_->setMonitorFrame(frame);
}

void RemoteService::makeNewKey() {
    const std::string key = orv::makeAccessKey();
    // No key could be made, so the old one stays in force.
    if (key.empty()) return;
    settings_.remoteKey = key;
    settings_.settled(orv::RemoteSectionName, "Key");
    store();
    restart();
}

void RemoteService::restart() {
    // Closes the old server before the new one asks for what may be the same port; pages connected
    // to it are cut off.
    server_.reset();
    portBusy_ = false;
    // A setting of the section that could not be read keeps it closed.
    if (settings_.remoteEnabled && orv::isAccessKey(settings_.remoteKey) &&
        orv::problemText(settings_.problems, orv::RemoteSectionName).empty()) {
        server_ = std::make_unique<WebRemote>(registry_, key());
        server_->setMonitorFrame(monitorFrame_);
        if (server_->start(static_cast<quint16>(settings_.remotePort))) {
            connect(server_.get(), &WebRemote::clientsChanged, this, &RemoteService::changed);
        } else {
            server_.reset();
            portBusy_ = true;
        }
    }
    emit changed();
}

void RemoteService::store() { orv::WriteSurfaceSettings(settingsFile_, settings_, orv::SurfaceSection::Remote); }

