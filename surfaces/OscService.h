// OSC as the operator switches it on "Опции": on or off, its port, where it
// listens and which senders it obeys (kept in [OSC] of the settings file).
// Messages queued by the network thread are taken on the window thread and
// run through the registry, as a click would; every change goes back to the
// peers OscFeedback keeps (those whose messages were obeyed), never to the
// one who made it, within a fixed number of datagrams a second: what does
// not fit then goes with its latest value shortly after.
// Thread: the window thread only.
#pragma once

#include "surfaces/Surface.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "show/SettingsFile.h"
#include "surfaces/OscPeers.h"
#include "surfaces/OscServer.h"
#include "surfaces/SurfaceQueue.h"

namespace orv {
class ControlRegistry;
}

class OscService : public Surface {
    Q_OBJECT
public:
    QString title() const override { return QStringLiteral("OSC"); }
    QGroupBox* makeOptions() override;
    bool switchable() const override { return true; }
    OscService(orv::ControlRegistry& registry, std::filesystem::path settingsFile, QObject* parent = nullptr);
    ~OscService() override;

    bool enabled() const override { return settings_.oscEnabled; }
    int port() const override { return settings_.oscPort; }
    bool listening() const { return server_ != nullptr; }
    QString listenAddress() const { return QString::fromStdString(settings_.oscAddress); }
    QString allowed() const { return QString::fromStdString(settings_.oscAllow); }
    // "выключен", "слушает порт 9812, поверхностей: 1", "порт 9812 занят".
    QString stateText() const override;
    std::size_t dropped() const { return queue_.dropped(); }
    std::size_t feedbackSent() const { return sent_; }

    void setEnabled(bool on) override;
    void setPort(int port) override;
    // "all", "loopback" or an address of this machine; false for anything else.
    bool setListenAddress(const QString& address);
    // Addresses and prefixes, or empty for every sender; false when a word is neither.
    bool setAllowed(const QString& list);
    // Takes what the network thread queued (also called by its wake-up).
    void drain();


private:
    void restart();
    void store();
    void feedBack(const orv::ControlInfo& control, int value);
    void payDebts();

    orv::ControlRegistry& registry_;
    std::filesystem::path settingsFile_;
    orv::SurfaceSettings settings_;
    orv::SurfaceQueue queue_;
    std::unique_ptr<orv::OscServer> server_;
    QString error_;
    std::size_t listener_ = 0;
    orv::OscFeedback feedback_;
    // Each sender's number in the origin of its changes; forgotten in a
    // batch when many came, numbers never given twice. A change's origin
    // names its sender, which is not sent its own change back.
    std::uint64_t senderNumber(const std::string& from);
    std::string senderAddress(std::uint64_t sender) const;
    std::map<std::string, std::uint64_t> senderNumbers_;
    std::uint64_t nextSender_ = 1;
    // The name each sender calls a control by (a control's own name → the
    // name it sent), so that it hears the control's changes under that name;
    // forgotten in a batch when many senders came.
    void remember(const std::string& from, const std::string& control, const std::string& spoken);
    std::string addressFor(const std::string& target, const std::string& control) const;
    std::map<std::string, std::map<std::string, std::string>> spoken_;
    std::map<std::string, std::string> meaningOf_;  // a desk name → its name by meaning
    // Changes that did not fit the second's allowance, with who made them.
    std::map<std::string, std::string> owed_;
    QTimer owedTimer_;
    std::size_t sent_ = 0;
};
